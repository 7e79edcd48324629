// zenthora-chart's worksheets as they come out of a printer and a copier,
// read back at print resolution: the marker ring clear of the disc it rings,
// the key large and never on the back of a question, the pages' header,
// instruction, legend and page numbers, every label whole and alone, and
// the grid through a copier's 50 % threshold.
#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

#include "hosts/headless/png.h"
#include "paper_tools.h"

namespace {

using paper_test::KeyAnswers;
using paper_test::Raster;
using paper_test::RunChart;

constexpr int kPrintDpi = 300;
constexpr double kPxPerPoint = kPrintDpi / 72.0;

// Ink that a copier keeps: darker than half.
bool Dark(const Raster& r, int x, int y) {
    if (x < 0 || y < 0 || x >= r.width || y >= r.height) {
        return false;
    }
    const uint8_t* p = r.At(x, y);
    return std::min({p[0], p[1], p[2]}) < 128;
}

struct Box {
    double left, top, right, bottom;  // points, from the page's top left
};

// The chart frames of a page: rectangles whose four sides are unbroken ink,
// the sides at least 100 points long (the legend's box is shorter). A line of
// the chart that runs the frame's whole height has the frame's span too, so
// the outermost sides of each span make the frame.
std::vector<Box> ChartFrames(const Raster& r) {
    const int shortest = static_cast<int>(100 * kPxPerPoint);
    struct Side {
        int x, top, bottom;
    };
    std::vector<Side> sides;
    for (int x = 0; x < r.width; ++x) {
        for (int y = 0; y < r.height;) {
            if (!Dark(r, x, y)) {
                ++y;
                continue;
            }
            const int top = y;
            while (y < r.height && Dark(r, x, y)) {
                ++y;
            }
            if (y - top >= shortest) {
                sides.push_back({x, top, y - 1});
            }
        }
    }
    std::map<int, std::pair<int, int>> spans;  // top -> leftmost and rightmost x
    std::map<int, int> bottoms;
    for (const Side& s : sides) {
        int key = s.top;
        for (const auto& [top, xs] : spans) {
            if (std::abs(top - s.top) <= 3 && std::abs(bottoms[top] - s.bottom) <= 3) {
                key = top;
            }
        }
        auto found = spans.find(key);
        if (found == spans.end()) {
            spans[key] = {s.x, s.x};
            bottoms[key] = s.bottom;
        } else {
            found->second.first = std::min(found->second.first, s.x);
            found->second.second = std::max(found->second.second, s.x);
        }
    }
    std::vector<Box> frames;
    for (const auto& [top, xs] : spans) {
        const int bottom = bottoms[top];
        if (xs.second - xs.first < shortest) {
            continue;
        }
        // The top side is ink from the left side to the right.
        int inked = 0;
        for (int x = xs.first; x <= xs.second; ++x) {
            inked += Dark(r, x, top + 1) ? 1 : 0;
        }
        if (inked < 0.95 * (xs.second - xs.first + 1)) {
            continue;
        }
        frames.push_back(Box{xs.first / kPxPerPoint, top / kPxPerPoint,
                             (xs.second + 1) / kPxPerPoint, (bottom + 1) / kPxPerPoint});
    }
    return frames;
}

// One screen pixel of a frame's chart, in raster pixels.
double UnitOf(const Box& frame) {
    return (frame.right - frame.left) * kPxPerPoint / 640;
}

// --- the ring --------------------------------------------------------------------

// What the rays from a marked target's centre cross, out to 11 screen pixels
// (the screen's marker ring has a radius of 5): for each ray, the innermost
// ink, then white, then the ring. The ring is found as the outermost band of
// radii where nearly every ray meets ink; a disc that fills its ring leaves
// one band from the centre out, and no ray white inside it.
struct RingLook {
    bool found = false;       // a band of ink round the centre, away from it
    double ringRadius = 0;    // its inner edge, raster pixels
    int rays = 0;             // rays looked along
    int clear = 0;            // rays with ink, then white, then the ring
    double narrowestGap = 0;  // raster pixels of white before the ring, least of all rays
};

RingLook LookAtRing(const Raster& r, double cx, double cy, double unit) {
    constexpr int kRays = 72;
    constexpr double kStep = 0.25;
    const int samples = static_cast<int>(11 * unit / kStep);
    std::vector<std::vector<bool>> ink(kRays, std::vector<bool>(samples));
    std::vector<int> darkRays(samples, 0);
    for (int k = 0; k < kRays; ++k) {
        const double a = 2 * std::numbers::pi * k / kRays;
        for (int i = 0; i < samples; ++i) {
            const double d = i * kStep;
            ink[k][i] = Dark(r, static_cast<int>(std::floor(cx + d * std::cos(a))),
                             static_cast<int>(std::floor(cy + d * std::sin(a))));
            darkRays[i] += ink[k][i] ? 1 : 0;
        }
    }
    RingLook look;
    look.rays = kRays;
    int outer = samples - 1;
    while (outer >= 0 && darkRays[outer] < kRays * 0.97) {
        --outer;
    }
    int inner = outer;
    while (inner > 0 && darkRays[inner - 1] >= kRays * 0.97) {
        --inner;
    }
    if (outer < 0 || inner == 0) {
        return look;
    }
    look.found = true;
    look.ringRadius = inner * kStep;
    look.narrowestGap = samples * kStep;
    for (int k = 0; k < kRays; ++k) {
        int start = inner;  // where this ray meets the ring
        while (start > 0 && ink[k][start - 1]) {
            --start;
        }
        int white = start;
        while (white > 0 && !ink[k][white - 1]) {
            --white;
        }
        const double gap = (start - white) * kStep;
        look.narrowestGap = std::min(look.narrowestGap, gap);
        if (white > 0 && gap > 0) {
            ++look.clear;
        }
    }
    return look;
}

// The centre of the target of a question's chart: the middle of the ink
// nearest the screen's centre (the quiz centres its chart on the target),
// the disc of a star or the circle of a Messier object.
bool TargetCentre(const Raster& r, const Box& frame, double* cx, double* cy) {
    const double unit = UnitOf(frame);
    const double mx = frame.left * kPxPerPoint + 320 * unit;
    const double my = frame.top * kPxPerPoint + 240 * unit;
    const int reach = static_cast<int>(4 * unit);
    double sx = 0;
    double sy = 0;
    long n = 0;
    for (int y = static_cast<int>(my) - reach; y <= static_cast<int>(my) + reach; ++y) {
        for (int x = static_cast<int>(mx) - reach; x <= static_cast<int>(mx) + reach; ++x) {
            if (std::hypot(x + 0.5 - mx, y + 0.5 - my) <= reach && Dark(r, x, y)) {
                sx += x + 0.5;
                sy += y + 0.5;
                ++n;
            }
        }
    }
    if (n == 0) {
        return false;
    }
    *cx = sx / n;
    *cy = sy / n;
    return true;
}

class WorksheetPrint : public ::testing::Test {
   protected:
    void SetUp() override {
        data_ = e2e::CopyOfData("print-data");
        dir_ = e2e::MakeTempDir("print");
        ASSERT_FALSE(data_.empty());
        ASSERT_FALSE(dir_.empty());
    }

