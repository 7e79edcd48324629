/*
 * Decides whether a display has something new to draw, and how long a wait may sleep before that
 * could change. Update composes the screen into a spare buffer, compares it with the picture kept
 * from the last draw, and swaps the two buffers when something differs. The cursor's blinking
 * affects both parts: a new phase forces a comparison, and the next change of phase shortens the
 * sleep.
 */
#include "machine/shown_screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "machine/textscreen.h"

namespace machine {

namespace {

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

// The smallest rectangle holding every pixel in which the pictures a and b,
// both width x height, differ; false when they are the same.
bool ChangedRect(const uint8_t* a, const uint8_t* b, int width, int height, PictureRect* rect) {
    *rect = PictureRect{width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        const uint8_t* p = a + static_cast<size_t>(y) * width;
        const uint8_t* q = b + static_cast<size_t>(y) * width;
        if (std::memcmp(p, q, static_cast<size_t>(width)) == 0) {
            continue;
        }
        int first = 0;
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

}  // namespace

bool CursorBlinks() {
    return VideoMode() == kModeText && GetCursorShape() != CursorShape::Hidden;
}

int MsToNextTickOrBlink(double secondsSinceMidnight, uint64_t blinkClockMs) {
    const double ticks = secondsSinceMidnight * kTicksPerSecond;
    // The part of a tick still to come is above 0 and at most 1, so a time exactly on a tick waits
    // for the whole next one. Rounding the milliseconds up below keeps the wait from ending just
    // before the tick.
    const double untilTick = (std::floor(ticks) + 1 - ticks) / kTicksPerSecond;
    int ms = TicksMatter() ? static_cast<int>(std::ceil(untilTick * 1000)) : kRestWakeMs;
    if (CursorBlinks()) {
        // The remainder is below the period of 228 ms, so this is 1 to 228: at a clock of 500 the
        // remainder is 44 and 184 ms are left.
        ms = std::min(ms, static_cast<int>(kCursorBlinkMs - blinkClockMs % kCursorBlinkMs));
    }
    return std::max(ms, 1);
}

bool ShownScreen::Update(bool cursorOn, bool redrawAll, PictureRect* rect, bool* whole) {
    const bool changed = TakeChanged();
    // A width of 0 means nothing has been shown yet, so the first call gets past this test. When
    // it returns here, rect and whole are left untouched.
    if (!changed && !redrawAll && width_ != 0 && (!CursorBlinks() || cursorOn == cursorOn_)) {
        return false;
    }
    cursorOn_ = cursorOn;
    int width = 0;
    int height = 0;
    ComposeScreen(&next_, &width, &height, cursorOn);
    Rgb colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i] = ShownColour(i);
    }
    *whole = redrawAll || width != width_ || height != height_ ||
             std::memcmp(colours, colours_, sizeof colours) != 0;
    *rect = PictureRect{0, 0, width, height};
    // The order matters: ChangedRect reads both buffers at the new size, so it may run only when
    // whole is false and the sizes are known to agree.
    if (!*whole && !ChangedRect(next_.data(), shown_.data(), width, height, rect)) {
        return false;  // the same picture
    }
    shown_.swap(next_);
    width_ = width;
    height_ = height;
    std::memcpy(colours_, colours, sizeof colours);
    return true;
}

}  // namespace machine
