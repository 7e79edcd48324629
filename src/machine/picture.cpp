/*
 * Turns the machine's current screen, text or graphics, into one array of colour numbers, and
 * finds the bounding box of the pixels in which two such arrays of equal size differ.
 */
#include "machine/picture.h"

#include <algorithm>
#include <cstring>

#include "machine/machine.h"
#include "machine/textscreen.h"

namespace machine {

void ComposeScreen(std::vector<uint8_t>* picture, int* width, int* height, bool cursorOn) {
    if (VideoMode() == kModeText) {
        *width = kTextPixelWidth;
        *height = kTextPixelHeight;
        picture->resize(static_cast<size_t>(*width) * *height);
        RenderTextScreen(picture->data(), cursorOn);
    } else {
        *width = kScreenWidth;
        *height = kScreenHeight;
        picture->assign(ReadPixels(), ReadPixels() + kScreenWidth * kScreenHeight);
    }
}

bool CursorBlinks() {
    return VideoMode() == kModeText && GetCursorShape() != CursorShape::Hidden;
}

bool ChangedRect(const uint8_t* a, const uint8_t* b, int width, int height, PictureRect* rect) {
    *rect = PictureRect{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = a + static_cast<size_t>(y) * width;
        const uint8_t* q = b + static_cast<size_t>(y) * width;
        if (std::memcmp(p, q, static_cast<size_t>(width)) == 0) {
            continue;
        }
        int first = 0;
        // No bound is needed here or in the scan from the right: memcmp has found a difference in
        // this row, so both stop at it. With differences at columns 10 and 20 of row 5 alone, the
        // result is x0 10, x1 21, y0 5, y1 6.
        while (p[first] == q[first]) {
            ++first;
        }
        int last = width - 1;
        while (p[last] == q[last]) {
            --last;
        }
        rect->x0 = std::min(rect->x0, first);
        rect->x1 = std::max(rect->x1, last + 1);
        rect->y0 = std::min(rect->y0, y);
        rect->y1 = y + 1;
    }
    return rect->x1 > 0;
}

}  // namespace machine
