/*
 * Draws a star chart on the graphics screen, letters a title over it and returns the pixels with a
 * 16-colour palette. RenderTitle sets the shared options, constellation and centre first, because
 * DrawChart takes no arguments. Black bands then cover the chart's top and bottom rows, the
 * lettering goes over them, and the finished screen is copied out.
 */
#include "title_render.h"

#include <filesystem>

#include "chart/chart_state.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "gfx/gfx.h"
#include "machine/fonts.h"

namespace title {

namespace {

constexpr int kOrion = 59;
constexpr double kCentreRa = 5.9;  // between Orion, Taurus, Gemini and Canis Major
constexpr double kCentreDec = 4.0;
constexpr int kFieldOfView = 84;

constexpr char kTitle[] = "The Kelvane Zenthora";
constexpr char kTeaches[] = "Constellations - Named stars - Messier objects";
constexpr char kPressKey[] = "Press any key";

// The 20 characters of kTitle at scale 3 take 480 pixels, so x is 80; text wider than the screen
// gives a negative x.
int CentredX(const std::string& text, int scale) {
    return (machine::kScreenWidth - static_cast<int>(text.size()) * 8 * scale) / 2;
}

// Dark rows behind a line of lettering, so that it stands clear of the stars.
void Band(int y1, int y2) {
    gfx::SetFillStyle(gfx::kSolidFill, 0);
    gfx::Bar(0, y1, machine::kScreenWidth - 1, y2);
}

}  // namespace

void DrawLargeText(int x, int y, int scale, int colour, const std::string& text) {
    gfx::SetFillStyle(gfx::kSolidFill, colour);
    for (size_t i = 0; i < text.size(); ++i) {
        // Without the cast, characters above 127 would index negatively where char is signed.
        const uint8_t* glyph = machine::kFont8x8[static_cast<uint8_t>(text[i])];
        const int left = x + static_cast<int>(i) * 8 * scale;
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                if (glyph[row] & (0x80 >> col)) {
                    const int px = left + col * scale;
                    const int py = y + row * scale;
                    // Bar includes both corners, hence the - 1: at scale 3 a block spans px to px
                    // + 2.
                    gfx::Bar(px, py, px + scale - 1, py + scale - 1);
                }
            }
        }
    }
}

TitlePicture RenderTitle(const std::string& dataDir) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dataDir);
    chart::ResetProgramState();
    gfx::InitGraph();
    config::PlotOptions& o = config::OptionsInForce();
    // Replaces the whole set of options, so it must come before the single settings below.
    o = config::DefaultOptions(config::kChartMode);
    o.fieldOfView = kFieldOfView;
    o.coordinateGrid() = 'N';
    o.constBounds() = 'A';
    o.constLines() = 'A';
    o.constLabels() = 'Y';
    o.starLabels() = 'N';
    o.messierObjects() = 'Y';
    o.messierLabels() = 'N';
    chart::CurrentConstellation() = kOrion;
    chart::SetChartCentre(kCentreRa, kCentreDec);
    chart::DrawChart();
    std::filesystem::current_path(before);

    Band(0, 77);
    // Offset by 3, one font pixel at this scale, and drawn first so that the title covers it.
    DrawLargeText(CentredX(kTitle, 3) + 3, 19, 3, 1, kTitle);  // the shadow
    DrawLargeText(CentredX(kTitle, 3), 16, 3, 14, kTitle);
    DrawLargeText(CentredX(kTeaches, 1), 56, 1, 11, kTeaches);
    Band(438, 479);
    DrawLargeText(CentredX(kPressKey, 2), 450, 2, 15, kPressKey);

    TitlePicture picture;
    const uint8_t* px = machine::Pixels();
    // A copy, so the picture survives later drawing or a machine reset.
    picture.pixels.assign(px, px + machine::kScreenWidth * machine::kScreenHeight);
    for (int c = 0; c < 16; ++c) {
        picture.palette[c] = machine::DefaultColour(c);
    }
    return picture;
}

}  // namespace title
