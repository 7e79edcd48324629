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
// The window's first size on a desktop area of usableWidth x usableHeight
// (the desktop less its panels), with room for the window's frame: the
// largest whole multiple of 640 x 480 that fits, or, where no multiple of 2
// or more fits, the largest 4:3 size that does (at least 320 x 240).
void FirstWindowSize(int usableWidth, int usableHeight, int* width, int* height);

}  // namespace hosts
