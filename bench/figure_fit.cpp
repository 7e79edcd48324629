// How many constellation figures fit whole on their own chart: for each of
// the 88 constellations the chart is centred on its CONST.DAT point as the
// quizzes do, and the figure fits when every end of its LINES.DAT segments
// projects onto the 640x480 screen. Prints the count for several fields of
// view, the constellations that do not fit at the constellation quiz's
// default field, the narrowest field that shows a few figures whole and the
// median over all, and how many lie north of that quiz's default south limit.
//
//   bench_figure_fit [DATA-DIR]     (default: the repository's data/)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "chart/frame.h"
#include "config/options.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"

namespace {

constexpr int kFields[] = {15, 20, 30, 40, 50, 60, 90};
constexpr int kNarrowestField = 15;  // the range the options allow
constexpr int kWidestField = 180;
constexpr int kShown[] = {59, 17, 82, 72, 30, 62, 83};  // Ori Cas UMa Sco Cyg Per UMi

bool FigureFits(const chart::CatalogueBlock& lines, int k) {
    for (int i = 1; i <= chart::kFigureLineCount; ++i) {
        const chart::FigureLineRecord r = chart::FigureLineRecordAt(lines, i);
        if (r.constellation != k) {
            continue;
        }
        const chart::ScreenPoint a = chart::ProjectToScreen(r.ra1, r.dec1);
        const chart::ScreenPoint b = chart::ProjectToScreen(r.ra2, r.dec2);
        if (!chart::IsOnScreen(a.x, a.y) || !chart::IsOnScreen(b.x, b.y)) {
            return false;
        }
    }
    return true;
}

// The narrowest field of view in whole degrees that shows the figure whole; 0
// when even the widest does not.
int NarrowestField(const chart::CatalogueBlock& lines, int k) {
    chart::CurrentConstellation() = static_cast<int16_t>(k);
    for (int fov = kNarrowestField; fov <= kWidestField; ++fov) {
        config::OptionsInForce().fieldOfView = static_cast<int16_t>(fov);
        chart::CentreOnConstellation();
        if (FigureFits(lines, k)) {
            return fov;
        }
    }
    return 0;
}

// The constellations whose figure does not fit at the field of view.
std::vector<int> Misfits(const chart::CatalogueBlock& lines, int fov) {
    config::OptionsInForce().fieldOfView = static_cast<int16_t>(fov);
    std::vector<int> misfits;
    for (int k = 0; k < chart::kConstellationCount; ++k) {
        chart::CurrentConstellation() = static_cast<int16_t>(k);
        chart::CentreOnConstellation();
        if (!FigureFits(lines, k)) {
            misfits.push_back(k);
        }
    }
    return misfits;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string data = argc > 1 ? argv[1] : ZEN_DATA_DIR;
    std::filesystem::current_path(data);
    hosts::HeadlessBackend backend;
    machine::ResetMachine();
    machine::Install(&backend);
    const config::PlotOptions quiz = config::DefaultOptions(config::kConstellationQuizMode);
    config::OptionsInForce() = quiz;
    chart::CatalogueBlock lines = chart::LoadCatalogue(chart::kLinesFile, chart::kLinesBytes);

    std::printf("figure_fit: constellations of %s whose whole figure is on their chart\n",
                data.c_str());
    for (int fov : kFields) {
        const std::vector<int> misfits = Misfits(lines, fov);
        std::printf("  field %3d deg: %2zu of %d\n", fov,
                    chart::kConstellationCount - misfits.size(), chart::kConstellationCount);
    }
    std::printf("  not whole at the constellation quiz's field of %d deg:", quiz.fieldOfView);
    for (int k : Misfits(lines, quiz.fieldOfView)) {
        std::printf(" %s", chart::AbbrevFor(k).c_str());
    }
    std::vector<int> narrowest;
    for (int k = 0; k < chart::kConstellationCount; ++k) {
        narrowest.push_back(NarrowestField(lines, k));
    }
    std::printf("\n  narrowest field showing the whole figure:");
    for (int k : kShown) {
        std::printf(" %s %d,", chart::AbbrevFor(k).c_str(), narrowest[k]);
    }
    std::sort(narrowest.begin(), narrowest.end());
    std::printf(" median of all %d, widest %d deg", narrowest[narrowest.size() / 2],
                narrowest.back());
    int north = 0;
    for (int k = 0; k < chart::kConstellationCount; ++k) {
        chart::CurrentConstellation() = static_cast<int16_t>(k);
        chart::CentreOnConstellation();
        north += chart::Frame().centreDec / chart::kRadiansPerDegree > quiz.southLimit ? 1 : 0;
    }
    std::printf("\n  centred north of the quiz's south limit of %d deg: %d\n", quiz.southLimit,
                north);
    chart::ReleaseCatalogue(&lines);
    return 0;
}
