// How long zenthora-chart takes for one chart with every layer on (Orion,
// then the Messier object M42 at 30 degrees), each a process of its own, at
// 640x480 and at --scale 2: median and quartiles of many runs. Then, in this
// process, the PNG writer alone on the Orion chart at both sizes, with the
// size of the files. Targets: under 5 ms a chart at 640x480, under 12 ms at
// --scale 2.
//
//   bench_chart_export [ZENTHORA_CHART]   (default: the one built here)
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "gfx/gfx.h"
#include "hosts/headless/headless.h"
#include "hosts/headless/png.h"
#include "machine/machine.h"
#include "timing.h"

namespace {

constexpr int kWarmUps = 5;
constexpr int kRuns = 60;
constexpr int kWrites = 60;

struct Case {
    const char* name;
    std::vector<std::string> args;
};

bool TimeProcesses(const std::string& program, const std::string& out) {
    const Case cases[] = {
        {"Ori", {"--constellation", "Ori", "--layers", "YAAYYYY"}},
        {"M42", {"--messier", "42", "--fov", "30", "--layers", "YAAYYYY"}},
    };
    std::printf("%-6s %6s %10s %22s\n", "chart", "scale", "median ms", "quartiles ms");
    for (const Case& c : cases) {
        for (const char* scale : {"1", "2"}) {
            std::vector<std::string> run = {program, "--data", ZEN_DATA_DIR};
            run.insert(run.end(), c.args.begin(), c.args.end());
            run.insert(run.end(), {"--scale", scale, "--out", out});
            std::vector<double> ms;
            for (int i = 0; i < kWarmUps + kRuns; ++i) {
                const double s = bench::TimeRun(run);
                if (s < 0) {
                    std::fprintf(stderr, "chart_export: %s failed\n", program.c_str());
                    return false;
                }
                if (i >= kWarmUps) {
                    ms.push_back(s * 1000.0);
                }
            }
            const bench::Spread t = bench::SpreadOf(ms);
            std::printf("%-6s %6s %10.2f %10.2f .. %7.2f\n", c.name, scale, t.median, t.lower,
                        t.upper);
        }
    }
    return true;
}

// The PNG writer alone, on the Orion chart drawn here.
bool TimeWriter(const std::string& out) {
    hosts::HeadlessBackend backend;
    machine::ResetMachine();
    machine::Install(&backend);
    std::filesystem::current_path(ZEN_DATA_DIR);
    config::PlotOptions& o = config::OptionsInForce();
    o = config::DefaultOptions(config::kChartMode);
    o.coordinateGrid() = 'Y';
    o.constLabels() = o.starLabels() = o.messierObjects() = o.messierLabels() = 'Y';
    o.constBounds() = o.constLines() = 'A';
    if (gfx::InitGraph() != gfx::kGrOk) {
        return false;
    }
    chart::CurrentConstellation() = 59;
    chart::CentreOnConstellation();
    chart::DrawChart();
    machine::Rgb palette[16];
    for (int c = 0; c < 16; ++c) {
        palette[c] = machine::DefaultColour(c);
    }
    std::printf("PNG writer alone (Orion chart, in this process):\n");
    for (int scale : {1, 2}) {
        std::vector<double> ms;
        for (int i = 0; i < kWrites; ++i) {
            const double start = bench::Now();
            if (!hosts::WriteIndexedPng(out, machine::kScreenWidth, machine::kScreenHeight,
                                        machine::ReadPixels(), palette, scale)) {
                return false;
            }
            ms.push_back((bench::Now() - start) * 1000.0);
        }
        const bench::Spread t = bench::SpreadOf(ms);
        std::printf("  scale %d: median %.2f ms (quartiles %.2f .. %.2f), %ld bytes\n", scale,
                    t.median, t.lower, t.upper, static_cast<long>(std::filesystem::file_size(out)));
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : ZEN_CHART_BIN;
    const std::string dir = bench::MakeTempDir();
    if (dir.empty()) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string out = dir + "/chart.png";
    std::printf("chart_export: one zenthora-chart process per chart, all layers, %d runs each\n",
                kRuns);
    const bool ok = TimeProcesses(program, out) && TimeWriter(out);
    std::filesystem::remove_all(dir);
    std::printf("targets: < 5 ms a chart at scale 1, < 12 ms at scale 2\n");
    return ok ? 0 : 1;
}
