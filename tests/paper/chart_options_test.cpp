// zenthora-chart's option table and the files it writes: every refusal is one
// line and exit code 1; a written file replaces the old one whole, keeps its
// mode, and never goes through a link or into a FIFO.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/chart_tool.h"
#include "common/run_program.h"
#include "paper_tools.h"

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the text is flushed and the file closed by the end of the
// statement. Binary mode writes the bytes unchanged, and text already in the file is replaced.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Splits at white space with no quoting, so no argument in a test's line may hold a space. Runs of
// spaces give no empty words.
std::vector<std::string> Words(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) {
        words.push_back(w);
    }
    return words;
}

class ChartOptions : public ::testing::Test {
   protected:
    void SetUp() override {
        dir_ = e2e::MakeTempDir("chart-options");
    }
    // Puts --data in front of the arguments, so a case lists just the options it is about. The
    // vector is taken by value, which leaves the caller's own list alone. Relative output names
    // land in dir_, where the tests look for them.
    e2e::ProgramResult Run(std::vector<std::string> args) {
        args.insert(args.begin(), {"--data", ZEN_DATA_DIR});
        return paper_test::RunChart(args, dir_);
    }
    std::string dir_;
};

TEST_F(ChartOptions, EveryRefusalIsOneLineAndExitCodeOne) {
    struct Case {
        const char* args;
        const char* message;
    };
    // Each message is the text after the program's name and before the newline. The two --layers
    // rows show that checking stops at the first bad letter: seven Qs are refused at letter 1,
    // while seven Ys pass letter 1 and are refused at letter 2, which takes A, 1 or N.
    const Case cases[] = {
        {"--worksheet star --count 6 --count 7 --out s.pdf", "--count is given twice"},
        {"--worksheet star --worksheet messier --count 6 --out s.pdf",
         "--worksheet is given twice"},
        {"--constellation Ori --out a.png --out b.png", "--out is given twice"},
        {"--layers QQQQQQQ --constellation Ori --out a.png",
         "--layers: letter 1 (grid) takes Y or N"},
        {"--layers YYYYYYY --constellation Ori --out a.png",
         "--layers: letter 2 (boundaries) takes A, 1 or N"},
        {"--at 12", "--at needs two values"},
        {"--constellation Ori --out", "--out needs a value"},
        {"--worksheet messier --count 4 --ask colour --out s.pdf",
         "--ask takes number, type or both"},
        {"--worksheet star --count 4 --ask type --out s.pdf",
         "--ask belongs to the Messier worksheet"},
        {"--worksheet star --count 4 --per-page 3 --out s.pdf", "--per-page takes 1 or 2"},
        {"--worksheet star --count 4 --choices 3 --out s.pdf", "--choices takes 4"},
        {"--worksheet star --count 4 --choices 4 --word-bank --out s.pdf",
         "give --choices 4 or --word-bank, not both"},
        {"--worksheet star --count 4 --key k.svg --out s.pdf",
         "the key is a PDF: give --key FILE.pdf"},
        {"--constellation Ori --paper a4 --out a.png",
         "--paper is for a chart in a .svg or .pdf file"},
        {"--constellation Ori --key k.pdf --out a.pdf", "--key belongs to --worksheet"},
        {"--constellation Ori --paper A5 --out a.pdf", "--paper takes a4 or letter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const e2e::ProgramResult r = Run(Words(c.args));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, std::string("zenthora-chart: ") + c.message + "\n");
        // A refusal must come before any output is created. The folder is shared by all the cases,
        // so a file left by one would fail the ones after it too.
        EXPECT_TRUE(fs::is_empty(dir_));
    }
}

// The manual page is kept in the tree (readable, installable without running
// a built program); its OPTIONS section is the options table's rendering.
TEST(ChartManual, OptionsSectionIsTheTables) {
    const std::string page = e2e::ReadFile(std::string(ZEN_SOURCE_DIR) + "/dist/zenthora-chart.1");
    const size_t start = page.find(".SH OPTIONS\n");
    ASSERT_NE(start, std::string::npos);
    // The search begins at the heading itself, whose preceding newline lies before start, so the
    // match is the next section's heading. OPTIONS therefore cannot be the page's last section.
    // The newline found still belongs to OPTIONS, hence the end + 1 below.
    const size_t end = page.find("\n.SH ", start);
    ASSERT_NE(end, std::string::npos);
    const std::string table = app::ChartOptionsManual();
    EXPECT_EQ(page.substr(start, end + 1 - start), table)
        << "dist/zenthora-chart.1's OPTIONS section should read:\n"
        << table;
    // Every option --help lists is in the manual.
    std::set<std::string> listed;
    // Takes lines indented by exactly two spaces that begin with a long option, with or without
    // "-h, " before it. Group 2 is the long name alone. Deeper indented continuation lines do not
    // match.
    const std::regex option("^  (-h, )?(--[a-z-]+)");
    for (const std::string& line : e2e::Lines(app::ChartToolHelp("zenthora-chart"))) {
        std::smatch m;
        if (std::regex_search(line, m, option)) {
            listed.insert(m[2]);
        }
    }
    // Guards the loop below: if the help's layout changed and the pattern matched nothing, the
    // loop would pass without checking a name.
    EXPECT_GT(listed.size(), 20u);
    for (const std::string& name : listed) {
        std::string roff;
        for (const char c : name) {
            // The manual's source writes a hyphen as a backslash and a hyphen, so --per-page is
            // looked for as \-\-per\-page.
            roff += c == '-' ? "\\-" : std::string(1, c);
        }
        EXPECT_NE(table.find(roff), std::string::npos) << name;
    }
}

TEST_F(ChartOptions, WordsAndLettersAreTakenInAnyCase) {
    for (const char* kind : {"Star", "STAR", "star"}) {
        EXPECT_EQ(Run({"--worksheet", kind, "--count", "1", "--paper", "LETTER", "--out", "s.pdf"})
                      .exitCode,
                  0)
            << kind;
    }
    const e2e::ProgramResult lower =
        Run({"--layers", "yaayyyy", "--constellation", "Ori", "--out", "l.png"});
    const e2e::ProgramResult upper =
        Run({"--layers", "YAAYYYY", "--constellation", "Ori", "--out", "u.png"});
    ASSERT_EQ(lower.exitCode, 0) << lower.err;
    ASSERT_EQ(upper.exitCode, 0) << upper.err;
    // The pictures are compared byte for byte, so a PNG must hold nothing that differs between two
    // runs, such as its own name or the time.
    EXPECT_EQ(e2e::ReadFile(dir_ + "/l.png"), e2e::ReadFile(dir_ + "/u.png"));
}

TEST_F(ChartOptions, AWrittenFileKeepsItsModeAndNothingGoesThroughALinkOrAFifo) {
    for (const char* name : {"chart.png", "chart.svg", "chart.pdf"}) {
        SCOPED_TRACE(name);
        const std::string path = dir_ + "/" + name;
        WriteText(path, "old");
        // 0640 differs from the 0644 a new file gets under the common umask of 022, so a
        // replacement that forgot to copy the old mode would show. chmod sets the bits whatever
        // the umask is.
        ASSERT_EQ(chmod(path.c_str(), 0640), 0);
        ASSERT_EQ(Run({"--constellation", "Ori", "--out", path}).exitCode, 0);
        struct stat st {};
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        // The mask drops the file type bits of st_mode and keeps the permissions with the set-id
        // and sticky bits.
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        EXPECT_NE(e2e::ReadFile(path), "old");

        // A link, dangling or not, and a FIFO are refused at once and left as they were.
        const std::string link = dir_ + "/link-" + name;
        const std::string fifo = dir_ + "/fifo-" + name;
        // The link's target does not exist. A writer that followed the link would create it, which
        // the exists check below would catch.
        fs::create_symlink(dir_ + "/elsewhere-" + name, link);
        // Nothing reads from this FIFO, so a plain open for writing would block and hang the test.
        // The tool has to look at the file's type before it opens it.
        ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
        e2e::ProgramResult r = Run({"--constellation", "Ori", "--out", link});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "zenthora-chart: cannot write " + link + ": it is a symbolic link\n");
        EXPECT_FALSE(fs::exists(dir_ + "/elsewhere-" + name));
        r = Run({"--constellation", "Ori", "--out", fifo});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "zenthora-chart: cannot write " + fifo + ": it is not a regular file\n");
        // Still a FIFO: a finished file renamed over it would have left a regular file here.
        EXPECT_TRUE(fs::is_fifo(fifo));
    }
    // No temporary file is left behind.
    for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
        // rfind with position 0 compares at the start of the name alone, so this is a test for the
        // prefix ".zen".
        EXPECT_NE(e.path().filename().string().rfind(".zen", 0), 0u) << e.path();
    }
}

