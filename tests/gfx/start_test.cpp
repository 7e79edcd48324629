// Starting and closing graphics: the result codes, the mode switches and the
// drawing state a start leaves.
#include <gtest/gtest.h>

#include "gfx/gfx.h"
#include "gfx/gfx_state.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"

namespace {

// Checks graphics start and close from outside, through the result code, the machine's video mode,
// the mode events the headless backend records and the pixels left on screen. Setup stops short of
// starting graphics, so a test can arrange a display failure first or compare the event list from
// its beginning.
class GraphicsStartTest : public ::testing::Test {
   protected:
    void SetUp() override {
        machine::ResetMachine();
        machine::Install(&backend);
        gfx::ResetProgramState();
    }
    // The machine is given this object's address, so it is a member in order to outlast the test
    // body.
    hosts::HeadlessBackend backend;
};

TEST_F(GraphicsStartTest, StartEntersModeTwelveAndCloseReturnsToText) {
    ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
    EXPECT_TRUE(gfx::GraphActive());
    EXPECT_EQ(machine::VideoMode(), machine::kModeGraphics);
    gfx::CloseGraph();
    EXPECT_FALSE(gfx::GraphActive());
    EXPECT_EQ(machine::VideoMode(), machine::kModeText);
    gfx::CloseGraph();  // closing again changes nothing
    // The whole list is compared, so a second "mode text" from the repeated close would fail here.
    const std::vector<std::string> want = {"mode graphics", "mode text"};
    EXPECT_EQ(backend.Events(), want);
}

TEST_F(GraphicsStartTest, AFailedStartGivesTheDisplaysMessage) {
    // Must come before InitGraph, which is the call that meets the failure.
    backend.FailDisplay("No available video device");
    const int code = gfx::InitGraph();
    EXPECT_NE(code, gfx::kGrOk);
    EXPECT_FALSE(gfx::GraphActive());
    EXPECT_EQ(gfx::GraphErrorMessage(code), "No available video device");
    EXPECT_EQ(machine::VideoMode(), machine::kModeText);
    gfx::CloseGraph();
    // Neither the failed start nor the close after it may switch modes.
    EXPECT_TRUE(backend.Events().empty());
}

TEST_F(GraphicsStartTest, EachStartResetsTheDrawingState) {
    ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
    // Each setting here differs from the value expected after the restart, so one carried over
    // would show.
    gfx::SetColor(3);
    gfx::SetLineStyle(gfx::kDottedLine, 1);
    gfx::SetFillStyle(gfx::kEmptyFill, 4);
    gfx::SetTextJustify(gfx::kCentreText, gfx::kVCentreText);
    gfx::MoveTo(100, 200);
    gfx::PutPixel(5, 5, 9);
    gfx::CloseGraph();
    ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
    EXPECT_EQ(gfx::GetColor(), 15);
    EXPECT_EQ(gfx::GetLineStyle(), gfx::kSolidLine);
    EXPECT_EQ(gfx::GetTextJustify().horiz, gfx::kLeftText);
    EXPECT_EQ(gfx::GetTextJustify().vert, gfx::kTopText);
    EXPECT_EQ(gfx::GetX(), 0);
    EXPECT_EQ(gfx::GetY(), 0);
    EXPECT_EQ(gfx::GetPixel(5, 5), 0) << "the screen starts cleared";
    // The fill style is checked by its effect: a leftover empty fill would leave this pixel 0, not
    // 15.
    gfx::Bar(0, 0, 0, 0);
    EXPECT_EQ(gfx::GetPixel(0, 0), 15) << "solid fill in colour 15";
}

TEST_F(GraphicsStartTest, ClearDeviceBlanksTheScreenAndHomesThePosition) {
    ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
    gfx::SetFillStyle(gfx::kSolidFill, 12);
    // Lights all 307200 pixels, so any that ClearDevice missed is counted below.
    gfx::Bar(0, 0, 639, 479);
    gfx::MoveTo(7, 8);
    gfx::ClearDevice();
    const uint8_t* px = machine::Pixels();
    int lit = 0;
    for (int i = 0; i < 640 * 480; ++i) {
        lit += px[i] != 0;
    }
    EXPECT_EQ(lit, 0);
    EXPECT_EQ(gfx::GetX(), 0);
    EXPECT_EQ(gfx::GetY(), 0);
}

}  // namespace
