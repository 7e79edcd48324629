// The graphics layer over the machine's 640x480 screen of colour numbers.
//
// Every primitive clips to the screen before it touches a pixel, and none of
// them walks the part of a figure that lies off the screen:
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
//  - A circle is the midpoint circle: for each column x of the first octant
//    its row is y(x) = the largest y with x^2 + y(y - 1) < r^2 (exactly what
//    the incremental midpoint walk with d = 1 - r picks), mirrored eight ways.
//    Each of the eight mirror images is walked only over the x that keep it
//    on the screen, so a huge circle costs no more than a small one.
//  - Text in the 8x8 font: horizontally the reference x is the left edge
//    (left), the text starts at x - width / 2 (centre, so one character spans
//    x - 4 .. x + 3) or ends on x (right: its last column is x). Vertically
//    the glyph rows are y .. y + 7 (top), y - 4 .. y + 3 (centre) or
//    y - 7 .. y (bottom). Only the set bits of a glyph are drawn.
#include "gfx/gfx.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cmath>
#include <cstring>

#include "machine/fonts.h"
#include "machine/machine.h"

namespace gfx {

namespace {

using Wide = __int128;

constexpr int kWidth = kMaxX + 1;
constexpr int kHeight = kMaxY + 1;
constexpr int kGlyphSize = 8;
constexpr int kDotPeriod = 4;  // dotted lines: kDotOn pixels on, the rest of the period off
constexpr int kDotOn = 2;
constexpr long kImageHeaderBytes = 4;  // width and height, 16 bits each
constexpr int kPlanes = 4;

struct State {
    bool active = false;
    int modeBefore = machine::kModeText;
    int colour = 15;
    int lineStyle = kSolidLine;
    int fillPattern = kSolidFill;
    int fillColour = 15;
    TextJustify justify{kLeftText, kTopText};
    int x = 0;
    int y = 0;
    std::vector<TextRecord> textLog;
    DrawingObserver* observer = nullptr;
};

State& S() {
    static State state;
    return state;
}

// Drawing settings as a fresh start of graphics leaves them.
void ResetDrawingState() {
    State& s = S();
    s.colour = 15;
    s.lineStyle = kSolidLine;
    s.fillPattern = kSolidFill;
    s.fillColour = 15;
    s.justify = TextJustify{kLeftText, kTopText};
    s.x = 0;
    s.y = 0;
    s.textLog.clear();
}

bool OnScreen(int64_t x, int64_t y) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
}

void Plot(uint8_t* pixels, int64_t x, int64_t y, int colour) {
    if (OnScreen(x, y)) {
        pixels[y * kWidth + x] = static_cast<uint8_t>(colour & 15);
    }
}

// Smallest integer >= num / den, den > 0.
template <typename Int>
Int CeilDiv(Int num, Int den) {
    Int q = num / den;
    if (num % den != 0 && num > 0) {
        ++q;
    }
    return q;
}

// The range of steps i for which start + dir * i lies in 0 .. limit - 1.
void StepRange(int64_t start, int dir, int64_t limit, int64_t* lo, int64_t* hi) {
    if (dir > 0) {
        *lo = -start;
        *hi = limit - 1 - start;
    } else {
        *lo = start - (limit - 1);
        *hi = start;
    }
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

// For each glyph row, eight bytes in screen order holding 0xFF where the row
// has a bit set (the leftmost column is bit 0x80).
constexpr std::array<uint64_t, 256> MakeRowMasks() {
    std::array<uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (int col = 0; col < kGlyphSize; ++col) {
            if (bits & (0x80u >> col)) {
                const int byte = std::endian::native == std::endian::little ? col : 7 - col;
                masks[bits] |= uint64_t{0xFF} << (8 * byte);
            }
        }
    }
    return masks;
}
constexpr std::array<uint64_t, 256> kRowMasks = MakeRowMasks();

// A glyph whose 8x8 box lies on the screen, from its top left pixel: each
// row's eight pixels are read, merged with the colour where the glyph has a
// bit, and written back at once.
void DrawWholeGlyph(uint8_t* topLeft, const uint8_t* glyph, int colour) {
    const uint64_t fill = uint64_t{0x0101010101010101} * static_cast<uint8_t>(colour & 15);
    for (int row = 0; row < kGlyphSize; ++row) {
        uint8_t* line = topLeft + row * kWidth;
        const uint64_t mask = kRowMasks[glyph[row]];
        uint64_t eight;
        std::memcpy(&eight, line, sizeof eight);
        eight = (eight & ~mask) | (fill & mask);
        std::memcpy(line, &eight, sizeof eight);
    }
}

void DrawText(int64_t x, int64_t y, const std::string& text) {
    State& s = S();
    const int64_t width = static_cast<int64_t>(text.size()) * kGlyphSize;
    int64_t left = x;
    if (s.justify.horiz == kCentreText) {
        left = x - width / 2;
    } else if (s.justify.horiz == kRightText) {
        left = x - width + 1;
    }
    int64_t top = y;
    if (s.justify.vert == kVCentreText) {
        top = y - kGlyphSize / 2;
    } else if (s.justify.vert == kBottomText) {
        top = y - (kGlyphSize - 1);
    }
    if (top > kMaxY || top + kGlyphSize - 1 < 0 || left > kMaxX || left + width - 1 < 0) {
        return;
    }
    uint8_t* pixels = machine::Pixels();
    const size_t firstChar = left < 0 ? static_cast<size_t>(-left / kGlyphSize) : 0;
    for (size_t i = firstChar; i < text.size(); ++i) {
        const int64_t gx = left + static_cast<int64_t>(i) * kGlyphSize;
        if (gx > kMaxX) {
            break;
        }
        const uint8_t* glyph = machine::kFont8x8[static_cast<uint8_t>(text[i])];
        if (gx >= 0 && gx + kGlyphSize - 1 <= kMaxX && top >= 0 && top + kGlyphSize - 1 <= kMaxY) {
            DrawWholeGlyph(pixels + top * kWidth + gx, glyph, s.colour);
            continue;
        }
        for (int row = 0; row < kGlyphSize; ++row) {
            for (int col = 0; col < kGlyphSize; ++col) {
                if (glyph[row] & (0x80 >> col)) {
                    Plot(pixels, gx + col, top + row, s.colour);
                }
            }
        }
    }
}

int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The sides of a saved rectangle; 0 x 0 when it is larger than the screen.
void ImageSides(int x1, int y1, int x2, int y2, int* width, int* height) {
    const int64_t w = static_cast<int64_t>(std::max(x1, x2)) - std::min(x1, x2) + 1;
    const int64_t h = static_cast<int64_t>(std::max(y1, y2)) - std::min(y1, y2) + 1;
    if (w > kWidth || h > kHeight) {
        *width = 0;
        *height = 0;
        return;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
}

}  // namespace

// --- start and stop ---------------------------------------------------------

int InitGraph() {
    State& s = S();
    if (!s.active) {
        s.modeBefore = machine::VideoMode();
    }
    if (!machine::SetVideoMode(machine::kModeGraphics)) {
        return kGrNotDetected;
    }
    s.active = true;
    ResetDrawingState();
    return kGrOk;
}

std::string GraphErrorMessage(int code) {
    if (code == kGrOk) {
        return "No error";
    }
    if (code == kGrNotDetected && !machine::DisplayError().empty()) {
        return machine::DisplayError();
    }
    return "Graphics display not available (" + std::to_string(code) + ")";
}

void CloseGraph() {
    State& s = S();
    if (!s.active) {
        return;
    }
    s.active = false;
    machine::SetVideoMode(s.modeBefore == machine::kModeGraphics ? machine::kModeText
                                                                 : s.modeBefore);
}

bool GraphActive() {
    return S().active;
}

void ResetGfx() {
    S() = State{};
}

// --- settings ---------------------------------------------------------------

void ClearDevice() {
    if (S().observer) {
        S().observer->Cleared();
    }
    uint8_t* pixels = machine::Pixels();
    std::fill(pixels, pixels + kWidth * kHeight, uint8_t{0});
    S().x = 0;
    S().y = 0;
    S().textLog.clear();
}

void SetColor(int colour) {
    S().colour = colour & 15;
}

int GetColor() {
    return S().colour;
}

void SetLineStyle(int style, int /*thickness*/) {
    S().lineStyle = style;
}

int GetLineStyle() {
    return S().lineStyle;
}

void SetFillStyle(int pattern, int colour) {
    S().fillPattern = pattern;
    S().fillColour = colour & 15;
}

void SetTextJustify(int horiz, int vert) {
    S().justify = TextJustify{horiz, vert};
}

TextJustify GetTextJustify() {
    return S().justify;
}

void MoveTo(int x, int y) {
    S().x = x;
    S().y = y;
}

int GetX() {
    return S().x;
}

int GetY() {
    return S().y;
}

// --- drawing ----------------------------------------------------------------

void PutPixel(int x, int y, int colour) {
    if (OnScreen(x, y)) {
        machine::Pixels()[y * kWidth + x] = static_cast<uint8_t>(colour & 15);
    }
}

int GetPixel(int x, int y) {
    if (!OnScreen(x, y)) {
        return 0;
    }
    return machine::ReadPixels()[y * kWidth + x];
}

void Line(int x1, int y1, int x2, int y2) {
    const State& s = S();
    if (s.observer) {
        s.observer->Line(x1, y1, x2, y2, s.colour, s.lineStyle);
    }
    DrawLine(x1, y1, x2, y2, s.colour, s.lineStyle == kDottedLine);
}

void LineTo(int x, int y) {
    Line(S().x, S().y, x, y);
    MoveTo(x, y);
}

void Circle(int x, int y, int radius) {
    if (S().observer) {
        S().observer->Circle(x, y, radius, S().colour);
    }
    DrawCircle(x, y, radius, S().colour);
}

void Rectangle(int x1, int y1, int x2, int y2) {
    Line(x1, y1, x2, y1);
    Line(x2, y1, x2, y2);
    Line(x2, y2, x1, y2);
    Line(x1, y2, x1, y1);
}

void Bar(int x1, int y1, int x2, int y2) {
    const State& s = S();
    const int colour = s.fillPattern == kEmptyFill ? 0 : s.fillColour;
    if (s.observer) {
        s.observer->Bar(x1, y1, x2, y2, colour);
    }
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

void OutTextXY(int x, int y, const std::string& text) {
    State& s = S();
    s.textLog.push_back(TextRecord{x, y, s.colour, s.justify.horiz, s.justify.vert, text});
    if (s.observer) {
        s.observer->Text(x, y, text, s.colour, s.justify);
    }
    DrawText(x, y, text);
}

void OutText(const std::string& text) {
    State& s = S();
    OutTextXY(s.x, s.y, text);
    if (s.justify.horiz == kLeftText) {
        s.x = ClampToInt(static_cast<int64_t>(s.x) + TextWidth(text));
    }
}

int TextWidth(const std::string& text) {
    return ClampToInt(static_cast<int64_t>(text.size()) * kGlyphSize);
}

int TextHeight(const std::string& /*text*/) {
    return kGlyphSize;
}

// --- images -----------------------------------------------------------------

long ImageSize(int x1, int y1, int x2, int y2) {
    int width;
    int height;
    ImageSides(x1, y1, x2, y2, &width, &height);
    // What a planar copy needs: each row holds the four planes' bytes.
    return kImageHeaderBytes + static_cast<long>(kPlanes) * ((width + 7) / 8) * height;
}

void GetImage(int x1, int y1, int x2, int y2, Image* image) {
    ImageSides(x1, y1, x2, y2, &image->width, &image->height);
    image->pixels.assign(static_cast<size_t>(image->width) * image->height, 0);
    const int64_t left = std::min(x1, x2);
    const int64_t top = std::min(y1, y2);
    const uint8_t* pixels = machine::ReadPixels();
    for (int row = 0; row < image->height; ++row) {
        for (int col = 0; col < image->width; ++col) {
            if (OnScreen(left + col, top + row)) {
                image->pixels[static_cast<size_t>(row) * image->width + col] =
                    pixels[(top + row) * kWidth + left + col];
            }
        }
    }
}

void PutImage(int x, int y, const Image& image, int mode) {
    uint8_t* pixels = machine::Pixels();
    for (int row = 0; row < image.height; ++row) {
        const int64_t py = static_cast<int64_t>(y) + row;
        for (int col = 0; col < image.width; ++col) {
            const int64_t px = static_cast<int64_t>(x) + col;
            if (!OnScreen(px, py)) {
                continue;
            }
            const uint8_t src = image.pixels[static_cast<size_t>(row) * image.width + col];
            uint8_t& dst = pixels[py * kWidth + px];
            switch (mode) {
                case kXorPut:
                    dst = static_cast<uint8_t>((dst ^ src) & 15);
                    break;
                case kOrPut:
                    dst = static_cast<uint8_t>((dst | src) & 15);
                    break;
                case kAndPut:
                    dst = static_cast<uint8_t>(dst & src & 15);
                    break;
                case kNotPut:
                    dst = static_cast<uint8_t>(15 - (src & 15));
                    break;
                default:
                    dst = src;
                    break;
            }
        }
    }
}

// --- the record of texts ----------------------------------------------------

const std::vector<TextRecord>& TextLog() {
    return S().textLog;
}

// --- observing the drawing --------------------------------------------------

void SetDrawingObserver(DrawingObserver* observer) {
    S().observer = observer;
}

DrawingObserver* CurrentDrawingObserver() {
    return S().observer;
}

}  // namespace gfx
