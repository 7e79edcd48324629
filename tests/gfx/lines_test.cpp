// Lines: the solid and dotted patterns, and clipping that keeps exactly the
// on-screen pixels of the whole line however far off its ends are.
#include <climits>
#include <cstdlib>

#include "gfx/gfx_fixture.h"
#include "gfx/screen_compare.h"

namespace {

using testpix::FirstDifference;
using testpix::Picture;

// The line by its definition, walked pixel by pixel with no clipping: one
// pixel per step along the major axis, the minor offset rounded to nearest
// with halves away from the first end; dotted draws steps i with i % 4 < 2.
void ReferenceLine(Picture* p, long long x1, long long y1, long long x2, long long y2, int colour,
                   bool dotted) {
    const long long dx = x2 - x1;
    const long long dy = y2 - y1;
    const long long adx = std::llabs(dx);
    const long long ady = std::llabs(dy);
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    const long long steps = adx >= ady ? adx : ady;
    for (long long i = 0; i <= steps; ++i) {
        if (dotted && i % 4 >= 2) {
            continue;
        }
        if (adx >= ady) {
            const long long f = adx == 0 ? 0 : (2 * i * ady + adx) / (2 * adx);
            p->Set(x1 + sx * i, y1 + sy * f, colour);
        } else {
            const long long f = (2 * i * adx + ady) / (2 * ady);
            p->Set(x1 + sx * f, y1 + sy * i, colour);
        }
    }
}

struct LineCase {
    int x1, y1, x2, y2;
};

// Lines on the screen, across its edges, through corners and wholly off it.
const LineCase kLines[] = {
    {10, 10, 100, 37},
    {100, 37, 10, 10},
    {5, 400, 6, 20},
    {320, 240, 320, 240},
    {0, 0, 639, 479},
    {639, 0, 0, 479},
    {-50, 240, 700, 241},
    {300, -1000, 310, 1500},
    {-3000, -2000, 4000, 3000},
    {-20000, 470, 20000, 5},
    {700, 500, 800, 900},
    {-10, 10, 10, -10},
    {-1, -1, 640, 480},
    {639, -7, 647, 1},
    {12000, -9000, -9000, 12000},
    {1, 1, 4, 2},
    {1, 1, 4, 3},
    {-7, 481, 646, -2},
};

TEST_F(GraphicsScreenTest, SolidAndDottedLinesMatchTheWholeLine) {
    for (int dotted = 0; dotted < 2; ++dotted) {
        for (const LineCase& c : kLines) {
            gfx::ClearDevice();
            gfx::SetColor(12);
            gfx::SetLineStyle(dotted ? gfx::kDottedLine : gfx::kSolidLine, 1);
            gfx::Line(c.x1, c.y1, c.x2, c.y2);
            Picture want;
            ReferenceLine(&want, c.x1, c.y1, c.x2, c.y2, 12, dotted);
            EXPECT_EQ(FirstDifference(want), "")
                << (dotted ? "dotted" : "solid") << " line (" << c.x1 << ", " << c.y1 << ")-("
                << c.x2 << ", " << c.y2 << ")";
        }
    }
}

TEST_F(GraphicsScreenTest, ManyClippedLinesMatchTheWholeLine) {
    // A fixed spread of lines with ends up to 30000 pixels off the screen.
    unsigned seed = 12345;
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(2 * range + 1)) - range;
    };
    for (int n = 0; n < 300; ++n) {
        const int range = n < 100 ? 800 : 30000;
        const LineCase c{320 + next(range), 240 + next(range), 320 + next(range),
                         240 + next(range)};
        const bool dotted = n % 2 == 1;
        gfx::ClearDevice();
        gfx::SetColor(9);
        gfx::SetLineStyle(dotted ? gfx::kDottedLine : gfx::kSolidLine, 1);
        gfx::Line(c.x1, c.y1, c.x2, c.y2);
        Picture want;
        ReferenceLine(&want, c.x1, c.y1, c.x2, c.y2, 9, dotted);
        ASSERT_EQ(FirstDifference(want), "")
            << (dotted ? "dotted" : "solid") << " line (" << c.x1 << ", " << c.y1 << ")-(" << c.x2
            << ", " << c.y2 << ")";
    }
}

TEST_F(GraphicsScreenTest, DottedPatternIsTwoOnTwoOffFromTheFirstEnd) {
    gfx::SetColor(4);
    gfx::SetLineStyle(gfx::kDottedLine, 1);
    gfx::Line(10, 5, 19, 5);    // horizontal, left to right
    gfx::Line(18, 20, 10, 20);  // right to left: the pattern starts at x = 18
    gfx::Line(30, 30, 31, 39);  // steep: counted along y
    std::string row5, row20, column;
    for (int x = 10; x <= 19; ++x) {
        row5 += gfx::GetPixel(x, 5) ? '#' : '.';
        row20 += gfx::GetPixel(x, 20) ? '#' : '.';
    }
    for (int y = 30; y <= 39; ++y) {
        column += (gfx::GetPixel(30, y) || gfx::GetPixel(31, y)) ? '#' : '.';
    }
    EXPECT_EQ(row5, "##..##..##");
    EXPECT_EQ(row20, "#..##..##.");
    EXPECT_EQ(column, "##..##..##");
    gfx::Line(40, 50, 43, 50);
    EXPECT_EQ(gfx::GetPixel(40, 50), 4) << "each line starts its pattern afresh";
}

