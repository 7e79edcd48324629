// The drawing observer: what it is told of each figure, and that watching
// changes no pixel.
#include <sstream>
#include <string>
#include <vector>

#include "gfx/gfx_fixture.h"

namespace {

// Every report as one line of text.
class Recorder : public gfx::DrawingObserver {
   public:
    std::vector<std::string> log;

    void Cleared() override {
        log.push_back("clear");
    }
    void Line(int x1, int y1, int x2, int y2, int colour, int style) override {
        Add("line", {x1, y1, x2, y2, colour, style});
    }
    void Circle(int x, int y, int radius, int colour) override {
        Add("circle", {x, y, radius, colour});
    }
    void Bar(int x1, int y1, int x2, int y2, int colour) override {
        Add("bar", {x1, y1, x2, y2, colour});
    }
    void Text(int x, int y, const std::string& text, int colour, gfx::TextJustify j) override {
        // The text joins the leading word, so its numbers come after it: "Ori" at 320, 240 becomes
        // "text Ori 320 240 13 1 1".
        Add("text " + text, {x, y, colour, j.horiz, j.vert});
    }
    void StarGlyph(int x, int y, int grade) override {
        Add("star", {x, y, grade});
    }

   private:
    // Puts one space before each value and no trailing space; the expected strings in the tests
    // depend on exactly this form.
    void Add(const std::string& what, const std::vector<int>& values) {
        std::ostringstream line;
        line << what;
        for (int v : values) {
            line << ' ' << v;
        }
        log.push_back(line.str());
    }
};

// A little of everything, off the screen included.
void DrawSample() {
    gfx::ClearDevice();
    gfx::SetColor(4);
    gfx::SetLineStyle(gfx::kDottedLine, 1);
    gfx::Line(10, 10, 200, 40);
    // Both ends lie beyond the screen's sides, and the report must carry them unclipped.
    gfx::Line(-5000, 20, 9000, 30);
    gfx::SetLineStyle(gfx::kSolidLine, 1);
    gfx::MoveTo(5, 5);
    // Starts at the position MoveTo set, so the report reads from 5, 5 to 50, 60.
    gfx::LineTo(50, 60);
    // Expected as four line reports, running from the top left corner along the top, down the
    // right side, back along the bottom and up.
    gfx::Rectangle(100, 100, 120, 110);
    gfx::SetColor(13);
    gfx::Circle(300, 200, 5);
    // An empty fill paints colour 0, so the next bar is reported with 0 and not 9.
    gfx::SetFillStyle(gfx::kEmptyFill, 9);
    // The corners are given right to left, and the report keeps that order.
    gfx::Bar(30, 400, 10, 420);
    gfx::SetFillStyle(gfx::kSolidFill, 9);
    gfx::Bar(600, 460, 700, 500);
    // Single pixels, like the image copy at the end, have no entry in the expected log.
    gfx::PutPixel(7, 7, 15);
    gfx::SetTextJustify(gfx::kCentreText, gfx::kVCentreText);
    gfx::OutTextXY(320, 240, "Ori");
    gfx::SetTextJustify(gfx::kLeftText, gfx::kTopText);
    gfx::MoveTo(40, 300);
    gfx::OutText("7h");
    gfx::Image image;
    gfx::GetImage(0, 0, 20, 20, &image);
    gfx::PutImage(50, 50, image, gfx::kNotPut);
}

TEST_F(GraphicsScreenTest, ObserverIsToldOfEachFigureInItsStyle) {
    Recorder recorder;
    gfx::SetDrawingObserver(&recorder);
    EXPECT_EQ(gfx::CurrentDrawingObserver(), &recorder);
    DrawSample();
    const std::vector<std::string> want = {
        "clear",
        "line 10 10 200 40 4 1",
        "line -5000 20 9000 30 4 1",
        "line 5 5 50 60 4 0",
        "line 100 100 120 100 4 0",
        "line 120 100 120 110 4 0",
        "line 120 110 100 110 4 0",
        "line 100 110 100 100 4 0",
        "circle 300 200 5 13",
        "bar 30 400 10 420 0",
        "bar 600 460 700 500 9",
        "text Ori 320 240 13 1 1",
        "text 7h 40 300 13 0 2",
    };
    EXPECT_EQ(recorder.log, want);

    // Starting graphics again keeps the observer; removing it ends the reports.
    ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
    EXPECT_EQ(gfx::CurrentDrawingObserver(), &recorder);
    gfx::SetDrawingObserver(nullptr);
    // Drops the first drawing's entries, so the final check sees only what the second drawing
    // might add.
    recorder.log.clear();
    DrawSample();
    EXPECT_TRUE(recorder.log.empty());
}

TEST_F(GraphicsScreenTest, WatchingChangesNoPixel) {
    DrawSample();
    const uint8_t* px = machine::Pixels();
    // A copy is needed because px points at the screen itself, which the second drawing
    // overwrites.
    const std::string alone(px, px + machine::kScreenWidth * machine::kScreenHeight);
    Recorder recorder;
    gfx::SetDrawingObserver(&recorder);
    // Restarting gives the second drawing a start's default state, not the settings the first one
    // left behind.
    ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
    DrawSample();
    gfx::SetDrawingObserver(nullptr);
    const std::string watched(px, px + machine::kScreenWidth * machine::kScreenHeight);
    EXPECT_TRUE(alone == watched);
    // Without this, equal pictures would prove nothing if the recorder had never been called.
    EXPECT_FALSE(recorder.log.empty());
}

}  // namespace
