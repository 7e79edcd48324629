// How long the shortest whole run of zenthora-script takes, as every
// end-to-end test pays it: start, the title picture written as a snapshot,
// Enter, End Program. Prints the median and quartiles of many runs, each a
// process of its own. Target: under 8 ms median.
//
//   bench_script_start [ZENTHORA_SCRIPT]   (default: the one built here)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "timing.h"

namespace {

constexpr int kWarmUps = 5;
constexpr int kRuns = 60;

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : ZEN_SCRIPT_BIN;
    const std::string dir = bench::MakeTempDir();
    if (dir.empty()) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string script = dir + "/title.zs";
    std::ofstream(script) << "snap title\nkey Enter\nkey 6\n";
    const std::vector<std::string> run = {program, "--data", ZEN_DATA_DIR, "--seed",
                                          "1",     script,   dir + "/out"};
    std::vector<double> ms;
    for (int i = 0; i < kWarmUps + kRuns; ++i) {
        const double s = bench::TimeRun(run);
        if (s < 0) {
            std::fprintf(stderr, "script_start: %s failed\n", program.c_str());
            return 1;
        }
        if (i >= kWarmUps) {
            ms.push_back(s * 1000.0);
        }
    }
    const long pngBytes = static_cast<long>(std::filesystem::file_size(dir + "/out/title.png"));
    std::filesystem::remove_all(dir);
    const bench::Spread t = bench::SpreadOf(ms);
    std::printf(
        "script_start: zenthora-script start, title snapshot, End Program: median %.2f ms "
        "(quartiles %.2f .. %.2f) over %d runs; title.png %ld bytes (target < 8 ms)\n",
        t.median, t.lower, t.upper, kRuns, pngBytes);
    return 0;
}
