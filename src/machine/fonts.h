// The code page 437 fonts: 8x8 (the graphics layer's default font) and 8x16
// (the text screen). Row bytes, most significant bit leftmost. Generated from
// Debian console fonts by tools/fonts/make-fonts.py.
#pragma once

#include <cstdint>

namespace machine {

extern const uint8_t kFont8x8[256][8];
extern const uint8_t kFont8x16[256][16];
// The Unicode character each code page 437 code shows (the PC's graphic
// characters for the control codes, a blank for code 0).
extern const uint16_t kCp437Unicode[256];

}  // namespace machine
