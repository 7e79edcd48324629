// zenthora-chart's PNG holds, pixel for pixel, the pictures the program wrote
// before it drew charts in other formats, for a table of charts of a sky the
// test writes: the same size, palette and colour numbers, as an 8-bit indexed
// PNG (how zlib packs them is the writer's own business).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "chart/chart_fixture.h"
#include "hosts/headless/png.h"
#include "paper_tools.h"

namespace {

// A sky of the test's own, so that the PNGs below depend on the program
// alone: every file of a full catalogue, its positions spread evenly over
// the sphere (points of a golden-angle spiral), stars of every grade, figure
// segments between neighbouring stars, a boundary ring about each
// constellation's centre, and CONFIG.DAT as it comes with the program.
charttest::SkyPos SpiralPoint(int i, int n) {
    const double dec = std::asin(2.0 * (i + 0.5) / n - 1) * 180 / std::numbers::pi;
    const double ra = std::fmod(i * 0.6180339887 * 24, 24.0);
    return {ra, dec};
}

void WriteMadeUpSky(const std::string& dir) {
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    std::vector<charttest::Star> stars;
    for (int i = 0; i < chart::kStarCount; ++i) {
        const charttest::SkyPos p = SpiralPoint(i, chart::kStarCount);
        stars.push_back({p.ra, p.dec, -1.5 + (i * 7 % 80) * 0.1});
    }
    charttest::WriteStars(stars);
    std::vector<charttest::Messier> objects;
    const char* types[] = {"PLN", "DFN", "GAL", "OCL", "GCL", "DBL"};
    for (int n = 1; n <= chart::kMessierCount; ++n) {
        const charttest::SkyPos p =
            SpiralPoint(n * 13 % chart::kMessierCount, chart::kMessierCount);
        objects.push_back({n, p.ra, p.dec + 1, n % 88, types[n % 6]});
    }
    charttest::WriteMessier(objects);
    std::vector<charttest::Named> named;
    for (int i = 0; i < chart::kNamedStarCount; ++i) {
        const charttest::Star& s = stars[static_cast<size_t>(i) * 11];
        named.push_back({s.ra, s.dec, s.mag, i % 88, "Star" + std::to_string(i + 1)});
    }
    charttest::WriteStarNames(named);
    std::vector<charttest::Segment> segments;
    for (int k = 0; k < chart::kFigureLineCount; ++k) {
        const int a = (2 * k + 3) % (chart::kStarCount - 34);
        segments.push_back(
            {k % 88, stars[a].ra, stars[a].dec, stars[a + 34].ra, stars[a + 34].dec});
    }
    charttest::WriteLines(segments);
    std::vector<charttest::Vertex> vertices;
    constexpr int kRing = 25;  // 88 rings of 25 and two vertices of the second Serpens
    std::vector<charttest::Centre> centres;
    for (int c = 0; c < chart::kConstellationCount; ++c) {
        const charttest::SkyPos p = SpiralPoint(c, chart::kConstellationCount);
        centres.push_back({c, p.ra, p.dec});
        const double cosDec = std::max(0.2, std::cos(p.dec * std::numbers::pi / 180));
        for (int v = 0; v < kRing; ++v) {
            const double angle = 2 * std::numbers::pi * v / kRing;
            const double ra = std::fmod(p.ra + 24 + 8 * std::cos(angle) / 15 / cosDec, 24.0);
            const double dec = std::clamp(p.dec + 8 * std::sin(angle), -89.5, 89.5);
            vertices.push_back({c, ra, dec});
        }
    }
    vertices.push_back({88, 18.0, -2.0});
    vertices.push_back({88, 18.5, 2.0});
    charttest::WriteBounds(vertices);
    charttest::WriteConst(centres);
    std::ofstream config("CONFIG.DAT", std::ios::binary);
    config.write(reinterpret_cast<const char*>(config::kDefaultRecords),
                 sizeof config::kDefaultRecords);
    config.close();
    std::filesystem::current_path(here);
}

// FNV-1a over bytes.
uint64_t Fingerprint(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325u;
    for (char c : bytes) {
        h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3u;
    }
    return h;
}

// The picture a PNG holds: its size, its palette and its colour numbers.
std::string PictureOf(const hosts::IndexedImage& image) {
    std::string picture = std::to_string(image.width) + "x" + std::to_string(image.height) + ":" +
                          std::to_string(image.paletteSize) + ":";
    for (int k = 0; k < image.paletteSize && k < 16; ++k) {
        const machine::Rgb c = image.palette[k];
        picture +=
            std::string{static_cast<char>(c.r), static_cast<char>(c.g), static_cast<char>(c.b)};
    }
    return picture + image.indices;
}

TEST(PaperPng, HoldsThePicturesItHeldBefore) {
    const std::string sky = e2e::MakeTempDir("paper-sky");
    const std::string dir = e2e::MakeTempDir("paper-png");
    WriteMadeUpSky(sky);
    // The fingerprint of each picture as the program wrote it on this sky
    // before it learnt the other formats.
    struct Case {
        std::vector<std::string> args;
        uint64_t fingerprint;
    };
    const Case cases[] = {
        {{"--constellation", "Ori"}, 0x391b11649099bcb1u},
        {{"--constellation", "UMi", "--mode", "1", "--fov", "180"}, 0x1e4a5943b1d91fc3u},
        {{"--messier", "42", "--fov", "30", "--layers", "NNNNNYN", "--scale", "2"},
         0xe775d23e4d7f718bu},
        {{"--messier", "31", "--mode", "3", "--layers", "YAAYYYY", "--centred-labels"},
         0x7bd1b00d84f571fcu},
        {{"--star", "Star7", "--fov", "40"}, 0xd231a14b3c15db85u},
        {{"--star", "Star100", "--mode", "2", "--fov", "15", "--layers", "Y11YYYY"},
         0xd68df1c71d5928afu},
        {{"--at", "5.6", "-1.2", "--layers", "N11NNNN", "--current", "Ori"}, 0xa15663eb01957c6au},
        {{"--at", "18.3", "-2", "--fov", "90", "--layers", "YAAYYYY", "--current", "Ser", "--scale",
          "3"},
         0x9b0e2c54efa5fb8eu},
        {{"--at", "0", "89", "--mode", "4", "--fov", "120"}, 0x7e2eed747862301fu},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data", sky};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("--out");
        args.push_back("chart.png");
        const e2e::ProgramResult r = paper_test::RunChart(args, dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        hosts::IndexedImage image;
        ASSERT_TRUE(hosts::ReadIndexedPng(dir + "/chart.png", &image))
            << c.args[0] << " " << c.args[1];
        EXPECT_EQ(Fingerprint(PictureOf(image)), c.fingerprint) << c.args[0] << " " << c.args[1];
    }
}

}  // namespace
