// The copy of the screen's picture (colour numbers) into the window's 4:3
// rectangle, as 32-bit pixels of four 8-bit channels. The SDL backend draws
// through it; it knows nothing of SDL, so the benchmark and the tests drive
// it in memory.
//
// The scaling is "sharp", as DOS emulators call it: the picture is first
// enlarged by the largest whole multiple that fits, each pixel a block of
// equal pixels, and that is then brought to the rectangle's size by area
// sampling. So at a whole multiple every pixel is exactly its source pixel's
// colour, and otherwise only the target pixels on the edge between two source
// pixels take a mix of both: no column or row of a glyph is lost or doubled
// into a blur. A rectangle smaller than the picture is area-averaged, so each
// source pixel still shows.
//
// Each source row is scaled across once; the target rows that show only that
// row are copies of it, and only the rows on an edge are mixed.
#pragma once

#include <cstdint>
#include <vector>

namespace hosts {

class PictureScaler {
   public:
    // The picture's size and the rectangle's; the tables follow only a change.
    void SetSizes(int srcWidth, int srcHeight, int dstWidth, int dstHeight);
    // Rectangle pixels [x0, x1) x [y0, y1) from the picture src through
    // colours (the 16 colour numbers as pixels of the target's format); dst
    // is the rectangle's top-left pixel and pitch counts pixels.
    void Draw(const uint8_t* src, const uint32_t colours[16], uint32_t* dst, int pitch, int x0,
              int y0, int x1, int y1);
    // The rectangle's columns (rows) that show anything of source columns
    // (rows) [s0, s1).
    void TargetColumns(int s0, int s1, int* d0, int* d1) const;
    void TargetRows(int s0, int s1, int* d0, int* d1) const;

    // One axis of the scaling: for each target pixel the first source pixel
    // it shows, how many, and their weights (256 in all).
    struct Axis {
        int src = 0;
        int dst = 0;
        long long sourceUnits = 0;  // a source pixel's length, in units of both sizes
        long long targetUnits = 0;  // a target pixel's length
        std::vector<int> first;
        std::vector<int> count;
        std::vector<int> start;  // index of the first weight
        std::vector<uint16_t> weights;
        int mostTaps = 1;
        // With at most two taps (a rectangle as large as the picture or
        // larger): the second source pixel and its weight, 0 for a copy.
        std::vector<int> second;
        std::vector<uint16_t> secondWeight;
        void Build(int srcSize, int dstSize);
        void Span(int s0, int s1, int* d0, int* d1) const;
    };
    const Axis& Across() const {
        return across_;
    }
    const Axis& Down() const {
        return down_;
    }

   private:
    // Source row s scaled across, for columns [x0, x1) of the present Draw.
    const uint32_t* ScaledRow(const uint8_t* src, const uint32_t colours[16], int s, int x0,
                              int x1);

    Axis across_;
    Axis down_;
    std::vector<uint32_t> rows_;  // a few source rows scaled across, one slot each
    std::vector<int> rowInSlot_;  // which source row a slot holds, -1 for none
};

}  // namespace hosts