    // The worksheet (and its key file, when asked) made in dir_.
    // err: what it says, a sheet that repeats questions the notice of it.
    std::string Make(std::vector<std::string> args, const std::string& out = "sheet.pdf",
                     const std::string& err = "") {
        std::vector<std::string> all = {"--data", data_};
        all.insert(all.end(), args.begin(), args.end());
        all.push_back("--out");
        all.push_back(out);
        const e2e::ProgramResult r = RunChart(all, dir_);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err, err);
        return dir_ + "/" + out;
    }

    // The key's answers, from the key's own file beside the sheet.
    std::vector<std::string> KeyOf(const std::string& pdf, int* entries) {
        const std::string key = pdf.substr(0, pdf.size() - 4) + "-key.pdf";
        return KeyAnswers(key, paper_test::ReadPdfInfo(key).pages, entries);
    }

    // Looks at the ring of every question of a sheet of one chart a page;
    // returns the key's answers of the questions looked at.
    std::vector<std::string> ExpectRingsClear(const std::string& pdf, int count) {
        int entries = 0;
        const std::vector<std::string> key = KeyOf(pdf, &entries);
        EXPECT_EQ(entries, count);
        for (int k = 1; k <= count && k <= entries; ++k) {
            SCOPED_TRACE("question " + std::to_string(k) + ", " + key[k - 1]);
            const Raster page = paper_test::RasterOf(pdf, kPrintDpi, dir_, k);
            const std::vector<Box> frames = ChartFrames(page);
            EXPECT_EQ(frames.size(), 1u);
            if (frames.empty()) {
                continue;
            }
            double cx = 0;
            double cy = 0;
            if (!TargetCentre(page, frames[0], &cx, &cy)) {
                ADD_FAILURE() << "no ink at the chart's centre";
                continue;
            }
            const RingLook look = LookAtRing(page, cx, cy, UnitOf(frames[0]));
            EXPECT_TRUE(look.found) << "no ring apart from the centre's ink";
            EXPECT_EQ(look.clear, look.rays) << "white between the ink and the ring";
            // Half a point of white at the least, on every side.
            EXPECT_GE(look.narrowestGap, 0.5 * kPxPerPoint);
        }
        return key;
    }

