// zenthora-chart and zenthora-script on data that is not what it should be: a
// FIFO under a file's name is a file that cannot be read, at once (a list
// file left out, a catalogue or record refused), a damaged type code of a
// Messier object still makes a readable worksheet, and a catalogue error that
// ends a chart or a worksheet with its document half drawn leaves no file and,
// in the sanitizer build, nothing the leak check reports.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/run_program.h"
#include "paper_tools.h"

namespace {

namespace fs = std::filesystem;

// Long enough for the sanitizer build to draw a one-question sheet; a program
// that waits on a FIFO never ends by itself.
constexpr double kSecondsToEnd = 60;

// The seed whose first Messier question asks M1.
constexpr const char* kSeedAskingM1 = "157";

// Runs the program in dir and waits at most kSecondsToEnd: exit code -1 (and
// the program killed) when it did not end by itself.
e2e::ProgramResult RunWithin(const std::vector<std::string>& argv, const std::string& dir) {
    const std::string captured = e2e::MakeTempDir("damage-run");
    const int pid = e2e::StartProgram(argv, dir, {}, captured + "/out", captured + "/err");
    e2e::ProgramResult r;
    if (!e2e::WaitForEnd(pid, kSecondsToEnd, &r.exitCode)) {
        e2e::KillProgram(pid);
        r.exitCode = -1;
    }
    r.out = e2e::ReadFile(captured + "/out");
    r.err = e2e::ReadFile(captured + "/err");
    return r;
}

// The names in dir.
std::vector<std::string> Names(const std::string& dir) {
    std::vector<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        names.push_back(e.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The line of the text that starts with start, or "".
std::string LineStarting(const std::string& text, const std::string& start) {
    for (const std::string& line : e2e::Lines(text)) {
        if (line.rfind(start, 0) == 0) {
            return line;
        }
    }
    return "";
}

// A key entry of a sheet with choices less its letters: "1. B, D M1 ..." as "1. M1 ...".
std::string WithoutLetters(const std::string& line) {
    return std::regex_replace(line, std::regex("^([0-9]+\\.) [A-D](, [A-D])? "), "$1 ");
}

class PaperDamage : public ::testing::Test {
   protected:
    void SetUp() override {
        data_ = e2e::CopyOfData("damage-data");
        dir_ = e2e::MakeTempDir("damage");
        ASSERT_FALSE(data_.empty());
        ASSERT_FALSE(dir_.empty());
    }

    e2e::ProgramResult Chart(std::vector<std::string> args) {
        args.insert(args.begin(), {ZEN_CHART_BIN, "--data", data_});
        return RunWithin(args, dir_);
    }

    // A FIFO in place of the data file name.
    void MakeFifo(const std::string& name) {
        fs::remove(data_ + "/" + name);
        ASSERT_EQ(mkfifo((data_ + "/" + name).c_str(), 0600), 0);
    }

    void Restore(const std::string& name) {
        fs::remove(data_ + "/" + name);
        fs::copy_file(std::string(ZEN_DATA_DIR) + "/" + name, data_ + "/" + name);
    }

    std::string data_;
    std::string dir_;
};

// A list file under a FIFO is a list that cannot be read: the sheet is made
// at once, its key giving the codes without their names.
TEST_F(PaperDamage, AListFileThatIsAFifoLeavesTheNamesOutAtOnce) {
    struct Case {
        const char* list;
        std::vector<std::string> args;
        const char* keyLine;     // the key's first entry as it starts
        const char* withoutKey;  // a text the key holds only with the list
    };
    const Case cases[] = {
        {"CONSTLST.DAT",
         {"--worksheet", "messier", "--seed", kSeedAskingM1},
         "1. M1 \u2014 Diffuse nebula (DFN), Tau",
         "Taurus"},
        {"MTYPELST.DAT",
         {"--worksheet", "messier", "--seed", kSeedAskingM1},
         "1. M1 \u2014 DFN, Taurus (Tau)",
         "Diffuse nebula"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        MakeFifo(c.list);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--count", "1", "--out", "sheet.pdf"});
        const e2e::ProgramResult r = Chart(args);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, "");
        // The key is written beside the sheet.
        const std::string key = paper_test::PdfText(dir_ + "/sheet-key.pdf", 1);
        EXPECT_EQ(LineStarting(key, "1. "), c.keyLine) << key;
        EXPECT_EQ(key.find(c.withoutKey), std::string::npos) << key;
        Restore(c.list);
        fs::remove(dir_ + "/sheet.pdf");
        fs::remove(dir_ + "/sheet-key.pdf");
    }
}

// A catalogue or a progress record under a FIFO is refused at once, by the
// chart, the worksheet, the report and the practice sheet alike; the tutor
// run by a script goes on without recording.
TEST_F(PaperDamage, ACatalogueOrRecordThatIsAFifoIsRefusedAtOnce) {
    MakeFifo("STARS.DAT");
    for (const char* out : {"chart.png", "chart.svg", "chart.pdf"}) {
        const e2e::ProgramResult r = Chart({"--constellation", "Ori", "--out", out});
        EXPECT_EQ(r.exitCode, 1) << out;
        EXPECT_EQ(r.err, "zenthora-chart: Can't open file - STARS.DAT\n") << out;
    }
    e2e::ProgramResult r = Chart({"--worksheet", "star", "--count", "1", "--out", "sheet.pdf"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "zenthora-chart: Can't open file - STARS.DAT\n");
    Restore("STARS.DAT");

    ASSERT_EQ(mkfifo((dir_ + "/record.tsv").c_str(), 0600), 0);
    r = Chart({"--progress", "record.tsv", "--out", "report.pdf"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "zenthora-chart: cannot read the progress record record.tsv\n");
    r = Chart(
        {"--worksheet", "star", "--count", "1", "--practice", "record.tsv", "--out", "sheet.pdf"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "zenthora-chart: cannot read the progress record record.tsv\n");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"record.tsv"});

    r = RunWithin(
        {ZEN_SCRIPT_BIN, "--seed", "7", "--data", data_, "--progress", dir_ + "/record.tsv",
         ZEN_SOURCE_DIR "/tests/e2e/scripts/quiz_constellation.txt", dir_ + "/out"},
        dir_);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.rfind("Progress is not being recorded: " + dir_ + "/record.tsv", 0), 0u)
        << r.err;
    EXPECT_TRUE(fs::is_fifo(dir_ + "/record.tsv"));
}

// A script named on the command line may be a pipe on purpose
// (zenthora-script <(make-script) OUT): it is read to its end, however long
// its writer takes to open it.
TEST_F(PaperDamage, AScriptGivenThroughAPipeIsReadToItsEnd) {
    const std::string pipe = dir_ + "/script.zs";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const int pid =
        e2e::StartProgram({ZEN_SCRIPT_BIN, "--seed", "7", "--data", data_, pipe, dir_ + "/out"},
                          dir_, {}, dir_ + "/run.out", dir_ + "/run.err");
    // The program opens its end first; the writer's open succeeds from then on.
    int writer = -1;
    for (int tries = 0; writer < 0 && tries < kSecondsToEnd * 20; ++tries) {
        writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer < 0) {
            usleep(50000);
        }
    }
    ASSERT_GE(writer, 0) << "zenthora-script never opened the pipe";
    const std::string script = "snap title\nkey Enter\nsnap menu\nkey 6\n";
    EXPECT_EQ(write(writer, script.data(), script.size()), static_cast<ssize_t>(script.size()));
    close(writer);
    int code = -1;
    const bool ended = e2e::WaitForEnd(pid, kSecondsToEnd, &code);
    if (!ended) {
        e2e::KillProgram(pid);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(code, 0) << e2e::ReadFile(dir_ + "/run.err");
    EXPECT_NE(e2e::ReadFile(dir_ + "/out/menu.txt").find("End Program"), std::string::npos);
}

// Whatever the bytes of M1's type code (its length byte or a character), the
// worksheet that asks M1 is made, its key showing the code as the screen's
// characters show it.
TEST_F(PaperDamage, ADamagedTypeCodeStillMakesAReadableWorksheet) {
    constexpr long kM1Type = 13;  // the length byte; the characters follow
    struct Case {
        long offset;
        unsigned char byte;
        const char* keyLine;  // the key's first entry
    };
    const Case cases[] = {
        {kM1Type, 0x00, "1. M1 \u2014 Taurus (Tau)"},
        {kM1Type, 0x80, "1. M1 \u2014 Diffuse nebula (DFN), Taurus (Tau)"},
        {kM1Type, 0xFF, "1. M1 \u2014 Diffuse nebula (DFN), Taurus (Tau)"},
        {kM1Type, 0x1B, "1. M1 \u2014 Diffuse nebula (DFN), Taurus (Tau)"},
        // 0 and 0xFF show as a space and a no-break space, which poppler
        // reads as the gap between words.
        {kM1Type + 1, 0x00, "1. M1 \u2014 FN, Taurus (Tau)"},
        {kM1Type + 1, 0x80, "1. M1 \u2014 \u00C7FN, Taurus (Tau)"},
        {kM1Type + 1, 0xFF, "1. M1 \u2014 FN, Taurus (Tau)"},
        {kM1Type + 1, 0x1B, "1. M1 \u2014 \u2190FN, Taurus (Tau)"},
        {kM1Type + 3, 0x0D, "1. M1 \u2014 DF\u266A, Taurus (Tau)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("byte " + std::to_string(c.byte) + " at " + std::to_string(c.offset));
        Restore("MESSIER.DAT");
        {
            std::fstream file(data_ + "/MESSIER.DAT",
                              std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(c.offset);
            file.put(static_cast<char>(c.byte));
        }
        // Asked for the type among four choices, the code stands on the
        // question's page as well as in the key.
        for (const char* ask : {"type", "both"}) {
            SCOPED_TRACE(ask);
            const e2e::ProgramResult r =
                Chart({"--worksheet", "messier", "--ask", ask, "--choices", "4", "--seed",
                       kSeedAskingM1, "--count", "1", "--out", "sheet.pdf"});
            ASSERT_EQ(r.exitCode, 0) << r.err;
            EXPECT_EQ(r.err, "");
            const std::string sheet = dir_ + "/sheet.pdf";
            EXPECT_EQ(paper_test::ReadPdfInfo(sheet).pages, 1);
            EXPECT_NE(paper_test::PdfText(sheet, 1).find("Question 1 of 1"), std::string::npos);
            // The key is written beside the sheet; with choices it letters the ticks.
            const std::string key = paper_test::PdfText(dir_ + "/sheet-key.pdf", 1);
            EXPECT_EQ(WithoutLetters(LineStarting(key, "1. ")), c.keyLine) << key;
            fs::remove(sheet);
            fs::remove(dir_ + "/sheet-key.pdf");
        }
    }
}

// A catalogue error in the first chart ends each kind of paper with its
// document begun: one line, exit code 1, no file, and (in the sanitizer
// build, whose leak check would add its report and exit code) nothing kept.
TEST_F(PaperDamage, ACatalogueErrorEndsAChartOrASheetWithNothingLeftBehind) {
    fs::resize_file(data_ + "/STARS.DAT", 1000);
    const std::vector<std::vector<std::string>> runs = {
        {"--constellation", "Ori", "--out", "chart.png"},
        {"--constellation", "Ori", "--out", "chart.svg"},
        {"--constellation", "Ori", "--out", "chart.pdf"},
        {"--messier", "42", "--print", "--paper", "a4", "--out", "chart.pdf"},
        {"--worksheet", "constellation", "--count", "2", "--out", "sheet.pdf"},
        {"--worksheet", "star", "--count", "2", "--key", "key.pdf", "--out", "sheet.pdf"},
        {"--worksheet", "messier", "--count", "2", "--per-page", "2", "--choices", "4", "--out",
         "sheet.pdf"},
    };
    for (const std::vector<std::string>& args : runs) {
        SCOPED_TRACE(args.front() + " " + args[1] + " " + args.back());
        const e2e::ProgramResult r = Chart(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "zenthora-chart: Error reading file - STARS.DAT\n");
        EXPECT_EQ(Names(dir_), std::vector<std::string>{});
    }
}

}  // namespace
