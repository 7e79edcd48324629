// zenthora-chart's class report, read back with poppler: the same pages
// whatever the order of the records (a record given twice counted once),
// pages of A4 or Letter however long the records, labels of 8 points or
// more, the map's classes apart after a photocopier's threshold and to a
// deuteranope, and every map label inside its own constellation.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "machine/machine.h"
#include "paper/progress_report.h"
#include "paper_tools.h"
#include "quizzes/class_progress.h"

namespace {

namespace fs = std::filesystem;

// One line of a progress record: time, quiz, target and result, parted by tabs, with an empty last
// field. The day is given as YYYY-MM-DD and the time is fixed at 20:00 UTC.
std::string Line(const std::string& day, const std::string& quiz, const std::string& target,
                 bool right) {
    return day + "T20:00:00Z\t" + quiz + "\t" + target + "\t" + (right ? "right" : "wrong") +
           "\t\n";
}

class ClassReport : public ::testing::Test {
   protected:
    void SetUp() override {
        // The tests work in a copy of the data folder, so the records and reports they write stay
        // out of the original, and the label test can change into it to read the map regions.
        dir = e2e::CopyOfData("zen-class-report");
        ASSERT_FALSE(dir.empty());
        // Anna knows UMa and Ori; Ben knows UMa; Chloe knows nothing and
        // misses Cas. UMa: known by 2 of 3; Ori by 1; Cas by none.
        Write("anna.tsv", {Known("UMa"), Known("Ori"), Line("2026-01-06", "star", "Vega", false)});
        // Anna's record has 3 + 3 + 1 = 7 lines, Ben's 3 + 1 + 1 = 5 and Chloe's 3, which gives
        // the 15 records the first page must count. Adding a line here changes the totals expected
        // below.
        Write("ben.tsv", {Known("UMa"), Line("2026-01-07", "constellation", "Ori", false),
                          Line("2026-01-07", "messier-number", "M31", false)});
        Write("chloe.tsv", {Line("2026-01-08", "constellation", "Cas", false),
                            Line("2026-01-08", "constellation", "Ori", false),
                            Line("2026-01-08", "constellation", "UMa", true)});
    }
    // Right at growing intervals up to twenty days ago: known now (its
    // predicted recall above 90 %).
    static std::string Known(const std::string& target) {
        // Times are counted back from the present, since fixed dates would let the predicted
        // recall sink as the calendar moves on and the target would stop being known. The gaps
        // between answers are 5 and 15 days, then 20 days to now.
        const int64_t now = static_cast<int64_t>(std::time(nullptr));
        std::string lines;
        for (int64_t back : {40, 35, 20}) {
            lines += quizzes::UtcTimeText(now - back * 86400) + "\tconstellation\t" + target +
                     "\tright\t\n";
        }
        return lines;
    }
    void Write(const std::string& name, const std::vector<std::string>& parts) {
        std::ofstream out(Path(name), std::ios::binary);
        // The heading line comes first, before any record. Opening the stream empties a file of
        // the same name.
        out << "# zenthora progress 1\n";
        for (const std::string& p : parts) {
            out << p;
        }
    }
    std::string Path(const std::string& name) const {
        return (fs::path(dir) / name).string();
    }
    // The report's pages as text, the time it was made left out.
    std::vector<std::string> Pages(const std::string& pdf) {
        std::vector<std::string> pages;
        const int count = paper_test::ReadPdfInfo(pdf).pages;
        for (int page = 1; page <= count; ++page) {
            // Two reports made in different minutes would otherwise never compare equal. The rest
            // of the text is kept as it is.
            pages.push_back(std::regex_replace(paper_test::PdfText(pdf, page),
                                               std::regex("made on [0-9-]+ at [0-9:]+ UTC"), ""));
        }
        return pages;
    }
    std::string dir;
};

TEST_F(ClassReport, TheSamePagesInAnyOrderARecordTwiceCountingOnce) {
    e2e::ProgramResult run = paper_test::RunChart(
        {"--progress", "anna.tsv", "ben.tsv", "chloe.tsv", "--out", "one.pdf"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Another order of the files, with Anna's given twice. Since the pages must equal the first
    // report's, the counts checked on the first report hold for this one too.
    run = paper_test::RunChart(
        {"--progress", "chloe.tsv", "anna.tsv", "ben.tsv", "anna.tsv", "--out", "two.pdf"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> one = Pages(Path("one.pdf"));
    const std::vector<std::string> two = Pages(Path("two.pdf"));
    ASSERT_GE(one.size(), 5u) << "two class pages and a page a learner";
    EXPECT_EQ(one, two);
    const std::string first = one[0];
    // The groups add up to the 88 constellations: Ursa Major, known by 2 of 3, is in "half or
    // more", Orion, known by 1 of 3, is in "under half", and the other 86 are known by none. Orion
    // is missed by two, Ben and Chloe.
    for (const char* words :
         {"Class report: 3 learners", "15 records read",
          "Cassiopeia (Cas): known by 0 of 3, missed by 1",
          "Orion (Ori): known by 1 of 3, missed by 2", "Vega: known by 0 of 3, missed by 1",
          "M31: known by 0 of 3", "the share of the class who know it", "Known by none (86)",
          "By under half (1)", "By half or more (1)", "By every learner (0)"}) {
        EXPECT_NE(first.find(words), std::string::npos) << words << "\n" << first;
    }
    // UMa, known by two of three, is not to be revised.
    EXPECT_EQ(first.find("(UMa): known"), std::string::npos);
    // The learners by mastery, then each learner's own page in name order.
    const std::string table = one[1];
    const size_t anna = table.find("anna.tsv 2 of 88");
    const size_t ben = table.find("ben.tsv 1 of 88");
    const size_t chloe = table.find("chloe.tsv 0 of 88");
    ASSERT_NE(anna, std::string::npos) << table;
    ASSERT_NE(ben, std::string::npos) << table;
    ASSERT_NE(chloe, std::string::npos) << table;
    EXPECT_LT(anna, ben);
    EXPECT_LT(ben, chloe);
    // Index 1 is the second class page, so the search for the first learner starts at index 2.
    // Each later search starts after the page just found, which enforces the name order while
    // letting a learner's report run over several pages.
    size_t last = 1;
    for (const char* learner : {"anna.tsv", "ben.tsv", "chloe.tsv"}) {
        size_t page = last + 1;
        while (page < one.size() &&
               one[page].find(std::string("Progress report: ") + learner) == std::string::npos) {
            ++page;
        }
        ASSERT_LT(page, one.size()) << learner << "'s page, after the last one's";
        if (std::string(learner) == "anna.tsv") {
            EXPECT_NE(one[page].find("7 records read"), std::string::npos) << "counted once";
        }
        last = page;
    }
}

TEST_F(ClassReport, PagesAreA4OrLetterHoweverLongTheRecord) {
    // Every constellation and star missed over many weeks: pages enough.
    {
        std::ofstream out(Path("long.tsv"), std::ios::binary);
        out << "# zenthora progress 1\n";
        // The answers of one week share one time but name different targets, so none is a repeat
        // of another. The stars alone make 40 x 60 = 2400 lines, under made-up names.
        for (int week = 0; week < 40; ++week) {
            for (int k = 0; k < chart::kConstellationCount; ++k) {
                out << quizzes::UtcTimeText(1767600000 + week * 7 * 86400) << "\tconstellation\t"
                    << chart::AbbrevFor(k) << "\twrong\t\n";
            }
            for (int s = 0; s < 60; ++s) {
                out << quizzes::UtcTimeText(1767600000 + week * 7 * 86400) << "\tstar\tStar" << s
                    << "\twrong\t\n";
            }
        }
    }
    // Sizes are in points, 72 to the inch: A4 is 210 x 297 mm and Letter 8.5 x 11 inches. The
    // first case names no paper and must get A4. The output name has to stay last in each list,
    // because the loop takes the PDF's path from there.
    const struct {
        std::vector<std::string> args;
        double width, height;
    } cases[] = {
        {{"--progress", "long.tsv", "--name", "Dana", "--out", "a4.pdf"}, 595.28, 841.89},
        {{"--progress", "long.tsv", "--paper", "letter", "--out", "letter.pdf"}, 612, 792},
        {{"--progress", "anna.tsv", "ben.tsv", "long.tsv", "--paper", "Letter", "--out",
          "class.pdf"},
         612,
         792},
    };
    for (const auto& c : cases) {
        const e2e::ProgramResult run = paper_test::RunChart(c.args, dir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string pdf = Path(c.args[c.args.size() - 1]);
        // pdfinfo prints a size for each page when it is given a range, and cuts a last page
        // beyond the end down to the real one. A report of more than 99 pages would fail the count
        // below.
        const std::string info = paper_test::Tool(ZEN_PDFINFO, {"-f", "1", "-l", "99", pdf});
        const int pages = paper_test::ReadPdfInfo(pdf).pages;
        EXPECT_GE(pages, 3) << pdf;
        // Each page its own size line; all of the paper's size.
        const std::regex sizeLine("Page +[0-9]+ size: +([0-9.]+) x ([0-9.]+)");
        int sized = 0;
        for (auto it = std::sregex_iterator(info.begin(), info.end(), sizeLine);
             it != std::sregex_iterator(); ++it) {
            ++sized;
            EXPECT_NEAR(std::stod((*it)[1]), c.width, 0.01) << pdf;
            EXPECT_NEAR(std::stod((*it)[2]), c.height, 0.01) << pdf;
        }
        // Without this, a size line the pattern failed to read would go unchecked.
        EXPECT_EQ(sized, pages) << info;
        // No word smaller than 8 points: none less than half as tall as the
        // 16-point title's.
        double title = 0;
        // A word's box is taller than its point size, so heights are compared with the title's
        // instead of with 8. The largest box is taken because the same words may stand in smaller
        // print elsewhere.
        for (int page = 1; page <= pages; ++page) {
            for (const paper_test::Word& w : paper_test::PdfWords(pdf, page)) {
                if (w.text == "Progress" || w.text == "Class") {
                    title = std::max(title, w.yMax - w.yMin);
                }
            }
        }
        // With a title height of 0 the limit below would be negative and any word would pass.
        ASSERT_GT(title, 0) << pdf;
        for (int page = 1; page <= pages; ++page) {
            for (const paper_test::Word& w : paper_test::PdfWords(pdf, page)) {
                EXPECT_GE(w.yMax - w.yMin, title / 2 - 0.01) << w.text << " on page " << page;
            }
        }
    }
    const std::string dana = paper_test::PdfText(Path("a4.pdf"), 1);
    EXPECT_NE(dana.find("Progress report: Dana"), std::string::npos);
    // --name changes the title, while the file the answers came from is still named.
    EXPECT_NE(dana.find("Record: long.tsv"), std::string::npos);
    EXPECT_NE(paper_test::PdfText(Path("a4.pdf"), 2).find("Dana (continued)"), std::string::npos);
}

// sRGB (0-1) to linear light and back.
double Linear(double c) {
    // The standard sRGB curve: a straight line near black, a power above it. An encoded 0.5 is
    // about 0.214 in linear light, which is why mixing and weighting must be done on linear
    // values.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Encoded(double c) {
    // The colour matrix has negative terms, so a mix can leave the range: pure blue gives -0.228
    // in the first row. Unclamped, a negative value would come out below zero, and one above 1
    // brighter than white.
    c = std::clamp(c, 0.0, 1.0);
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}

// The legend's swatches of the class map, at 144 dpi: what each looks like
// in grey, after a 50 % threshold (the share of its pixels that turn black)
// and to a deuteranope (Machado, Oliveira and Fernandes 2009, severity 1).
TEST_F(ClassReport, TheMapsClassesStayApartInGreyAfterAThresholdAndToADeuteranope) {
    const e2e::ProgramResult run = paper_test::RunChart(
        {"--progress", "anna.tsv", "ben.tsv", "chloe.tsv", "--out", "class.pdf"}, dir);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    constexpr int kDpi = 144;
    const paper_test::Raster r = paper_test::RasterOf(Path("class.pdf"), kDpi, dir);
    ASSERT_GT(r.width, 0);
    const paper::MapLayout maps = paper::ReportPageMaps(false);
    // The legend's place is worked out here from the same layout functions and fixed offsets that
    // the page must follow: 18 points below the maps, 40 points in from either side of an A4 page.
    // If the page's legend moves, these numbers have to move with it, or the wrong pixels are
    // measured.
    const double legendY = paper::MapBottom(maps) + 18;
    struct Look {
        double grey, dark;
        std::array<double, 3> deutan;
    };
    std::vector<Look> looks;
    for (int k = 0; k < paper::kMapSteps; ++k) {
        const paper::SwatchBox s = paper::LegendSwatch(40, legendY, 595.28 - 80, k);
        double grey = 0, dark = 0;
        std::array<double, 3> deutan{};
        int n = 0;
        // Page points are 1/72 inch, so at 144 dpi one point is two pixels.
        const double scale = kDpi / 72.0;
        // Two points are left out along each edge, so that a border or a blended edge pixel does
        // not count towards the swatch's look.
        for (int y = static_cast<int>((s.y + 2) * scale); y < (s.y + s.height - 2) * scale; ++y) {
            for (int x = static_cast<int>((s.x + 2) * scale); x < (s.x + s.width - 2) * scale;
                 ++x) {
                const uint8_t* px = r.At(x, y);
                const double R = Linear(px[0] / 255.0), G = Linear(px[1] / 255.0),
                             B = Linear(px[2] / 255.0);
                // The weights apply to linear light, and the result is encoded again so that 0.5
                // means middle grey as the eye and a threshold on pixel values see it.
                const double luma = Encoded(0.2126 * R + 0.7152 * G + 0.0722 * B);
                grey += luma;
                dark += luma < 0.5 ? 1 : 0;
                // Each row's factors add up to 1, so white and greys keep their colour and just
                // the hues shift.
                deutan[0] += Encoded(0.367322 * R + 0.860646 * G - 0.227968 * B);
                deutan[1] += Encoded(0.280085 * R + 0.672501 * G + 0.047413 * B);
                deutan[2] += Encoded(-0.011820 * R + 0.042940 * G + 0.968881 * B);
                ++n;
            }
        }
        // Also keeps the averages below from dividing by zero if the swatch's box came out empty.
        ASSERT_GT(n, 100);
        looks.push_back(Look{grey / n, dark / n, {deutan[0] / n, deutan[1] / n, deutan[2] / n}});
    }
    for (int a = 0; a < paper::kMapSteps; ++a) {
        for (int b = a + 1; b < paper::kMapSteps; ++b) {
            const Look& x = looks[a];
            const Look& y = looks[b];
            EXPECT_GT(std::fabs(x.grey - y.grey), 0.08)
                << a << " and " << b << " in grey: " << x.grey << " " << y.grey;
            // A plain tint turns wholly black or wholly white at the threshold, a share of 1 or 0,
            // so at most two plain classes could differ here. With four or more classes, some must
            // be patterns whose shares of dark pixels lie between.
            EXPECT_GT(std::fabs(x.dark - y.dark), 0.1) << a << " and " << b << " after 50 %";
            const double d = std::hypot(x.deutan[0] - y.deutan[0], x.deutan[1] - y.deutan[1],
                                        x.deutan[2] - y.deutan[2]);
            EXPECT_GT(d, 0.1) << a << " and " << b << " to a deuteranope";
        }
    }
    // The best known darkest, the least known white.
    EXPECT_GT(looks[0].grey, 0.97);
    EXPECT_LT(looks[3].grey, looks[2].grey);
    EXPECT_LT(looks[2].grey, looks[1].grey);
}

// Whether a point lies inside a polygon of page points (crossings of a ray).
bool Inside(const std::vector<paper::PagePoint>& polygon, double x, double y) {
    bool inside = false;
    // j trails i by one corner and starts at the last, so the closing edge is included. An empty
    // polygon never enters the loop and counts as outside.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const paper::PagePoint& a = polygon[i];
        const paper::PagePoint& b = polygon[j];
        // An edge counts if its ends lie on different sides of the height y and it crosses to the
        // right of the point. Level edges fail the first test, so b.y - a.y is never zero in the
        // division. In a square from 0 to 10, the point (5, 5) has one crossing and is inside;
        // (-5, 5) has two and is outside.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) {
            inside = !inside;
        }
    }
    return inside;
}

TEST_F(ClassReport, EveryMapLabelLiesInsideItsOwnConstellation) {
    // Both kinds of report are checked, the class's and a single learner's, since each draws its
    // own first page.
    for (const char* out : {"class.pdf", "one.pdf"}) {
        std::vector<std::string> args = {"--progress", "anna.tsv"};
        if (std::string(out) == "class.pdf") {
            args.insert(args.end(), {"ben.tsv", "chloe.tsv"});
        }
        args.insert(args.end(), {"--out", out});
        const e2e::ProgramResult run = paper_test::RunChart(args, dir);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const paper::MapLayout maps = paper::ReportPageMaps(false);
        // The regions as the page draws them, from the data folder.
        const fs::path here = fs::current_path();
        // The outlines are computed in this process and read from the current folder, so the test
        // steps into the data copy and returns to the old folder before it goes on.
        fs::current_path(dir);
        machine::ResetMachine();
        std::vector<std::array<std::vector<paper::PagePoint>, 2>> regions(chart::kAbbrevCount);
        for (int code = 0; code < chart::kAbbrevCount; ++code) {
            regions[code] = {paper::RegionOutline(maps, true, code),
                             paper::RegionOutline(maps, false, code)};
        }
        fs::current_path(here);
        int labels = 0;
        for (const paper_test::Word& w : paper_test::PdfWords(Path(out), 1)) {
            // y grows down the page, so this passes over words that start below the maps, such as
            // the legend, where an abbreviation is no map label.
            if (w.yMin > paper::MapBottom(maps)) {
                continue;
            }
            // More than one code can carry the same abbreviation, so all that match are kept and
            // the label may lie in the region of any of them.
            std::vector<int> codes;
            for (int code = 0; code < chart::kAbbrevCount; ++code) {
                if (w.text == chart::AbbrevFor(code)) {
                    codes.push_back(code);
                }
            }
            if (codes.empty()) {
                continue;
            }
            ++labels;
            // The letters' box, less the font's room above and below them.
            const double x1 = w.xMin + 0.5, x2 = w.xMax - 0.5;
            const double y1 = w.yMin + 2, y2 = w.yMax - 2;
            bool inside = false;
            for (const int code : codes) {
                for (const auto& region : regions[code]) {
                    // The four corners must lie in one and the same outline. An outline of fewer
                    // than three points encloses nothing and is skipped.
                    if (region.size() > 2 && Inside(region, x1, y1) && Inside(region, x2, y1) &&
                        Inside(region, x1, y2) && Inside(region, x2, y2)) {
                        inside = true;
                    }
                }
            }
            EXPECT_TRUE(inside) << w.text << " at " << w.xMin << "," << w.yMin << " in " << out;
        }
        // Without a lower limit, a page with no labels at all would pass.
        EXPECT_GE(labels, 65) << "most constellations are labelled in " << out;
    }
}

TEST(ClassProgress, GathersLearnersInNameOrderWithRecordsOnceInTimeOrder) {
    constexpr int64_t kDay = 86400;
    quizzes::ProgressRecord right{kDay, quizzes::ProgressQuiz::Constellation, "Ori", true, ""};
    quizzes::ProgressRecord wrong = right;
    wrong.time = 0;
    wrong.right = false;
    quizzes::ProgressLog b;
    // Stored in the wrong order on purpose, the later answer first, so that the check on the first
    // record's time below proves the sorting.
    b.records = {right, wrong};  // a miss, then a right answer the next day
    quizzes::ProgressLog a;      // right on days 0, 3 and 10: known on day 12
    for (const int64_t day : {0, 3, 10}) {
        right.time = day * kDay;
        a.records.push_back(right);
    }
    // b comes before a and is given twice, to test both the name order and the merging. The
    // present is passed in as day 12, so the result does not depend on the clock.
    const quizzes::ClassProgress c =
        quizzes::GatherClass({{"b", b, {}}, {"a", a, {}}, {"b", b, {}}}, 12 * kDay);
    ASSERT_EQ(c.learners.size(), 2u);
    EXPECT_EQ(c.learners[0].name, "a");
    ASSERT_EQ(c.learners[1].log.records.size(), 2u) << "b's record counted once";
    EXPECT_EQ(c.learners[1].log.records[0].time, 0);
    // A record's own repeats are kept, given twice or not.
    a.records.push_back(a.records.back());
    // The log now holds four records, the last two alike. Merging two copies must give 4: not 8,
    // which would count the copies, and not 3, which would drop the learner's own repeat.
    EXPECT_EQ(quizzes::GatherClass({{"a", a, {}}, {"a", a, {}}}, 12 * kDay)
                  .learners[0]
                  .log.records.size(),
              4u);
    ASSERT_EQ(c.targets.size(), 1u);
    EXPECT_EQ(c.targets[0].askedOf, 2);
    EXPECT_EQ(c.targets[0].knownBy, 1);
    // b's miss on day 0 counts although b was right the next day.
    EXPECT_EQ(c.targets[0].missedBy, 1);
    // c was gathered before the repeat was added to a, so a still has three answers here.
    EXPECT_EQ(c.targets[0].answers, 5);  // three of a's, two of b's
    EXPECT_DOUBLE_EQ(quizzes::ShareKnown(c, quizzes::ProgressQuiz::Constellation, "Ori"), 0.5);
    // Half is enough to leave a target off the list, as in the report above, where Orion at 1 of 3
    // is listed and Ursa Major at 2 of 3 is not.
    EXPECT_TRUE(quizzes::ReviseNext(c, quizzes::ProgressQuiz::Constellation, 5).empty())
        << "known by half";
    // One right answer after a miss does not make b know the target eleven days later.
    EXPECT_EQ(quizzes::TargetKnowledge(c.learners[1].memories, quizzes::ProgressQuiz::Constellation,
                                       "Ori", c.now),
              quizzes::Knowledge::Learning);
}

}  // namespace
