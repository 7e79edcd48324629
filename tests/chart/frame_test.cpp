#include "chart/frame.h"

#include <cmath>
#include <vector>

#include "chart_fixture.h"
#include "config/config_state.h"

namespace {

using chart::ScreenPoint;
using charttest::ChartTest;

using Projection = ChartTest;

TEST_F(Projection, CentreNorthAndEast) {
    const charttest::SkyPos centres[] = {{0, 0}, {5.6, 7.4}, {23.9, -60.2}, {12, 89.5}};
    for (const charttest::SkyPos& c : centres) {
        Frame(c.ra, c.dec, 60);
        const ScreenPoint p = chart::ProjectToScreen(c.ra, c.dec);
        EXPECT_EQ(p.x, 320) << c.ra << " " << c.dec;
        EXPECT_EQ(p.y, 240) << c.ra << " " << c.dec;
    }
    Frame(6, 0, 60);
    const ScreenPoint east = chart::ProjectToScreen(7, 0);
    EXPECT_LT(east.x, 320);
    EXPECT_EQ(east.y, 240);
    const ScreenPoint north = chart::ProjectToScreen(6, 10);
    EXPECT_EQ(north.x, 320);
    EXPECT_LT(north.y, 240);
}

TEST_F(Projection, FrameFieldsAndScale) {
    Frame(5.5, -30, 15);
    EXPECT_NEAR(chart::Frame().scale, 2257.8, 0.01);
    EXPECT_EQ(chart::Frame().centreRa, 5.5 * 0.261845);
    EXPECT_EQ(chart::Frame().centreDec, -30 * (M_PI / 180));
    Frame(5.5, -30, 180);
    EXPECT_NEAR(chart::Frame().scale, 188.15, 0.001);
}

TEST_F(Projection, NeverSetWithoutAFieldOfView) {
    config::FloorState().options = {};  // nothing ever loaded: all eleven bytes zero
    ASSERT_EQ(config::OptionsInForce().fieldOfView, 0);
    chart::SetChartCentre(5.6, 7.4);
    const int fov = config::DefaultOptions(config::kChartMode).fieldOfView;
    ASSERT_GT(fov, 0);
    EXPECT_DOUBLE_EQ(chart::Frame().scale, 33867.0 / fov);
    EXPECT_EQ(config::OptionsInForce().fieldOfView, 0);  // the options are left alone
}

// Positions on the equator (or the centre's meridian) whose unrounded
// projection is the wanted value, for a centre at 0 h 0 degrees: there
// x = 320 - scale * 2 tan(da / 2) and y = 240 - scale * 2 tan(d / 2).
double RaGiving(double x, double scale) {
    return 2 * std::atan((320 - x) / (2 * scale)) / 0.261845;
}
double DecGiving(double y, double scale) {
    return 2 * std::atan((240 - y) / (2 * scale)) * 180 / M_PI;
}

TEST_F(Projection, TruncatesTowardZero) {
    Frame(0, 0, 60);
    const double scale = chart::Frame().scale;
    struct Case {
        double unrounded;
        int expected;
        bool onScreen;  // as an x, with y = 240
    };
    const Case cases[] = {
        {-0.7, 0, true},    {-0.5, 0, true},     {-1.3, -1, false},  {0.7, 0, true},
        {639.6, 639, true}, {640.2, 640, false}, {479.9, 479, true}, {480.1, 480, true},
    };
    for (const Case& c : cases) {
        const ScreenPoint px = chart::ProjectToScreen(RaGiving(c.unrounded, scale), 0);
        const ScreenPoint py = chart::ProjectToScreen(0, DecGiving(c.unrounded, scale));
        EXPECT_EQ(px.x, c.expected) << c.unrounded;
        EXPECT_EQ(px.y, 240) << c.unrounded;
        EXPECT_EQ(chart::IsOnScreen(px.x, px.y), c.onScreen) << c.unrounded;
        EXPECT_EQ(py.y, c.expected) << c.unrounded;
        EXPECT_EQ(py.x, 320) << c.unrounded;
    }
    const ScreenPoint bottom = chart::ProjectToScreen(0, DecGiving(479.9, scale));
    const ScreenPoint below = chart::ProjectToScreen(0, DecGiving(480.1, scale));
    EXPECT_TRUE(chart::IsOnScreen(bottom.x, bottom.y));
    EXPECT_FALSE(chart::IsOnScreen(below.x, below.y));
    const ScreenPoint top = chart::ProjectToScreen(0, DecGiving(-0.7, scale));
    EXPECT_TRUE(chart::IsOnScreen(top.x, top.y));
}

TEST(OnScreen, BothBoundsInclusive) {
    struct Case {
        int x, y;
        bool on;
    };
    const Case cases[] = {{0, 0, true},
                          {639, 479, true},
                          {640, 0, false},
                          {0, -1, false},
                          {-1, 240, false},
                          {320, 480, false},
                          {chart::kFarAway, chart::kFarAway, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(chart::IsOnScreen(c.x, c.y), c.on) << c.x << "," << c.y;
    }
}

TEST_F(Projection, FarPositionsAreOffScreenAndNeverCrash) {
    // The point opposite the centre has no projection at all.
    Frame(0, 0, 15);
    chart::ScreenPoint p = chart::ProjectToScreen(0, 180);  // the far side of the equator
    EXPECT_TRUE(chart::IsFar(p));
    EXPECT_FALSE(chart::IsOnScreen(p.x, p.y));
    // In the narrowest field a position 170 degrees away leaves 16 bits.
    p = chart::ProjectToScreen(0, -170);
    EXPECT_TRUE(chart::IsFar(p));
    // 150 degrees away is still held, off screen.
    p = chart::ProjectToScreen(0, -150);
    EXPECT_FALSE(chart::IsFar(p));
    EXPECT_FALSE(chart::IsOnScreen(p.x, p.y));
    // The frame centred on the south pole: the north pole is exactly opposite.
    Frame(0, -90, 15);
    EXPECT_TRUE(chart::IsFar(chart::ProjectToScreen(3, 90)));
    // The grid table of such a frame holds far nodes as off screen.
    chart::BuildGridNodes();
    EXPECT_FALSE(chart::GridFlag(0, 9));
}

using CellTest = ChartTest;

// In a 15-degree field centred on a node, that node is the only one on screen.
TEST_F(CellTest, CornersExamined) {
    Frame(0, 0, 15);
    chart::BuildGridNodes();
    int onScreen = 0;
    for (int h = 0; h < 24; ++h) {
        for (int j = -9; j <= 9; ++j) {
            onScreen += chart::GridFlag(h, j) ? 1 : 0;
        }
    }
    ASSERT_EQ(onScreen, 1);
    ASSERT_TRUE(chart::GridFlag(0, 0));
    struct Case {
        double ra, dec;
        bool off;
    };
    const Case atEquator[] = {
        {23.5, 5, false},                     // hours 23 and 0: the wrap
        {23.5, -5, false},                    // rows 0 and -1
        {0.5, 0, false},                      // exactly 0 belongs to the cell north of the equator
        {0.5, -5, false},  {0.5, -15, true},  // rows -1 and -2
        {1.5, 5, true},                       // hours 1 and 2
        {22.5, 5, true},                      // hours 22 and 23
        {0.5, 15, true},                      // rows 1 and 2
    };
    for (const Case& c : atEquator) {
        EXPECT_EQ(chart::CellOffScreen(c.ra, c.dec), c.off) << c.ra << " " << c.dec;
    }
    Frame(0, -10, 15);
    chart::BuildGridNodes();
    ASSERT_TRUE(chart::GridFlag(0, -1));
    const Case south[] = {
        {0.5, 0, true},  // rows 0 and 1, not -1
        {0.5, -0.001, false}, {0.5, -15, false}, {23.5, -19.9, false}, {0.5, -25, true},
    };
    for (const Case& c : south) {
        EXPECT_EQ(chart::CellOffScreen(c.ra, c.dec), c.off) << c.ra << " " << c.dec;
    }
}

TEST_F(CellTest, PolesAndValuesOutsideTheSky) {
    Frame(0, 90, 15);
    chart::BuildGridNodes();
    for (int h = 0; h < 24; ++h) {
        EXPECT_TRUE(chart::GridFlag(h, 9));
    }
    EXPECT_FALSE(chart::CellOffScreen(7.3, 90));  // row 9 on, row 10 beyond the table
    EXPECT_FALSE(chart::CellOffScreen(7.3, 85));
    EXPECT_TRUE(chart::CellOffScreen(7.3, -90));
    EXPECT_FALSE(chart::GridFlag(0, 10));
    EXPECT_FALSE(chart::GridFlag(24, 0));
    // Damaged catalogue values have no cell: off screen, never a table read outside.
    const charttest::SkyPos bad[] = {{24, 85}, {25, 85},   {-0.5, 85}, {7, 90.5},
                                     {7, -95}, {1e38, 85}, {7, 1e38},  {-1e38, -1e38}};
    for (const charttest::SkyPos& p : bad) {
        EXPECT_TRUE(chart::CellOffScreen(p.ra, p.dec)) << p.ra << " " << p.dec;
    }
}

TEST_F(CellTest, AnswersForTheFrameOfTheLastBuild) {
    Frame(0, 0, 15);
    chart::BuildGridNodes();
    EXPECT_FALSE(chart::CellOffScreen(0.5, 5));
    Frame(12, 0, 15);
    EXPECT_FALSE(chart::CellOffScreen(0.5, 5));
    EXPECT_TRUE(chart::CellOffScreen(12.5, 5));
    chart::BuildGridNodes();
    EXPECT_TRUE(chart::CellOffScreen(0.5, 5));
    EXPECT_FALSE(chart::CellOffScreen(12.5, 5));
}

// The cell test by its rule, read from the flags of the grid table: the cell
// of hours h, h + 1 and rows r = trunc(dec / 10) and the row on the far side
// from the equator.
bool CellOffByTheFlags(double ra, double dec) {
    if (!(ra >= 0.0 && ra < 24.0) || !(dec >= -90.0 && dec <= 90.0)) {
        return true;
    }
    const int h = static_cast<int>(ra);
    const int r = static_cast<int>(dec / 10.0);
    const int farRow = dec >= 0.0 ? r + 1 : r - 1;
    const int next = h == 23 ? 0 : h + 1;
    return !(chart::GridFlag(h, r) || chart::GridFlag(h, farRow) || chart::GridFlag(next, farRow) ||
             chart::GridFlag(next, r));
}

TEST_F(CellTest, AnswerFollowsTheCornerFlagsEverywhere) {
    // Declinations at, and a few doubles either side of, every multiple of
    // ten, where the row changes; and a spread between them.
    std::vector<double> decs;
    for (int k = -9; k <= 9; ++k) {
        double below = 10.0 * k;
        double above = 10.0 * k;
        decs.push_back(10.0 * k);
        for (int step = 0; step < 3; ++step) {
            below = std::nextafter(below, -100.0);
            above = std::nextafter(above, 100.0);
            decs.push_back(below);
            decs.push_back(above);
        }
        decs.push_back(10.0 * k + 4.99);
    }
    decs.push_back(-0.0);
    const double ras[] = {0.0, 0.5, 5.99, 11.2, 17.0, 22.7, 23.0, 23.999};
    struct Centre {
        double ra, dec;
        int fov;
    };
    const Centre centres[] = {{0, 0, 15},     {23.5, -10, 60}, {5.7, 37.8, 60}, {12, 85, 180},
                              {18, -60, 120}, {3, -90, 30},    {9, 45, 180}};
    int on = 0;
    int off = 0;
    for (const Centre& c : centres) {
        Frame(c.ra, c.dec, c.fov);
        chart::BuildGridNodes();
        for (int h = 0; h < 24; ++h) {
            for (int j : {-9, 9}) {
                const ScreenPoint p = chart::ProjectToScreen(h, 10.0 * j);
                ASSERT_EQ(chart::GridFlag(h, j), chart::IsOnScreen(p.x, p.y)) << h << " " << j;
            }
        }
        for (double ra : ras) {
            for (double dec : decs) {
                const bool want = CellOffByTheFlags(ra, dec);
                ASSERT_EQ(chart::CellOffScreen(ra, dec), want)
                    << "centre " << c.ra << " " << c.dec << ", position " << ra << " " << dec;
                (want ? off : on) += 1;
            }
        }
    }
    EXPECT_GT(on, 100);
    EXPECT_GT(off, 100);
}

TEST_F(CellTest, GridNodesAreTheProjectedNodes) {
    Frame(5.7, 37.8, 60);
    chart::BuildGridNodes();
    for (int h = 0; h < 24; ++h) {
        for (int j = -8; j <= 8; ++j) {
            const ScreenPoint p = chart::ProjectToScreen(h, 10.0 * j);
            const ScreenPoint n = chart::GridNode(h, j);
            ASSERT_EQ(n.x, p.x);
            ASSERT_EQ(n.y, p.y);
            ASSERT_EQ(chart::GridFlag(h, j), chart::IsOnScreen(p.x, p.y));
        }
    }
}

TEST_F(Projection, CentreOnConstellationReadsTheRecordByNumber) {
    charttest::WriteConst({{59, 5.6, 5.0}, {75, 15.8, 10.0}});
    config::OptionsInForce() = charttest::Options(60, "NNNNNNN");
    chart::CurrentConstellation() = 59;
    chart::CentreOnConstellation();
    EXPECT_EQ(chart::Frame().centreRa, charttest::AsStored(5.6) * 0.261845);
    EXPECT_EQ(chart::Frame().centreDec, 5.0 * (M_PI / 180));
    EXPECT_DOUBLE_EQ(chart::Frame().scale, 33867.0 / 60);
    chart::CurrentConstellation() = 75;
    chart::CentreOnConstellation();
    EXPECT_EQ(chart::Frame().centreRa, charttest::AsStored(15.8) * 0.261845);
}

TEST(Truncation, TowardZeroAndHeld) {
    EXPECT_EQ(chart::TruncateTowardZero(-0.7), 0);
    EXPECT_EQ(chart::TruncateTowardZero(-37.8), -37);
    EXPECT_EQ(chart::TruncateTowardZero(5.99), 5);
    EXPECT_EQ(chart::TruncateTowardZero(1e300), 1000000);
    EXPECT_EQ(chart::TruncateTowardZero(-1e300), -1000000);
    EXPECT_EQ(chart::TruncateTowardZero(std::nan("")), 0);
}

}  // namespace
