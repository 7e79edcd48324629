// The learner's record at 100,000 answers: the time to read and parse the
// file, to fill practice's boxes from it, and to append one more record (what
// each judged answer costs), with the file's size.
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

constexpr int kRecords = 100000;
constexpr int kRuns = 15;

const char* const kTargets[] = {"UMa", "Ori", "Cas", "Sirius", "M31", "M42", "Vega", "CVn"};

}  // namespace

int main() {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "zen-bench-progress";
    fs::create_directories(folder);
    const fs::path file = folder / "progress.tsv";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << quizzes::kProgressHeader << '\n';
        for (int i = 0; i < kRecords; ++i) {
            quizzes::ProgressRecord r;
            r.time = 1767571200 + i * 37;
            r.quiz = static_cast<quizzes::ProgressQuiz>(i % quizzes::kProgressQuizCount);
            r.target = kTargets[i % 8];
            r.right = i % 3 != 0;
            r.answer = r.right ? r.target : "Leo";
            out << quizzes::RecordLine(r) << '\n';
        }
    }
    machine::ResetMachine();
    std::vector<double> reads, learns, appends;
    size_t records = 0;
    for (int run = 0; run < kRuns; ++run) {
        quizzes::ResetProgramState();
        quizzes::ProgressLog log;
        std::string error;
        const double t0 = bench::Now();
        quizzes::ReadProgressFile(file.string(), &log, &error);
        const double t1 = bench::Now();
        quizzes::LearnFrom(log);
        const double t2 = bench::Now();
        quizzes::AppendRecord(file.string(), log.records.front(), &error);
        const double t3 = bench::Now();
        records = log.records.size();
        reads.push_back((t1 - t0) * 1e3);
        learns.push_back((t2 - t1) * 1e3);
        appends.push_back((t3 - t2) * 1e3);
    }
    const auto size = fs::file_size(file);
    const bench::Spread r = bench::SpreadOf(reads);
    const bench::Spread l = bench::SpreadOf(learns);
    const bench::Spread a = bench::SpreadOf(appends);
    std::printf("progress record: %zu records, %.1f MB\n", records, size / 1e6);
    std::printf("  read and parse  median %.1f ms (quartiles %.1f-%.1f)\n", r.median, r.lower,
                r.upper);
    std::printf("  practice boxes  median %.1f ms (quartiles %.1f-%.1f)\n", l.median, l.lower,
                l.upper);
    std::printf("  append one      median %.3f ms (quartiles %.3f-%.3f)\n", a.median, a.lower,
                a.upper);
    fs::remove_all(folder);
    return 0;
}
