/*
 * Asks the X server directly about an SDL window, through the display and window handles SDL gives
 * out. WindowFrame first reads the frame property as it stands; only if that fails, and a wait is
 * allowed, does it check the manager, send a request and read again until the deadline. The error
 * handler is shared by the whole process. In a build of SDL without X11 the functions do nothing
 * and report -1 or false.
 */
#include "hosts/sdl/x11_link.h"

// After SDL's headers: SDL_syswm.h brings in Xlib's, whose macros (None,
// Bool, Status...) would break the headers of the program.
#include <SDL_syswm.h>
#include <time.h>

#include <cstring>

namespace hosts {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// Xlib ignores the returned value; coming back at all is what lets the program go on.
int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// The CARDINAL values of a property of w; empty when it is not set.
bool ReadCardinals(Display* d, ::Window w, Atom property, long count, long* values) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    // A missing property, or one of another type, still returns Success, so type, format and item
    // count are checked too.
    const bool read = XGetWindowProperty(d, w, property, 0, count, False, XA_CARDINAL, &type,
                                         &format, &items, &after, &data) == Success &&
                      data && type == XA_CARDINAL && format == 32 &&
                      items >= static_cast<unsigned long>(count);
    if (read) {
        // Xlib hands over format 32 items as C longs, even where a long has 64 bits, so the copy
        // is sized by long.
        std::memcpy(values, data, sizeof(long) * static_cast<size_t>(count));
    }
    if (data) {
        XFree(data);
    }
    return read;
}

// A window manager that follows the desktop's conventions runs (it names
// its check window on the root) and says it answers a request for a frame.
bool ManagerTellsFrames(Display* d) {
    const ::Window root = DefaultRootWindow(d);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool managed =
        XGetWindowProperty(d, root, XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False), 0, 1, False,
                           XA_WINDOW, &type, &format, &items, &after, &data) == Success &&
        data && items == 1;
    if (data) {
        XFree(data);
        // The second read reuses this pointer; cleared, it cannot lead to the same buffer being
        // freed twice.
        data = nullptr;
    }
    if (!managed) {
        return false;
    }
    bool answers = false;
    const Atom request = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    // The length counts 32-bit units, so at most 4096 atoms are looked through.
    if (XGetWindowProperty(d, root, XInternAtom(d, "_NET_SUPPORTED", False), 0, 4096, False,
                           XA_ATOM, &type, &format, &items, &after, &data) == Success &&
        data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < items && !answers; ++i) {
            answers = atoms[i] == request;
        }
    }
    if (data) {
        XFree(data);
    }
    return answers;
}

// Unaffected by changes to the time of day; 2 s and 345678901 ns give 2345.
long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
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
    // SDL fills in the info only when the caller has set the version it was compiled with.
    SDL_VERSION(&info.version);
    if (window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        return XConnectionNumber(info.info.x11.display);
    }
#else
    (void)window;
#endif
    return -1;
}

bool WindowFrame(SDL_Window* window, int waitMs, FrameExtents* frame) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
        return false;
    }
    Display* d = info.info.x11.display;
    const ::Window w = info.info.x11.window;
    const Atom extents = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
    long values[4] = {};
    if (ReadCardinals(d, w, extents, 4, values)) {
        *frame = FrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]),
                              static_cast<int>(values[2]), static_cast<int>(values[3])};
        return true;
    }
    // With waitMs 0 or less this is a single read, with no request sent.
    if (waitMs <= 0 || !ManagerTellsFrames(d)) {
        return false;
    }
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = w;
    request.xclient.message_type = XInternAtom(d, "_NET_REQUEST_FRAME_EXTENTS", False);
    request.xclient.format = 32;
    // Sent to the root with these masks, the message reaches the window manager, which selects for
    // them there.
    XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask,
               &request);
    XFlush(d);
    for (const long end = MonotonicMs() + waitMs; MonotonicMs() < end;) {
        if (ReadCardinals(d, w, extents, 4, values)) {
            *frame = FrameExtents{static_cast<int>(values[0]), static_cast<int>(values[1]),
                                  static_cast<int>(values[2]), static_cast<int>(values[3])};
            return true;
        }
        // 5 ms between reads, so a waitMs of 100 makes about 20 at most.
        const timespec step{0, 5 * 1000 * 1000};
        nanosleep(&step, nullptr);
    }
#else
    (void)window;
    (void)waitMs;
    (void)frame;
#endif
    return false;
}

}  // namespace hosts
