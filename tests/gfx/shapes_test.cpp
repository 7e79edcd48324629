// Circles and filled bars, clipped to the screen.
#include <climits>

#include "gfx/gfx_fixture.h"
#include "gfx/screen_compare.h"

namespace {

using testpix::FirstDifference;
using testpix::Picture;

// The incremental midpoint circle, walked over its whole first octant and
// mirrored eight ways, with no clipping of its own.
void ReferenceCircle(Picture* p, long long cx, long long cy, long long r, int colour) {
    long long x = 0;
    long long y = r;
    long long d = 1 - r;
    while (x <= y) {
        const long long pts[8][2] = {{x, y}, {-x, y}, {x, -y}, {-x, -y},
                                     {y, x}, {-y, x}, {y, -x}, {-y, -x}};
        for (const auto& pt : pts) {
            p->Set(cx + pt[0], cy + pt[1], colour);
        }
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
}

TEST_F(GraphicsScreenTest, CirclesAreTheMidpointCircle) {
    struct Case {
        int cx, cy, r;
    };
    std::vector<Case> cases;
    for (int r = 0; r <= 120; ++r) {
        cases.push_back({320, 240, r});
    }
    cases.push_back({30, 30, 30});           // touching the top and left edges
    cases.push_back({609, 449, 30});         // touching the bottom and right edges
    cases.push_back({320, 239, 239});        // as tall as the screen allows
    cases.push_back({3, 476, 30});           // across two edges
    cases.push_back({-20, 100, 25});         // centre off the screen
    cases.push_back({300, 100200, 100000});  // huge, its top arc crossing the screen
    cases.push_back({-99700, 240, 100000});  // huge, its right arc crossing the screen
    for (const Case& c : cases) {
        gfx::ClearDevice();
        gfx::SetColor(13);
        gfx::Circle(c.cx, c.cy, c.r);
        Picture want;
        ReferenceCircle(&want, c.cx, c.cy, c.r, 13);
        ASSERT_EQ(FirstDifference(want), "")
            << "circle at (" << c.cx << ", " << c.cy << ") radius " << c.r;
    }
}

TEST_F(GraphicsScreenTest, SmallCirclesHaveTheirKnownPixels) {
    gfx::SetColor(2);
    gfx::Circle(100, 100, 2);
    Picture want;
    const int ring[][2] = {{0, 2},  {0, -2},  {2, 0}, {-2, 0}, {1, 2},  {-1, 2},
                           {1, -2}, {-1, -2}, {2, 1}, {2, -1}, {-2, 1}, {-2, -1}};
    for (const auto& pt : ring) {
        want.Set(100 + pt[0], 100 + pt[1], 2);
    }
    EXPECT_EQ(FirstDifference(want), "");

    gfx::ClearDevice();
    gfx::SetLineStyle(gfx::kDottedLine, 1);  // circles ignore the line style
    gfx::Circle(200, 200, 0);
    Picture dot;
    dot.Set(200, 200, 2);
    EXPECT_EQ(FirstDifference(dot), "") << "radius 0 is one pixel";
}

TEST_F(GraphicsScreenTest, CirclesAtTheIntLimits) {
    gfx::SetColor(15);
    // Row 240 is the top of this circle over the whole width of the screen.
    gfx::Circle(320, 240 + (1 << 30), 1 << 30);
    Picture want;
    for (int x = 0; x < 640; ++x) {
        want.Set(x, 240, 15);
    }
    EXPECT_EQ(FirstDifference(want), "");

    gfx::ClearDevice();
    gfx::Circle(INT_MAX, INT_MAX, INT_MAX);  // passes near, not through, the screen
    gfx::Circle(INT_MIN, 240, INT_MAX);      // its rightmost point is x = -1
    gfx::Circle(INT_MAX, INT_MIN, 5);
    gfx::Circle(320, 240, -3);
    EXPECT_EQ(FirstDifference(Picture{}), "");
}

TEST_F(GraphicsScreenTest, BarFillsWithTheFillStyle) {
    // Background to show what an empty fill clears.
    gfx::SetFillStyle(gfx::kSolidFill, 6);
    gfx::Bar(0, 0, 639, 479);
    gfx::SetFillStyle(gfx::kEmptyFill, 9);
    gfx::Bar(10, 20, 30, 25);  // empty fill: colour 0, whatever the fill colour
    gfx::SetFillStyle(gfx::kSolidFill, 1);
    gfx::Bar(60, 45, 50, 40);  // corners in either order
    gfx::Bar(630, 470, 5000, INT_MAX);
    gfx::SetColor(14);  // the drawing colour plays no part; there is no outline
    gfx::Bar(INT_MIN, 100, -1, 200);
    Picture want;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            int c = 6;
            if (x >= 10 && x <= 30 && y >= 20 && y <= 25) {
                c = 0;
            } else if ((x >= 50 && x <= 60 && y >= 40 && y <= 45) || (x >= 630 && y >= 470)) {
                c = 1;
            }
            want.Set(x, y, c);
        }
    }
    EXPECT_EQ(FirstDifference(want), "");

    gfx::SetFillStyle(gfx::kSolidFill, 0);
    gfx::Bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    EXPECT_EQ(FirstDifference(Picture{}), "") << "a bar over the whole int range fills the screen";
}

}  // namespace