TEST_F(GraphicsScreenTest, LinesWithEndsAtTheIntLimits) {
    gfx::SetColor(14);
    gfx::Line(INT_MIN, 100, INT_MAX, 100);
    Picture want;
    for (int x = 0; x < 640; ++x) {
        want.Set(x, 100, 14);
    }
    EXPECT_EQ(FirstDifference(want), "") << "horizontal line across the whole int range";

    gfx::ClearDevice();
    gfx::SetLineStyle(gfx::kDottedLine, 1);
    gfx::Line(INT_MIN, 100, INT_MAX, 100);  // pixel x is step x + 2^31 of the line
    Picture dotted;
    for (int x = 0; x < 640; ++x) {
        dotted.Set(x, 100, x % 4 < 2 ? 14 : 0);
    }
    EXPECT_EQ(FirstDifference(dotted), "") << "dotted phase kept across 2^31 steps";

    gfx::ClearDevice();
    gfx::SetLineStyle(gfx::kSolidLine, 1);
    gfx::Line(-(1 << 30), -(1 << 30), 1 << 30, 1 << 30);
    Picture diagonal;
    for (int i = 0; i < 480; ++i) {
        diagonal.Set(i, i, 14);
    }
    EXPECT_EQ(FirstDifference(diagonal), "");

    // Steep, from the bottom of the int range to its top: x moves by 2 over
    // 2^32 rows, so the screen's rows all fall on the middle column.
    gfx::ClearDevice();
    gfx::Line(319, INT_MIN, 321, INT_MAX);
    Picture column;
    for (int y = 0; y < 480; ++y) {
        column.Set(320, y, 14);
    }
    EXPECT_EQ(FirstDifference(column), "");

    gfx::ClearDevice();
    gfx::Line(INT_MAX, INT_MAX, INT_MAX - 5, INT_MIN);
    gfx::Line(INT_MIN, INT_MIN, INT_MIN, INT_MAX);
    gfx::Line(INT_MIN, INT_MAX, INT_MAX, INT_MAX);
    EXPECT_EQ(FirstDifference(Picture{}), "") << "lines wholly off the screen draw nothing";
}

TEST_F(GraphicsScreenTest, LineToDrawsFromThePositionAndMovesIt) {
    gfx::SetColor(2);
    gfx::MoveTo(5, 5);
    gfx::LineTo(15, 5);
    gfx::LineTo(15, 9);
    EXPECT_EQ(gfx::GetX(), 15);
    EXPECT_EQ(gfx::GetY(), 9);
    Picture want;
    ReferenceLine(&want, 5, 5, 15, 5, 2, false);
    ReferenceLine(&want, 15, 5, 15, 9, 2, false);
    EXPECT_EQ(FirstDifference(want), "");
}

TEST_F(GraphicsScreenTest, RectangleIsFourLinesInTheLineStyle) {
    gfx::SetColor(3);
    gfx::Rectangle(10, 20, 30, 28);
    gfx::SetLineStyle(gfx::kDottedLine, 1);
    gfx::Rectangle(100, 100, 90, 110);  // corners given in either order
    gfx::SetLineStyle(gfx::kSolidLine, 1);
    gfx::Rectangle(INT_MIN, 200, INT_MAX, 300);  // only its top and bottom reach the screen
    Picture want;
    ReferenceLine(&want, 10, 20, 30, 20, 3, false);
    ReferenceLine(&want, 30, 20, 30, 28, 3, false);
    ReferenceLine(&want, 30, 28, 10, 28, 3, false);
    ReferenceLine(&want, 10, 28, 10, 20, 3, false);
    ReferenceLine(&want, 100, 100, 90, 100, 3, true);
    ReferenceLine(&want, 90, 100, 90, 110, 3, true);
    ReferenceLine(&want, 90, 110, 100, 110, 3, true);
    ReferenceLine(&want, 100, 110, 100, 100, 3, true);
    for (int x = 0; x < 640; ++x) {
        want.Set(x, 200, 3);
        want.Set(x, 300, 3);
    }
    EXPECT_EQ(FirstDifference(want), "");
}

TEST_F(GraphicsScreenTest, PixelsOffTheScreenAreDroppedAndReadAsZero) {
    gfx::PutPixel(-1, 0, 15);
    gfx::PutPixel(640, 0, 15);
    gfx::PutPixel(0, 480, 15);
    gfx::PutPixel(INT_MIN, INT_MAX, 15);
    EXPECT_EQ(FirstDifference(Picture{}), "");
    gfx::PutPixel(639, 479, 21);  // colour numbers keep their low four bits
    EXPECT_EQ(gfx::GetPixel(639, 479), 5);
    EXPECT_EQ(gfx::GetPixel(640, 479), 0);
    EXPECT_EQ(gfx::GetPixel(INT_MIN, INT_MIN), 0);
}

}  // namespace
