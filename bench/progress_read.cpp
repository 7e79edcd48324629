// The learner's record at 100 MB: the time a program takes to read it at
// start (the file read and practice's memories filled, as the tutor does before
// its first question) and the memory that costs on top of what the program
// held before, and the time to append one more record (what each judged
// answer costs). Each read runs in a process of its own, so that its peak
// memory is its own.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "quizzes/progress.h"
#include "quizzes/quizzes_state.h"
#include "timing.h"

namespace {

constexpr long kBytes = 100L * 1000 * 1000;
constexpr int kRuns = 7;

// The 8 in i % 8 below is the length of this list, so the two must change together.
const char* const kTargets[] = {"UMa", "Ori", "Cas", "Sirius", "M31", "M42", "Vega", "CVn"};

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when missing.
long StatusKb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.rfind(prefix, 0) == 0) {
            return std::stol(line.substr(prefix.size()));
        }
    }
    return -1;
}

struct Reading {
    double ms;
    double extraMb;
};

// One start's reading of the record, in a child process that reports back
// through a pipe.
Reading ReadOnce(const std::string& file) {
    int out[2];
    Reading r{-1, -1};
    if (pipe(out) != 0) {
        return r;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts from here
        const long before = StatusKb("VmRSS");
        machine::ResetMachine();
        quizzes::ResetProgramState();
        const double t0 = bench::Now();
        quizzes::StartProgress(file, true);
        const double t1 = bench::Now();
        const Reading mine{(t1 - t0) * 1e3, (StatusKb("VmHWM") - before) / 1024.0};
        (void)!write(out[1], &mine, sizeof mine);
        _exit(0);
    }
    close(out[1]);
    (void)!read(out[0], &r, sizeof r);
    close(out[0]);
    waitpid(pid, nullptr, 0);
    return r;
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "zen-bench-progress";
    fs::create_directories(folder);
    const fs::path file = folder / "progress.tsv";
    long records = 0;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << quizzes::kProgressHeader << '\n';
        long size = 0;
        for (long i = 0; size < kBytes; ++i, ++records) {
            quizzes::ProgressRecord r;
            r.time = 1767571200 + i * 37;
            r.quiz = static_cast<quizzes::ProgressQuiz>(i % quizzes::kProgressQuizCount);
            r.target = kTargets[i % 8];
            r.right = i % 3 != 0;
            r.answer = r.right ? r.target : "Leo";
            const std::string line = quizzes::RecordLine(r) + '\n';
            out << line;
            size += static_cast<long>(line.size());
        }
    }
    std::vector<double> reads, extras, appends;
    for (int run = 0; run < kRuns; ++run) {
        const Reading r = ReadOnce(file.string());
        reads.push_back(r.ms);
        extras.push_back(r.extraMb);
    }
    machine::ResetMachine();
    for (int run = 0; run < kRuns; ++run) {
        quizzes::ProgressRecord one{1767571200, quizzes::ProgressQuiz::Star, "Vega", true, "vega"};
        std::string error;
        const double t0 = bench::Now();
        quizzes::AppendRecord(file.string(), one, &error);
        appends.push_back((bench::Now() - t0) * 1e3);
    }
    const bench::Spread r = bench::SpreadOf(reads);
    const bench::Spread m = bench::SpreadOf(extras);
    const bench::Spread a = bench::SpreadOf(appends);
    std::printf("progress record: %ld records, %.1f MB\n", records, fs::file_size(file) / 1e6);
    std::printf("  read at start   median %.1f ms (quartiles %.1f-%.1f)\n", r.median, r.lower,
                r.upper);
    std::printf("  extra memory    median %.1f MB (quartiles %.1f-%.1f)\n", m.median, m.lower,
                m.upper);
    std::printf("  append one      median %.3f ms (quartiles %.3f-%.3f)\n", a.median, a.lower,
                a.upper);
    fs::remove_all(folder);
    return 0;
}
