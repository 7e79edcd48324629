// The record and practice end to end: zenthora-script runs the quiz scripts
// of tests/e2e/scripts with --seed 7 and --progress, and the file it leaves is
// read back line by line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "common/script_run.h"

namespace {

namespace fs = std::filesystem;
using zentest::Lines;
using zentest::ReadFile;

class ProgressScript : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(zentest::kScriptDriver));
        root = zentest::MakeTempDir("zen-progress-e2e");
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(zentest::CopyDataFiles(root / "data"));
    }
    void TearDown() override {
        fs::remove_all(root);
    }
    // Runs one script with the record in file; the program's error output back.
    std::string Run(const std::string& script, const fs::path& file, bool practice = false) {
        std::vector<std::string> argv = {
            zentest::kScriptDriver,   "--seed",     "7",          "--data",
            (root / "data").string(), "--progress", file.string()};
        if (practice) {
            argv.push_back("--practice");
        }
        argv.push_back(ZEN_SOURCE_DIR "/tests/e2e/scripts/" + script);
        argv.push_back((root / "out").string());
        const zentest::ProgramResult run = zentest::RunProgram(argv, "");
        EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
        return run.err;
    }
    fs::path root;
};

// The targets are those the scripts' own comments name for seed 7: with a
// record and without practice, the draw is unchanged. The star script's Vega
// answers Deneb; the constellation script's second answer is empty.
const std::vector<std::string> kExpected = {
    "# zenthora progress 1",
    "2026-01-05T12:00:00Z\tconstellation\tDel\tright\tdel",
    "2026-01-05T12:00:00Z\tconstellation\tCep\twrong\t",
    "2026-01-05T12:00:00Z\tstar\tAlkaid\tright\talkaid",
    "2026-01-05T12:00:00Z\tstar\tDeneb\twrong\tVega",
    "2026-01-05T12:00:00Z\tmessier-number\tM40\tright\t$28",
    "2026-01-05T12:00:00Z\tmessier-type\tM40\tright\tdbl",
    "2026-01-05T12:00:00Z\tmessier-number\tM30\twrong\t31",
};

TEST_F(ProgressScript, SeededQuizzesWriteExactlyTheirAnswersAndTheSameEveryTime) {
    const fs::path file = root / "new folder" / "progress.tsv";  // its folder is made
    for (const char* script : {"quiz_constellation.txt", "quiz_star.txt", "quiz_messier.txt"}) {
        EXPECT_EQ(Run(script, file), "") << script;
    }
    EXPECT_EQ(Lines(ReadFile(file.string())), kExpected);
    // A second seeded run of the same scripts appends the same lines again.
    const fs::path again = root / "again.tsv";
    for (const char* script : {"quiz_constellation.txt", "quiz_star.txt", "quiz_messier.txt"}) {
        Run(script, again);
    }
    EXPECT_EQ(ReadFile(again.string()), ReadFile(file.string()));
    // The refused answers (xyz, Alkai, 102) were never judged and never recorded.
    EXPECT_EQ(ReadFile(file.string()).find("xyz"), std::string::npos);
}

