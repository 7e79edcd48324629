// How long one full chart takes: DrawChart with every layer on (grid, all
// boundaries and figures with the highlight passes, Messier objects and
// numbers, constellation labels, star names, stars), on the headless machine,
// reading the real catalogue files each time as the tutor does. Prints the
// median over many charts at fields of 15, 60 and 180 degrees, first with the
// grid cell test and then with every position projected, and the ratio; then
// the quartiles of the charts with the cell test, to show how steady the
// machine was while it measured.
// Target: under 0.5 ms per chart on one core.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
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

// The quartiles and median of one series of charts, in ms.
struct ChartTimes {
    double lower;
    double median;
    double upper;
};

ChartTimes TimeCharts(int fov) {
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
    return ChartTimes{ms[ms.size() / 4], ms[ms.size() / 2], ms[ms.size() * 3 / 4]};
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
    ChartTimes spread[std::size(kFields)];
    int n = 0;
    for (int fov : kFields) {
        chart::SetCellTest(true);
        TimeCharts(fov);  // warm the file cache and the code
        const ChartTimes tested = TimeCharts(fov);
        chart::SetCellTest(false);
        const ChartTimes projected = TimeCharts(fov);
        chart::SetCellTest(true);
        std::printf("%7d° %14.3f %18.3f %8.2f\n", fov, tested.median, projected.median,
                    projected.median / tested.median);
        spread[n++] = tested;
    }
    // How steady the machine was: the middle half of the charts with the cell test.
    std::printf("spread (cell test): quartiles of the chart times, ms\n");
    for (int i = 0; i < n; ++i) {
        std::printf("  field %3d°: %.3f .. %.3f\n", kFields[i], spread[i].lower, spread[i].upper);
    }
    return 0;
}
