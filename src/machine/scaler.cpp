/*
 * Scales a picture by repeating or dropping pixels, and maps source ranges to the target ranges
 * that show them. SetSizes must come first, because the other methods divide by the sizes it
 * stores and Draw reads its column table.
 */
#include "machine/scaler.h"

#include <cstddef>

namespace machine {

namespace {

// The first target pixel whose source pixel is s or later.
int FirstTarget(int s, int dstSize, int srcSize) {
    // Division rounded up, the inverse of the rounding down in Draw: from 640 to 960, source 1
    // starts at target 2, as target 1 still shows source 0.
    return (s * dstSize + srcSize - 1) / srcSize;
}

}  // namespace

void PictureScaler::SetSizes(int srcWidth, int srcHeight, int dstWidth, int dstHeight) {
    if (srcWidth == srcWidth_ && srcHeight == srcHeight_ && dstWidth == dstWidth_ &&
        dstHeight == dstHeight_) {
        return;
    }
    srcWidth_ = srcWidth;
    srcHeight_ = srcHeight;
    dstWidth_ = dstWidth;
    dstHeight_ = dstHeight;
    column_.resize(static_cast<size_t>(dstWidth));
    for (int x = 0; x < dstWidth; ++x) {
        column_[x] = x * srcWidth / dstWidth;
    }
}

void PictureScaler::Draw(const uint8_t* src, const uint32_t colours[16], uint32_t* dst, int pitch,
                         int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        const int sy = y * srcHeight_ / dstHeight_;
        const uint8_t* from = src + static_cast<size_t>(sy) * srcWidth_;
        uint32_t* px = dst + static_cast<size_t>(y) * pitch + x0;
        for (int x = x0; x < x1; ++x) {
            *px++ = colours[from[column_[x]]];
        }
    }
}

// d1 is exclusive; when shrinking, d0 may equal d1, as no target column shows that source.
void PictureScaler::TargetColumns(int s0, int s1, int* d0, int* d1) const {
    *d0 = FirstTarget(s0, dstWidth_, srcWidth_);
    *d1 = FirstTarget(s1, dstWidth_, srcWidth_);
}

void PictureScaler::TargetRows(int s0, int s1, int* d0, int* d1) const {
    *d0 = FirstTarget(s0, dstHeight_, srcHeight_);
    *d1 = FirstTarget(s1, dstHeight_, srcHeight_);
}

}  // namespace machine
