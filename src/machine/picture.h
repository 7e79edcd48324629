// The picture a display shows, as colour numbers, and the part of it that
// changed since it was last shown: what every backend with a screen (the
// window, the web page) presents.
#pragma once

#include <cstdint>
#include <vector>

namespace machine {

// The VGA text cursor changes every 16 frames of its 70 Hz display.
constexpr uint32_t kCursorBlinkMs = 16 * 1000 / 70;

// The screen as it shows now: the graphics screen (640x480), or the text
// screen drawn with 9-pixel cells (720x400), its cursor shown when cursorOn.
void ComposeScreen(std::vector<uint8_t>* picture, int* width, int* height, bool cursorOn);

// True while the hardware cursor blinks on the screen (text mode, a shape).
bool CursorBlinks();

// A rectangle of pixels, x0 and y0 inclusive, x1 and y1 exclusive.
struct PictureRect {
    int x0, y0, x1, y1;
};

// The smallest rectangle holding every pixel in which the pictures a and b,
// both width x height, differ; false when they are the same.
bool ChangedRect(const uint8_t* a, const uint8_t* b, int width, int height, PictureRect* rect);

}  // namespace machine