TEST_F(ProgressScript, TheTimesComeFromTheMachinesClock) {
    // The ticks a script lets pass move the recorded time on.
    const fs::path script = root / "ticks.txt";
    std::ofstream(script) << "key Enter\nkey 1\nticks 182\ntype del\nkey Enter\nkey Esc\nkey "
                             "Enter\nkey 6\n";
    const fs::path file = root / "p.tsv";
    const zentest::ProgramResult run = zentest::RunProgram(
        {zentest::kScriptDriver, "--seed", "7", "--data", (root / "data").string(), "--progress",
         file.string(), script.string(), (root / "out").string()},
        "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(ReadFile(file.string()));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "2026-01-05T12:00:09Z\tconstellation\tDel\tright\tdel");  // 182 ticks
}

TEST_F(ProgressScript, AFileThatCannotBeWrittenIsSaidOnceAndTheRunIsUnchanged) {
    std::ofstream(root / "blocked") << "a file where a folder should be";
    const std::string err = Run("quiz_constellation.txt", root / "blocked" / "p.tsv");
    EXPECT_EQ(err, "Progress is not being recorded: " + (root / "blocked" / "p.tsv").string() +
                       ": Not a directory\n");
}

// --start-time sets the clock the record's times come from: the start plus
// the ticks the script lets pass.
TEST_F(ProgressScript, StartTimeSetsTheClockOfTheRecord) {
    const fs::path script = root / "ticks.txt";
    std::ofstream(script) << "key Enter\nkey 1\nticks 182\ntype del\nkey Enter\nkey Esc\nkey "
                             "Enter\nkey 6\n";
    const fs::path file = root / "p.tsv";
    const zentest::ProgramResult run =
        zentest::RunProgram({zentest::kScriptDriver, "--seed", "7", "--start-time",
                             "2027-03-04T21:30:00Z", "--data", (root / "data").string(),
                             "--progress", file.string(), script.string(), (root / "out").string()},
                            "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(ReadFile(file.string()));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(0, 21), "2027-03-04T21:30:09Z\t");
    for (const char* bad : {"2027-02-30T00:00:00Z", "2027-03-04 21:30:00", "tomorrow"}) {
        const zentest::ProgramResult refused = zentest::RunProgram(
            {zentest::kScriptDriver, "--start-time", bad, script.string(), (root / "out").string()},
            "");
        EXPECT_EQ(refused.exitCode, 1) << bad;
        EXPECT_NE(refused.err.find("--start-time needs a UTC time"), std::string::npos) << bad;
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A record of any size never stops a run: a sparse file of 100 GB (read from
// its last part), and a record of 1 GB under a memory limit of 1 GB. Each run
// asks its questions and adds its answers at the end.
TEST_F(ProgressScript, ARecordOfAnySizeNeverStopsARun) {
    const fs::path sparse = root / "sparse.tsv";
    {
        std::ofstream out(sparse, std::ios::binary);
        out << "# zenthora progress 1\n";
    }
    fs::resize_file(sparse, 100ULL << 30);
    EXPECT_EQ(Run("quiz_constellation.txt", sparse), "");
    EXPECT_GT(fs::file_size(sparse), 100ULL << 30);

    const fs::path big = root / "big.tsv";
    {
        std::ofstream out(big, std::ios::binary);
        out << "# zenthora progress 1\n";
        std::string block;
        while (block.size() < (1 << 20)) {
            block += "2026-01-05T12:00:00Z\tconstellation\tUMa\twrong\tleo\n";
        }
        for (long written = 0; written < (1L << 30); written += static_cast<long>(block.size())) {
            out << block;
        }
    }
    const uintmax_t before = fs::file_size(big);
    // AddressSanitizer reserves terabytes of address space at start, which
    // no memory limit holds: its build runs the 1 GB record without the limit.
    const std::string line =
        std::string(kSanitized ? "" : "ulimit -v 1048576 && ") + "exec \"$0\" \"$@\"";
    const zentest::ProgramResult run = zentest::RunProgram(
        {"/bin/sh", "-c", line, zentest::kScriptDriver, "--seed", "7", "--data",
         (root / "data").string(), "--progress", big.string(),
         ZEN_SOURCE_DIR "/tests/e2e/scripts/quiz_constellation.txt", (root / "out").string()},
        "");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_GT(fs::file_size(big), before);

    // The tutor reads the record before it opens its window: with no video
    // driver it then ends as ever, with its graphics error, not on the record.
    for (const char* tutor : {"zenthora", "zenthora87"}) {
        const std::string program = std::string(ZEN_BINARY_DIR) + "/" + tutor;
        if (!fs::exists(program)) {
            continue;  // the sanitizer build has no zenthora87
        }
        for (const fs::path& record : {sparse, big}) {
            const zentest::ProgramResult started =
                zentest::RunProgram({"/bin/sh", "-c", line, program, "--data",
                                     (root / "data").string(), "--progress", record.string()},
                                    "", {"SDL_VIDEODRIVER=nonexistent"});
            EXPECT_EQ(started.exitCode, 2) << tutor << " " << record << ": " << started.err;
            EXPECT_EQ(started.out.rfind("Graphics error:", 0), 0u) << tutor << ": " << started.out;
        }
    }
    fs::remove(big);
    fs::remove(sparse);
}

// A record written by the previous version (the same format) practises: the
// targets answered ten days ago come before those missed yesterday, and both
// before the targets answered right at growing intervals up to yesterday;
// no target comes twice while another is due.
TEST_F(ProgressScript, PracticeAsksTheDueFirstAndNoneTwice) {
    const fs::path file = root / "practice.tsv";
    const std::vector<std::string> missed = {"UMa", "Cas", "Cyg", "Leo", "Ori"};
    const std::vector<std::string> stale = {"Per", "Aql", "Aur", "Boo",
                                            "Gem"};  // not And: the last five start at And
    auto in = [](const std::vector<std::string>& list, const std::string& a) {
        return std::find(list.begin(), list.end(), a) != list.end();
    };
    {
        std::ofstream out(file);
        out << "# zenthora progress 1\n";
        for (const char* day : {"2026-11-02", "2026-11-22", "2026-12-12", "2027-01-01"}) {
            for (int i = 0; i < chart::kAbbrevCount - 1; ++i) {
                const char* a = chart::kAbbrevTable[i];
                if (!in(missed, a) && !in(stale, a)) {
                    out << day << "T18:00:00Z\tconstellation\t" << a << "\tright\t" << a << "\n";
                }
            }
        }
        for (const std::string& a : stale) {
            out << "2026-12-23T18:00:00Z\tconstellation\t" << a << "\tright\t" << a << "\n";
        }
        for (const std::string& a : missed) {
            out << "2027-01-01T18:00:00Z\tconstellation\t" << a << "\twrong\t\n";
        }
    }
    const size_t before = Lines(ReadFile(file.string())).size();
    const zentest::ProgramResult run = zentest::RunProgram(
        {zentest::kScriptDriver, "--seed", "7", "--practice", "--start-time",
         "2027-01-02T18:00:00Z", "--data", (root / "data").string(), "--progress", file.string(),
         ZEN_SOURCE_DIR "/tests/e2e/scripts/practice_constellation.txt", (root / "out").string()},
        "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Lines(ReadFile(file.string()));
    ASSERT_EQ(lines.size(), before + 20);
    std::vector<std::string> asked;
    for (size_t i = before; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].substr(0, 11), "2027-01-02T");
        asked.push_back(lines[i].substr(35, lines[i].find('\t', 35) - 35));
    }
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.begin() + 5),
              std::set<std::string>(stale.begin(), stale.end()));
    EXPECT_EQ(std::set<std::string>(asked.begin() + 5, asked.begin() + 10),
              std::set<std::string>(missed.begin(), missed.end()));
    EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()).size(), asked.size());
}

}  // namespace
