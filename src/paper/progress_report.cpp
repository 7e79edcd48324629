// The pages are drawn in order by a cursor that starts a new page whenever
// what comes next would pass the bottom margin, so no page grows with the
// record. A PDF holds every page; an SVG or a PNG, which hold one, the first.
#include "paper/progress_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

#include "chart/catalogue.h"
#include "machine/machine.h"
#include "paper/vector_chart.h"
#include "quizzes/quizframe.h"

namespace paper {

namespace {

using quizzes::ClassProgress;
using quizzes::Learner;
using quizzes::ProgressLog;
using quizzes::ProgressQuiz;
using quizzes::ProgressRecord;

constexpr double kMargin = 40;
constexpr double kMapsTop = 96;
constexpr double kLineGap = 11.5;
constexpr double kTextSize = 9;
constexpr double kChartHeight = 110;
constexpr double kDirectLabelRoom = 95;
constexpr int64_t kSecondsPerDay = 86400;
constexpr size_t kReviseMost = 6;
constexpr size_t kListChunk = 512;
constexpr double kPi = 3.14159265358979323846;

// Blue, orange, bluish green and reddish purple, apart to most eyes, each
// line also dashed and marked in its own way.
const Rgb kQuizColours[quizzes::kProgressQuizCount] = {
    {0.0, 0.45, 0.70}, {0.90, 0.62, 0.0}, {0.0, 0.62, 0.45}, {0.80, 0.47, 0.65}};
const std::vector<double> kQuizDashes[quizzes::kProgressQuizCount] = {
    {}, {5, 2}, {1.2, 2}, {5, 2, 1.2, 2}};

struct Tally {
    int asked = 0;
    int missed = 0;
};

struct Week {
    int64_t firstDay;  // days since 1970-01-01 of its Monday
    Tally byQuiz[quizzes::kProgressQuizCount];
};

// What a learner's pages show in words, worked out once.
struct Figures {
    std::vector<std::string> constellations, stars, messier;
    std::vector<Week> weeks;
    std::vector<std::string> weekLines;
};

int64_t MondayOf(int64_t seconds) {
    int64_t day = seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0);
    // 1970-01-01 was a Thursday: three days after a Monday.
    int64_t sinceMonday = (day + 3) % 7;
    if (sinceMonday < 0) {
        sinceMonday += 7;
    }
    return day - sinceMonday;
}

std::string DayText(int64_t day) {
    return quizzes::UtcTimeText(day * kSecondsPerDay).substr(0, 10);
}

std::string Percent(int part, int whole) {
    return std::to_string((200 * part + whole) / (2 * whole)) + "%";
}

// The full names of CONSTLST.DAT by abbreviation ("Ursa Major" for "UMA").
std::map<std::string, std::string> ConstellationNames() {
    std::map<std::string, std::string> names;
    machine::DosFile* file = machine::OpenFile("CONSTLST.DAT", machine::FileMode::Read);
    if (!file) {
        return names;
    }
    std::string text;
    char chunk[kListChunk];
    for (long got; (got = machine::ReadFile(file, chunk, kListChunk)) > 0;) {
        text.append(chunk, static_cast<size_t>(got));
    }
    machine::CloseFile(file);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        const size_t gap = line.find(' ');
        const size_t name = gap == std::string::npos ? gap : line.find_first_not_of(' ', gap);
        if (name != std::string::npos) {
            names[quizzes::UpperCase(line.substr(0, gap))] = Utf8Of(line.substr(name));
        }
    }
    return names;
}

// "Orion (Ori)" for a constellation the list names; any other target as it is.
std::string TargetTitle(ProgressQuiz quiz, const std::string& target) {
    static const std::map<std::string, std::string> names = ConstellationNames();
    if (quiz != ProgressQuiz::Constellation) {
        return target;
    }
    const auto found = names.find(quizzes::UpperCase(target));
    return found == names.end() || found->second == target ? target
                                                           : found->second + " (" + target + ")";
}

