// The first window under a real window manager (openbox) on a desktop with a
// panel: a dock along the bottom that reserves 48 pixels, as a taskbar does.
// The whole window, the manager's frame and title bar included, lies inside
// the work area the manager computes (_NET_WORKAREA) and is centred in it,
// at the size the whole-multiple rule gives for that area and that frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "common/run_program.h"
#include "hosts/sdl/sdl_backend.h"
#include "xwindow.h"

namespace {

using e2e::Pause;

constexpr int kPanel = 48;

// The CARDINAL values of a property; false when it is not (yet) there.
bool Cardinals(Display* d, Window w, const char* name, long count, long* values) {
    Atom type = 0;
    int format = 0;
    unsigned long items = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const bool ok =
        XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, count, False, XA_CARDINAL, &type,
                           &format, &items, &after, &data) == Success &&
        data && items >= static_cast<unsigned long>(count);
    if (ok) {
        const long* v = reinterpret_cast<const long*>(data);
        std::copy(v, v + count, values);
    }
    if (data) {
        XFree(data);
    }
    return ok;
}

// A panel as a desktop's taskbar is one: a dock window along the bottom of the
// screen that reserves its height there.
Window OpenBottomPanel(Display* d, int screenWidth, int screenHeight) {
    const Window root = DefaultRootWindow(d);
    const Window panel =
        XCreateSimpleWindow(d, root, 0, screenHeight - kPanel, static_cast<unsigned>(screenWidth),
                            kPanel, 0, 0, 0x303030);
    const Atom dock = XInternAtom(d, "_NET_WM_WINDOW_TYPE_DOCK", False);
    XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_WINDOW_TYPE", False), XA_ATOM, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(&dock), 1);
    // left, right, top, bottom, then the start and end of each edge's stretch.
    const long strut[12] = {0, 0, 0, kPanel, 0, 0, 0, 0, 0, 0, 0, screenWidth - 1};
    XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_STRUT_PARTIAL", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 12);
    XChangeProperty(d, panel, XInternAtom(d, "_NET_WM_STRUT", False), XA_CARDINAL, 32,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(strut), 4);
    XMapWindow(d, panel);
    XSync(d, False);
    return panel;
}

// The root window's picture as a PPM beside the test, for a look.
void SaveScreen(Display* d, int width, int height, const std::string& path) {
    XImage* image = XGetImage(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (!image) {
        return;
    }
    FILE* out = std::fopen(path.c_str(), "wb");
    if (out) {
        std::fprintf(out, "P6\n%d %d\n255\n", width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const unsigned long p = XGetPixel(image, x, y);
                const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                              static_cast<unsigned char>(p >> 8),
                                              static_cast<unsigned char>(p)};
                std::fwrite(rgb, 1, 3, out);
            }
        }
        std::fclose(out);
    }
    XDestroyImage(image);
}

struct Placed {
    int x = 0, y = 0, width = 0, height = 0;  // the inside, on the root
    long frame[4] = {};                       // left, right, top, bottom
};

// The window's inside and frame once the manager has framed it and it has
// stayed where it is for a while.
bool WaitUntilPlaced(Display* d, Window w, Placed* placed) {
    Placed last;
    int still = 0;
    for (int i = 0; i < 200; ++i) {
        Placed now;
        XWindowAttributes a{};
        Window child = 0;
        if (XGetWindowAttributes(d, w, &a) && a.map_state == IsViewable &&
            Cardinals(d, w, "_NET_FRAME_EXTENTS", 4, now.frame) &&
            XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &now.x, &now.y, &child)) {
            now.width = a.width;
            now.height = a.height;
            const bool same = now.x == last.x && now.y == last.y && now.width == last.width &&
                              now.height == last.height &&
                              std::equal(now.frame, now.frame + 4, last.frame);
            still = same ? still + 1 : 0;
            last = now;
            if (still >= 6) {
                *placed = now;
                return true;
            }
        }
        Pause(50);
    }
    return false;
}

