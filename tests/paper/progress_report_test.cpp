// zenthora-chart's progress report and practice worksheet, read back: the
// PDF's words (every missed target, the weekly shares, the counts), the
// PNG's map fills by class at each constellation's centre, and the
// worksheet's key drawn from the learner's weakest targets.
#include "paper/progress_report.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "machine/machine.h"
#include "paper_tools.h"
#include "quizzes/progress.h"

namespace {

namespace fs = std::filesystem;
using paper::Knowledge;

// A line of the record.
std::string Line(const std::string& day, const std::string& quiz, const std::string& target,
                 bool right, const std::string& answer = "") {
    return day + "T20:00:00Z\t" + quiz + "\t" + target + "\t" + (right ? "right" : "wrong") + "\t" +
           answer + "\n";
}

class ProgressReport : public ::testing::Test {
   protected:
    void SetUp() override {
        dir = e2e::CopyOfData("zen-progress-report");
        ASSERT_FALSE(dir.empty());
        std::ofstream out(fs::path(dir) / "record.tsv", std::ios::binary);
        out << "# zenthora progress 1\n";
        // UMa right four times in a row after a miss, all in one day long ago
        // (learning), Ori and Cru mostly missed, Leo learning (2 of 3 right),
        // Cas never asked; over two weeks.
        out << Line("2026-01-05", "constellation", "UMa", false);
        for (int i = 0; i < 4; ++i) {
            out << Line("2026-01-06", "constellation", "UMa", true, "uma");
        }
        for (int i = 0; i < 3; ++i) {
            out << Line("2026-01-07", "constellation", "Ori", false, "Tau");
        }
        out << Line("2026-01-13", "constellation", "Cru", false);
        out << Line("2026-01-13", "constellation", "Cru", true, "cru");
        out << Line("2026-01-13", "constellation", "Cru", false);
        out << Line("2026-01-13", "constellation", "Leo", false);
        out << Line("2026-01-14", "constellation", "Leo", true);
        out << Line("2026-01-14", "constellation", "Leo", true);
        out << Line("2026-01-14", "star", "Vega", false, "Deneb");
        out << Line("2026-01-14", "star", "Vega", false, "Altair");
        out << Line("2026-01-14", "star", "Sirius", true, "sirius");
        out << Line("2026-01-14", "star", "Alkaid", false);
        out << Line("2026-01-14", "messier-number", "M31", false, "32");
        out << Line("2026-01-14", "messier-type", "M42", false, "GAL");
        out << Line("2026-01-14", "messier-type", "M42", true, "DFN");
        // Cam right at growing intervals up to twenty days ago: its recall
        // now is 0.95 (known); UMa's one lucky day a year ago no longer is.
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        for (int64_t back : {40, 35, 20}) {
            out << quizzes::UtcTimeText(now - back * 86400) << "\tconstellation\tCam\tright\tcam\n";
        }
        out << "2026-01-14T20:00:00Z\tplanet\tMars\tright\tMars\n";  // a newer version's
        out << "2026-01-14T20:0";                                    // torn
    }
    std::string Path(const std::string& name) const {
        return (fs::path(dir) / name).string();
    }
    std::string dir;
};

TEST_F(ProgressReport, ThePdfNamesEveryMissedTargetTheWeeksAndTheCounts) {
    const e2e::ProgramResult run =
        paper_test::RunChart({"--progress", "record.tsv", "--out", "report.pdf"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(paper_test::ReadPdfInfo(Path("report.pdf")).pages, 1);
    const std::string text = paper_test::PdfText(Path("report.pdf"), 1);
    for (const char* words :
         {"Record: record.tsv", "24 records read, 2 lines skipped", "Ori: missed 3 of 3",
          "Cru: missed 2 of 3", "Leo: missed 1 of 3", "UMa: missed 1 of 5", "Vega: missed 2 of 2",
          "Alkaid: missed 1 of 1", "M31: missed 1 of 1", "M42: missed 1 of 2",
          "Week of 2026-01-05: constellation 50% (4 of 8), star -, messier-number -, "
          "messier-type -",
          "Week of 2026-01-12: constellation 50% (3 of 6), star 25% (1 of 4), messier-number 0% "
          "(0 of 1), messier-type 50% (1 of 2)",
          "Never asked (83)", "Mostly missed (2)", "Learning (2)", "Known (1)",
          // What is due: the four constellations of a year ago, none new
          // this week; Cam known now and still in a week.
          "What is due: recall now and in a week", "Due now: 4", "Due this week: 4",
          "New: 83 of 88", "Known: 1", "Likely forgotten by next week:"}) {
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    }
    // What was never missed is not in the missed lists.
    EXPECT_EQ(text.find("Sirius: missed"), std::string::npos);
}

// Bytes that are no UTF-8 in the targets and in the record's own name, a
// right-to-left override and a target of 5,000 characters: the report is
// made, U+FFFD where the bytes were, the override shown as U+FFFD, the long
// target cut with "…".
TEST_F(ProgressReport, AnyBytesInTargetsOrTheNameAreDrawnSafely) {
    const std::string name = "rec\xFF\xC3.tsv";
    {
        std::ofstream out(fs::path(dir) / name, std::ios::binary);
        out << "# zenthora progress 1\n";
        out << Line("2026-01-05", "star", "Ve\xFEga", false);
        out << Line("2026-01-05", "star",
                    "\xE2\x80\xAE"
                    "flipped",
                    false);
        out << Line("2026-01-05", "star", std::string(5000, 'x'), false);
    }
    const e2e::ProgramResult run =
        paper_test::RunChart({"--progress", name, "--out", "report.pdf"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = paper_test::PdfText(Path("report.pdf"), 1);
    for (const std::string& words :
         {std::string("Record: rec\uFFFD\uFFFD.tsv"), std::string("Ve\uFFFDga: missed 1 of 1"),
          std::string("\uFFFDflipped: missed 1 of 1"),
          std::string(39, 'x') + "\u2026: missed 1 of 1", std::string("3 records read")}) {
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    }
    EXPECT_EQ(text.find("\u202E"), std::string::npos);
    EXPECT_EQ(text.find(std::string(41, 'x')), std::string::npos);
}

// The fills of the map at each constellation's centre, in the PNG: the
// colour of its class covers most of the little square about the centre
// (the figure and boundary lines cross some of it).
TEST_F(ProgressReport, ThePngFillsEachConstellationByItsClass) {
    const e2e::ProgramResult run =
        paper_test::RunChart({"--progress", "record.tsv", "--out", "report.png"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, Path("report.png").c_str()));
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    const int width = static_cast<int>(image.width);

    // The constellations' centres, from CONST.DAT.
    const fs::path here = fs::current_path();
    fs::current_path(dir);
    machine::ResetMachine();
    std::map<std::string, chart::ConstellationRecord> centres;
    for (const char* abbrev : {"UMa", "Cam", "Ori", "Cru", "Leo", "Cas", "Cen"}) {
        centres[abbrev] = chart::ReadConstellationRecord(chart::ConstellationIndexOf(abbrev));
    }
    fs::current_path(here);

    const struct {
        const char* abbrev;
        Knowledge expected;
    } cases[] = {{"UMa", Knowledge::Learning},     {"Cam", Knowledge::Known},
                 {"Ori", Knowledge::MostlyMissed}, {"Cru", Knowledge::MostlyMissed},
                 {"Leo", Knowledge::Learning},     {"Cas", Knowledge::NeverAsked},
                 {"Cen", Knowledge::NeverAsked}};
    for (const auto& c : cases) {
        const chart::ConstellationRecord& centre = centres[c.abbrev];
        const paper::PagePoint p = paper::MapPointOf(centre.ra, centre.dec);
        int counts[paper::kKnowledgeCount] = {};
        constexpr int kHalf = 3;
        for (int dy = -kHalf; dy <= kHalf; ++dy) {
            for (int dx = -kHalf; dx <= kHalf; ++dx) {
                const uint8_t* px =
                    &rgb[3 * ((static_cast<int>(p.y) + dy) * width + static_cast<int>(p.x) + dx)];
                for (int k = 0; k < paper::kKnowledgeCount; ++k) {
                    const paper::Rgb want = paper::KnowledgeColour(static_cast<Knowledge>(k));
                    const double d =
                        std::max({std::abs(px[0] - want.r * 255), std::abs(px[1] - want.g * 255),
                                  std::abs(px[2] - want.b * 255)});
                    counts[k] += d <= 3 ? 1 : 0;
                }
            }
        }
        const int expected = counts[static_cast<int>(c.expected)];
        EXPECT_GT(expected, 49 / 2)
            << c.abbrev << " is not filled as " << paper::KnowledgeName(c.expected);
        for (int k = 0; k < paper::kKnowledgeCount; ++k) {
            if (k != static_cast<int>(c.expected)) {
                EXPECT_LT(counts[k], expected) << c.abbrev << " shows " << k;
            }
        }
    }
}

TEST_F(ProgressReport, AnSvgKeepsTheListsAsText) {
    const e2e::ProgramResult run =
        paper_test::RunChart({"--progress", "record.tsv", "--out", "report.svg"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string svg = zentest::ReadFile(Path("report.svg"));
    EXPECT_NE(svg.find("Ori: missed 3 of 3"), std::string::npos);
    EXPECT_NE(svg.find("Northern sky"), std::string::npos);
}

TEST_F(ProgressReport, AMissingRecordOrAStrayOptionSaysOneLineAndWritesNothing) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--progress", "none.tsv", "--out", "r.pdf"},
         "zenthora-chart: cannot read the progress record none.tsv\n"},
        {{"--progress", "record.tsv", "--out", "r.txt"},
         "zenthora-chart: a progress report is a PDF, SVG or PNG: give --out FILE.pdf\n"},
        {{"--progress", "record.tsv", "--constellation", "UMa", "--out", "r.pdf"},
         "zenthora-chart: --progress makes a report alone: give only --data and --out with it\n"},
        {{"--worksheet", "star", "--count", "2", "--practice", "none.tsv", "--out", "r.pdf"},
         "zenthora-chart: cannot read the progress record none.tsv\n"},
    };
    for (const auto& c : cases) {
        const e2e::ProgramResult run = paper_test::RunChart(c.args, dir);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.error);
        EXPECT_FALSE(fs::exists(Path("r.pdf")));
    }
}

// The worksheet of a learner who missed five constellations and knows the
// rest: its key asks the five (each at most once, as a sheet asks no target
// twice) far more often than the plain sheet of the same seed.
TEST_F(ProgressReport, APracticeWorksheetAsksTheWeakestTargets) {
    const std::set<std::string> missed = {"UMa", "Cas", "Cyg", "Leo", "Ori"};
    {
        std::ofstream out(Path("weak.tsv"), std::ios::binary);
        out << "# zenthora progress 1\n";
        for (int round = 0; round < 5; ++round) {
            for (int k = 0; k < chart::kConstellationCount; ++k) {
                const std::string a = chart::AbbrevFor(k);
                out << Line("2026-01-05", "constellation", a, !missed.count(a) || round < 4);
            }
        }
    }
    auto keyHits = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--worksheet", "constellation", "--count", "20", "--seed",
                                         "7",           "--out",         "ws.pdf"};
        args.insert(args.end(), extra.begin(), extra.end());
        const e2e::ProgramResult run = paper_test::RunChart(args, dir);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        // The key is written beside the sheet, on one page for 20 questions.
        int hits = 0;
        for (const std::string& line : e2e::Lines(paper_test::PdfText(Path("ws-key.pdf"), 1))) {
            for (const std::string& a : missed) {
                hits += line.find(". " + a + " ") != std::string::npos ? 1 : 0;
            }
        }
        return hits;
    };
    const int practice = keyHits({"--practice", "weak.tsv"});
    const int plain = keyHits({});
    EXPECT_GE(practice, 4) << "plain sheet: " << plain;
    EXPECT_GT(practice, 3 * std::max(plain, 1));
}

// A sparse record of 100 GB is summarised by its last part, not refused.
TEST_F(ProgressReport, ARecordBeyondWhatIsReadIsSummarised) {
    {
        std::ofstream out(fs::path(dir) / "sparse.tsv", std::ios::binary);
        out << "# zenthora progress 1\n";
    }
    fs::resize_file(fs::path(dir) / "sparse.tsv", 100ULL << 30);
    {
        std::ofstream out(fs::path(dir) / "sparse.tsv", std::ios::binary | std::ios::app);
        out << "\n" << Line("2026-01-05", "star", "Vega", false, "Deneb");
    }
    const e2e::ProgramResult run =
        paper_test::RunChart({"--progress", "sparse.tsv", "--out", "report.pdf"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string text = paper_test::PdfText(Path("report.pdf"), 1);
    for (const char* words : {"1 records read, 0 lines skipped", "Vega: missed 1 of 1",
                              "the record is 102400 MB: its last 128 MB were read"}) {
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    }
    fs::remove(fs::path(dir) / "sparse.tsv");
}

// Where the system cannot say where zenthora-chart lies (no /proc, in a mount
// namespace of the test's own), a zenthora-chart-paper planted in the current
// folder is never run: the paper program is looked for only where it was
// installed, and the line says where.
TEST_F(ProgressReport, WithoutProcAPaperProgramInTheCurrentFolderIsNeverRun) {
    if (geteuid() != 0 || access("/usr/bin/unshare", X_OK) != 0) {
        GTEST_SKIP() << "a mount namespace needs root and unshare(1)";
    }
    const fs::path planted = fs::path(dir) / "zenthora-chart-paper";
    {
        std::ofstream out(planted);
        out << "#!/bin/sh\ntouch \"$(dirname \"$0\")/planted-ran\"\n";
    }
    fs::permissions(planted, fs::perms::owner_all);
    // Started as a user starts it, by a name looked up on PATH.
    const std::string hide =
        "mount -t tmpfs none /proc && cd \"$1\" && PATH=\"$2:$PATH\" && shift 2 && exec \"$@\"";
    const e2e::ProgramResult run =
        e2e::RunProgram({"/usr/bin/unshare", "-m", "--propagation", "private", "/bin/sh", "-c",
                         hide, "sh", dir, fs::path(ZEN_CHART_BIN).parent_path().string(),
                         "zenthora-chart", "--progress", "record.tsv", "--out", "report.pdf"},
                        dir);
    if (run.err.find("mount") != std::string::npos ||
        run.err.find("unshare") != std::string::npos) {
        GTEST_SKIP() << "no mount namespace here: " << run.err;
    }
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find("cannot start zenthora-chart-paper"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("/libexec/zenthora/zenthora-chart-paper"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(fs::path(dir) / "planted-ran"));
    EXPECT_FALSE(fs::exists(Path("report.pdf")));
}

// Years of four digits before 1000 and up to 9999 are read as written, and
// their weeks are named as the page names them.
TEST(ProgressReportText, YearsOfFourDigitsAreReadAsWritten) {
    const quizzes::ProgressLog log = quizzes::ReadProgressText(
        "# zenthora progress 1\n"
        "0050-02-28T12:00:00Z\tstar\tVega\twrong\tDeneb\n"
        "9999-12-31T23:59:59Z\tstar\tVega\tright\tvega\n");
    ASSERT_EQ(log.records.size(), 2u);
    const std::string text = paper::ReportText(log);
    for (const char* words : {"Week of 0050-02-28: constellation -, star 0% (0 of 1)",
                              "Week of 9999-12-27: constellation -, star 100% (1 of 1)"}) {
        EXPECT_NE(text.find(words), std::string::npos) << words << "\n" << text;
    }
}

}  // namespace