// The missed targets, the largest share missed first, then the most missed,
// then by name, as lines.
std::vector<std::string> MissedLines(ProgressQuiz quiz,
                                     const std::map<std::string, Tally>& tallies) {
    std::vector<std::pair<std::string, Tally>> missed;
    for (const auto& [target, tally] : tallies) {
        if (tally.missed > 0) {
            missed.emplace_back(target, tally);
        }
    }
    std::stable_sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) {
        const int64_t left = static_cast<int64_t>(a.second.missed) * b.second.asked;
        const int64_t right = static_cast<int64_t>(b.second.missed) * a.second.asked;
        return left != right ? left > right : a.second.missed > b.second.missed;
    });
    std::vector<std::string> lines;
    for (const auto& [target, tally] : missed) {
        lines.push_back(TargetTitle(quiz, target) + ": missed " + std::to_string(tally.missed) +
                        " of " + std::to_string(tally.asked) + " (" +
                        Percent(tally.missed, tally.asked) + ")");
    }
    return lines;
}

std::string ShareText(const Tally& t) {
    if (t.asked == 0) {
        return "-";
    }
    const int right = t.asked - t.missed;
    return Percent(right, t.asked) + " (" + std::to_string(right) + " of " +
           std::to_string(t.asked) + ")";
}

Figures FiguresOf(const ProgressLog& log) {
    std::map<std::string, Tally> constellations, stars, messier;
    std::map<int64_t, Week> weeks;
    for (const ProgressRecord& r : log.records) {
        std::map<std::string, Tally>& list = r.quiz == ProgressQuiz::Constellation ? constellations
                                             : r.quiz == ProgressQuiz::Star        ? stars
                                                                                   : messier;
        Tally& t = list[r.target];
        ++t.asked;
        t.missed += r.right ? 0 : 1;
        const int64_t monday = MondayOf(r.time);
        Week& w = weeks.try_emplace(monday, Week{monday, {}}).first->second;
        Tally& q = w.byQuiz[static_cast<int>(r.quiz)];
        ++q.asked;
        q.missed += r.right ? 0 : 1;
    }
    Figures f;
    f.constellations = MissedLines(ProgressQuiz::Constellation, constellations);
    f.stars = MissedLines(ProgressQuiz::Star, stars);
    f.messier = MissedLines(ProgressQuiz::MessierNumber, messier);
    for (const auto& [monday, week] : weeks) {
        f.weeks.push_back(week);
        std::string line = "Week of " + DayText(monday) + ":";
        for (int q = 0; q < quizzes::kProgressQuizCount; ++q) {
            line += std::string(q == 0 ? " " : ", ") +
                    quizzes::ProgressQuizTitle(static_cast<ProgressQuiz>(q)) + " " +
                    ShareText(week.byQuiz[q]);
        }
        f.weekLines.push_back(line);
    }
    return f;
}

// The pages as they are drawn.
struct Pages {
    Document* d;
    double width, height;
    double y = kMargin;
    int count = 0;        // pages begun
    std::string running;  // the head of a page that goes on from the last
    // For a format of one page: where the later pages go (nowhere).
    cairo_t* firstPage = nullptr;
    cairo_surface_t* sink = nullptr;
    size_t firstTexts = 0;

    double Bottom() const {
        return height - kMargin;
    }
    void Begin(bool goesOn) {
        if (count > 0) {
            if (d->format == Format::Pdf) {
                NextPage(d);
            } else if (!sink) {
                firstPage = d->cr;
                firstTexts = d->texts.size();
                sink = cairo_recording_surface_create(CAIRO_CONTENT_COLOR, nullptr);
                d->cr = cairo_create(sink);
            }
        }
        ++count;
        cairo_set_source_rgb(d->cr, 1, 1, 1);
        cairo_paint(d->cr);
        cairo_set_source_rgb(d->cr, 0, 0, 0);
        y = kMargin;
        if (goesOn && !running.empty()) {
            SetTextFont(d->cr, kTextSize, true);
            WriteText(d, kMargin, y + 8, running + " (continued)");
            y += 26;
        }
    }
    void Need(double h) {
        if (y + h > Bottom()) {
            Begin(true);
        }
    }
    // Back to the first page's drawing, for a format of one page.
    void Finish() {
        if (sink) {
            cairo_destroy(d->cr);
            cairo_surface_destroy(sink);
            d->cr = firstPage;
            d->texts.resize(firstTexts);
            sink = nullptr;
        }
    }
};

