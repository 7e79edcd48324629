// The record with many writers at once: processes appending to one record
// (made by whichever comes first) keep every line whole, and a name swapped
// for a link just before the record is made is never written through.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "common/script_run.h"
#include "machine/appendfile.h"
#include "quiz_fixture.h"
#include "quizzes/progress.h"

namespace {

namespace fs = std::filesystem;
using quizzes::ProgressQuiz;
using quizzes::ProgressRecord;

constexpr int kWriters = 8;
constexpr int kRecordsEach = 2000;
constexpr int kRounds = 20;
constexpr int64_t kMonday = 1767571200;  // 2026-01-05T00:00:00Z

class ProgressWritersTest : public quiztest::QuizTest {
   protected:
    void SetUp() override {
        QuizTest::SetUp();
        folder = fs::current_path();
    }
    fs::path folder;
};

// Writer w appends records whose answers say who wrote them and in which
// order: "w-i". Every writer waits on one pipe, so all start at once on a
// record that does not exist yet.
int RunWriters(const fs::path& file) {
    int gate[2];
    if (pipe(gate) != 0) {
        return -1;
    }
    std::vector<pid_t> children;
    for (int w = 0; w < kWriters; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(gate[1]);
            char go;
            (void)!read(gate[0], &go, 1);
            int failed = 0;
            for (int i = 0; i < kRecordsEach; ++i) {
                const ProgressRecord r{kMonday + i, ProgressQuiz::Star, "Vega", i % 2 == 0,
                                       std::to_string(w) + "-" + std::to_string(i)};
                std::string error;
                failed += quizzes::AppendRecord(file.string(), r, &error) ? 0 : 1;
            }
            _exit(failed == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(gate[0]);
    close(gate[1]);  // end of file: every writer goes
    int failures = 0;
    for (const pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        failures += WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
    }
    return failures;
}

// The writer and index of an answer "w-i"; false for anything else (a line
// torn and joined to another).
bool WriterAndIndex(const std::string& answer, int* w, int* i) {
    const char* end = answer.data() + answer.size();
    const auto first = std::from_chars(answer.data(), end, *w);
    if (first.ec != std::errc{} || first.ptr == end || *first.ptr != '-') {
        return false;
    }
    const auto second = std::from_chars(first.ptr + 1, end, *i);
    return second.ec == std::errc{} && second.ptr == end && *w >= 0 && *w < kWriters && *i >= 0 &&
           *i < kRecordsEach;
}

TEST_F(ProgressWritersTest, EightWritersAtOnceKeepEveryRecordWhole) {
    const fs::path file = folder / "shared" / "progress.tsv";
    long kept = 0;
    long tornLines = 0;
    int roundsWithLoss = 0;
    for (int round = 0; round < kRounds; ++round) {
        fs::remove_all(folder / "shared");
        EXPECT_EQ(RunWriters(file), 0) << "round " << round << ": a writer failed";
        std::ifstream in(file, std::ios::binary);
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        EXPECT_EQ(line, quizzes::kProgressHeader) << "round " << round;
        std::set<std::string> seen;
        std::vector<int> next(kWriters, 0);
        long torn = 0;
        long disordered = 0;
        while (std::getline(in, line)) {
            ProgressRecord r;
            int w = -1;
            int i = -1;
            if (!quizzes::ParseRecordLine(line, &r) || !WriterAndIndex(r.answer, &w, &i)) {
                ++torn;
                continue;
            }
            seen.insert(r.answer);
            // Each writer's records come in the order it wrote them.
            disordered += i > next[w] ? 1 : 0;
            next[w] = i + 1;
        }
        EXPECT_EQ(torn, 0) << "round " << round;
        EXPECT_EQ(disordered, 0) << "round " << round;
        EXPECT_EQ(seen.size(), static_cast<size_t>(kWriters * kRecordsEach))
            << "round " << round << ": records lost";
        kept += static_cast<long>(seen.size());
        tornLines += torn;
        roundsWithLoss += seen.size() == static_cast<size_t>(kWriters * kRecordsEach) ? 0 : 1;
    }
    std::cout << kRounds << " rounds of " << kWriters << " writers x " << kRecordsEach
              << " records: " << kept << " of " << kRounds * kWriters * kRecordsEach << " kept, "
              << tornLines << " torn lines, " << roundsWithLoss << " rounds with a loss\n";
}

// The name is taken by a link to another file just before the record is
// made: the link's target is left as it was and the reason is the link.
TEST_F(ProgressWritersTest, ALinkPlantedJustBeforeTheRecordIsMadeIsNeverWrittenThrough) {
    const fs::path file = folder / "progress.tsv";
    const fs::path target = folder / "precious.txt";
    const std::string kept = "the learner's thesis\n";
    std::ofstream(target, std::ios::binary) << kept;
    bool planted = false;
    machine::SetBeforeMakeHook([&] {
        if (!planted) {
            planted = true;
            fs::create_symlink(target, file);
        }
    });
    const ProgressRecord r{kMonday, ProgressQuiz::Star, "Vega", true, "vega"};
    std::string error;
    EXPECT_FALSE(quizzes::AppendRecord(file.string(), r, &error));
    machine::SetBeforeMakeHook(nullptr);
    EXPECT_TRUE(planted);
    EXPECT_EQ(error, file.string() + ": it is a symbolic link");
    EXPECT_EQ(zentest::ReadFile(target.string()), kept);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
}

// What stands at the record's name decides; each is refused with its own
// reason and left as it was.
TEST_F(ProgressWritersTest, ANameThatIsNoPlainFileIsRefusedWithTheTrueReason) {
    const fs::path other = folder / "other.tsv";
    std::ofstream(other, std::ios::binary) << quizzes::kProgressHeader << '\n';
    const struct {
        const char* name;
        std::function<bool(const fs::path&)> make;
        const char* reason;
    } cases[] = {
        {"symbolic link",
         [&](const fs::path& p) {
             fs::create_symlink(other, p);
             return true;
         },
         "it is a symbolic link"},
        {"dangling link",
         [&](const fs::path& p) {
             fs::create_symlink(folder / "nowhere", p);
             return true;
         },
         "it is a symbolic link"},
        {"hard link",
         [&](const fs::path& p) {
             fs::create_hard_link(other, p);
             return true;
         },
         "it has other names (hard links)"},
        {"FIFO", [](const fs::path& p) { return mkfifo(p.c_str(), 0600) == 0; }, "it is a FIFO"},
        {"folder", [](const fs::path& p) { return fs::create_directory(p); }, "it is a folder"},
        {"device",
         [](const fs::path& p) { return mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
         "it is a device"},
    };
    for (const auto& c : cases) {
        const fs::path file = folder / (std::string("record-") + c.name);
        if (!c.make(file)) {
            std::cout << "no " << c.name << " can be made here: that case is not tried\n";
            continue;
        }
        const ProgressRecord r{kMonday, ProgressQuiz::Star, "Vega", true, "vega"};
        std::string error;
        EXPECT_FALSE(quizzes::AppendRecord(file.string(), r, &error)) << c.name;
        EXPECT_EQ(error, file.string() + ": " + c.reason) << c.name;
    }
    EXPECT_EQ(zentest::ReadFile(other.string()), std::string(quizzes::kProgressHeader) + "\n");
}

// A record begun by a newer version is read (the lines this one
// understands) and never added to.
TEST_F(ProgressWritersTest, ARecordOfANewerVersionIsReadButNeverAppendedTo) {
    const fs::path file = folder / "progress.tsv";
    const std::string text =
        "# zenthora progress 2\n"
        "2026-01-05T10:00:00Z\tconstellation\tUMa\tright\tuma\n"
        "2026-01-05T10:00:01Z\tconstellation\tUMa\tright\tuma\tconfidence=3\n";
    std::ofstream(file, std::ios::binary) << text;
    quizzes::ProgressLog log;
    std::string error;
    ASSERT_TRUE(quizzes::ReadProgressFile(file.string(), &log, &error)) << error;
    EXPECT_EQ(log.records.size(), 1u);
    EXPECT_EQ(log.skipped, 1);
    EXPECT_TRUE(log.summary.newerVersion);
    const ProgressRecord r{kMonday, ProgressQuiz::Star, "Vega", true, "vega"};
    EXPECT_FALSE(quizzes::AppendRecord(file.string(), r, &error));
    EXPECT_NE(error.find("written by a newer version"), std::string::npos) << error;
    EXPECT_EQ(zentest::ReadFile(file.string()), text);
}

}  // namespace
