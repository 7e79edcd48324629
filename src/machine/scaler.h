// The copy of the screen's picture (colour numbers) into the window's 4:3
// rectangle, as 32-bit pixels with 8-bit channels. The SDL backend draws
// through it; it knows nothing of SDL, so the benchmark and the tests drive
// it in memory.
#pragma once

#include <cstdint>
#include <vector>

namespace machine {

class PictureScaler {
   public:
    // The picture's size and the rectangle's; the tables follow only a change.
    void SetSizes(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
    // Rectangle pixels [x0, x1) x [y0, y1) from the picture src through
    // colours (the 16 colour numbers as pixels of the target's format); dst
    // is the rectangle's top-left pixel and pitch counts pixels.
    void Draw(const uint8_t* src, const uint32_t colours[16], uint32_t* dst, int pitch, int x0,
              int y0, int x1, int y1);
    // The rectangle's columns (rows) that show source columns (rows) [s0, s1).
    void TargetColumns(int s0, int s1, int* d0, int* d1) const;
    void TargetRows(int s0, int s1, int* d0, int* d1) const;

   private:
    int srcWidth_ = 0, srcHeight_ = 0, dstWidth_ = 0, dstHeight_ = 0;
    std::vector<int> column_;  // the source column of each rectangle column
};

}  // namespace machine
