// The program's icon: Orion as the tutor's chart shows it. The chart frame is
// centred on the constellation as the chart browser centres it; the figure
// lines of LINES.DAT and the stars of STARS.DAT are projected by the chart's
// own projection, and the square around the figure is drawn at the icon's
// size (lines and stars smoothed by sampling each pixel 8 x 8 times) on a
// dark rounded square, and once as a scalable drawing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace icon {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};  // the hicolor sizes made
constexpr int kWindowIconSize = 64;
constexpr int kWebSizes[] = {192, 512};  // the web page's manifest icons
constexpr int kMaskableSize = 512;       // the manifest's maskable icon

// A point of the chart in the icon's square: 0..1 across and down.
struct IconPoint {
    double x, y;
};

// The chart's part the icon shows, projected once.
struct IconChart {
    struct Line {
        IconPoint a, b;
    };
    struct Star {
        IconPoint at;
        double magnitude;
    };
    std::vector<Line> lines;  // Orion's figure
    std::vector<Star> stars;  // every star of the square down to the faintest shown
};

// Projects the chart with the catalogue of dataDir (the working folder is
// restored afterwards), on the installed machine.
IconChart ProjectIconChart(const std::string& dataDir);

// The icon's outline: the rounded square of the desktop icons, or the whole
// square with the figure inside the circle a launcher's mask always keeps.
enum class IconShape { Rounded, Maskable };

// The icon at size x size pixels, 0xAARRGGBB row by row (straight alpha).
std::vector<uint32_t> DrawIcon(const IconChart& chart, int size,
                               IconShape shape = IconShape::Rounded);

// The icon as a scalable SVG drawing in a 256 x 256 view: the same sky,
// figure and stars as DrawIcon at 256 pixels, for the sizes not drawn.
std::string IconSvg(const IconChart& chart);

// A PNG file of the icon (8-bit RGBA); false when it cannot be written.
bool WriteRgbaPng(const std::string& path, int size, const std::vector<uint32_t>& argb);

// The icon in at most 256 colours: the palette (0xAARRGGBB) and each pixel's
// entry. An icon of 256 colours or fewer keeps them exactly; a larger one gets
// the colours of a median cut refined by a few rounds of nearest-mean moves,
// so that the sky's gradient and the smoothed edges stay within a few steps
// of a channel.
struct IndexedIcon {
    std::vector<uint32_t> palette;
    std::vector<uint8_t> pixels;
};
IndexedIcon IndexIcon(const std::vector<uint32_t>& argb);

// A palette PNG of the icon (what a web page downloads: a quarter of the
// RGBA file or less); false when it cannot be written.
bool WriteIndexedPng(const std::string& path, int size, const IndexedIcon& icon);

}  // namespace icon
