// Circles and fills of the graphics layer.
//
// Neither touches a pixel off the screen, nor walks a part of the figure that
// lies off it:
//  - A circle is the midpoint circle: for each column x of the first octant
//    its row is y(x) = the largest y with x^2 + y(y - 1) < r^2 (exactly what
//    the incremental midpoint walk with d = 1 - r picks), mirrored eight ways.
//    Each of the eight mirror images is walked only over the x that keep it
//    on the screen, so a huge circle costs no more than a small one.
//  - A bar is clipped to the screen's rectangle and filled row by row.
#include "gfx/shapes.h"

#include <algorithm>
#include <cmath>

#include "gfx/pixel_screen.h"
#include "machine/machine.h"

namespace gfx {

namespace {

// The double square root comes within one of the answer for any 64-bit n
// (and needs no x87 instructions); the two loops make it exact.
uint64_t SquareRootFloor(uint64_t n) {
    uint64_t s = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
    while (static_cast<unsigned __int128>(s) * s > n) {
        --s;
    }
    while (static_cast<unsigned __int128>(s + 1) * (s + 1) <= n) {
        ++s;
    }
    return s;
}

// The midpoint circle's row at column x of the first octant (see the top of
// the file); -1 when no row satisfies the test (x = r).
int64_t OctantRow(int64_t r, int64_t x) {
    const int64_t rest = r * r - x * x;
    if (rest <= 0) {
        return -1;
    }
    // y^2 - y < rest  <=>  (2y - 1)^2 <= 4 rest - 3
    const uint64_t root = SquareRootFloor(4 * static_cast<uint64_t>(rest) - 3);
    return static_cast<int64_t>((root + 1) / 2);
}

// The last column of the first octant: the largest x with x <= y(x).
int64_t OctantEnd(int64_t r) {
    int64_t lo = 0;  // x = 0 always belongs (y(0) = r)
    int64_t hi = r;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo + 1) / 2;
        if (mid <= OctantRow(r, mid)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return lo;
}

// A circle that lies wholly on the screen (r >= 1): the same rows y(x),
// found by stepping y down as x grows, the eight images written directly.
void DrawWholeCircle(uint8_t* pixels, int cx, int cy, int r, int colour) {
    const uint8_t c = static_cast<uint8_t>(colour & 15);
    uint8_t* centre = pixels + cy * kWidth + cx;
    int y = r;
    for (int x = 0;; ++x) {
        while (y >= x && x * x + y * (y - 1) >= r * r) {
            --y;
        }
        if (x > y) {
            return;
        }
        centre[y * kWidth + x] = c;
        centre[y * kWidth - x] = c;
        centre[-y * kWidth + x] = c;
        centre[-y * kWidth - x] = c;
        centre[x * kWidth + y] = c;
        centre[x * kWidth - y] = c;
        centre[-x * kWidth + y] = c;
        centre[-x * kWidth - y] = c;
    }
}

}  // namespace

void DrawCircle(int64_t cx, int64_t cy, int64_t r, int colour) {
    if (r < 0) {
        return;
    }
    if (cx + r < 0 || cx - r > kMaxX || cy + r < 0 || cy - r > kMaxY) {
        return;
    }
    uint8_t* pixels = machine::Pixels();
    if (r == 0) {
        Plot(pixels, cx, cy, colour);
        return;
    }
    if (cx - r >= 0 && cx + r <= kMaxX && cy - r >= 0 && cy + r <= kMaxY) {
        DrawWholeCircle(pixels, static_cast<int>(cx), static_cast<int>(cy), static_cast<int>(r),
                        colour);
        return;
    }
    const int64_t end = OctantEnd(r);
    // The eight images of an octant point (p, q): (cx + sp p, cy + sq q) with
    // the column p on the screen's x, and (cx + sq q, cy + sp p) with p on y.
    for (int image = 0; image < 8; ++image) {
        const int sp = (image & 1) ? -1 : 1;
        const int sq = (image & 2) ? -1 : 1;
        const bool pOnY = (image & 4) != 0;
        int64_t lo;
        int64_t hi;
        StepRange(pOnY ? cy : cx, sp, pOnY ? kHeight : kWidth, &lo, &hi);
        lo = std::max<int64_t>(lo, 0);
        hi = std::min(hi, end);
        for (int64_t p = lo; p <= hi; ++p) {
            const int64_t q = OctantRow(r, p);
            if (pOnY) {
                Plot(pixels, cx + sq * q, cy + sp * p, colour);
            } else {
                Plot(pixels, cx + sp * p, cy + sq * q, colour);
            }
        }
    }
}

void DrawBar(int x1, int y1, int x2, int y2, int colour) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), kMaxX);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), kMaxY);
    if (left > right || top > bottom) {
        return;
    }
    uint8_t* pixels = machine::Pixels();
    for (int y = top; y <= bottom; ++y) {
        std::fill(pixels + y * kWidth + left, pixels + y * kWidth + right + 1,
                  static_cast<uint8_t>(colour));
    }
}

}  // namespace gfx
