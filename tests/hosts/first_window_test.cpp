// The window's first size on the desktops people have: a whole multiple of
// 640 x 480 wherever twice the VGA size fits with a title bar, so the first
// picture is sharp; the largest 4:3 size only where it does not.
#include <gtest/gtest.h>

#include <string>

#include "hosts/sdl/sdl_backend.h"

namespace {

struct Desktop {
    int usableWidth, usableHeight;  // the desktop less its panels
    int width, height;              // the window's first size
};

std::string Name(const Desktop& d) {
    return std::to_string(d.usableWidth) + "x" + std::to_string(d.usableHeight);
}

TEST(FirstWindowSize, IsTheLargestWholeMultipleThatFitsWithATitleBar) {
    const Desktop desktops[] = {
        {1920, 1080, 1280, 960},  // the whole desktop
        {1920, 1053, 1280, 960},  // less a top bar
        {1920, 1032, 1280, 960},  // less a taskbar of 48
        {2560, 1440, 1280, 960},  // three times (1440 high) leaves no room for the title bar
        {2560, 1400, 1280, 960},  {3840, 2160, 2560, 1920},
        {3840, 2112, 2560, 1920}, {1600, 1200, 1280, 960},  // the window test's desktop
        {1288, 1008, 1280, 960},                            // twice with the frame, to the pixel
    };
    for (const Desktop& d : desktops) {
        int w = 0;
        int h = 0;
        hosts::FirstWindowSize(d.usableWidth, d.usableHeight, &w, &h);
        EXPECT_EQ(w, d.width) << Name(d);
        EXPECT_EQ(h, d.height) << Name(d);
    }
}

TEST(FirstWindowSize, IsTheLargest4To3SizeWhereTwiceDoesNotFit) {
    const Desktop desktops[] = {
        {1366, 768, 960, 720},   {1366, 738, 920, 690},
        {1600, 900, 1136, 852},  {1600, 860, 1080, 810},
        {800, 600, 736, 552},    {1280, 1008, 1272, 954},  // twice needs 1288 across and 1008 down
        {1288, 1007, 1276, 957}, {1080, 1920, 1072, 804},  // a portrait desktop: twice is too wide
        {400, 300, 336, 252},    {300, 200, 320, 240},     // never below half the VGA size
    };
    for (const Desktop& d : desktops) {
        int w = 0;
        int h = 0;
        hosts::FirstWindowSize(d.usableWidth, d.usableHeight, &w, &h);
        EXPECT_EQ(w, d.width) << Name(d);
        EXPECT_EQ(h, d.height) << Name(d);
        EXPECT_EQ(w * 3, h * 4) << Name(d);
    }
}

}  // namespace

// The whole window, frame included, is centred in the desktop's usable
// area: the place asked for is the frame's top left corner, never outside it.
TEST(FirstWindowPlace, CentresTheFrameInTheUsableArea) {
    const struct {
        int usableX, usableY, usableWidth, usableHeight;
        int width, height, frameWidth, frameHeight;
        int x, y;
    } cases[] = {
        {0, 0, 1366, 720, 924, 693, 2, 25, 220, 1},  // a panel at the bottom
        {0, 0, 1920, 1032, 1280, 960, 2, 25, 319, 23},
        {0, 32, 1920, 1048, 1280, 960, 8, 48, 316, 52},  // a top bar
        {70, 0, 1296, 768, 920, 690, 8, 48, 254, 15},    // a launcher on the left
        {0, 0, 600, 400, 640, 480, 8, 48, 0, 0},         // too large: from the corner
    };
    for (const auto& c : cases) {
        int x = -1;
        int y = -1;
        hosts::FirstWindowPlace(c.usableX, c.usableY, c.usableWidth, c.usableHeight, c.width,
                                c.height, c.frameWidth, c.frameHeight, &x, &y);
        EXPECT_EQ(x, c.x) << c.usableWidth << "x" << c.usableHeight;
        EXPECT_EQ(y, c.y) << c.usableWidth << "x" << c.usableHeight;
    }
}