    std::string data_;
    std::string dir_;
};

TEST_F(WorksheetPrint, RingClearsTheBrightestStarsAndTheMessierMark) {
    // Every named star of magnitude 1.0 or brighter, wherever in the sky (15 of
    // them): the biggest discs there are, and the brightest five among them.
    paper_test::SetRecord(data_, 2, -90, nullptr);
    constexpr int kStars = 15;
    const std::vector<std::string> stars =
        ExpectRingsClear(Make({"--worksheet", "star", "--faintest", "1.0", "--count",
                               std::to_string(kStars), "--seed", "4", "--per-page", "1"}),
                         kStars);
    std::vector<std::string> named;
    for (const std::string& s : stars) {
        named.push_back(s);
    }
    std::sort(named.begin(), named.end());
    named.erase(std::unique(named.begin(), named.end()), named.end());
    EXPECT_GE(named.size(), 5u);
    for (const char* star : {"Sirius", "Canopus", "Rigil Kentaurus", "Arcturus", "Vega"}) {
        EXPECT_NE(std::find(named.begin(), named.end(), star), named.end()) << star;
    }
    // Faint stars and Messier objects inside the ring.
    ExpectRingsClear(
        Make({"--worksheet", "star", "--count", "3", "--seed", "8", "--per-page", "1"}), 3);
    ExpectRingsClear(
        Make({"--worksheet", "messier", "--count", "5", "--seed", "2", "--per-page", "1"}), 5);
}

// --- the key ---------------------------------------------------------------------

// The texts of a page as pdftohtml finds them, each with its font's size in
// points.
struct SizedText {
    double size;
    std::string text;
};

std::vector<SizedText> SizedTexts(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    const std::string xml = paper_test::Tool(
        ZEN_PDFTOHTML, {"-xml", "-i", "-stdout", "-zoom", "3", "-f", p, "-l", p, pdf});
    std::smatch m;
    double zoom = 1;
    if (std::regex_search(xml, m, std::regex("<page [^>]* width=\"([0-9.]+)\""))) {
        zoom = std::stod(m[1]) / paper_test::ReadPdfInfo(pdf).width;
    }
    std::map<std::string, double> sizes;
    const std::regex font("<fontspec id=\"([0-9]+)\" size=\"([0-9.]+)\"");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), font); it != std::sregex_iterator();
         ++it) {
        sizes[(*it)[1]] = std::stod((*it)[2]) / zoom;
    }
    std::vector<SizedText> texts;
    const std::regex text("<text [^>]*font=\"([0-9]+)\">(.*?)</text>");
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), text); it != std::sregex_iterator();
         ++it) {
        texts.push_back(
            {sizes[(*it)[1]], std::regex_replace((*it)[2].str(), std::regex("<[^>]*>"), "")});
    }
    return texts;
}

