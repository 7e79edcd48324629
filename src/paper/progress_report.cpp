// The maps are azimuthal equidistant about each celestial pole, as a planisphere
// draws the sky seen from inside: the north map with right ascension going
// round counter-clockwise, the south map clockwise, 0h at the bottom of both
// and the equator as the rim. A constellation's boundary is a polygon of
// BOUNDS.DAT records of one code; its edges run along lines of constant right
// ascension or declination, so they are drawn in steps of a degree, and each
// map takes the polygons that reach its hemisphere (clipped at the rim). One
// that lies wholly in the other hemisphere is left out: the polygon about the
// other pole would otherwise wrap the whole map.
#include "paper/progress_report.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

#include "chart/catalogue.h"
#include "paper/vector_chart.h"
#include "quizzes/memory.h"
#include "quizzes/record_summary.h"
#include "runtime/safetext.h"

namespace paper {

namespace {

using quizzes::ProgressLog;
using quizzes::ProgressQuiz;
using quizzes::ProgressRecord;

// Two maps of radius 185 centred at x 215 and 625 cover 30 to 400 and 440 to 810, which leaves 40
// units between them and 30 at each edge of the page. They end at y 515, above the weekly chart's
// frame at 590.
constexpr double kPageWidth = 840;
constexpr double kMapRadius = 185;
constexpr double kNorthX = 215;
constexpr double kSouthX = 625;
constexpr double kMapY = 330;
constexpr double kDegreesPerHour = 15;
constexpr double kStepDegrees = 1;
constexpr double kChartLeft = 80;
constexpr double kChartRight = 760;
constexpr double kChartTop = 590;
constexpr double kChartBottom = 710;
constexpr double kLineGap = 14;
constexpr double kPi = 3.14159265358979323846;
// A file name is cut to this many characters (a target from the record is
// cut by the summary, record_summary.h).
constexpr size_t kLongestName = 100;

// Indexed by the quiz's number, in the same order as kMemoryHeadings.
const Rgb kQuizColours[quizzes::kProgressQuizCount] = {
    {0.15, 0.35, 0.75}, {0.90, 0.50, 0.10}, {0.20, 0.60, 0.30}, {0.55, 0.25, 0.65}};

using quizzes::DayText;
using quizzes::Tally;
using Week = quizzes::WeekTally;
using Figures = quizzes::RecordSummary;

void SetColour(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

// The map's point of a sky position on the map of the hemisphere north (or
// not): inside the rim for that hemisphere, beyond it for the other.
PagePoint OnMap(bool north, double ra, double dec) {
    // The distance from the pole grows evenly with the angle: on the north map declination 90
    // gives 0, 45 gives 92.5 and 0 gives the full 185. A negative declination there gives more
    // than 185, which the clip or the hour labels make use of.
    const double r = (90 - (north ? dec : -dec)) / 90 * kMapRadius;
    const double a = ra * kDegreesPerHour * kPi / 180;
    const double cx = north ? kNorthX : kSouthX;
    // Cairo's y grows downwards, so adding the cosine puts 0h at the bottom. At 6h the sine is 1,
    // which lies to the right on the north map and to the left on the south map; this sign alone
    // makes the two run opposite ways.
    return PagePoint{cx + (north ? 1 : -1) * r * std::sin(a), kMapY + r * std::cos(a)};
}

// Adds to the path the edge from (ra1, dec1) to (ra2, dec2) in steps of at
// most a degree, the short way round in right ascension.
void EdgeTo(cairo_t* cr, bool north, double ra1, double dec1, double ra2, double dec2) {
    // From 23.5h to 0.5h the difference is -23, which becomes +1: fifteen steps across 0h instead
    // of a sweep round the whole map. The interpolated value may pass 24 or fall below 0, which
    // does no harm because OnMap uses it only as an angle.
    double dRa = ra2 - ra1;
    if (dRa > 12) {
        dRa -= 24;
    } else if (dRa < -12) {
        dRa += 24;
    }
    const double span = std::max(std::fabs(dRa) * kDegreesPerHour, std::fabs(dec2 - dec1));
    // At least one step, so that an edge without length still adds its end point.
    const int steps = std::max(1, static_cast<int>(std::ceil(span / kStepDegrees)));
    // Starts at 1 because the caller has already put the current point at the edge's start. The
    // last step has t equal to 1 and lands on the end, where the next edge begins.
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const PagePoint p = OnMap(north, ra1 + t * dRa, dec1 + t * (dec2 - dec1));
        cairo_line_to(cr, p.x, p.y);
    }
}

// One run of neighbouring boundary records with the same code. It has at least one corner, since
// ReadBoundaries adds a record straight after starting a polygon; PolygonPath relies on that.
struct Polygon {
    int code;
    std::vector<chart::BoundaryRecord> corners;
};

std::vector<Polygon> ReadBoundaries() {
    chart::CatalogueBlock block = chart::LoadCatalogue(chart::kBoundsFile, chart::kBoundsBytes);
    std::vector<Polygon> polygons;
    for (int i = 1; i <= chart::kBoundaryCount; ++i) {
        const chart::BoundaryRecord b = chart::BoundaryRecordAt(block, i);
        // Only the previous polygon's code is compared, so the file's order decides the grouping:
        // a code that came back after another one would start a second polygon.
        if (polygons.empty() || polygons.back().code != b.code) {
            polygons.push_back(Polygon{b.code, {}});
        }
        polygons.back().corners.push_back(b);
    }
    chart::ReleaseCatalogue(&block);
    return polygons;
}

// Looking at the corners is enough, because EdgeTo moves the declination evenly from one corner to
// the next and no point of an edge lies beyond both its ends. A corner exactly on the equator
// counts for both maps.
bool Reaches(const Polygon& p, bool north) {
    for (const chart::BoundaryRecord& b : p.corners) {
        if (north ? b.dec >= 0 : b.dec <= 0) {
            return true;
        }
    }
    return false;
}

void PolygonPath(cairo_t* cr, bool north, const Polygon& p) {
    const chart::BoundaryRecord& first = p.corners.front();
    const PagePoint start = OnMap(north, first.ra, first.dec);
    cairo_move_to(cr, start.x, start.y);
    for (size_t i = 1; i <= p.corners.size(); ++i) {
        const chart::BoundaryRecord& a = p.corners[i - 1];
        // The index wraps round, so the last edge leads from the last corner back to the first and
        // is drawn in steps like the others. Left to cairo_close_path, it would be one straight
        // line across the map.
        const chart::BoundaryRecord& b = p.corners[i % p.corners.size()];
        EdgeTo(cr, north, a.ra, a.dec, b.ra, b.dec);
    }
    cairo_close_path(cr);
}

void DrawMap(Document* d, bool north, const std::vector<Polygon>& polygons,
             const Knowledge (&known)[chart::kConstellationCount]) {
    cairo_t* cr = d->cr;
    const double cx = north ? kNorthX : kSouthX;
    // A clip in cairo can only be narrowed, so the state is saved here and restored before the rim
    // and the hour labels, which lie on or outside the circle.
    cairo_save(cr);
    cairo_arc(cr, cx, kMapY, kMapRadius, 0, 2 * kPi);
    cairo_clip(cr);
    for (const Polygon& p : polygons) {
        if (!Reaches(p, north)) {
            continue;
        }
        // The two parts of Serpens have boundary codes of their own but share one entry of known,
        // so both get the same colour.
        const int index = p.code == chart::kSerpensCauda ? chart::kSerpensCaput : p.code;
        PolygonPath(cr, north, p);
        SetColour(cr, KnowledgeColour(known[index]));
        // Keeps the path, so that the stroke below can outline the same polygon; cairo_fill would
        // have dropped it.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.45, 0.45, 0.45);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // The figures, from LINES.DAT as the charts draw them.
    chart::CatalogueBlock lines = chart::LoadCatalogue(chart::kLinesFile, chart::kLinesBytes);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.30);
    cairo_set_line_width(cr, 0.8);
    for (int i = 1; i <= chart::kFigureLineCount; ++i) {
        const chart::FigureLineRecord l = chart::FigureLineRecordAt(lines, i);
        // Skips a line only when both ends lie more than 5 degrees beyond the equator. One from
        // declination -3 to 20 is drawn on both maps, and the clip cuts each part at the rim.
        if (north ? (l.dec1 < -5 && l.dec2 < -5) : (l.dec1 > 5 && l.dec2 > 5)) {
            continue;
        }
        const PagePoint a = OnMap(north, l.ra1, l.dec1);
        cairo_move_to(cr, a.x, a.y);
        EdgeTo(cr, north, l.ra1, l.dec1, l.ra2, l.dec2);
        cairo_stroke(cr);
    }
    chart::ReleaseCatalogue(&lines);
    cairo_restore(cr);
    // The rim, the hours round it and the constellations' abbreviations.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_arc(cr, cx, kMapY, kMapRadius, 0, 2 * kPi);
    cairo_stroke(cr);
    SetTextFont(cr, 8);
    for (int h = 0; h < 24; h += 2) {
        // Eight degrees beyond the equator gives a radius of 98 / 90 * 185, about 201, so the
        // labels stand some 16 units outside the rim.
        const PagePoint p = OnMap(north, h, north ? -8 : 8);
        WriteText(d, p.x - 6, p.y + 3, std::to_string(h) + "h");
    }
    chart::ConstellationFile file = chart::OpenConstellationFile();
    chart::ConstellationRecord c;
    SetTextFont(cr, 6.5);
    cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
    while (chart::ReadNextConstellation(&file, &c)) {
        // The index is checked before it is used for an abbreviation. Declination 0 belongs to the
        // north map alone, so a label appears on one map, although the polygon itself may be drawn
        // on both.
        if (c.index < chart::kConstellationCount && (north ? c.dec >= 0 : c.dec < 0)) {
            const PagePoint p = OnMap(north, c.ra, c.dec);
            WriteText(d, p.x - 6, p.y + 9, chart::AbbrevFor(c.index));
        }
    }
    chart::CloseConstellationFile(&file);
    SetTextFont(cr, 12, true);
    WriteText(d, cx - 40, kMapY - kMapRadius - 22, north ? "Northern sky" : "Southern sky");
}

// Counts the constellations in each state, then draws a swatch for each state in the colour
// DrawMap fills with. The y given is the baseline of the words; the swatch reaches from 10 above
// it to 2 below.
void DrawLegend(Document* d, const Knowledge (&known)[chart::kConstellationCount], double y) {
    int counts[kKnowledgeCount] = {};
    for (Knowledge k : known) {
        ++counts[static_cast<int>(k)];
    }
    SetTextFont(d->cr, 10);
    for (int k = 0; k < kKnowledgeCount; ++k) {
        const double x = 60 + k * 185;
        SetColour(d->cr, KnowledgeColour(static_cast<Knowledge>(k)));
        cairo_rectangle(d->cr, x, y - 10, 14, 12);
        cairo_fill_preserve(d->cr);
        cairo_set_source_rgb(d->cr, 0.3, 0.3, 0.3);
        cairo_set_line_width(d->cr, 0.5);
        cairo_stroke(d->cr);
        cairo_set_source_rgb(d->cr, 0, 0, 0);
        WriteText(d, x + 20, y,
                  std::string(KnowledgeName(static_cast<Knowledge>(k))) + " (" +
                      std::to_string(counts[k]) + ")");
    }
}

// The share of right answers of each quiz, week by week, as lines over the
// weeks (a dot for a quiz asked in one week only).
void DrawWeeklyChart(Document* d, const std::vector<Week>& weeks) {
    cairo_t* cr = d->cr;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.8);
    cairo_rectangle(cr, kChartLeft, kChartTop, kChartRight - kChartLeft, kChartBottom - kChartTop);
    cairo_stroke(cr);
    SetTextFont(cr, 8);
    const char* marks[] = {"0%", "50%", "100%"};
    for (int i = 0; i < 3; ++i) {
        const double y = kChartBottom - i * (kChartBottom - kChartTop) / 2;
        WriteText(d, kChartLeft - 28, y + 3, marks[i]);
    }
    SetTextFont(cr, 12, true);
    WriteText(d, kChartLeft, kChartTop - 12, "Share of right answers, week by week");
    // The frame, the marks and the title are already drawn, so an empty record still shows an
    // empty chart; the dates and the quiz names are left out.
    if (weeks.empty()) {
        return;
    }
    const size_t n = weeks.size();
    auto xOf = [&](size_t i) {
        // A single week goes in the middle, which also avoids dividing by n - 1 when that is 0.
        // Three weeks stand at 90, 420 and 750, ten units inside the frame at either end.
        return n == 1 ? (kChartLeft + kChartRight) / 2
                      : kChartLeft + 10 + i * (kChartRight - kChartLeft - 20) / (n - 1);
    };
    SetTextFont(cr, 7);
    // Rounds n / 8 up, so at most eight dates are written: 8 weeks give a step of 1, and 20 weeks
    // a step of 3 and seven dates. As n is at least 1 here, the step is never 0 and the loop moves
    // on.
    const size_t every = (n + 7) / 8;
    for (size_t i = 0; i < n; i += every) {
        WriteText(d, xOf(i) - 18, kChartBottom + 10, DayText(weeks[i].firstDay));
    }
    for (int q = 0; q < quizzes::kProgressQuizCount; ++q) {
        SetColour(cr, kQuizColours[q]);
        cairo_set_line_width(cr, 1.6);
        bool open = false;
        double lastX = 0;
        double lastY = 0;
        for (size_t i = 0; i < n; ++i) {
            const Tally& t = weeks[i].byQuiz[q];
            // A week in which the quiz wasn't asked has no share, and the division below would be
            // by zero. The last point is kept, so the line runs straight across the gap to the
            // next week with answers.
            if (t.asked == 0) {
                continue;
            }
            // With 20 asked and 5 missed the share is 0.75, and the dot stands at 710 - 0.75 * 120
            // = 620.
            const double share = static_cast<double>(t.asked - t.missed) / t.asked;
            const double x = xOf(i);
            const double y = kChartBottom - share * (kChartBottom - kChartTop);
            cairo_arc(cr, x, y, 2.2, 0, 2 * kPi);
            cairo_fill(cr);
            if (open) {
                cairo_move_to(cr, lastX, lastY);
                cairo_line_to(cr, x, y);
                cairo_stroke(cr);
            }
            lastX = x;
            lastY = y;
            open = true;
        }
        cairo_new_path(cr);
        const double lx = kChartLeft + q * 170;
        cairo_rectangle(cr, lx, kChartBottom + 18, 10, 4);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        SetTextFont(cr, 8);
        WriteText(d, lx + 14, kChartBottom + 23,
                  quizzes::ProgressQuizName(static_cast<ProgressQuiz>(q)));
    }
}

// A column of lines under its heading; returns the y below it.
double WriteColumn(Document* d, double x, double y, const std::string& heading,
                   const std::vector<std::string>& lines) {
    SetTextFont(d->cr, 11, true);
    WriteText(d, x, y, heading);
    SetTextFont(d->cr, 9);
    y += kLineGap + 2;
    if (lines.empty()) {
        WriteText(d, x, y, "none missed");
        return y + kLineGap;
    }
    // Lines are 12 units apart, the same step by which MakeProgressReport reckons the height of
    // the longest column; the two must change together.
    for (const std::string& line : lines) {
        WriteText(d, x, y, line);
        y += kLineGap - 2;
    }
    return y;
}

// What is due, quiz by quiz: the counts and the targets most likely
// forgotten by next week, each quiz in a column of its own.
constexpr double kMemoryColumn = 195;
constexpr double kMemoryLeft = 40;
constexpr const char* kMemoryHeadings[quizzes::kProgressQuizCount] = {
    "Constellations", "Stars", "Messier numbers", "Messier types"};
// The position of "Likely forgotten by next week:" in what MemoryColumnLines returns, counted from
// 0. DrawMemorySection sets that line in bold, so a line added before it must raise this number
// too.
constexpr size_t kForgottenHeadingLine = 5;

double MemorySectionHeight() {
    // Reserves a little more than the columns use. With five targets listed, the last line stands
    // 144 units below the section's title, and this gives 14 * 13 = 182 if kForgottenListed is
    // five. A list longer than that constant could outgrow the page.
    return kLineGap * (3 + kForgottenHeadingLine + quizzes::kForgottenListed);
}

std::vector<std::string> MemoryColumnLines(int quiz, const quizzes::QuizMemorySummary& m) {
    std::vector<std::string> lines = {
        kMemoryHeadings[quiz],
        "Due now: " + std::to_string(m.dueNow),
        "Due this week: " + std::to_string(m.dueThisWeek),
        "New: " + std::to_string(m.fresh) + " of " + std::to_string(m.targets),
        "Known: " + std::to_string(m.known),
        "Likely forgotten by next week:"};
    for (const quizzes::TargetRecall& t : m.forgottenByNextWeek) {
        lines.push_back(quizzes::RecallLine(t));
    }
    if (m.forgottenByNextWeek.empty()) {
        lines.push_back("none");
    }
    return lines;
}

void DrawMemorySection(Document* d, double y, const std::vector<quizzes::QuizMemorySummary>& m) {
    SetTextFont(d->cr, 12, true);
    cairo_set_source_rgb(d->cr, 0, 0, 0);
    WriteText(d, kMemoryLeft, y, "What is due: recall now and in a week");
    // The position in m is taken as the quiz's number and picks the heading, so m may hold no more
    // than kProgressQuizCount entries, in the quizzes' order.
    for (size_t q = 0; q < m.size(); ++q) {
        const double x = kMemoryLeft + static_cast<double>(q) * kMemoryColumn;
        const std::vector<std::string> lines = MemoryColumnLines(static_cast<int>(q), m[q]);
        double ly = y + kLineGap + 6;
        for (size_t i = 0; i < lines.size(); ++i) {
            SetTextFont(d->cr, i == 0 ? 11 : 9, i == 0 || i == kForgottenHeadingLine);
            WriteText(d, x, ly, lines[i]);
            ly += i == 0 ? kLineGap + 2 : kLineGap - 2;
        }
    }
}

}  // namespace

