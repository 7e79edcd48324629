// Lines: the solid and dotted patterns, and clipping that keeps exactly the
// on-screen pixels of the whole line however far off its ends are.
#include <algorithm>
#include <climits>
#include <cstdint>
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

// The same definition evaluated only at the steps whose major coordinate is
// on the screen, in 128-bit arithmetic: usable for ends anywhere in the int
// range, where walking every step would take too long.
void ReferenceOnScreenPart(Picture* p, const LineCase& c, int colour, bool dotted) {
    using Wide = __int128;
    const Wide dx = static_cast<Wide>(c.x2) - c.x1;
    const Wide dy = static_cast<Wide>(c.y2) - c.y1;
    const Wide adx = dx < 0 ? -dx : dx;
    const Wide ady = dy < 0 ? -dy : dy;
    const bool xMajor = adx >= ady;
    const Wide a1 = xMajor ? c.x1 : c.y1;
    const Wide b1 = xMajor ? c.y1 : c.x1;
    const Wide da = xMajor ? adx : ady;
    const Wide db = xMajor ? ady : adx;
    const int sa = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const int sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const int aCount = xMajor ? machine::kScreenWidth : machine::kScreenHeight;
    for (int a = 0; a < aCount; ++a) {
        const Wide i = (a - a1) * sa;
        if (i < 0 || i > da || (dotted && i % 4 >= 2)) {
            continue;
        }
        const Wide f = da == 0 ? 0 : (2 * i * db + da) / (2 * da);
        const Wide b = b1 + sb * f;
        if (xMajor) {
            p->Set(a, static_cast<long long>(b), colour);
        } else {
            p->Set(static_cast<long long>(b), a, colour);
        }
    }
}

// A small pseudo-random generator, the same sequence on every run.
struct Sequence {
    uint64_t seed;
    int Next(int lo, int hi) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo + 1);
        return static_cast<int>(lo + static_cast<int64_t>((seed >> 16) % span));
    }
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

// A line from P through Q extended k times its length ends off the screen
// and is clipped; its steps 0 .. da are the pixels of the line P-Q itself
// (the same rounding, the same dotted phase). So a line with both ends on
// the screen must equal the part of its clipped extension between P and Q.
TEST_F(GraphicsScreenTest, LinesOnTheScreenAreTheStartOfTheirClippedExtensions) {
    Sequence r{2024};
    // Ends anywhere, on the edges and corners, and short segments near them.
    auto coordinate = [&r](int max) {
        const int kind = r.Next(0, 3);
        return kind == 0 ? 0 : kind == 1 ? max : r.Next(0, max);
    };
    for (int n = 0; n < 1200; ++n) {
        const int x1 = coordinate(639);
        const int y1 = coordinate(479);
        const int reach = n % 3 == 0 ? 6 : 700;
        const int x2 =
            std::clamp(n % 5 == 0 ? coordinate(639) : x1 + r.Next(-reach, reach), 0, 639);
        const int y2 =
            std::clamp(n % 5 == 0 ? coordinate(479) : y1 + r.Next(-reach, reach), 0, 479);
        if (x1 == x2 && y1 == y2) {
            continue;
        }
        const bool dotted = n % 2 == 1;
        gfx::SetColor(n % 15 + 1);
        gfx::SetLineStyle(dotted ? gfx::kDottedLine : gfx::kSolidLine, 1);
        gfx::ClearDevice();
        gfx::Line(x1, y1, x2, y2);
        const Picture direct = testpix::Screen();

        int k = 2;
        while (x1 + k * (x2 - x1) >= 0 && x1 + k * (x2 - x1) <= 639 && y1 + k * (y2 - y1) >= 0 &&
               y1 + k * (y2 - y1) <= 479) {
            ++k;
        }
        gfx::ClearDevice();
        gfx::Line(x1, y1, x1 + k * (x2 - x1), y1 + k * (y2 - y1));
        // The extension's pixels whose major coordinate lies between P and Q.
        const bool xMajor = std::abs(x2 - x1) >= std::abs(y2 - y1);
        const int lo = xMajor ? std::min(x1, x2) : std::min(y1, y2);
        const int hi = xMajor ? std::max(x1, x2) : std::max(y1, y2);
        const Picture extended = testpix::Screen();
        Picture part;
        for (int y = 0; y < machine::kScreenHeight; ++y) {
            for (int x = 0; x < machine::kScreenWidth; ++x) {
                const int a = xMajor ? x : y;
                if (a >= lo && a <= hi) {
                    part.Set(x, y, extended.At(x, y));
                }
            }
        }
        gfx::ClearDevice();
        gfx::Line(x1, y1, x2, y2);
        ASSERT_EQ(FirstDifference(part), "")
            << (dotted ? "dotted" : "solid") << " line (" << x1 << ", " << y1 << ")-(" << x2 << ", "
            << y2 << ") against its extension by " << k;
        Picture want;
        ReferenceLine(&want, x1, y1, x2, y2, n % 15 + 1, dotted);
        ASSERT_EQ(FirstDifference(want), "") << (dotted ? "dotted" : "solid") << " line (" << x1
                                             << ", " << y1 << ")-(" << x2 << ", " << y2 << ")";
        ASSERT_EQ(direct.pixels, testpix::Screen().pixels);
    }
}

TEST_F(GraphicsScreenTest, FarLinesMatchTheirDefinitionAtEveryDistance) {
    // Far ends at every distance from near the screen out to the int limits,
    // in particular on both sides of 2^28 from the origin.
    const int reaches[] = {4000,          1 << 20,         (1 << 28) - 700, (1 << 28) - 1, 1 << 28,
                           (1 << 28) + 1, (1 << 28) + 900, 1 << 30,         INT_MAX - 700};
    Sequence r{77};
    for (int reach : reaches) {
        auto far = [&r, reach](int centre) {
            const int v = r.Next(reach / 2, reach - 700);
            return r.Next(0, 1) ? centre + v : centre - v;
        };
        for (int n = 0; n < 40; ++n) {
            LineCase c{r.Next(-20, 660), r.Next(-20, 500), 0, 0};
            const int kind = n % 4;
            // The far end lies off the screen along x, along y, or both.
            c.x2 = kind == 1 ? r.Next(-20, 660) : far(320);
            c.y2 = kind == 2 ? r.Next(-20, 500) : far(240);
            if (kind == 3) {
                // Both ends far, on opposite sides: the line crosses the screen.
                c.x1 = 640 - c.x2 + r.Next(-300, 300);
                c.y1 = 480 - c.y2 + r.Next(-200, 200);
            }
            const bool dotted = n / 4 % 2 == 1;
            gfx::ClearDevice();
            gfx::SetColor(6);
            gfx::SetLineStyle(dotted ? gfx::kDottedLine : gfx::kSolidLine, 1);
            gfx::Line(c.x1, c.y1, c.x2, c.y2);
            Picture want;
            ReferenceOnScreenPart(&want, c, 6, dotted);
            ASSERT_EQ(FirstDifference(want), "")
                << (dotted ? "dotted" : "solid") << " line (" << c.x1 << ", " << c.y1 << ")-("
                << c.x2 << ", " << c.y2 << ")";
        }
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
