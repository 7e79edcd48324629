// The picture a display shows, as colour numbers, and the part of it that
// changed since it was last shown: what every backend with a screen (the
// window, the web page) presents, and how long its waits may sleep.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/machine.h"

namespace machine {

// The VGA text cursor changes every 16 frames of its 70 Hz display.
constexpr uint32_t kCursorBlinkMs = 16 * 1000 / 70;
// The longest sleep of a wait through which no tick matters: a host wakes
// once a second at the most at rest, and at once for input.
constexpr int kRestWakeMs = 1000;

// True while the hardware cursor blinks on the screen (text mode, a shape).
bool CursorBlinks();

// How long a wait for input may sleep, at least 1 ms: until the BIOS tick
// after secondsSinceMidnight (while ticks matter; a second otherwise), or
// sooner, while the cursor blinks, until its next change by the millisecond
// clock blinkClockMs.
int MsToNextTickOrBlink(double secondsSinceMidnight, uint64_t blinkClockMs);

// A rectangle of pixels, x0 and y0 inclusive, x1 and y1 exclusive.
struct PictureRect {
    int x0, y0, x1, y1;
};

// What a display last showed: the screen as colour numbers (640x480 in
// graphics mode; in text mode 720x400, 9-pixel cells with the cursor) and
// its 16 colours.
class ShownScreen {
   public:
    // Takes the screen as it is now, the cursor shown when cursorOn, and
    // compares it with what was shown. True when something must be drawn:
    // rect holds the pixels that differ, and whole is true when everything
    // must be drawn (redrawAll, the first time, a new size or new colours).
    // The new picture then counts as shown.
    bool Update(bool cursorOn, bool redrawAll, PictureRect* rect, bool* whole);

    const uint8_t* Pixels() const {
        return shown_.data();
    }  // Width() * Height(), row by row
    int Width() const {
        return width_;
    }
    int Height() const {
        return height_;
    }
    const Rgb* Colours() const {
        return colours_;
    }  // colour numbers 0-15 as shown

   private:
    std::vector<uint8_t> shown_;
    std::vector<uint8_t> next_;
    int width_ = 0;
    int height_ = 0;
    Rgb colours_[16] = {};
    bool cursorOn_ = true;
};

}  // namespace machine