Rgb KnowledgeColour(Knowledge k) {
    switch (k) {
        case Knowledge::NeverAsked:
            return Rgb{0.90, 0.90, 0.90};
        case Knowledge::MostlyMissed:
            return Rgb{0.90, 0.30, 0.25};
        case Knowledge::Learning:
            return Rgb{0.98, 0.80, 0.25};
        case Knowledge::Known:
            return Rgb{0.30, 0.70, 0.35};
    }
    return Rgb{1, 1, 1};
}

const char* KnowledgeName(Knowledge k) {
    switch (k) {
        case Knowledge::NeverAsked:
            return "Never asked";
        case Knowledge::MostlyMissed:
            return "Mostly missed";
        case Knowledge::Learning:
            return "Learning";
        case Knowledge::Known:
            return "Known";
    }
    return "";
}

// Sorts a constellation into one of four states from the memory kept under its abbreviation. The
// order of the tests counts: no answers comes first, and a recall that reaches the aim makes it
// known even when most of its answers were wrong.
Knowledge ConstellationKnowledge(const quizzes::MemoryBook& memories, int index, int64_t now) {
    const quizzes::Memory m =
        quizzes::MemoryOf(memories, ProgressQuiz::Constellation, chart::AbbrevFor(index));
    if (m.answers == 0) {
        return Knowledge::NeverAsked;
    }
    if (quizzes::RecallAt(m, now) >= quizzes::kAimedRecall) {
        return Knowledge::Known;
    }
    // Exactly half right still counts as learning: 2 right of 4 gives 4 < 4, which is false, while
    // 2 of 5 gives 4 < 5 and is mostly missed.
    return 2 * m.right < m.answers ? Knowledge::MostlyMissed : Knowledge::Learning;
}

