// Indexed PNG files through libpng: snapshots of the display and exported
// charts. Each pixel is a colour number 0-15 shown through a 16-entry palette.
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace hosts {

// Encodes width x height colour numbers (row by row) as an 8-bit indexed PNG
// in memory, each pixel enlarged to scale x scale.
bool EncodeIndexedPng(int width, int height, const uint8_t* indices, const machine::Rgb palette[16],
                      int scale, std::string* bytes);
// The same PNG written as the file at path, replaced whole (see
// hosts/headless/filewrite.h). False when the file cannot be written, with *reason
// (when given) saying why.
bool WriteIndexedPng(const std::string& path, int width, int height, const uint8_t* indices,
                     const machine::Rgb palette[16], int scale = 1, std::string* reason = nullptr);

// Reads an 8-bit indexed PNG back: size, colour numbers and palette (tests and
// tools). False when the file is not such a PNG.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::string indices;  // one byte per pixel, row by row
    machine::Rgb palette[16] = {};
    int paletteSize = 0;
};
bool ReadIndexedPng(const std::string& path, IndexedImage* image);

}  // namespace hosts
