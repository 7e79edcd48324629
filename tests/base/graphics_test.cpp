// Entering and leaving graphics for a run, and the fatal stop with its lines
// and exit code.
#include "base/base_fixture.h"

namespace {

using GraphicsStartStopTest = BaseTest;

// Character height is 8 until graphics first starts and 12 from then on, even back in text mode,
// so the height does not tell the mode; GraphicsActive does. The width is 8 throughout.
TEST_F(GraphicsStartStopTest, CellSizeAndFlagFollowStartAndStop) {
    EXPECT_EQ(shell::CharWidth(), 8);
    EXPECT_EQ(shell::CharHeight(), 8) << "before graphics has ever started";
    EXPECT_FALSE(shell::GraphicsActive());
    ASSERT_TRUE(shell::StartGraphics());
    EXPECT_TRUE(shell::GraphicsActive());
    EXPECT_EQ(machine::VideoMode(), machine::kModeGraphics);
    EXPECT_EQ(shell::CharHeight(), 12);
    EXPECT_EQ(shell::CharWidth(), 8);
    shell::StopGraphics();
    EXPECT_FALSE(shell::GraphicsActive());
    EXPECT_EQ(machine::VideoMode(), machine::kModeText);
    EXPECT_EQ(shell::CharHeight(), 12) << "the graphics cell stays after graphics ends";
}

// The start fails, yet the character height has already changed to 12 while the active flag stays
// false. The caller then stops with FatalError, and the device's message comes before the two
// lines seen in the other tests.
TEST_F(GraphicsStartStopTest, AFailedStartWritesThreeLinesAndEndsWithCodeTwo) {
    backend.FailDisplay("No available video device");
    testing::internal::CaptureStdout();
    const machine::ProgramEnd end = RunToEnd([] {
        if (!shell::StartGraphics()) {
            EXPECT_FALSE(shell::GraphicsActive());
            EXPECT_EQ(shell::CharHeight(), 12);
            shell::FatalError(2);
        }
    });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(end.code, 2);
    EXPECT_FALSE(end.unplugged);
    EXPECT_EQ(out,
              "Graphics error:No available video device\n"
              "    System error: 2\n"
              " - Unable to continue, program aborted -\n");
    EXPECT_EQ(TextRow(0), "Graphics error:No available video device");
    EXPECT_EQ(TextRow(1), "    System error: 2");
    EXPECT_EQ(TextRow(2), " - Unable to continue, program aborted -");
    // The exit has to be the last event the backend sees.
    EXPECT_EQ(backend.Events().back(), "exit 2");
}

// The stop begins in graphics here, so the mode must be back to text by the end, with the lines on
// the text screen. No "Graphics error" line appears, as the start succeeded.
TEST_F(GraphicsStartStopTest, FatalErrorLeavesGraphicsFirst) {
    ASSERT_TRUE(shell::StartGraphics());
    testing::internal::CaptureStdout();
    const machine::ProgramEnd end = RunToEnd([] { shell::FatalError(2); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(end.code, 2);
    EXPECT_FALSE(shell::GraphicsActive());
    EXPECT_EQ(machine::VideoMode(), machine::kModeText);
    EXPECT_EQ(out, "    System error: 2\n - Unable to continue, program aborted -\n");
    EXPECT_EQ(TextRow(0), "    System error: 2");
    EXPECT_EQ(TextRow(1), " - Unable to continue, program aborted -");
}

TEST_F(GraphicsStartStopTest, FatalErrorWithGraphicsOffWritesTheSameTwoLines) {
    ASSERT_TRUE(machine::SetVideoMode(machine::kModeText));
    // Drops any events from the setup, so the exact comparison below shows what FatalError alone
    // causes. The code 7 has to appear in the message, the program end and the exit event.
    backend.ClearEvents();
    testing::internal::CaptureStdout();
    const machine::ProgramEnd end = RunToEnd([] { shell::FatalError(7); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(end.code, 7);
    EXPECT_EQ(out, "    System error: 7\n - Unable to continue, program aborted -\n");
    const std::vector<std::string> events = {"exit 7"};
    EXPECT_EQ(backend.Events(), events) << "no mode switch when graphics is off";
}

}  // namespace
