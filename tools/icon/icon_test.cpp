// The icon is the tutor's chart of Orion: its figure lines are the records of
// LINES.DAT, its brightest stars the catalogue's, placed by the chart's own
// projection, at every size.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "chart/frame.h"
#include "config/options.h"
#include "hosts/headless/headless.h"
#include "icon_render.h"
#include "machine/machine.h"

namespace {

class IconTest : public ::testing::Test {
   protected:
    void SetUp() override {
        machine::ResetMachine();
        machine::Install(&backend);
        chart::ResetProgramState();
    }
    hosts::HeadlessBackend backend;
};

TEST_F(IconTest, TheFigureAndTheStarsComeFromTheChart) {
    const icon::IconChart chart = icon::ProjectIconChart(ZEN_DATA_DIR);
    // Orion's lines in LINES.DAT, counted here again.
    std::filesystem::current_path(ZEN_DATA_DIR);
    chart::CatalogueBlock lines = chart::LoadCatalogue(chart::kLinesFile, chart::kLinesBytes);
    size_t orion = 0;
    for (int i = 1; i <= chart::kFigureLineCount; ++i) {
        orion += chart::FigureLineRecordAt(lines, i).constellation == 59 ? 1 : 0;
    }
    chart::ReleaseCatalogue(&lines);
    ASSERT_GT(orion, 10u);
    EXPECT_EQ(chart.lines.size(), orion);
    for (const auto& line : chart.lines) {
        for (const icon::IconPoint& p : {line.a, line.b}) {
            EXPECT_GT(p.x, 0.05);
            EXPECT_LT(p.x, 0.95);
            EXPECT_GT(p.y, 0.05);
            EXPECT_LT(p.y, 0.95);
        }
    }
    // Rigel and Betelgeuse, the two stars brighter than magnitude 0.6, lie on
    // the figure's ends.
    int bright = 0;
    for (const auto& star : chart.stars) {
        if (star.magnitude < 0.6) {
            ++bright;
            double nearest = 1;
            for (const auto& line : chart.lines) {
                for (const icon::IconPoint& p : {line.a, line.b}) {
                    nearest = std::min(nearest, std::hypot(p.x - star.at.x, p.y - star.at.y));
                }
            }
            EXPECT_LT(nearest, 0.01);
        }
    }
    EXPECT_EQ(bright, 2);
}

TEST_F(IconTest, EverySizeShowsTheBrightStarsOnADarkRoundedSquare) {
    const icon::IconChart chart = icon::ProjectIconChart(ZEN_DATA_DIR);
    for (int size : icon::kSizes) {
        const std::vector<uint32_t> px = icon::DrawIcon(chart, size);
        ASSERT_EQ(px.size(), static_cast<size_t>(size * size));
        EXPECT_LT(px[0] >> 24, 0x20u) << size << ": the corner is (nearly) clear";
        EXPECT_EQ(px[static_cast<size_t>(size / 2) * size + 1] >> 24, 0xFFu) << size;
        for (const auto& star : chart.stars) {
            if (star.magnitude < 0.6) {
                const int x = static_cast<int>(star.at.x * size);
                const int y = static_cast<int>(star.at.y * size);
                const uint32_t p = px[static_cast<size_t>(y) * size + x];
                EXPECT_GT(p & 0xFF, 0xA0u) << size << ": a bright star at " << x << "," << y;
            }
        }
    }
}

// A PNG file as 0xAARRGGBB pixels; empty when it cannot be read.
std::vector<uint32_t> ReadRgba(const std::string& path, int* size) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        return {};
    }
    image.format = PNG_FORMAT_BGRA;  // 0xAARRGGBB in a little-endian word
    std::vector<uint32_t> px(static_cast<size_t>(image.width) * image.height);
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
        return {};
    }
    *size = static_cast<int>(image.width);
    return px;
}

// The scalable icon, drawn by librsvg at 256 pixels, is the 256-pixel PNG: the
// same rounded sky, figure and stars, apart from how the edges are smoothed.
TEST_F(IconTest, TheScalableIconDrawsAsTheLargestPicture) {
    const icon::IconChart chart = icon::ProjectIconChart(ZEN_DATA_DIR);
    const std::string svg = icon::IconSvg(chart);
    EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zenthora-icon-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "zenthora.svg") << svg;
    const std::string command = std::string(ZEN_RSVG_CONVERT) + " -w 256 -h 256 -o '" +
                                (dir / "drawn.png").string() + "' '" +
                                (dir / "zenthora.svg").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int size = 0;
    const std::vector<uint32_t> drawn = ReadRgba((dir / "drawn.png").string(), &size);
    std::filesystem::remove_all(dir);
    ASSERT_EQ(size, 256);
    const std::vector<uint32_t> painted = icon::DrawIcon(chart, 256);
    ASSERT_EQ(drawn.size(), painted.size());
    // Pixels that differ by more than a quarter of a channel's range: edges
    // smoothed another way differ less, a star or line left out or moved
    // differs more.
    size_t farOff = 0;
    double total = 0;
    for (size_t i = 0; i < painted.size(); ++i) {
        int worst = 0;
        for (int shift : {0, 8, 16, 24}) {
            const int a = static_cast<int>((painted[i] >> shift) & 0xFF);
            const int b = static_cast<int>((drawn[i] >> shift) & 0xFF);
            worst = std::max(worst, std::abs(a - b));
            total += std::abs(a - b);
        }
        farOff += worst > 64 ? 1 : 0;
    }
    std::cout << "SVG against PNG at 256: " << farOff << " pixels far off, mean difference "
              << total / (painted.size() * 4.0) << "\n";
    EXPECT_LT(farOff, painted.size() / 1000);
}

