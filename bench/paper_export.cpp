// Charts on paper: the time (process start to exit, median and quartiles of
// repeated runs) and the file size of zenthora-chart's outputs, one chart as
// PNG, SVG and PDF and 20-question worksheets, with the PNG as the measure.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "timing.h"

namespace {

// Run counts of the form 4k+1 put the quartiles on real samples: 21 sorted times give indexes 5,
// 10 and 15, and 9 give 2, 4 and 6, so nothing is interpolated.
constexpr int kChartRuns = 21;
constexpr int kSheetRuns = 9;

// Seconds from fork to exit of zenthora-chart with args; negative on failure.
double TimeChart(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {ZEN_CHART_BIN};
    argv.insert(argv.end(), args.begin(), args.end());
    return bench::TimeRun(argv);
}

// Times stay in seconds until Print scales them to milliseconds; bytes is -1 when the output's
// size could not be read.
struct Figures {
    double lower, median, upper;  // seconds
    long bytes;
};

// Takes args by value, so the data and output options added here never reach the caller's list,
// which main uses again. All runs are given the same output path, and the size is read once, after
// the last.
Figures Measure(std::vector<std::string> args, const std::string& out, int runs) {
    args.insert(args.begin(), {"--data", ZEN_DATA_DIR});
    args.push_back("--out");
    args.push_back(out);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        times.push_back(TimeChart(args));
    }
    std::sort(times.begin(), times.end());
    std::error_code ec;
    // The error_code overload reports a missing file through ec instead of throwing, which would
    // end the whole bench.
    const long bytes = static_cast<long>(std::filesystem::file_size(out, ec));
    return Figures{times[runs / 4], times[runs / 2], times[runs * 3 / 4], ec ? -1 : bytes};
}

// Ratios are relative to png: a median of 0.030 s against 0.020 s prints 30.0 ms and 1.50x.
// Passing png as f gives the 1.00x row.
void Print(const char* what, const Figures& f, const Figures& png) {
    std::printf("  %-38s %7.1f ms (%5.1f-%5.1f)  %5.2fx   %8ld bytes  %6.2fx\n", what,
                f.median * 1e3, f.lower * 1e3, f.upper * 1e3, f.median / png.median, f.bytes,
                static_cast<double>(f.bytes) / png.bytes);
}

}  // namespace

int main() {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / "zenthora-bench-paper";
    std::filesystem::create_directories(dir);
    const std::string d = dir.string() + "/";
    const std::vector<std::string> orion = {"--constellation", "Ori"};
    std::printf(
        "zenthora-chart, the Orion chart of mode 4 (every layer) and worksheets of 20\n"
        "questions (seed 7); median of %d runs (charts) or %d (worksheets), quartiles\n"
        "in brackets, then time and size against the PNG:\n",
        kChartRuns, kSheetRuns);
    // Measured first because each later row is divided by it.
    const Figures png = Measure(orion, d + "chart.png", kChartRuns);
    Print("chart PNG", png, png);
    Print("chart SVG", Measure(orion, d + "chart.svg", kChartRuns), png);
    Print("chart PDF", Measure(orion, d + "chart.pdf", kChartRuns), png);
    std::vector<std::string> printed = orion;
    printed.push_back("--print");
    Print("chart PDF --print", Measure(printed, d + "print.pdf", kChartRuns), png);
    Print("chart PNG --print", Measure(printed, d + "print.png", kChartRuns), png);
    // The three kinds share sheet.pdf; Measure has read one kind's size before the next kind
    // starts.
    for (const char* kind : {"constellation", "star", "messier"}) {
        const std::string what = std::string("worksheet ") + kind + ", 20 questions";
        Print(what.c_str(),
              Measure({"--worksheet", kind, "--count", "20", "--seed", "7"}, d + "sheet.pdf",
                      kSheetRuns),
              png);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