// A line of text, broken after a comma (or a space) where it is wider than
// the page, its further lines indented.
void Line(Pages* p, const std::string& text, double size = kTextSize, bool bold = false) {
    SetTextFont(p->d->cr, size, bold);
    const double room = p->width - 2 * kMargin;
    std::string rest = text;
    double indent = 0;
    while (!rest.empty()) {
        std::string part = rest;
        cairo_text_extents_t e;
        cairo_text_extents(p->d->cr, part.c_str(), &e);
        while (e.x_advance > room - indent) {
            size_t cut = part.rfind(", ");
            cut = cut == std::string::npos || cut == 0 ? part.rfind(' ') : cut + 1;
            if (cut == std::string::npos || cut == 0) {
                break;
            }
            part = part.substr(0, cut);
            cairo_text_extents(p->d->cr, part.c_str(), &e);
        }
        p->Need(kLineGap);
        SetTextFont(p->d->cr, size, bold);
        WriteText(p->d, kMargin + indent, p->y + size, part);
        p->y += kLineGap;
        rest = rest.substr(part.size());
        rest.erase(0, rest.find_first_not_of(' '));
        indent = 16;
    }
}

void Heading(Pages* p, const std::string& text) {
    p->Need(3 * kLineGap);
    p->y += 6;
    Line(p, text, 11, true);
    p->y += 2;
}

// A column of lines under its heading, "none missed" when there are none.
void Section(Pages* p, const std::string& heading, const std::vector<std::string>& lines,
             const std::string& none) {
    Heading(p, heading);
    if (lines.empty()) {
        Line(p, none);
    }
    for (const std::string& line : lines) {
        Line(p, line);
    }
}

std::string MadeText() {
    const std::string made = quizzes::UtcTimeText(static_cast<int64_t>(std::time(nullptr)));
    return "made on " + made.substr(0, 10) + " at " + made.substr(11, 5) + " UTC";
}

// The marker of a quiz's line: a circle, a square, a triangle, a diamond.
void Marker(cairo_t* cr, int quiz, double x, double y) {
    cairo_new_path(cr);
    if (quiz == 0) {
        cairo_arc(cr, x, y, 2.6, 0, 2 * kPi);
    } else if (quiz == 1) {
        cairo_rectangle(cr, x - 2.4, y - 2.4, 4.8, 4.8);
    } else {
        const double s = 3.2;
        cairo_move_to(cr, x, y - s);
        if (quiz == 2) {
            cairo_line_to(cr, x + s, y + s * 0.8);
            cairo_line_to(cr, x - s, y + s * 0.8);
        } else {
            cairo_line_to(cr, x + s, y);
            cairo_line_to(cr, x, y + s);
            cairo_line_to(cr, x - s, y);
        }
        cairo_close_path(cr);
    }
    cairo_fill(cr);
}