bool Holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The key's entries at 10 points or more, the key's first page a front side
// (odd), with no question on or after it; "1 question" for one.
void ExpectKey(const std::string& pdf, int count, bool ownFile) {
    const int pages = paper_test::ReadPdfInfo(pdf).pages;
    int first = 0;
    int entries = 0;
    for (int page = 1; page <= pages; ++page) {
        const std::string text = paper_test::PdfText(pdf, page);
        if (first == 0 && Holds(text, "Answer key")) {
            first = page;
        }
        if (first != 0) {
            EXPECT_FALSE(Holds(text, "Question ")) << "page " << page;
            EXPECT_TRUE(Holds(text, "Answer key")) << "page " << page;
            for (const SizedText& t : SizedTexts(pdf, page)) {
                if (std::regex_search(t.text, std::regex("^[0-9]+\\.\\s"))) {
                    ++entries;
                    EXPECT_GE(t.size, 10) << t.text;
                }
            }
        }
    }
    ASSERT_NE(first, 0);
    EXPECT_EQ(first % 2, 1) << "the key starts on page " << first;
    if (ownFile) {
        EXPECT_EQ(first, 1);
    }
    EXPECT_EQ(entries, count);
    const std::string about = paper_test::PdfText(pdf, first);
    const std::string said = std::to_string(count) + (count == 1 ? " question," : " questions,");
    EXPECT_TRUE(Holds(about, said)) << about;
    EXPECT_FALSE(count == 1 && Holds(about, "1 questions")) << about;
}

TEST_F(WorksheetPrint, KeyIsLargeAndStartsOnAFrontPage) {
    struct Case {
        const char* kind;
        int count;
        int perPage;
    };
    // Question pages odd and even in number, one and two a page, the longest
    // entries (Messier) and the longest keys.
    const Case cases[] = {
        {"constellation", 1, 1}, {"constellation", 2, 1},  {"star", 3, 2},     {"star", 5, 2},
        {"messier", 4, 1},       {"constellation", 41, 2}, {"messier", 200, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.count) + " by " +
                     std::to_string(c.perPage));
        const std::vector<std::string> args = {"--worksheet", c.kind,
                                               "--count",     std::to_string(c.count),
                                               "--per-page",  std::to_string(c.perPage)};
        // 200 Messier questions of 109 objects say that 91 repeat.
        const std::string notice =
            c.count == 200
                ? "zenthora-chart: 109 Messier objects can be asked; 91 questions repeat\n"
                : "";
        std::vector<std::string> inside = args;
        inside.insert(inside.end(), {"--key", "inside"});
        ExpectKey(Make(inside, "sheet.pdf", notice), c.count, false);
        std::vector<std::string> withKey = args;
        withKey.insert(withKey.end(), {"--key", "key.pdf"});
        Make(withKey, "sheet.pdf", notice);
        ExpectKey(dir_ + "/key.pdf", c.count, true);
    }
}

// --- the pages ---------------------------------------------------------------------

std::string OneLine(const std::string& text) {
    return std::regex_replace(text, std::regex("\\s+"), " ");
}

TEST_F(WorksheetPrint, PagesSayWhatToDoAndWhereTheyStand) {
    struct Case {
        std::vector<std::string> args;
        const char* instruction;
    };
    const Case cases[] = {
        {{"--worksheet", "constellation"},
         "Name the constellation drawn in bold in each chart: write its three-letter abbreviation "
         "or its name."},
        {{"--worksheet", "star", "--word-bank"},
         "Name the circled star in each chart: write its name from the word bank."},
        {{"--worksheet", "messier"},
         "Give the Messier number of the circled object in each chart."},
        {{"--worksheet", "messier", "--ask", "type"},
         "Give the type of the circled Messier object in each chart: PLN planetary nebula, DFN "
         "diffuse nebula, GAL galaxy, OCL open cluster, GCL globular cluster, DBL double star."},
        {{"--worksheet", "messier", "--ask", "both", "--choices", "4", "--paper", "letter"},
         "Tick the Messier number and the type of the circled object in each chart: one of "
         "each."},
    };
    constexpr int kCount = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(OneLine(c.instruction));
        std::vector<std::string> args = c.args;
        args.insert(args.end(),
                    {"--count", std::to_string(kCount), "--per-page", "2", "--seed", "6"});
        const std::string pdf = Make(args);
        const int pages = paper_test::ReadPdfInfo(pdf).pages;
        // One question under the first page's header, two on the next.
        ASSERT_EQ(pages, 2);
        const bool both = std::find(c.args.begin(), c.args.end(), "both") != c.args.end();
        const std::string first = OneLine(paper_test::PdfText(pdf, 1));
        for (const std::string& part :
             {std::string("Name:"), std::string("Class:"), std::string("Date:"),
              std::string("Score:"), "/ " + std::to_string(both ? 2 * kCount : kCount),
              std::string(c.instruction), std::string("Legend"), std::string("figure line"),
              std::string("constellation boundary"), std::string("Messier object"),
              std::string("Magnitude:")}) {
            EXPECT_TRUE(Holds(first, part)) << part << " in: " << first;
        }
        std::string questions;
        for (int page = 1; page <= pages; ++page) {
            const std::string text = OneLine(paper_test::PdfText(pdf, page));
            const std::string number =
                "Page " + std::to_string(page) + " of " + std::to_string(pages);
            EXPECT_TRUE(Holds(text, number)) << number;
            questions += text;
        }
        int entries = 0;
        const std::vector<std::string> key = KeyOf(pdf, &entries);
        ASSERT_EQ(entries, kCount);
        for (int k = 1; k <= kCount; ++k) {
            EXPECT_TRUE(Holds(questions, "Question " + std::to_string(k) + " of 3")) << k;
        }
        if (std::find(c.args.begin(), c.args.end(), "--word-bank") != c.args.end()) {
            EXPECT_TRUE(Holds(first, "Word bank"));
            for (const std::string& answer : key) {
                EXPECT_TRUE(Holds(first, answer)) << answer << " in the word bank";
            }
        }
        if (std::find(c.args.begin(), c.args.end(), "--choices") != c.args.end()) {
            for (const std::string& answer : key) {
                EXPECT_TRUE(std::regex_search(questions, std::regex("[A-D] " + answer + " ")))
                    << answer << " among the choices";
            }
            for (const char* letter : {"A ", "B ", "C ", "D "}) {
                EXPECT_TRUE(Holds(questions, letter)) << letter;
            }
        }
    }
}

