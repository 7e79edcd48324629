// The tutor's window as a test sees it on its X server: found by its title,
// and its pixels read back as 0xRRGGBB.
//
// Every test that needs an X server takes its program's own:
//
//   std::string why;
//   Display* display = e2e::OpenTestDisplay(&why);  // nullptr with the reason
//   ASSERT_NE(display, nullptr) << why;
//
// The first call starts the server (Xvfb, 1600 x 1200, on a display number
// no other test holds; see common/xserver.h) and sets DISPLAY to it, so that
// the tutor and xdotool started afterwards use it too; it stops when the test
// program ends. On that connection an X error fails its request alone (a
// shot of a window not yet mapped is empty) instead of ending the test
// program. A test that needs a screen of another size makes a
// zentest::XServer of its own and opens its Name().
#pragma once

#include <time.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/xserver.h"

// Xlib last: its macros (None, CursorShape, Bool...) would break the headers
// of the program included before this one.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace e2e {

constexpr const char* kWindowTitle = "The Kelvane Zenthora";

inline void Pause(long ms) {
    const timespec t{ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&t, nullptr);
}

// The test's own X errors: a request about a window that is not mapped yet
// or has just gone fails alone (XGetImage gives no image, say) instead of
// ending the test program, as Xlib's default handler would.
inline int IgnoreXError(Display*, XErrorEvent*) {
    return 0;
}

// A connection to the test program's own X server; nullptr, with the reason
// in *why, when it cannot be had.
inline Display* OpenTestDisplay(std::string* why) {
    XSetErrorHandler(&IgnoreXError);
    const zentest::XServer& server = zentest::TestXServer();
    if (!server.Ok()) {
        *why = server.Error();
        return nullptr;
    }
    Display* display = XOpenDisplay(server.Name().c_str());
    if (!display) {
        *why = "cannot open the X server's display " + server.Name();
    }
    return display;
}

// The process id a window's client gives in _NET_WM_PID; -1 when none.
inline long WindowPid(Display* d, Window w) {
    const Atom pidAtom = XInternAtom(d, "_NET_WM_PID", True);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (pidAtom != 0 &&
        XGetWindowProperty(d, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && count == 1) {
        pid = static_cast<long>(*reinterpret_cast<const unsigned long*>(data));
    }
    if (data) {
        XFree(data);
    }
    return pid;
}

// The window named kWindowTitle at or under w, of process pid when pid > 0
// (a window of a program that has just ended may linger a moment); 0 when
// there is none.
inline Window FindWindowByTitle(Display* d, Window w, long pid = 0) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        const bool found = std::string(name) == kWindowTitle;
        XFree(name);
        if (found && (pid <= 0 || WindowPid(d, w) == pid)) {
            return w;
        }
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            found = FindWindowByTitle(d, children[i], pid);
        }
        if (children) {
            XFree(children);
        }
    }
    return found;
}

// The window's pixels as 0xRRGGBB.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgb;
    uint32_t At(int x, int y) const {
        return rgb[static_cast<size_t>(y) * width + x];
    }
    bool AnyLit() const {
        for (uint32_t p : rgb) {
            if (p != 0) {
                return true;
            }
        }
        return false;
    }
};

inline Shot TakeShot(Display* display, Window window) {
    XWindowAttributes a;
    Shot s;
    if (!XGetWindowAttributes(display, window, &a) || a.map_state != IsViewable) {
        return s;
    }
    XImage* image = XGetImage(display, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) {
        return s;
    }
    s.width = a.width;
    s.height = a.height;
    s.rgb.resize(static_cast<size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const uint32_t r = (p & image->red_mask) * 255 / image->red_mask;
            const uint32_t g = (p & image->green_mask) * 255 / image->green_mask;
            const uint32_t b = (p & image->blue_mask) * 255 / image->blue_mask;
            s.rgb[static_cast<size_t>(y) * s.width + x] = (r << 16) | (g << 8) | b;
        }
    }
    XDestroyImage(image);
    return s;
}

}  // namespace e2e
