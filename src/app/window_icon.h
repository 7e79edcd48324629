// The window's icon: the program's icon at 64 x 64 pixels, 0xAARRGGBB row by
// row, drawn at build time by tools/icon from the tutor's own chart.
#pragma once

#include <cstdint>

namespace app {

const uint32_t* WindowIcon(int* size);  // *size x *size pixels

}  // namespace app
