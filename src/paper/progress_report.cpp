// The pages are drawn in order by the cursor of report_pages.h, so no page
// grows with the record.
#include "paper/progress_report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <vector>

#include "chart/catalogue.h"
#include "paper/report_pages.h"
#include "paper/vector_chart.h"
#include "quizzes/memory.h"
#include "quizzes/record_summary.h"
#include "runtime/safetext.h"

namespace paper {

namespace {

using quizzes::ClassProgress;
using quizzes::Learner;
using quizzes::ProgressLog;
using quizzes::ProgressQuiz;
using quizzes::ProgressRecord;

constexpr double kMapsTop = 96;
constexpr double kChartHeight = 110;
constexpr double kDirectLabelRoom = 95;
constexpr size_t kReviseMost = 6;
constexpr double kPi = 3.14159265358979323846;
// A file name is cut to this many characters (a target from the record is
// cut by the summary, record_summary.h).
constexpr size_t kLongestName = 100;

// Blue, orange, bluish green and reddish purple, apart to most eyes, each
// line also dashed and marked in its own way.
const Rgb kQuizColours[quizzes::kProgressQuizCount] = {
    {0.0, 0.45, 0.70}, {0.90, 0.62, 0.0}, {0.0, 0.62, 0.45}, {0.80, 0.47, 0.65}};
struct Dashes {
    double lengths[4];
    int count;
};
constexpr Dashes kQuizDashes[quizzes::kProgressQuizCount] = {
    {{0, 0, 0, 0}, 0}, {{5, 2, 0, 0}, 2}, {{1.2, 2, 0, 0}, 2}, {{5, 2, 1.2, 2}, 4}};

using quizzes::DayText;
using quizzes::ShareText;
using quizzes::Tally;
using Week = quizzes::WeekTally;

// What a learner's pages show in words, worked out once.
struct Figures {
    std::vector<std::string> constellations, stars, messier;
    std::vector<Week> weeks;
    std::vector<std::string> weekLines;
    quizzes::MemoryBook memories;
    std::vector<quizzes::QuizMemorySummary> memory;  // by quiz; empty unless asked for
};

// The missed targets, the largest share missed first, then the most missed,
// then by name, as lines.
std::vector<std::string> MissedLines(ProgressQuiz quiz,
                                     const std::map<std::string, Tally, std::less<>>& tallies) {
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
                        PercentText(tally.missed, tally.asked) + ")");
    }
    return lines;
}

