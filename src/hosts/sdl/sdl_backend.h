// The machine as the real program sees it: one window, the keyboard and
// mouse, the speaker as a square wave through SDL audio, the clock from the
// time of day. Nothing above the machine sees an SDL type.
#pragma once

#include <cstdint>

#include "machine/machine.h"

namespace hosts {

// The program's one SDL backend (not owned by the caller).
machine::Backend* SdlBackend();
// The window's icon, size x size pixels 0xAARRGGBB row by row, kept by the
// caller; given before the window opens.
void SetWindowIcon(const uint32_t* argb, int size);
// The room a window manager's frame usually takes, where the manager does
// not tell its own: the borders across, the title bar and the lower border down.
constexpr int kUsualFrameWidth = 8;
constexpr int kUsualFrameHeight = 48;
// The window's first size on a desktop area of usableWidth x usableHeight
// (the desktop less its panels), with room for a frame of frameWidth x
// frameHeight round it: the largest whole multiple of 640 x 480 that fits,
// or, where no multiple of 2 or more fits, the largest 4:3 size that does
// (at least 320 x 240).
void FirstWindowSize(int usableWidth, int usableHeight, int* width, int* height,
                     int frameWidth = kUsualFrameWidth, int frameHeight = kUsualFrameHeight);
// Where a window of width x height with a frame of frameWidth x frameHeight
// round it goes so that the whole, frame included, is centred in the desktop
// area at usableX, usableY of usableWidth x usableHeight: the frame's top left
// corner (where a window manager puts the frame of a window placed before it
// is shown, the gravity of the X conventions), never outside the area.
void FirstWindowPlace(int usableX, int usableY, int usableWidth, int usableHeight, int width,
                      int height, int frameWidth, int frameHeight, int* x, int* y);
// The picture pixel px, py under pixel x, y of a window that shows a picture
// of pictureWidth x pictureHeight in the rectangle rectX, rectY, rectW x
// rectH; false when x, y is outside it (on a black bar).
bool PicturePixel(int x, int y, int rectX, int rectY, int rectW, int rectH, int pictureWidth,
                  int pictureHeight, int* px, int* py);

}  // namespace hosts
