// How long the window's copy of the screen takes: the picture of colour
// numbers scaled into the window's 4:3 rectangle as 32-bit pixels, the work
// of every full redraw (a mode switch, a new chart, a resize). Prints the
// median and quartiles over many copies for the window at 1280 x 960 and for a
// full screen of 3840 x 2160 (a 2880 x 2160 rectangle), in graphics mode
// (640 x 480) and text mode (720 x 400).
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "hosts/sdl/scaler.h"

namespace {

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

struct Case {
    const char* what;
    int srcWidth, srcHeight, dstWidth, dstHeight, copies;
};

constexpr Case kCases[] = {
    {"graphics, window 1280 x 960 ", 640, 480, 1280, 960, 400},
    {"graphics, full screen 4K   ", 640, 480, 2880, 2160, 100},
    {"text,     window 1280 x 960 ", 720, 400, 1280, 960, 400},
    {"text,     full screen 4K   ", 720, 400, 2880, 2160, 100},
};

// The default colours as an XRGB8888 surface holds them.
constexpr uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

}  // namespace

int main() {
    std::printf("window_copy: time of one whole copy of the picture into the window, ms\n");
    for (const Case& c : kCases) {
        // A busy picture: runs of colours of varied length, as text and charts have.
        std::vector<uint8_t> picture(static_cast<size_t>(c.srcWidth) * c.srcHeight);
        uint32_t seed = 12345;
        for (size_t i = 0; i < picture.size(); ++i) {
            seed = seed * 1103515245u + 12345u;
            picture[i] = (seed >> 16) % 7 == 0 ? static_cast<uint8_t>((seed >> 8) & 15)
                                               : (i > 0 ? picture[i - 1] : 0);
        }
        std::vector<uint32_t> window(static_cast<size_t>(c.dstWidth) * c.dstHeight);
        hosts::PictureScaler scaler;
        scaler.SetSizes(c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight);
        std::vector<double> ms;
        for (int i = 0; i < c.copies + 10; ++i) {
            const double start = Now();
            scaler.Draw(picture.data(), kColours, window.data(), c.dstWidth, 0, 0, c.dstWidth,
                        c.dstHeight);
            if (i >= 10) {  // the first copies warm the caches
                ms.push_back((Now() - start) * 1000.0);
            }
        }
        std::sort(ms.begin(), ms.end());
        uint32_t check = 0;
        for (uint32_t p : window) {
            check = check * 31 + p;
        }
        std::printf(
            "  %s %4dx%-4d -> %4dx%-4d  median %6.3f  quartiles %6.3f - %6.3f  (%d copies, "
            "check %08x)\n",
            c.what, c.srcWidth, c.srcHeight, c.dstWidth, c.dstHeight, ms[ms.size() / 2],
            ms[ms.size() / 4], ms[ms.size() * 3 / 4], c.copies, check);
    }
    return 0;
}
