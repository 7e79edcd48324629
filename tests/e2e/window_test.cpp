// The real window, on an X server of its own (run under xvfb-run): zenthora
// opens "The Kelvane Zenthora" at twice the VGA size, shows the screen in its
// 16 colours, takes keys, keeps 4:3 with black bars, and its close button ends
// the program with exit code 0.
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "machine/png.h"
#include "run_program.h"

// Xlib last: its macros (None, CursorShape, Bool...) would break the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

constexpr const char* kTitle = "The Kelvane Zenthora";

void Pause(long ms) {
    const timespec t{ms / 1000, (ms % 1000) * 1000000};
    nanosleep(&t, nullptr);
}

Window FindByName(Display* d, Window w) {
    char* name = nullptr;
    if (XFetchName(d, w, &name) && name) {
        const bool found = std::string(name) == kTitle;
        XFree(name);
        if (found) {
            return w;
        }
    }
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            found = FindByName(d, children[i]);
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

class WindowTest : public ::testing::Test {
   protected:
    void SetUp() override {
        // The server is started with -noreset; a few tries still cover a
        // server that is busy starting.
        for (int i = 0; i < 20 && !display; ++i) {
            display = XOpenDisplay(nullptr);
            if (!display) {
                Pause(100);
            }
        }
        ASSERT_NE(display, nullptr) << "no X display: run this test under xvfb-run";
        dir = e2e::CopyOfData("window");
        e2e::WriteBandTitle(dir);
        pid = e2e::StartProgram({ZEN_ZENTHORA_BIN}, dir, {"SDL_AUDIODRIVER=dummy"});
        for (int i = 0; i < 400 && !window; ++i) {
            XSync(display, False);
            window = FindByName(display, DefaultRootWindow(display));
            if (!window) {
                Pause(50);
            }
        }
        ASSERT_NE(window, 0u) << "no window named " << kTitle;
        // Wait for the first picture.
        for (int i = 0; i < 200; ++i) {
            if (Take().AnyLit()) {
                return;
            }
            Pause(50);
        }
        FAIL() << "the window stayed black";
    }
    void TearDown() override {
        if (pid > 0 && !ended) {
            e2e::KillProgram(pid);
        }
        if (display) {
            XCloseDisplay(display);
        }
    }

    Shot Take() {
        XWindowAttributes a;
        XGetWindowAttributes(display, window, &a);
        Shot s;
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

    // Keeps the screenshot beside the test for a look (indexed, as shown).
    void Save(const Shot& s, const std::string& name) {
        std::vector<uint32_t> colours;
        std::vector<uint8_t> indices(s.rgb.size());
        for (size_t i = 0; i < s.rgb.size(); ++i) {
            size_t k = 0;
            while (k < colours.size() && colours[k] != s.rgb[i]) {
                ++k;
            }
            if (k == colours.size() && colours.size() < 16) {
                colours.push_back(s.rgb[i]);
            }
            indices[i] = static_cast<uint8_t>(k < 16 ? k : 0);
        }
        machine::Rgb palette[16] = {};
        for (size_t k = 0; k < colours.size(); ++k) {
            palette[k] = machine::Rgb{static_cast<uint8_t>(colours[k] >> 16),
                                      static_cast<uint8_t>(colours[k] >> 8),
                                      static_cast<uint8_t>(colours[k])};
        }
        machine::WriteIndexedPng(std::string(ZEN_E2E_OUT) + "/" + name, s.width, s.height,
                                 indices.data(), palette);
    }

    Display* display = nullptr;
    Window window = 0;
    std::string dir;
    int pid = -1;
    bool ended = false;
};

// The default colours as the window shows them.
constexpr uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

TEST_F(WindowTest, ShowsTheTitleAtTwiceTheSizeAndTakesAKey) {
    Shot title;
    // The whole picture: the first lit pixels may come before the last row.
    for (int i = 0; i < 100; ++i) {
        title = Take();
        if (title.width == 1280 && title.At(1279, 959) == kColours[15]) {
            break;
        }
        Pause(50);
    }
    Save(title, "window-title.png");
    // The desktop of the test server has room for twice the VGA size.
    ASSERT_EQ(title.width, 1280);
    ASSERT_EQ(title.height, 960);
    // Every window pixel is its picture pixel's colour: nearest neighbour, 2x.
    for (int y = 0; y < 960; ++y) {
        for (int x = 0; x < 1280; ++x) {
            ASSERT_EQ(title.At(x, y), kColours[x / 80]) << "window pixel " << x << "," << y;
        }
    }

    ASSERT_EQ(std::system(("xdotool key --window " + std::to_string(window) + " Escape").c_str()),
              0);
    // The key leaves the title for the main menu in text mode.
    Shot menu;
    for (int i = 0; i < 200; ++i) {
        Pause(50);
        menu = Take();
        if (menu.rgb != title.rgb) {
            break;
        }
    }
    Save(menu, "window-menu.png");
    EXPECT_NE(menu.rgb, title.rgb) << "the key changed nothing";
    int code = -1;
    EXPECT_FALSE(e2e::WaitForEnd(pid, 0, &code)) << "the program ended with " << code;
    std::set<uint32_t> colours(menu.rgb.begin(), menu.rgb.end());
    EXPECT_LE(colours.size(), 16u);
    for (uint32_t c : colours) {
        EXPECT_NE(std::find(std::begin(kColours), std::end(kColours), c), std::end(kColours))
            << std::hex << c;
    }
}

TEST_F(WindowTest, AWideWindowKeepsFourByThreeWithBlackBars) {
    XResizeWindow(display, window, 1000, 500);
    XSync(display, False);
    Shot s;
    for (int i = 0; i < 100; ++i) {
        Pause(50);
        s = Take();
        if (s.width == 1000 && s.height == 500) {
            break;
        }
    }
    ASSERT_EQ(s.width, 1000);
    ASSERT_EQ(s.height, 500);
    Pause(300);  // the redraw after the resize
    s = Take();
    Save(s, "window-wide.png");
    // The picture is 666 x 500 in the middle; the bars either side stay black.
    const int width = 500 * 4 / 3;
    const int left = (1000 - width) / 2;
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 1000; ++x) {
            const bool inBar = x < left || x >= left + width;
            const uint32_t want = inBar ? 0 : kColours[(x - left) * 640 / width / 40];
            ASSERT_EQ(s.At(x, y), want) << "window pixel " << x << "," << y;
        }
    }
}

TEST_F(WindowTest, TheCloseButtonEndsTheProgramWithCodeZero) {
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = window;
    e.xclient.message_type = protocols;
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(deleteWindow);
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &e);
    XFlush(display);
    int code = -1;
    ASSERT_TRUE(e2e::WaitForEnd(pid, 10, &code)) << "still running after the close button";
    ended = true;
    EXPECT_EQ(code, 0);
}

}  // namespace
