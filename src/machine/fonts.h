// The code page 437 fonts: 8x8 (the graphics layer's default font) and 8x16
// (the text screen). Row bytes, most significant bit leftmost.
#pragma once

#include <cstdint>

namespace machine {

extern const uint8_t kFont8x8[256][8];
extern const uint8_t kFont8x16[256][16];

}  // namespace machine
