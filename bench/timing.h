// What the benchmarks share: the monotonic clock, the spread of a series of
// times, a program run as a separate process and timed from fork to exit,
// and the folders a run needs.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/spawn.h"

namespace bench {

inline double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// The quartiles and median of a series.
struct Spread {
    double lower;
    double median;
    double upper;
};

inline Spread SpreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return Spread{values[n / 4], values[n / 2], values[n * 3 / 4]};
}

// Starts argv (argv[0] a path) with its output thrown away, without waiting.
inline pid_t Start(const std::vector<std::string>& argv) {
    zentest::SpawnSpec spec;
    spec.argv = argv;
    spec.out = spec.err = "/dev/null";
    return zentest::Spawn(spec);
}

// Seconds from the start of the process to its end; negative when it did not
// end with exit code 0.
inline double TimeRun(const std::vector<std::string>& argv) {
    const double start = Now();
    const pid_t pid = Start(argv);
    int status = 0;
    waitpid(pid, &status, 0);
    const double took = Now() - start;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? took : -1.0;
}

// A fresh folder under /tmp; "" when none can be made.
inline std::string MakeTempDir() {
    char dir[] = "/tmp/zenthora-bench-XXXXXX";
    return mkdtemp(dir) ? std::string(dir) : std::string();
}

// A fresh folder holding a copy of the data files, as make run's play folder
// does; "" when none can be made.
inline std::string CopyOfData() {
    const std::string dir = MakeTempDir();
    if (dir.empty()) {
        return dir;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(ZEN_DATA_DIR, ec)) {
        std::filesystem::copy_file(entry.path(),
                                   std::filesystem::path(dir) / entry.path().filename(), ec);
    }
    return dir;
}

}  // namespace bench