TEST_F(ChartOptions, NamesUpToTheLongestAFolderHoldsAndNamesShownOnOneLine) {
    for (const char* ext : {".png", ".svg", ".pdf"}) {
        // 251 letters and a four-character extension make 255 bytes, the longest name common file
        // systems take. A temporary file named by adding to the output's name would be too long,
        // and the write would fail.
        const std::string name = std::string(255 - 4, 'n') + ext;
        const e2e::ProgramResult r = Run({"--constellation", "Ori", "--out", name});
        EXPECT_EQ(r.exitCode, 0) << ext << ": " << r.err;
        EXPECT_TRUE(fs::exists(dir_ + "/" + name)) << ext;
    }
    const e2e::ProgramResult r = Run({"--constellation", "Ori", "--out", "no\nsuch/x.png"});
    EXPECT_EQ(r.exitCode, 1);
    // The newline in the folder's name is shown as a backslash and an n, which keeps the message
    // on one line.
    EXPECT_EQ(r.err, "zenthora-chart: cannot write no\\nsuch/x.png: No such file or directory\n");
}

// The first N different targets: no answer twice in the key while the quiz
// has more targets than questions.
TEST_F(ChartOptions, NoTargetTwiceOnASheet) {
    // Matches a key line: number, full stop, answer, dash, rest. The lazy group ends the answer at
    // the first spaced dash even if the rest holds another. Lines of any other shape, such as
    // headings, are passed over.
    const std::regex entry("([0-9]+)\\.\\s+(.*?) \u2014 .*");
    for (const char* kind : {"constellation", "star", "messier"}) {
        for (const int count : {20, 50}) {
            for (const char* seed : {"7", "12345", "1"}) {
                SCOPED_TRACE(std::string(kind) + " " + std::to_string(count) + " seed " + seed);
                ASSERT_EQ(Run({"--worksheet", kind, "--count", std::to_string(count), "--seed",
                               seed, "--key", "key.pdf", "--out", "s.pdf"})
                              .exitCode,
                          0);
                std::set<std::string> answers;
                int entries = 0;
                const std::string key = dir_ + "/key.pdf";
                const int pages = paper_test::ReadPdfInfo(key).pages;
                for (int page = 1; page <= pages; ++page) {
                    for (const std::string& line : e2e::Lines(paper_test::PdfText(key, page))) {
                        std::smatch m;
                        if (std::regex_match(line, m, entry)) {
                            ++entries;
                            answers.insert(m[2]);
                        }
                    }
                }
                // Checked along with the distinct answers: the number of entries shows that the
                // pattern read the whole key, and a set as large as that number shows that no
                // answer came twice.
                EXPECT_EQ(entries, count);
                EXPECT_EQ(static_cast<int>(answers.size()), count);
            }
        }
    }
}

}  // namespace