// The figures of a record; with memory, each quiz's memory at now too.
Figures FiguresOf(const ProgressLog& log, bool memory, int64_t now) {
    const quizzes::RecordTally tally = quizzes::TallyLog(log);
    const auto& constellations = tally.constellations;
    const auto& stars = tally.stars;
    const auto& messier = tally.messier;
    Figures f;
    f.constellations = MissedLines(ProgressQuiz::Constellation, constellations);
    f.stars = MissedLines(ProgressQuiz::Star, stars);
    f.messier = MissedLines(ProgressQuiz::MessierNumber, messier);
    f.memories = tally.memories;
    if (memory) {
        f.memory = quizzes::SummariseWithMemory(tally, now).memory;
    }
    for (const auto& [monday, week] : tally.weeks) {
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
void DrawWeeklyChart(ReportPages* p, const std::vector<Week>& weeks) {
    ReportHeading(p, "Share of right answers, week by week");
    p->Need(kChartHeight + 30);
    cairo_t* cr = p->d->cr;
    const double left = kReportMargin + 30;
    const double right = p->width - kReportMargin - kDirectLabelRoom;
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
        cairo_set_dash(cr, kQuizDashes[q].lengths, kQuizDashes[q].count, 0);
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

// What is due, quiz by quiz: the counts and the targets most likely
// forgotten by next week, two quizzes a row.
std::vector<std::string> MemoryColumnLines(int quiz, const quizzes::QuizMemorySummary& m) {
    std::vector<std::string> lines = {
        quizzes::ProgressQuizTitle(static_cast<ProgressQuiz>(quiz)),
        "Due now: " + std::to_string(m.dueNow),
        "Due this week: " + std::to_string(m.dueThisWeek),
        "New: " + std::to_string(m.fresh) + " of " + std::to_string(m.targets),
        "Known: " + std::to_string(m.known),
        "Likely forgotten by next week:"};
    for (const quizzes::TargetRecall& t : m.forgottenByNextWeek) {
        lines.push_back(TargetTitle(static_cast<ProgressQuiz>(quiz), t.target) + " " +
                        quizzes::PercentText(t.recall));
    }
    if (m.forgottenByNextWeek.empty()) {
        lines.push_back("none");
    }
    return lines;
}

void DrawMemorySection(ReportPages* p, const std::vector<quizzes::QuizMemorySummary>& memory) {
    ReportHeading(p, "What is due: recall now and in a week");
    const double column = (p->width - 2 * kReportMargin) / 2;
    for (size_t row = 0; row < memory.size(); row += 2) {
        std::vector<std::string> lines[2];
        size_t longest = 0;
        for (size_t q = row; q < std::min(row + 2, memory.size()); ++q) {
            lines[q - row] = MemoryColumnLines(static_cast<int>(q), memory[q]);
            longest = std::max(longest, lines[q - row].size());
        }
        p->Need(kReportLineGap * static_cast<double>(longest) + 6);
        for (int c = 0; c < 2; ++c) {
            double y = p->y;
            for (size_t i = 0; i < lines[c].size(); ++i) {
                SetTextFont(p->d->cr, i == 0 ? 10 : kReportTextSize, i == 0 || i == 5);
                WriteText(p->d, kReportMargin + c * column, y + kReportTextSize, lines[c][i]);
                y += kReportLineGap;
            }
        }
        p->y += kReportLineGap * static_cast<double>(longest) + 6;
    }
}

void DrawLearner(ReportPages* p, const Learner& learner, const std::string& record, bool letter,
                 int64_t now) {
    const ProgressLog& log = learner.log;
    const Figures f = FiguresOf(log, true, now);
    const std::string name = runtime::SafeText(learner.name, kLongestName);
    p->running = name;
    p->Begin(false);
    SetTextFont(p->d->cr, 16, true);
    WriteText(p->d, kReportMargin, p->y + 14, "Progress report: " + name);
    SetTextFont(p->d->cr, kReportTextSize);
    WriteText(p->d, kReportMargin, p->y + 30,
              "Record: " + runtime::SafeText(record, kLongestName) + "; " + MadeText() + "; " +
                  std::to_string(log.records.size()) + " records read, " +
                  std::to_string(log.skipped) + " lines skipped");
    WriteText(p->d, kReportMargin, p->y + 43,
              "The maps: each constellation filled by how well its constellation-quiz answers say "
              "it is known.");
    WriteText(p->d, kReportMargin, p->y + 55,
              "Known: its recall now 90 % or more by practice's memory model; mostly missed: fewer "
              "than half right.");
    const MapLayout maps = ReportPageMaps(letter);
    MapSteps steps{};
    int counts[kKnowledgeCount] = {};
    for (int k = 0; k < chart::kConstellationCount; ++k) {
        const Knowledge known = ConstellationKnowledge(f.memories, k, now);
        steps[k] = static_cast<int>(known);
        ++counts[steps[k]];
    }
    DrawSkyMaps(p->d, maps, steps);
    std::array<std::string, kMapSteps> words;
    for (int k = 0; k < kMapSteps; ++k) {
        words[k] = std::string(KnowledgeName(static_cast<Knowledge>(k))) + " (" +
                   std::to_string(counts[k]) + ")";
    }
    DrawStepLegend(p->d, kReportMargin, MapBottom(maps) + 18, p->width - 2 * kReportMargin, words);
    p->y = MapBottom(maps) + 30;
    if (log.summary.unreadBytes > 0) {
        // A record beyond what a start reads is summarised by its latest records.
        ReportLine(p,
                   "Read in part: the record is " + std::to_string(log.summary.fileBytes >> 20) +
                       " MB: its last " + std::to_string(quizzes::kLargestRead >> 20) +
                       " MB were read.",
                   8.5);
    }
    DrawWeeklyChart(p, f.weeks);
    for (const std::string& line : f.weekLines) {
        ReportLine(p, line, 8.5);
    }
    ReportSection(p, "Constellations missed, the largest share first", f.constellations,
                  "none missed");
    ReportSection(p, "Stars missed, the largest share first", f.stars, "none missed");
    ReportSection(p, "Messier objects missed, the largest share first", f.messier, "none missed");
    DrawMemorySection(p, f.memory);
}

// The class's first pages: the map, "revise next" and the learners by mastery.
void DrawClass(ReportPages* p, const ClassProgress& c, bool letter) {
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
    WriteText(p->d, kReportMargin, p->y + 14,
              "Class report: " + std::to_string(learners) + " learners");
    SetTextFont(p->d->cr, kReportTextSize);
    WriteText(p->d, kReportMargin, p->y + 30,
              std::to_string(records) + " records read, " + std::to_string(skipped) +
                  " lines skipped; " + MadeText());
    WriteText(p->d, kReportMargin, p->y + 43,
              "The maps: each constellation filled by the share of the class who know it (their "
              "recall now 90 %");
    WriteText(p->d, kReportMargin, p->y + 55,
              "or more by practice's memory model); each learner's own pages "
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
    DrawStepLegend(p->d, kReportMargin, MapBottom(maps) + 18, p->width - 2 * kReportMargin, words);
    p->y = MapBottom(maps) + 30;
    ReportHeading(p, "Revise next: what most of the class has not learned");
    for (int q = 0; q < quizzes::kProgressQuizCount; ++q) {
        const ProgressQuiz quiz = static_cast<ProgressQuiz>(q);
        std::vector<std::string> lines;
        for (const quizzes::ClassTarget& t : quizzes::ReviseNext(c, quiz, kReviseMost)) {
            lines.push_back(
                TargetTitle(quiz, t.target) + ": known by " + std::to_string(t.knownBy) + " of " +
                std::to_string(learners) + ", missed by " + std::to_string(t.missedBy) + "; " +
                std::to_string(t.missed) + " of " + std::to_string(t.answers) + " answers wrong");
        }
        p->Need(2 * kReportLineGap);
        ReportLine(p, quizzes::ProgressQuizTitle(quiz), 9.5, true);
        if (lines.empty()) {
            ReportLine(p, "nothing most of the class has not learned");
        }
        for (const std::string& line : lines) {
            ReportLine(p, line);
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
        Row row{runtime::SafeText(l.name, kLongestName)};
        std::map<std::pair<ProgressQuiz, std::string>, bool> seen;
        for (const ProgressRecord& r : l.log.records) {
            ++row.answers;
            row.right += r.right ? 1 : 0;
            seen[{r.quiz, r.target}] = true;
        }
        for (const auto& [key, unused] : seen) {
            row.known[static_cast<int>(key.first)] +=
                quizzes::TargetKnown(l.memories, key.first, key.second, c.now) ? 1 : 0;
        }
        rows.push_back(row);
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        const int64_t left = static_cast<int64_t>(a.right) * std::max(b.answers, 1);
        const int64_t right = static_cast<int64_t>(b.right) * std::max(a.answers, 1);
        return a.known[0] != b.known[0] ? a.known[0] > b.known[0] : left > right;
    });
    p->Begin(false);
    ReportHeading(p, "Learners by mastery: targets known, then share of right answers");
    const double columns[] = {kReportMargin,       kReportMargin + 170, kReportMargin + 245,
                              kReportMargin + 290, kReportMargin + 350, kReportMargin + 410,
                              kReportMargin + 460};
    const char* heads[] = {"Learner",       "Constellations", "Stars", "Messier nos.",
                           "Messier types", "Answers",        "Right"};
    const auto row = [&](const std::vector<std::string>& cells, bool bold) {
        p->Need(kReportLineGap);
        SetTextFont(p->d->cr, 8.5, bold);
        for (size_t i = 0; i < cells.size(); ++i) {
            WriteText(p->d, columns[i], p->y + 9, cells[i]);
        }
        p->y += kReportLineGap;
    };
    row(std::vector<std::string>(std::begin(heads), std::end(heads)), true);
    for (const Row& r : rows) {
        row({r.name, std::to_string(r.known[0]) + " of 88", std::to_string(r.known[1]),
             std::to_string(r.known[2]), std::to_string(r.known[3]), std::to_string(r.answers),
             r.answers ? PercentText(r.right, r.answers) : "-"},
            false);
    }
    ReportLine(p, "Known: recall now 90 % or more by practice's memory model.", 8);
}

}  // namespace

Rgb KnowledgeColour(Knowledge k) {
    return MapStepLook(static_cast<int>(k)).fill;
}

Knowledge ConstellationKnowledge(const quizzes::MemoryBook& memories, int index, int64_t now) {
    return quizzes::TargetKnowledge(memories, ProgressQuiz::Constellation, chart::AbbrevFor(index),
                                    now);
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
    const Figures f = FiguresOf(log, false, 0);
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
        Learner l{r.name, {}, {}};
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
    const int64_t now = static_cast<int64_t>(std::time(nullptr));
    const ClassProgress c = quizzes::GatherClass(std::move(learners), now);
    const PaperSize size = request.letter ? kLetter : kA4;
    Document d;
    if (!OpenDocument(FormatOf(request.out), size.width, size.height, &d)) {
        *error = "cairo could not start the drawing";
        return false;
    }
    ReportPages pages{&d, size.width, size.height, kReportMargin, 0, {}, nullptr, nullptr, 0};
    if (c.learners.size() > 1) {
        DrawClass(&pages, c, request.letter);
    }
    for (const Learner& l : c.learners) {
        DrawLearner(&pages, l, recordOf[l.name], request.letter, now);
    }
    pages.Finish();
    if (!CloseDocument(&d, bytes)) {
        *error = "cairo could not finish the drawing";
        return false;
    }
    return true;
}

}  // namespace paper