// Whether a word's box lies within a frame: the font's ascent and descent
// make the box taller than the ink, a label set against the top or bottom
// side pokes out by that much.
bool Inside(const paper_test::Word& w, const Box& f) {
    const double slack = 0.3 * (w.yMax - w.yMin);
    return w.xMin >= f.left - 1 && w.xMax <= f.right + 1 && w.yMin >= f.top - slack &&
           w.yMax <= f.bottom + slack;
}

bool Meets(const paper_test::Word& w, const Box& f) {
    return w.xMin < f.right && w.xMax > f.left && w.yMin < f.bottom && w.yMax > f.top;
}

// Two words printed over each other: their boxes share more than a fifth of
// the lower one's height across (the boxes run from advance to advance, past
// the ink by the side bearings of both ends) and half its height down (the
// ascent and descent of boxes stacked line on line overlap by less).
bool Overprinted(const paper_test::Word& a, const paper_test::Word& b) {
    const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
    const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
    const double height = std::min(a.yMax - a.yMin, b.yMax - b.yMin);
    return across > 0.2 * height && down > 0.5 * height;
}

TEST_F(WorksheetPrint, EveryLabelWholeAndAlone) {
    // Every label layer on, so that the charts are as crowded as they come.
    for (int mode = 1; mode <= 3; ++mode) {
        paper_test::SetRecord(data_, mode, -30, "YAAYYYY");
    }
    const std::vector<std::vector<std::string>> sheets = {
        {"--worksheet", "constellation", "--seed", "1"},
        {"--worksheet", "constellation", "--seed", "7", "--choices", "4"},
        {"--worksheet", "star", "--seed", "2", "--faintest", "1.0"},
        {"--worksheet", "star", "--seed", "12345", "--paper", "letter"},
        {"--worksheet", "messier", "--seed", "3", "--ask", "type"},
        {"--worksheet", "messier", "--seed", "9", "--ask", "both", "--choices", "4"},
    };
    int framed = 0;
    for (const std::vector<std::string>& sheet : sheets) {
        SCOPED_TRACE(sheet[1] + " seed " + sheet[3]);
        std::vector<std::string> args = sheet;
        args.insert(args.end(), {"--count", "4", "--per-page", "2"});
        const std::string pdf = Make(args);
        const paper_test::PdfInfo info = paper_test::ReadPdfInfo(pdf);
        // One chart under the first page's header, then two a page, all alike.
        ASSERT_EQ(info.pages, 3);
        std::vector<Box> all;
        for (int page = 1; page <= 3; ++page) {
            const std::vector<Box> frames =
                ChartFrames(paper_test::RasterOf(pdf, kPrintDpi, dir_, page));
            EXPECT_EQ(frames.size(), page == 2 ? 2u : 1u) << "page " << page;
            all.insert(all.end(), frames.begin(), frames.end());
            const std::vector<paper_test::Word> words = paper_test::PdfWords(pdf, page);
            for (size_t i = 0; i < words.size(); ++i) {
                const paper_test::Word& w = words[i];
                EXPECT_TRUE(w.xMin >= 0 && w.xMax <= info.width && w.yMin >= 0 &&
                            w.yMax <= info.height)
                    << w.text << " off the page";
                for (const Box& f : frames) {
                    if (Meets(w, f)) {
                        EXPECT_TRUE(Inside(w, f)) << w.text << " cut by the frame, page " << page;
                        ++framed;
                    }
                }
                for (size_t j = i + 1; j < words.size(); ++j) {
                    EXPECT_FALSE(Overprinted(w, words[j]))
                        << w.text << " and " << words[j].text << ", page " << page;
                }
                // A choice's box stands 13 points before its letter: nothing
                // else is written there.
                if (w.text.size() == 1 && w.text[0] >= 'A' && w.text[0] <= 'D') {
                    for (const paper_test::Word& o : words) {
                        const bool sameLine = std::fabs(o.yMin - w.yMin) < 2;
                        EXPECT_FALSE(sameLine && o.xMax > w.xMin - 14 && o.xMax < w.xMin)
                            << o.text << " over the box of choice " << w.text << ", page " << page;
                    }
                }
            }
        }
        for (const Box& f : all) {
            EXPECT_NEAR(f.right - f.left, all[0].right - all[0].left, 1) << "a chart's width";
            EXPECT_NEAR(f.bottom - f.top, all[0].bottom - all[0].top, 1) << "a chart's height";
        }
    }
    EXPECT_GT(framed, 200);  // the labels of the charts were looked at
}