PagePoint MapPointOf(double raHours, double decDegrees) {
    return OnMap(decDegrees >= 0, raHours, decDegrees);
}

std::string ReportText(const ProgressLog& log) {
    // Summarised without a time, unlike the drawn report, so the text has the lists and the weekly
    // lines but nothing about recall. A heading is written even when its list is empty.
    const Figures f = quizzes::SummariseTally(quizzes::TallyLog(log));
    std::string text;
    auto add = [&](const std::string& heading, const std::vector<std::string>& lines) {
        text += heading + "\n";
        for (const std::string& line : lines) {
            text += line + "\n";
        }
    };
    add("Constellations missed most", f.constellations);
    add("Stars missed most", f.stars);
    add("Messier objects missed most", f.messier);
    add("Share of right answers, week by week", f.weekLines);
    return text;
}

// Reads and counts the record first, then works out the page's height from the length of the
// lists, and only then opens the document, because its size is fixed at that point. Each failure
// puts a reason in error and returns false.
bool MakeProgressReport(const std::string& path, const std::string& name, const std::string& out,
                        std::string* bytes, std::string* error) {
    std::error_code ec;
    // With an error code the check doesn't throw: a missing path, a directory or a failed lookup
    // all end here as false.
    if (!std::filesystem::is_regular_file(path, ec)) {
        *error = "cannot read the progress record " + name;
        return false;
    }
    // Counted record by record as the record is read, so that the report's
    // memory follows the targets and weeks, not the number of records.
    quizzes::RecordTally tally;
    quizzes::ProgressSummary summary;
    if (!quizzes::ReadProgressStream(
            path, [&tally](const ProgressRecord& r) { quizzes::TallyRecord(&tally, r); }, &summary,
            error)) {
        *error = "cannot read the progress record " + name + ": " + *error;
        return false;
    }
    // The callback sees only the records that were read, so the number of skipped lines has to be
    // copied over before the tally is summarised.
    tally.skipped = summary.skipped;
    // One moment serves the summary, the map colours and the printed time, so the parts of the
    // page agree with each other.
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    const Figures f = quizzes::SummariseWithMemory(tally, now);
    Knowledge known[chart::kConstellationCount];
    for (int k = 0; k < chart::kConstellationCount; ++k) {
        known[k] = ConstellationKnowledge(tally.memories, k, now);
    }
    const double weekTop = kChartBottom + 50;
    const double listTop = weekTop + kLineGap * static_cast<double>(f.weekLines.size()) + 30;
    // At least one line, because WriteColumn writes "none missed" under the heading of an empty
    // list. With 10 weekly lines and a longest list of 10, the lists start at 930 and the memory
    // section at 1100.
    const size_t longest = std::max(
        {f.constellations.size(), f.stars.size(), f.messier.size(), static_cast<size_t>(1)});
    const double memoryTop = listTop + (kLineGap - 2) * static_cast<double>(longest) + 50;
    const double height = memoryTop + MemorySectionHeight() + 30;

    Document d;
    if (!OpenDocument(FormatOf(out), kPageWidth, height, &d)) {
        *error = "cairo could not start the drawing";
        return false;
    }
    // Paints the whole page white first, since a new cairo surface can be transparent and the
    // drawing leaves much of the page bare.
    cairo_set_source_rgb(d.cr, 1, 1, 1);
    cairo_paint(d.cr);
    cairo_set_source_rgb(d.cr, 0, 0, 0);
    SetTextFont(d.cr, 20, true);
    WriteText(&d, 40, 40, "Progress report");
    SetTextFont(d.cr, 10);
    const std::string made = quizzes::UtcTimeText(now);
    WriteText(&d, 40, 60, "Record: " + runtime::SafeText(name, kLongestName));
    // Takes the first 10 characters as the date and, after one separator, 5 as the hour and
    // minute. The text must have at least 11 characters, or substr throws.
    std::string counts = "Made on " + made.substr(0, 10) + " at " + made.substr(11, 5) + " UTC; " +
                         std::to_string(summary.records) + " records read, " +
                         std::to_string(summary.skipped) + " lines skipped";
    // The shift by 20 bits divides by 1048576 and drops the remainder, so 5500000 bytes are given
    // as 5 MB.
    if (summary.unreadBytes > 0) {
        // A record beyond what a start reads is summarised by its latest records.
        counts += "; the record is " + std::to_string(summary.fileBytes >> 20) + " MB: its last " +
                  std::to_string(quizzes::kLargestRead >> 20) + " MB were read";
    }
    WriteText(&d, 40, 74, counts);
    const std::vector<Polygon> polygons = ReadBoundaries();
    DrawMap(&d, true, polygons, known);
    DrawMap(&d, false, polygons, known);
    DrawLegend(&d, known, kMapY + kMapRadius + 30);
    DrawWeeklyChart(&d, f.weeks);
    SetTextFont(d.cr, 9);
    double y = weekTop;
    for (const std::string& line : f.weekLines) {
        WriteText(&d, 40, y, line);
        // The same step as in listTop, which leaves 30 units between the room for these lines and
        // the headings of the lists.
        y += kLineGap;
    }
    WriteColumn(&d, 40, listTop, "Constellations missed most", f.constellations);
    WriteColumn(&d, 300, listTop, "Stars missed most", f.stars);
    WriteColumn(&d, 560, listTop, "Messier objects missed most", f.messier);
    DrawMemorySection(&d, memoryTop, f.memory);
    if (!CloseDocument(&d, bytes)) {
        *error = "cairo could not finish the drawing";
        return false;
    }
    return true;
}

}  // namespace paper
