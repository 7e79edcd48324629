// How long one full chart takes: DrawChart with every layer on (grid, all
// boundaries and figures with the highlight passes, Messier objects and
// numbers, constellation labels, star names, stars), on the headless machine,
// reading the real catalogue files each time as the tutor does. Prints the
// median over many charts at fields of 15, 60 and 180 degrees, first with the
// grid cell test and then with every position projected, and the ratio.
// Target: under 0.5 ms per chart on one core.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "gfx/gfx.h"
#include "machine/headless.h"
#include "machine/machine.h"

namespace {

constexpr int kCharts = 400;
constexpr int kFields[] = {15, 60, 180};
// Centres spread over the sky: Orion, Ursa Major, Sagittarius, Cassiopeia, Crux.
constexpr int kCentres[] = {59, 82, 71, 17, 29};

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

double MedianChartMs(int fov) {
    config::PlotOptions& o = config::OptionsInForce();
    o = config::DefaultOptions(config::kChartMode);
    o.fieldOfView = static_cast<int16_t>(fov);
    o.coordinateGrid = 'Y';
    o.constBounds = 'A';
    o.constLines = 'A';
    o.constLabels = 'Y';
    o.starLabels = 'Y';
    o.messierObjects = 'Y';
    o.messierLabels = 'Y';
    std::vector<double> ms;
    for (int i = 0; i < kCharts; ++i) {
        chart::CurrentConstellation() = static_cast<int16_t>(kCentres[i % 5]);
        chart::CentreOnConstellation();
        const double start = Now();
        chart::DrawChart();
        ms.push_back((Now() - start) * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

}  // namespace

int main() {
    std::filesystem::current_path(ZEN_DATA_DIR);
    machine::HeadlessBackend backend;
    machine::ResetMachine();
    machine::Install(&backend);
    if (gfx::InitGraph() != gfx::kGrOk) {
        std::fprintf(stderr, "the headless screen could not be started\n");
        return 1;
    }
    std::printf(
        "chart_draw: median time of one full chart (all layers), %d charts each,\n"
        "centred in turn on Ori, UMa, Sgr, Cas, Cru\n",
        kCharts);
    std::printf("%8s %14s %18s %8s\n", "field", "cell test ms", "all projected ms", "ratio");
    for (int fov : kFields) {
        chart::SetCellTest(true);
        MedianChartMs(fov);  // warm the file cache and the code
        const double tested = MedianChartMs(fov);
        chart::SetCellTest(false);
        const double projected = MedianChartMs(fov);
        chart::SetCellTest(true);
        std::printf("%7d° %14.3f %18.3f %8.2f\n", fov, tested, projected, projected / tested);
    }
    return 0;
}