// The share of right answers of each quiz, week by week: a line a quiz with
// a marker at each week it was asked in, labelled at its last week.
void DrawWeeklyChart(Pages* p, const std::vector<Week>& weeks) {
    Heading(p, "Share of right answers, week by week");
    p->Need(kChartHeight + 30);
    cairo_t* cr = p->d->cr;
    const double left = kMargin + 30;
    const double right = p->width - kMargin - kDirectLabelRoom;
    const double top = p->y + 4;
    const double bottom = top + kChartHeight;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 0.8);
    cairo_rectangle(cr, left, top, right - left, bottom - top);
    cairo_stroke(cr);
    SetTextFont(cr, 8);
    const char* marks[] = {"0%", "50%", "100%"};
    for (int i = 0; i < 3; ++i) {
        WriteText(p->d, left - 26, bottom - i * kChartHeight / 2 + 3, marks[i]);
    }
    p->y = bottom + 22;
    if (weeks.empty()) {
        return;
    }
    const size_t n = weeks.size();
    auto xOf = [&](size_t i) {
        return n == 1 ? (left + right) / 2 : left + 8 + i * (right - left - 16) / (n - 1);
    };
    const size_t every = (n + 5) / 6;
    for (size_t i = 0; i < n; i += every) {
        WriteText(p->d, xOf(i) - 20, bottom + 11, DayText(weeks[i].firstDay));
    }
    std::vector<std::pair<double, int>> ends;  // the y of each line's last week, its quiz
    for (int q = 0; q < quizzes::kProgressQuizCount; ++q) {
        std::vector<PagePoint> points;
        for (size_t i = 0; i < n; ++i) {
            const Tally& t = weeks[i].byQuiz[q];
            if (t.asked > 0) {
                const double share = static_cast<double>(t.asked - t.missed) / t.asked;
                points.push_back(PagePoint{xOf(i), bottom - share * kChartHeight});
            }
        }
        if (points.empty()) {
            continue;
        }
        cairo_set_source_rgb(cr, kQuizColours[q].r, kQuizColours[q].g, kQuizColours[q].b);
        cairo_set_line_width(cr, 1.4);
        cairo_set_dash(cr, kQuizDashes[q].data(), static_cast<int>(kQuizDashes[q].size()), 0);
        for (size_t i = 0; i < points.size(); ++i) {
            (i == 0 ? cairo_move_to : cairo_line_to)(cr, points[i].x, points[i].y);
        }
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        for (const PagePoint& m : points) {
            Marker(cr, q, m.x, m.y);
        }
        ends.emplace_back(points.back().y, q);
    }
    // The labels beside the chart, each at its line's height, kept apart.
    std::sort(ends.begin(), ends.end());
    double lastY = -1e9;
    SetTextFont(cr, 8);
    for (auto& [y, q] : ends) {
        y = std::max(y + 3, lastY + 10);
        lastY = y;
        cairo_set_source_rgb(cr, kQuizColours[q].r, kQuizColours[q].g, kQuizColours[q].b);
        Marker(cr, q, right + 9, y - 3);
        cairo_set_source_rgb(cr, 0, 0, 0);
        WriteText(p->d, right + 15, y, quizzes::ProgressQuizTitle(static_cast<ProgressQuiz>(q)));
    }
}

void DrawLearner(Pages* p, const Learner& learner, const std::string& record, bool letter) {
    const ProgressLog& log = learner.log;
    const Figures f = FiguresOf(log);
    p->running = learner.name;
    p->Begin(false);
    SetTextFont(p->d->cr, 16, true);
    WriteText(p->d, kMargin, p->y + 14, "Progress report: " + learner.name);
    SetTextFont(p->d->cr, kTextSize);
    WriteText(p->d, kMargin, p->y + 30,
              "Record: " + record + "; " + MadeText() + "; " + std::to_string(log.records.size()) +
                  " records read, " + std::to_string(log.skipped) + " lines skipped");
    WriteText(p->d, kMargin, p->y + 43,
              "The maps: each constellation filled by how well its constellation-quiz answers say "
              "it is known.");
    WriteText(p->d, kMargin, p->y + 55,
              "Known: right three times in a row since the last miss; mostly missed: fewer than "
              "half right.");
    const MapLayout maps = ReportPageMaps(letter);
    MapSteps steps{};
    int counts[kKnowledgeCount] = {};
    for (int k = 0; k < chart::kConstellationCount; ++k) {
        const Knowledge known = ConstellationKnowledge(log, k);
        steps[k] = static_cast<int>(known);
        ++counts[steps[k]];
    }
    DrawSkyMaps(p->d, maps, steps);
    std::array<std::string, kMapSteps> words;
    for (int k = 0; k < kMapSteps; ++k) {
        words[k] = std::string(KnowledgeName(static_cast<Knowledge>(k))) + " (" +
                   std::to_string(counts[k]) + ")";
    }
    DrawStepLegend(p->d, kMargin, MapBottom(maps) + 18, p->width - 2 * kMargin, words);
    p->y = MapBottom(maps) + 30;
    DrawWeeklyChart(p, f.weeks);
    for (const std::string& line : f.weekLines) {
        Line(p, line, 8.5);
    }
    Section(p, "Constellations missed, the largest share first", f.constellations, "none missed");
    Section(p, "Stars missed, the largest share first", f.stars, "none missed");
    Section(p, "Messier objects missed, the largest share first", f.messier, "none missed");
}

