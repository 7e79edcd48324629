// The screen as the graphics layer's walkers see it: its size in pixels, the
// test for a point on it, one clipped pixel, and the range of steps along an
// axis that stays on it. Inline, since the walkers call them per pixel.
#pragma once

#include <cstdint>

#include "gfx/gfx.h"

namespace gfx {

constexpr int kWidth = kMaxX + 1;
constexpr int kHeight = kMaxY + 1;

inline bool OnScreen(int64_t x, int64_t y) {
    return x >= 0 && x < kWidth && y >= 0 && y < kHeight;
}

// Sets the pixel (x, y) to the colour when it lies on the screen.
inline void Plot(uint8_t* pixels, int64_t x, int64_t y, int colour) {
    if (OnScreen(x, y)) {
        pixels[y * kWidth + x] = static_cast<uint8_t>(colour & 15);
    }
}

// The range of steps i for which start + dir * i lies in 0 .. limit - 1.
inline void StepRange(int64_t start, int dir, int64_t limit, int64_t* lo, int64_t* hi) {
    if (dir > 0) {
        *lo = -start;
        *hi = limit - 1 - start;
    } else {
        *lo = start - (limit - 1);
        *hi = start;
    }
}

}  // namespace gfx