TEST_F(WorksheetPrint, GridSurvivesACopier) {
    // The second question, alone on its page, and the same chart on the screen.
    const std::string pdf =
        Make({"--worksheet", "constellation", "--count", "2", "--per-page", "1", "--seed", "3"});
    int entries = 0;
    const std::vector<std::string> key = KeyOf(pdf, &entries);
    ASSERT_EQ(entries, 2);
    Make({"--mode", "1", "--constellation", key[1]}, "screen.png");
    hosts::IndexedImage screen;
    ASSERT_TRUE(hosts::ReadIndexedPng(dir_ + "/screen.png", &screen));
    const Raster page = paper_test::RasterOf(pdf, kPrintDpi, dir_, 2);
    const std::vector<Box> frames = ChartFrames(page);
    ASSERT_EQ(frames.size(), 1u);
    const Box& f = frames[0];
    const double unit = UnitOf(f);
    long grid = 0;
    long kept = 0;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            if (screen.indices[y * screen.width + x] != 1) {
                continue;
            }
            ++grid;
            const int px = static_cast<int>(f.left * kPxPerPoint + (x + 0.5) * unit);
            const int py = static_cast<int>(f.top * kPxPerPoint + (y + 0.5) * unit);
            bool dark = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    dark = dark || Dark(page, px + dx, py + dy);
                }
            }
            kept += dark ? 1 : 0;
        }
    }
    ASSERT_GT(grid, 500);
    EXPECT_GE(static_cast<double>(kept) / grid, 0.8) << kept << " of " << grid;
    // The grid's numbers ("10°", "6h") keep their ink too.
    int numbers = 0;
    for (const paper_test::Word& w : paper_test::PdfWords(pdf, 2)) {
        if (!Meets(w, f) || !std::regex_match(w.text, std::regex("[-+\u2212]?[0-9]+(\u00b0|h)"))) {
            continue;
        }
        ++numbers;
        long ink = 0;
        for (int y = static_cast<int>(w.yMin * kPxPerPoint); y < w.yMax * kPxPerPoint; ++y) {
            for (int x = static_cast<int>(w.xMin * kPxPerPoint); x < w.xMax * kPxPerPoint; ++x) {
                ink += Dark(page, x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 40) << w.text;
    }
    EXPECT_GE(numbers, 3);
}

}  // namespace
