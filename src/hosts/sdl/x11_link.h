// What the SDL host does with the window's X connection itself, where SDL's
// own way would end the program: Xlib's default error handler, and SDL's wait
// for events, which wakes itself through an event sent to the window.
#pragma once

#include <SDL_video.h>

namespace hosts {

// Before SDL opens its connections: an X error costs the one request that
// failed (a request about a window another program has just closed, say)
// instead of ending the program with exit code 1 as Xlib's own handler does.
// SDL's handler, installed over this one, passes errors on to it and puts it
// back when the video ends.
void KeepXErrorsFromEndingTheProgram();

// The file descriptor of the X connection the window is on, for a wait on it;
// -1 when the window is not an X window.
int XConnectionOf(SDL_Window* window);

// The window manager's frame round a window: its borders left, right, top
// (the title bar with it) and bottom.
struct FrameExtents {
    int left = 0, right = 0, top = 0, bottom = 0;
};
// The frame the window manager puts round window, from its
// _NET_FRAME_EXTENTS. Before the window is shown the manager is asked for
// it (_NET_REQUEST_FRAME_EXTENTS), and the answer awaited for up to waitMs.
// False when the window is not an X window, no manager that tells it runs,
// or it did not answer in time.
bool WindowFrame(SDL_Window* window, int waitMs, FrameExtents* frame);

}  // namespace hosts