// The page's icons are palette PNGs: read back, each pixel is within a few
// steps of a channel of the drawn picture at both shapes, and a picture of
// few colours keeps them exactly.
TEST_F(IconTest, ThePalettePngShowsTheDrawnPicture) {
    const icon::IconChart chart = icon::ProjectIconChart(ZEN_DATA_DIR);
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zenthora-icon-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::vector<uint32_t> few(64 * 64, 0x00000000u);
    for (size_t i = 0; i < few.size(); ++i) {
        few[i] = i % 7 == 0 ? 0xFF102040u : (i % 5 == 0 ? 0x80F05030u : few[i]);
    }
    const struct {
        const char* name;
        std::vector<uint32_t> pixels;
        int mostOff;  // the largest step allowed in any channel
    } kCases[] = {
        {"192", icon::DrawIcon(chart, 192), 16},
        {"512", icon::DrawIcon(chart, 512), 16},
        {"maskable", icon::DrawIcon(chart, 512, icon::IconShape::Maskable), 16},
        {"three colours", few, 0},
    };
    for (const auto& c : kCases) {
        const int size = static_cast<int>(std::lround(std::sqrt(c.pixels.size())));
        const std::string path = (dir / "icon.png").string();
        const icon::IndexedIcon indexed = icon::IndexIcon(c.pixels);
        EXPECT_LE(indexed.palette.size(), 256u) << c.name;
        ASSERT_TRUE(icon::WriteIndexedPng(path, size, indexed)) << c.name;
        int readSize = 0;
        const std::vector<uint32_t> read = ReadRgba(path, &readSize);
        ASSERT_EQ(readSize, size) << c.name;
        ASSERT_EQ(read.size(), c.pixels.size()) << c.name;
        int worst = 0;
        double total = 0;
        for (size_t i = 0; i < read.size(); ++i) {
            for (int shift : {0, 8, 16, 24}) {
                const int step = std::abs(static_cast<int>((read[i] >> shift) & 0xFF) -
                                          static_cast<int>((c.pixels[i] >> shift) & 0xFF));
                worst = std::max(worst, step);
                total += step;
            }
        }
        std::cout << c.name << ": " << indexed.palette.size() << " colours, "
                  << std::filesystem::file_size(path) << " bytes, largest step " << worst
                  << ", mean " << total / (read.size() * 4.0) << "\n";
        EXPECT_LE(worst, c.mostOff) << c.name;
        EXPECT_LT(total / (read.size() * 4.0), 0.5) << c.name;
    }
    std::filesystem::remove_all(dir);
}

// A launcher may cut a maskable icon to any shape holding the circle of 0.4
// of its width: the whole square is sky, and no star or line lies outside.
TEST_F(IconTest, TheMaskableIconIsOpaqueWithTheFigureInsideTheSafeCircle) {
    const icon::IconChart chart = icon::ProjectIconChart(ZEN_DATA_DIR);
    const int size = icon::kMaskableSize;
    const std::vector<uint32_t> px = icon::DrawIcon(chart, size, icon::IconShape::Maskable);
    ASSERT_EQ(px.size(), static_cast<size_t>(size * size));
    int drawnOutside = 0;
    int drawnInside = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const uint32_t p = px[static_cast<size_t>(y) * size + x];
            ASSERT_EQ(p >> 24, 0xFFu) << x << "," << y;
            // Sky is deep blue; a line is red and a star white.
            const bool drawn = ((p >> 16) & 0xFF) > 0x60;
            const bool inside =
                std::hypot(x + 0.5 - size / 2.0, y + 0.5 - size / 2.0) <= 0.4 * size;
            (inside ? drawnInside : drawnOutside) += drawn ? 1 : 0;
        }
    }
    EXPECT_EQ(drawnOutside, 0);
    EXPECT_GT(drawnInside, size);  // the figure is there
}

}  // namespace