TEST(FirstWindow, LiesWholeInsideTheWorkAreaUnderAWindowManager) {
    const struct { int width, height; } screens[] = {{1366, 768}, {1920, 1080}};
    for (const auto& screen : screens) {
        const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        SCOPED_TRACE(size);
        XSetErrorHandler(&e2e::IgnoreXError);
        zentest::XServer server(screen.width, screen.height);
        ASSERT_TRUE(server.Ok()) << server.Error();
        Display* d = XOpenDisplay(server.Name().c_str());
        ASSERT_NE(d, nullptr);
        const std::string home = e2e::MakeTempDir("work-area-home");
        const std::vector<std::string> env = {"DISPLAY=" + server.Name(), "HOME=" + home,
                                              "XDG_CONFIG_HOME=" + home + "/.config",
                                              "SDL_AUDIODRIVER=dummy"};
        // The panel is there before the manager starts, as a desktop's is;
        // the manager takes it up with the windows it finds.
        const Window root = DefaultRootWindow(d);
        OpenBottomPanel(d, screen.width, screen.height);
        const int wm = e2e::StartProgram({ZEN_OPENBOX_BIN, "--sm-disable"}, home, env,
                                         home + "/openbox.out", home + "/openbox.err");
        long area[4] = {};
        for (int i = 0; i < 200; ++i) {
            if (Cardinals(d, root, "_NET_WORKAREA", 4, area) && area[3] == screen.height - kPanel) {
                break;
            }
            Pause(50);
        }
        ASSERT_EQ(area[3], screen.height - kPanel)
            << "the panel reserved nothing: " << e2e::ReadFile(home + "/openbox.err");

        const std::string dir = e2e::CopyOfData("work-area");
        const int pid = e2e::StartProgram({ZEN_ZENTHORA_BIN}, dir, env);
        Window w = 0;
        for (int i = 0; i < 400 && !w; ++i) {
            XSync(d, False);
            w = e2e::FindWindowByTitle(d, root, pid);
            if (!w) {
                Pause(50);
            }
        }
        ASSERT_NE(w, 0u) << "no window";
        Placed p;
        ASSERT_TRUE(WaitUntilPlaced(d, w, &p)) << "the window was never framed and still";
        Pause(1000);  // the title picture drawn, for the screenshot
        SaveScreen(d, screen.width, screen.height,
                   std::string(ZEN_E2E_OUT) + "/first-window-" + size + ".ppm");

        const long left = p.x - p.frame[0];
        const long top = p.y - p.frame[2];
        const long right = p.x + p.width + p.frame[1];
        const long bottom = p.y + p.height + p.frame[3];
        const std::string where = "frame " + std::to_string(left) + "," + std::to_string(top) +
                                  " to " + std::to_string(right) + "," + std::to_string(bottom) +
                                  ", work area " + std::to_string(area[0]) + "," +
                                  std::to_string(area[1]) + " " + std::to_string(area[2]) + "x" +
                                  std::to_string(area[3]);
        std::cout << size << ": window " << p.width << "x" << p.height << " at " << p.x << ","
                  << p.y << ", " << where << "\n";
        EXPECT_GE(left, area[0]) << where;
        EXPECT_GE(top, area[1]) << where;
        EXPECT_LE(right, area[0] + area[2]) << where;
        EXPECT_LE(bottom, area[1] + area[3]) << where;
        // Centred: the room left and right, above and below, differs by a pixel at most.
        EXPECT_LE(std::abs((left - area[0]) - (area[0] + area[2] - right)), 1) << where;
        EXPECT_LE(std::abs((top - area[1]) - (area[1] + area[3] - bottom)), 1) << where;
        // The size of the whole-multiple rule for this area and this frame.
        int width = 0;
        int height = 0;
        hosts::FirstWindowSize(static_cast<int>(area[2]), static_cast<int>(area[3]), &width,
                               &height, static_cast<int>(p.frame[0] + p.frame[1]),
                               static_cast<int>(p.frame[2] + p.frame[3]));
        EXPECT_EQ(p.width, width) << where;
        EXPECT_EQ(p.height, height) << where;
        EXPECT_GT(p.frame[2], 0) << "openbox gave the window no title bar";

        e2e::KillProgram(pid);
        e2e::KillProgram(wm);
        XCloseDisplay(d);
    }
}

}  // namespace
