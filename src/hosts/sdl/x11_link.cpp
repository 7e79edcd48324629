#include "hosts/sdl/x11_link.h"

// After SDL's headers: SDL_syswm.h brings in Xlib's, whose macros (None,
// Bool, Status...) would break the headers of the program.
#include <SDL_syswm.h>

namespace hosts {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}
#endif

}  // namespace

void KeepXErrorsFromEndingTheProgram() {
#if defined(SDL_VIDEO_DRIVER_X11)
    XSetErrorHandler(&IgnoreXError);
#endif
}

int XConnectionOf(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        return XConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return -1;
}

}  // namespace hosts
