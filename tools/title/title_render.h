// The title picture drawn on the graphics screen: a chart of Orion and its
// neighbours from the tutor's own catalogue and layers, with the title in the
// 8x8 font enlarged, a line naming what the tutor teaches and "Press any key".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace title {

struct TitlePicture {
    std::vector<uint8_t> pixels;  // 640 x 480 colour numbers, row by row
    machine::Rgb palette[16];     // the default colours, 8-bit components
};

// Draws the picture on the installed machine's screen with the catalogue of
// dataDir (the working folder is restored afterwards) and returns it.
TitlePicture RenderTitle(const std::string& dataDir);

// Text in the 8x8 font with each pixel drawn as a scale x scale block.
void DrawLargeText(int x, int y, int scale, int colour, const std::string& text);

}  // namespace title