// The class's first pages: the map, "revise next" and the learners by mastery.
void DrawClass(Pages* p, const ClassProgress& c, bool letter) {
    const int learners = static_cast<int>(c.learners.size());
    long records = 0;
    long skipped = 0;
    for (const Learner& l : c.learners) {
        records += static_cast<long>(l.log.records.size());
        skipped += l.log.skipped;
    }
    p->running = "Class report";
    p->Begin(false);
    SetTextFont(p->d->cr, 16, true);
    WriteText(p->d, kMargin, p->y + 14, "Class report: " + std::to_string(learners) + " learners");
    SetTextFont(p->d->cr, kTextSize);
    WriteText(p->d, kMargin, p->y + 30,
              std::to_string(records) + " records read, " + std::to_string(skipped) +
                  " lines skipped; " + MadeText());
    WriteText(p->d, kMargin, p->y + 43,
              "The maps: each constellation filled by the share of the class who know it (right "
              "three times");
    WriteText(p->d, kMargin, p->y + 55,
              "in a row since their last miss in the constellation quiz); each learner's own pages "
              "follow the class's.");
    const MapLayout maps = ReportPageMaps(letter);
    MapSteps steps{};
    int counts[kMapSteps] = {};
    for (int k = 0; k < chart::kConstellationCount; ++k) {
        steps[k] = ClassStep(ShareKnown(c, ProgressQuiz::Constellation, chart::AbbrevFor(k)));
        ++counts[steps[k]];
    }
    DrawSkyMaps(p->d, maps, steps);
    const char* stepWords[kMapSteps] = {"Known by none", "By under half", "By half or more",
                                        "By every learner"};
    std::array<std::string, kMapSteps> words;
    for (int k = 0; k < kMapSteps; ++k) {
        words[k] = std::string(stepWords[k]) + " (" + std::to_string(counts[k]) + ")";
    }
    DrawStepLegend(p->d, kMargin, MapBottom(maps) + 18, p->width - 2 * kMargin, words);
    p->y = MapBottom(maps) + 30;
    Heading(p, "Revise next: what most of the class has not learned");
    for (int q = 0; q < quizzes::kProgressQuizCount; ++q) {
        const ProgressQuiz quiz = static_cast<ProgressQuiz>(q);
        std::vector<std::string> lines;
        for (const quizzes::ClassTarget& t : quizzes::ReviseNext(c, quiz, kReviseMost)) {
            lines.push_back(
                TargetTitle(quiz, t.target) + ": known by " + std::to_string(t.knownBy) + " of " +
                std::to_string(learners) + ", missed by " + std::to_string(t.missedBy) + "; " +
                std::to_string(t.missed) + " of " + std::to_string(t.answers) + " answers wrong");
        }
        p->Need(2 * kLineGap);
        Line(p, quizzes::ProgressQuizTitle(quiz), 9.5, true);
        if (lines.empty()) {
            Line(p, "nothing most of the class has not learned");
        }
        for (const std::string& line : lines) {
            Line(p, line);
        }
    }

    // The learners, the most constellations known first.
    struct Row {
        std::string name;
        int known[quizzes::kProgressQuizCount] = {};
        int answers = 0;
        int right = 0;
    };
    std::vector<Row> rows;
    for (const Learner& l : c.learners) {
        Row row{l.name};
        std::map<std::pair<ProgressQuiz, std::string>, bool> seen;
        for (const ProgressRecord& r : l.log.records) {
            ++row.answers;
            row.right += r.right ? 1 : 0;
            seen[{r.quiz, r.target}] = true;
        }
        for (const auto& [key, unused] : seen) {
            row.known[static_cast<int>(key.first)] +=
                quizzes::TargetKnown(l.log, key.first, key.second) ? 1 : 0;
        }
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int64_t left = static_cast<int64_t>(a.right) * std::max(b.answers, 1);
        const int64_t right = static_cast<int64_t>(b.right) * std::max(a.answers, 1);
        return a.known[0] != b.known[0] ? a.known[0] > b.known[0] : left > right;
    });
    p->Begin(false);
    Heading(p, "Learners by mastery: targets known, then share of right answers");
    const double columns[] = {kMargin,       kMargin + 170, kMargin + 245, kMargin + 290,
                              kMargin + 350, kMargin + 410, kMargin + 460};
    const char* heads[] = {"Learner",       "Constellations", "Stars", "Messier nos.",
                           "Messier types", "Answers",        "Right"};
    const auto row = [&](const std::vector<std::string>& cells, bool bold) {
        p->Need(kLineGap);
        SetTextFont(p->d->cr, 8.5, bold);
        for (size_t i = 0; i < cells.size(); ++i) {
            WriteText(p->d, columns[i], p->y + 9, cells[i]);
        }
        p->y += kLineGap;
    };
    row(std::vector<std::string>(std::begin(heads), std::end(heads)), true);
    for (const Row& r : rows) {
        row({r.name, std::to_string(r.known[0]) + " of 88", std::to_string(r.known[1]),
             std::to_string(r.known[2]), std::to_string(r.known[3]), std::to_string(r.answers),
             r.answers ? Percent(r.right, r.answers) : "-"},
            false);
    }
    Line(p, "Known: right three times in a row since the last miss.", 8);
}

}  // namespace

