// A 16-colour PCX writer: version 5 with the 16 colours in the header, four
// bit planes per scan line, each scan line run-length encoded on its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace title {

// The file's bytes for a picture of width x height colour numbers 0-15
// (row by row) shown with the given 16 colours (8-bit components).
std::vector<uint8_t> EncodePcx(int width, int height, const uint8_t* pixels,
                               const machine::Rgb palette[16]);
bool WritePcx(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace title
