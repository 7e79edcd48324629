// Entering and leaving graphics for a run, and the fatal stop with its lines
// and exit code.
#include "runtime/graphics.h"

#include "common/runtime_fixture.h"
#include "gfx/gfx.h"

namespace {

using GraphicsStartStopTest = RuntimeTest;

// The cell height depends on history, not only on the mode: 8 until the first start, 12 from then
// on, also back in text. The flag and the video mode do go back.
TEST_F(GraphicsStartStopTest, CellSizeAndFlagFollowStartAndStop) {
    EXPECT_EQ(runtime::CharWidth(), 8);
    EXPECT_EQ(runtime::CharHeight(), 8) << "before graphics has ever started";
    EXPECT_FALSE(runtime::GraphicsActive());
    ASSERT_TRUE(runtime::StartGraphics());
    EXPECT_TRUE(runtime::GraphicsActive());
    EXPECT_EQ(machine::VideoMode(), machine::kModeGraphics);
    EXPECT_EQ(runtime::CharHeight(), 12);
    EXPECT_EQ(runtime::CharWidth(), 8);
    runtime::StopGraphics();
    EXPECT_FALSE(runtime::GraphicsActive());
    EXPECT_EQ(machine::VideoMode(), machine::kModeText);
    EXPECT_EQ(runtime::CharHeight(), 12) << "the graphics cell stays after graphics ends";
}

TEST_F(GraphicsStartStopTest, AFailedStartWritesThreeLinesAndEndsWithCodeTwo) {
    // The text given here is the reason the display will refuse with, and it returns in the first
    // line of the report.
    backend.FailDisplay("No available video device");
    testing::internal::CaptureStdout();
    const machine::ProgramEnd end = RunToEnd([] {
        // A failed start only returns false; ending the program is left to the caller. The cell
        // height is 12 even so, though the graphics flag stays off.
        if (!runtime::StartGraphics()) {
            EXPECT_FALSE(runtime::GraphicsActive());
            EXPECT_EQ(runtime::CharHeight(), 12);
            runtime::FatalError(2);
        }
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(end.code, 2);
    EXPECT_FALSE(end.unplugged);
    // The first line appears because the start failed; the fatal stops below, with no failed start
    // before them, write only the other two. The number given to FatalError is both the one
    // printed and the exit code.
    EXPECT_EQ(out,
              "Graphics error:No available video device\n"
              "    System error: 2\n"
              " - Unable to continue, program aborted -\n");
    EXPECT_EQ(TextRow(0), "Graphics error:No available video device");
    EXPECT_EQ(TextRow(1), "    System error: 2");
    EXPECT_EQ(TextRow(2), " - Unable to continue, program aborted -");
    // The exit has to be the last event: nothing may reach the display after it.
    EXPECT_EQ(backend.Events().back(), "exit 2");
}

TEST_F(GraphicsStartStopTest, FatalErrorLeavesGraphicsFirst) {
    // Graphics is really on here, so the flag and the mode checked afterwards can only have been
    // changed by the fatal stop.
    ASSERT_TRUE(runtime::StartGraphics());
    testing::internal::CaptureStdout();
    const machine::ProgramEnd end = RunToEnd([] { runtime::FatalError(2); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(end.code, 2);
    EXPECT_FALSE(runtime::GraphicsActive());
    EXPECT_EQ(machine::VideoMode(), machine::kModeText);
    EXPECT_EQ(out, "    System error: 2\n - Unable to continue, program aborted -\n");
    // The report starts at the top row of the text screen, with nothing of the graphics run above
    // it.
    EXPECT_EQ(TextRow(0), "    System error: 2");
    EXPECT_EQ(TextRow(1), " - Unable to continue, program aborted -");
}

TEST_F(GraphicsStartStopTest, FatalErrorWithGraphicsOffWritesTheSameTwoLines) {
    ASSERT_TRUE(machine::SetVideoMode(machine::kModeText));
    // Setting the mode above may leave events of its own; clearing them lets the list below hold
    // only what FatalError causes.
    backend.ClearEvents();
    testing::internal::CaptureStdout();
    const machine::ProgramEnd end = RunToEnd([] { runtime::FatalError(7); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(end.code, 7);
    EXPECT_EQ(out, "    System error: 7\n - Unable to continue, program aborted -\n");
    // A needless switch to text would show as a further event before the exit.
    const std::vector<std::string> events = {"exit 7"};
    EXPECT_EQ(backend.Events(), events) << "no mode switch when graphics is off";
}

}  // namespace
