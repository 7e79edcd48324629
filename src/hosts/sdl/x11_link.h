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

}  // namespace hosts
