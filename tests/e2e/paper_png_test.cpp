// zenthora-chart's PNG, byte for byte as the program wrote it before it drew
// charts in other formats, for a table of charts of a sky the test writes.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "chart/chart_fixture.h"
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

// FNV-1a over the bytes of a file.
uint64_t Fingerprint(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325u;
    for (char c : bytes) {
        h = (h ^ static_cast<uint8_t>(c)) * 0x100000001b3u;
    }
    return h;
}

TEST(PaperPng, IsByteForByteAsBefore) {
    const std::string sky = e2e::MakeTempDir("paper-sky");
    const std::string dir = e2e::MakeTempDir("paper-png");
    WriteMadeUpSky(sky);
    // Size and fingerprint of each file as the program wrote it on this sky
    // before it learnt the other formats (libpng and zlib of Debian 12).
    struct Case {
        std::vector<std::string> args;
        size_t size;
        uint64_t fingerprint;
    };
    const Case cases[] = {
        {{"--constellation", "Ori"}, 12061, 0x4886efb2bfc8fc01u},
        {{"--constellation", "UMi", "--mode", "1", "--fov", "180"}, 23941, 0xeb9553343d3336b9u},
        {{"--messier", "42", "--fov", "30", "--layers", "NNNNNYN", "--scale", "2"},
         1774,
         0x095f97f02ecbc130u},
        {{"--messier", "31", "--mode", "3", "--layers", "YAAYYYY", "--centred-labels"},
         6277,
         0xd83408f754c8ed0cu},
        {{"--star", "Star7", "--fov", "40"}, 10605, 0xdf22673a2a6b0cafu},
        {{"--star", "Star100", "--mode", "2", "--fov", "15", "--layers", "Y11YYYY"},
         1557,
         0x7c2e2a3547aab989u},
        {{"--at", "5.6", "-1.2", "--layers", "N11NNNN", "--current", "Ori"},
         1055,
         0xc273836e17ff3a34u},
        {{"--at", "18.3", "-2", "--fov", "90", "--layers", "YAAYYYY", "--current", "Ser", "--scale",
          "3"},
         41244,
         0xe794e52d909d3b93u},
        {{"--at", "0", "89", "--mode", "4", "--fov", "120"}, 22100, 0x3469018ef66b9d8fu},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--data", sky};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("--out");
        args.push_back("chart.png");
        const e2e::ProgramResult r = paper_test::RunChart(args, dir);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string bytes = e2e::ReadFile(dir + "/chart.png");
        EXPECT_EQ(bytes.size(), c.size) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(Fingerprint(bytes), c.fingerprint) << c.args[0] << " " << c.args[1];
    }
}

}  // namespace
