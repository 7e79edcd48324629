#include "chart/grid.h"

#include "chart_fixture.h"

namespace {

using chart::ScreenPoint;
using charttest::ChartTest;
using charttest::Pixel;

TEST(GridLabels, LabelledParallel) {
    struct Case {
        int d0, dl;
    };
    const Case cases[] = {{37, 40}, {34, 30}, {35, 40}, {-34, -30}, {-37, -30}, {-4, 0},
                          {0, 0},   {85, 70}, {75, 70}, {-75, -70}, {-89, -70}, {5, 10}};
    for (const Case& c : cases) {
        EXPECT_EQ(chart::LabelledParallel(c.d0), c.dl) << c.d0;
    }
    EXPECT_EQ(chart::HourLabel(7), "7h");
    EXPECT_EQ(chart::HourLabel(23), "23h");
    EXPECT_EQ(chart::DeclinationLabel(-30), std::string("-30") + static_cast<char>(248));
    EXPECT_EQ(chart::DeclinationLabel(0), std::string("0\xF8"));
}

class Grid : public ChartTest {
   protected:
    void SetUp() override {
        ChartTest::SetUp();
        charttest::WriteEmptySky();
    }
    // The hour labels all stand on the parallel dl, 5 pixels left of the
    // point half an hour east of their chord's western end; the declination
    // labels stand 2 pixels right of a node of the meridians h0 and h1.
    void ExpectLabels(int dl, int h0, int h1) {
        int hours = 0;
        int decs = 0;
        for (const gfx::TextRecord& t : gfx::TextLog()) {
            EXPECT_EQ(t.colour, 1);
            if (t.text.back() == 'h') {
                const int h = std::stoi(t.text);
                const ScreenPoint p = chart::ProjectToScreen(h + 0.5, dl);
                EXPECT_EQ(t.x, p.x - 5) << t.text;
                EXPECT_EQ(t.y, p.y) << t.text;
                ++hours;
                continue;
            }
            ASSERT_EQ(t.text.back(), '\xF8') << t.text;
            const int d = std::stoi(t.text);
            ASSERT_EQ(d % 10, 0);
            ASSERT_GE(d, -70);
            ASSERT_LE(d, 80);
            const ScreenPoint a = chart::GridNode(h0, d / 10);
            const ScreenPoint b = chart::GridNode(h1, d / 10);
            EXPECT_TRUE((t.x == a.x + 2 && t.y == a.y) || (t.x == b.x + 2 && t.y == b.y))
                << t.text << " at " << t.x << "," << t.y;
            ++decs;
        }
        EXPECT_GT(hours, 0);
        EXPECT_GT(decs, 0);
    }
};

TEST_F(Grid, LabelsOfANorthernCentre) {
    Frame(5.7, 37.8, 60, "YNNNNNN");
    chart::DrawChart();
    ExpectLabels(40, 5, 17);
    EXPECT_NE(charttest::FindText("5h"), nullptr);
    EXPECT_NE(charttest::FindText("40\xF8"), nullptr);
}

TEST_F(Grid, LabelsOfSouthernAndPolarCentres) {
    struct Case {
        double ra, dec;
        int dl, h0, h1;
    };
    const Case cases[] = {{5.7, -37.8, -30, 5, 17},
                          {14.2, 85, 70, 14, 2},
                          {20.5, 75, 70, 20, 8},
                          {3.1, -75, -70, 3, 15}};
    for (const Case& c : cases) {
        Frame(c.ra, c.dec, 90, "YNNNNNN");
        chart::DrawChart();
        SCOPED_TRACE(c.dec);
        ExpectLabels(c.dl, c.h0, c.h1);
    }
}

TEST_F(Grid, ChordFromHour23ToHour0) {
    Frame(0.2, 10.0, 60, "YNNNNNN");
    chart::DrawChart();
    const gfx::TextRecord* t = charttest::FindText("23h");
    ASSERT_NE(t, nullptr);
    const ScreenPoint p = chart::ProjectToScreen(23.5, 10);
    EXPECT_EQ(t->x, p.x - 5);
    EXPECT_EQ(t->y, p.y);
    ExpectLabels(10, 0, 12);
}

TEST_F(Grid, EquatorSolidOtherLinesDotted) {
    Frame(2.0, 0.0, 60, "YNNNNNN");
    chart::DrawChart();
    // With the centre on the equator the equator is the row y = 240.
    const ScreenPoint east = chart::GridNode(3, 0);
    const ScreenPoint west = chart::GridNode(2, 0);
    ASSERT_EQ(east.y, 240);
    ASSERT_LT(east.x, 300);
    for (int x = east.x; x <= west.x; ++x) {
        ASSERT_EQ(Pixel(x, 240), 1) << x;
    }
    // The centre's meridian is the column x = 320, drawn dotted from the
    // northern node: two pixels on, two off.
    const ScreenPoint north = chart::GridNode(2, 1);
    ASSERT_EQ(north.x, 320);
    for (int y = north.y; y < 240; ++y) {
        EXPECT_EQ(Pixel(320, y), (y - north.y) % 4 < 2 ? 1 : 0) << y;
    }
}

TEST_F(Grid, NothingWhenNoNodeIsOnScreen) {
    Frame(0.5, 5.0, 5, "YNNNNNN");  // a field narrower than a grid cell
    chart::DrawChart();
    EXPECT_EQ(charttest::CountColour(1), 0);
    EXPECT_TRUE(gfx::TextLog().empty());
}

}  // namespace
