// The line walker of the graphics layer.
//
// It clips to the screen before it touches a pixel, and never walks the part
// of a line that lies off the screen:
//  - A line is the set of pixels (a1 + i, b1 + round(i * db / da)) along its
//    major axis a, i = 0 .. da, halves rounding away from the first end. The
//    range of i that lands on the screen is solved for exactly (in 128-bit
//    arithmetic, so any two int points work; 64 bits suffice for ends near
//    the screen), and only that range is walked. A clipped line is therefore
//    pixel for pixel the on-screen part of the whole line, dotted pattern
//    included. A line with both ends on the screen (most lines of a chart)
//    has nothing to clip and is walked straight through the pixel offsets.
//  - Dotted lines count pixels from the line's first end along the major axis:
//    two on, two off (i mod 4 < 2 is drawn). Every line starts its pattern
//    afresh.
#include "gfx/lines.h"

#include <algorithm>
#include <array>

#include "gfx/pixel_screen.h"
#include "machine/machine.h"

namespace gfx {

namespace {

using Wide = __int128;

constexpr int kDotPeriod = 4;  // dotted lines: kDotOn pixels on, the rest of the period off
constexpr int kDotOn = 2;

// Smallest integer >= num / den, den > 0.
template <typename Int>
Int CeilDiv(Int num, Int den) {
    Int q = num / den;
    if (num % den != 0 && num > 0) {
        ++q;
    }
    return q;
}

// One line given along its major axis a (da >= db >= 0 steps); swapped says
// whether a is the screen's y. Draws steps i of 0 .. da that land on the
// screen, in the given style. Int holds the clipping products: 64 bits are
// enough for ends near the screen, 128 for any two int points.
template <typename Int>
void DrawMajorLine(int64_t a1, int64_t b1, int64_t da, int64_t db, int sa, int sb, bool swapped,
                   int colour, bool dotted) {
    const int64_t aLimit = swapped ? kHeight : kWidth;
    const int64_t bLimit = swapped ? kWidth : kHeight;
    int64_t lo = 0;
    int64_t hi = da;
    int64_t aLo;
    int64_t aHi;
    StepRange(a1, sa, aLimit, &aLo, &aHi);
    lo = std::max(lo, aLo);
    hi = std::min(hi, aHi);
    // The minor offset f(i) = floor((2 i db + da) / (2 da)) must lie in fLo .. fHi.
    int64_t fLo;
    int64_t fHi;
    StepRange(b1, sb, bLimit, &fLo, &fHi);
    if (db == 0) {
        if (fLo > 0 || fHi < 0) {
            return;
        }
    } else {
        // f(i) >= fLo  <=>  2 i db >= da (2 fLo - 1)
        const Int first = CeilDiv(static_cast<Int>(da) * (2 * static_cast<Int>(fLo) - 1),
                                  2 * static_cast<Int>(db));
        // f(i) <= fHi  <=>  2 i db < da (2 fHi + 1)
        const Int last = CeilDiv(static_cast<Int>(da) * (2 * static_cast<Int>(fHi) + 1),
                                 2 * static_cast<Int>(db)) -
                         1;
        if (first > static_cast<Int>(lo)) {
            lo = first > static_cast<Int>(hi) ? hi + 1 : static_cast<int64_t>(first);
        }
        if (last < static_cast<Int>(hi)) {
            hi = last < static_cast<Int>(lo) ? lo - 1 : static_cast<int64_t>(last);
        }
    }
    if (lo > hi) {
        return;
    }
    // Every step lo .. hi lands on the screen: walk them through the pixel
    // offsets, from the exact quotient and remainder of f(lo).
    const int64_t den = 2 * da;
    const Int num = 2 * static_cast<Int>(lo) * db + da;
    const int64_t f = static_cast<int64_t>(num / den);
    int64_t rem = static_cast<int64_t>(num % den);
    const int64_t a = a1 + sa * lo;
    const int64_t b = b1 + sb * f;
    int64_t at = swapped ? a * kWidth + b : b * kWidth + a;
    const int64_t aStep = swapped ? sa * kWidth : sa;
    const int64_t bStep = swapped ? sb : sb * kWidth;
    uint8_t* pixels = machine::Pixels();
    const uint8_t c = static_cast<uint8_t>(colour & 15);
    for (int64_t i = lo; i <= hi; ++i) {
        if (!dotted || i % kDotPeriod < kDotOn) {
            pixels[at] = c;
        }
        at += aStep;
        rem += 2 * db;
        const bool carry = rem >= den;
        rem -= carry ? den : 0;
        at += carry ? bStep : 0;
    }
}

// The walk of DrawMajorLine over a line with both ends on the screen: every
// step lands on it, so there is nothing to clip and the pixels are written
// through their offsets. Step i's minor offset f(i) = floor(n / d), with
// n = 2 i db + da and d = 2 da, is taken as (n m) >> 32 with m = ceil(2^32 / d):
// n m / 2^32 exceeds n / d by less than n / 2^32, which is below 1 / d while
// n d < 2^32, so the quotient is exact; and unlike a running remainder, no
// step waits for the one before it.
constexpr uint64_t kLongestMajor = kMaxX;
static_assert((2 * kLongestMajor * kLongestMajor + kLongestMajor) * (2 * kLongestMajor) <
              (uint64_t{1} << 32));

// m = ceil(2^32 / (2 da)) for each major length da the screen holds.
constexpr std::array<uint32_t, kLongestMajor + 1> MakeHalfStepInverses() {
    std::array<uint32_t, kLongestMajor + 1> m{};
    for (uint64_t da = 1; da <= kLongestMajor; ++da) {
        m[da] = static_cast<uint32_t>(((uint64_t{1} << 32) + 2 * da - 1) / (2 * da));
    }
    return m;
}
constexpr std::array<uint32_t, kLongestMajor + 1> kHalfStepInverses = MakeHalfStepInverses();

template <bool kDotted>
void WalkOnScreen(uint8_t* pixels, int at, int da, int db, int aStep, int bStep, uint8_t colour) {
    if (da == 0) {
        pixels[at] = colour;
        return;
    }
    const uint64_t m = kHalfStepInverses[da];
    const uint64_t dn = 2 * static_cast<uint64_t>(db);
    uint64_t n = static_cast<uint64_t>(da);
    if (kDotted) {
        // Steps 0 and 1 of every four.
        static_assert(kDotPeriod == 4 && kDotOn == 2);
        for (int i = 0; i <= da; i += kDotPeriod) {
            pixels[at + static_cast<int>((n * m) >> 32) * bStep] = colour;
            if (i + 1 <= da) {
                pixels[at + aStep + static_cast<int>(((n + dn) * m) >> 32) * bStep] = colour;
            }
            at += kDotPeriod * aStep;
            n += kDotPeriod * dn;
        }
        return;
    }
    for (int i = 0; i <= da; ++i) {
        pixels[at + static_cast<int>((n * m) >> 32) * bStep] = colour;
        at += aStep;
        n += dn;
    }
}

void DrawOnScreenLine(int x1, int y1, int x2, int y2, int colour, bool dotted) {
    const int dx = x2 - x1;
    const int dy = y2 - y1;
    const int adx = dx < 0 ? -dx : dx;
    const int ady = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -kWidth : kWidth;
    const bool xMajor = adx >= ady;
    const int da = xMajor ? adx : ady;
    const int db = xMajor ? ady : adx;
    const int aStep = xMajor ? sx : sy;
    const int bStep = xMajor ? sy : sx;
    uint8_t* pixels = machine::Pixels();
    const int at = y1 * kWidth + x1;
    const uint8_t c = static_cast<uint8_t>(colour & 15);
    if (dotted) {
        WalkOnScreen<true>(pixels, at, da, db, aStep, bStep, c);
    } else {
        WalkOnScreen<false>(pixels, at, da, db, aStep, bStep, c);
    }
}

// Ends within this distance of the origin keep every product of the clipping
// below 2^62, so the walk's arithmetic fits in 64 bits.
constexpr int64_t kNarrowEnds = int64_t{1} << 28;

bool Narrow(int64_t v) {
    return v > -kNarrowEnds && v < kNarrowEnds;
}

}  // namespace

void DrawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour, bool dotted) {
    if (OnScreen(x1, y1) && OnScreen(x2, y2)) {
        DrawOnScreenLine(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2),
                         static_cast<int>(y2), colour, dotted);
        return;
    }
    const int64_t dx = x2 - x1;
    const int64_t dy = y2 - y1;
    const int64_t adx = dx < 0 ? -dx : dx;
    const int64_t ady = dy < 0 ? -dy : dy;
    const int sx = dx < 0 ? -1 : 1;
    const int sy = dy < 0 ? -1 : 1;
    const bool narrow = Narrow(x1) && Narrow(y1) && Narrow(x2) && Narrow(y2);
    if (adx == 0 && ady == 0) {
        Plot(machine::Pixels(), x1, y1, colour);
    } else if (adx >= ady) {
        (narrow ? DrawMajorLine<int64_t> : DrawMajorLine<Wide>)(x1, y1, adx, ady, sx, sy, false,
                                                                colour, dotted);
    } else {
        (narrow ? DrawMajorLine<int64_t> : DrawMajorLine<Wide>)(y1, x1, ady, adx, sy, sx, true,
                                                                colour, dotted);
    }
}

}  // namespace gfx
