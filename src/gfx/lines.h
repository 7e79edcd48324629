// The line walker: the clipped line, its dotted pattern, and the fast walk of
// a line with both ends on the screen. The rules it keeps are at the top of
// lines.cpp.
#pragma once

#include <cstdint>

namespace gfx {

// Draws the pixels of the line from (x1, y1) to (x2, y2) that lie on the
// screen, in the colour, dotted or solid; none of the line off the screen is
// walked. It asks the machine for the pixels itself, past its clipping:
// asking marks the screen changed, and a line of more than one pixel that
// misses the screen leaves it unmarked.
void DrawLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int colour, bool dotted);

}  // namespace gfx
