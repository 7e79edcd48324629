// Circles and fills: the midpoint circle and the filled bar, clipped to the
// screen. The circle's rule is at the top of shapes.cpp.
#pragma once

#include <cstdint>

namespace gfx {

// The outline of the circle about (cx, cy) of radius r in the colour; radius 0
// is one pixel, a negative radius draws nothing. Only the columns of each
// mirror image that stay on the screen are walked.
void DrawCircle(int64_t cx, int64_t cy, int64_t r, int colour);

// Every pixel of the rectangle with corners (x1, y1) and (x2, y2), in any
// order, set to the colour where it lies on the screen.
void DrawBar(int x1, int y1, int x2, int y2, int colour);

}  // namespace gfx