Rgb KnowledgeColour(Knowledge k) {
    return MapStepLook(static_cast<int>(k)).fill;
}

Knowledge ConstellationKnowledge(const ProgressLog& log, int index) {
    return quizzes::TargetKnowledge(log, ProgressQuiz::Constellation, chart::AbbrevFor(index));
}

int ClassStep(double share) {
    return share <= 0 ? 0 : share < 0.5 ? 1 : share < 1 ? 2 : 3;
}

MapLayout ReportPageMaps(bool letter) {
    return ReportMapLayout((letter ? kLetter : kA4).width, kMapsTop);
}

PagePoint MapPointOf(double raHours, double decDegrees, bool letter) {
    return MapPoint(ReportPageMaps(letter), decDegrees >= 0, raHours, decDegrees);
}

std::string ReportText(const ProgressLog& log) {
    const Figures f = FiguresOf(log);
    std::string text;
    auto add = [&](const std::string& heading, const std::vector<std::string>& lines) {
        text += heading + "\n";
        for (const std::string& line : lines) {
            text += line + "\n";
        }
    };
    add("Constellations missed", f.constellations);
    add("Stars missed", f.stars);
    add("Messier objects missed", f.messier);
    add("Share of right answers, week by week", f.weekLines);
    return text;
}

bool MakeProgressReport(const ReportRequest& request, std::string* bytes, std::string* error) {
    std::vector<Learner> learners;
    std::map<std::string, std::string> recordOf;  // learner -> the record as named
    for (const ReportRecord& r : request.records) {
        std::error_code ec;
        Learner l{r.name, {}};
        if (!std::filesystem::is_regular_file(r.path, ec)) {
            *error = "cannot read the progress record " + r.record;
            return false;
        }
        if (!quizzes::ReadProgressFile(r.path, &l.log, error)) {
            *error = "cannot read the progress record " + r.record + ": " + *error;
            return false;
        }
        // The same whatever the order: the first name of a learner's records.
        const auto [at, added] = recordOf.try_emplace(r.name, r.record);
        at->second = std::min(at->second, r.record);
        learners.push_back(std::move(l));
    }
    const ClassProgress c = quizzes::GatherClass(std::move(learners));
    const PaperSize size = request.letter ? kLetter : kA4;
    Document d;
    if (!OpenDocument(FormatOf(request.out), size.width, size.height, &d)) {
        *error = "cairo could not start the drawing";
        return false;
    }
    Pages pages{&d, size.width, size.height, kMargin, 0, {}, nullptr, nullptr, 0};
    if (c.learners.size() > 1) {
        DrawClass(&pages, c, request.letter);
    }
    for (const Learner& l : c.learners) {
        DrawLearner(&pages, l, recordOf[l.name], request.letter);
    }
    pages.Finish();
    if (!CloseDocument(&d, bytes)) {
        *error = "cairo could not finish the drawing";
        return false;
    }
    return true;
}

}  // namespace paper
