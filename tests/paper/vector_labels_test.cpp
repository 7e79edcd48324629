// The print palette's labels, drawn straight through a VectorChart: a label
// whose point is off the chart is left off, a southern declination keeps a
// true minus sign, and labels keep clear of the marker
// ring the quizzes draw after them.
#include <gtest/gtest.h>

#include <string>

#include "paper/vector_chart.h"

namespace {

constexpr gfx::TextJustify kLeftTop{gfx::kLeftText, gfx::kTopText};

class PrintLabels : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(paper::OpenDocument(paper::Format::Svg, 640, 480, &document_));
    }
    // The texts a chart kept, one label drawn at (x, y) in colour.
    const std::vector<paper::PlacedText>& Drawn(int x, int y, const std::string& text, int colour,
                                                bool ring = false) {
        paper::VectorChart chart(&document_, paper::ChartPlace{0, 0, 1}, paper::Palette::Print);
        if (ring) {
            chart.AvoidRing(320, 240);
        }
        chart.Text(x, y, text, colour, kLeftTop);
        return document_.texts;
    }
    paper::Document document_;
};

TEST_F(PrintLabels, ALabelWhosePointIsOffTheChartIsLeftOff) {
    // Its box meets the frame, but the star it names lies left of it.
    EXPECT_TRUE(Drawn(-6, 100, "Sirius", 5).empty());
    EXPECT_TRUE(Drawn(100, 478 + 3, "Sirius", 5).empty());
    ASSERT_EQ(Drawn(4, 100, "Sirius", 5).size(), 1u);
    EXPECT_EQ(document_.texts[0].utf8, "Sirius");
}

TEST_F(PrintLabels, SouthernDeclinationsHaveATrueMinusSign) {
    ASSERT_EQ(Drawn(200, 200, "-30\xF8", 1).size(), 1u);
    EXPECT_EQ(document_.texts[0].utf8, "\u221230\u00b0");
}

TEST_F(PrintLabels, LabelsKeepClearOfTheMarkerRing) {
    // Polaris's name starts four pixels right of its star, inside the ring.
    const std::vector<paper::PlacedText>& plain = Drawn(324, 236, "Polaris", 5);
    ASSERT_EQ(plain.size(), 1u);
    const double before = plain[0].x;
    document_.texts.clear();
    const std::vector<paper::PlacedText>& clear = Drawn(324, 236, "Polaris", 5, true);
    ASSERT_EQ(clear.size(), 1u);
    const double ring = paper::StarDiscRadius(5) * 2 + 1.2;  // the printed ring's inner edge
    EXPECT_GT(clear[0].x, 320.5 + ring + 1);
    EXPECT_GT(clear[0].x, before);
    // One that runs into the ring from its left moves left.
    document_.texts.clear();
    const std::vector<paper::PlacedText>& left = Drawn(284, 236, "Kochab", 5, true);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_LT(left[0].x, 284);
}

}  // namespace
