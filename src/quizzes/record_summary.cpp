/*
 * Turns a progress record into tallies, then into sorted lines, figures and JSON, and merges two
 * record texts. TallyLog and TallyText both feed TallyRecord, so a parsed log and a raw text are
 * counted by the same rules. SummariseTally reads the finished tally, SummariseWithMemory adds the
 * recall figures for a given time, and SummaryJson writes the result out. Weeks are keyed by the
 * day number of their Monday in UTC, which ties a record's time to its line. MergeRecordTexts
 * stands apart: it works on the lines themselves and touches no tally.
 */
#include "quizzes/record_summary.h"

#include <algorithm>
#include <cmath>

#include "runtime/safetext.h"

namespace quizzes {

namespace {

// The missed targets of tallies, most missed first (then by name), as lines.
std::vector<std::string> MissedLines(const std::map<std::string, Tally, std::less<>>& tallies) {
    std::vector<std::pair<std::string, Tally>> missed;
    for (const auto& [target, tally] : tallies) {
        if (tally.missed > 0) {
            missed.emplace_back(target, tally);
        }
    }
    // The map hands the targets over in name order, and the stable sort keeps that order among
    // equal counts. A plain sort could shuffle them.
    std::stable_sort(missed.begin(), missed.end(), [](const auto& a, const auto& b) {
        return a.second.missed > b.second.missed;
    });
    std::vector<std::string> lines;
    for (const auto& [target, tally] : missed) {
        lines.push_back(runtime::SafeText(target, kLongestTarget) + ": missed " +
                        std::to_string(tally.missed) + " of " + std::to_string(tally.asked));
    }
    return lines;
}

void AddJsonString(std::string* out, const std::string& text) {
    static const char kHex[] = "0123456789abcdef";
    *out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            *out += '\\';
            *out += c;
        } else if (byte < 0x20) {
            *out += "\\u00";
            *out += kHex[byte >> 4];
            *out += kHex[byte & 15];
        } else {
            *out += c;
        }
    }
    *out += '"';
}

void AddJsonStrings(std::string* out, const std::vector<std::string>& lines) {
    *out += '[';
    for (size_t i = 0; i < lines.size(); ++i) {
        *out += i ? "," : "";
        AddJsonString(out, lines[i]);
    }
    *out += ']';
}

void AddJsonField(std::string* out, const char* name, long value) {
    *out += std::string("\"") + name + "\":" + std::to_string(value);
}

std::vector<std::string> ForgottenLines(const QuizMemorySummary& s) {
    std::vector<std::string> lines;
    for (const TargetRecall& t : s.forgottenByNextWeek) {
        lines.push_back(RecallLine(t));
    }
    return lines;
}

}  // namespace

// Counts one answer in three places: its target, its week and its quiz's memory. The quiz number
// indexes byQuiz directly, so it must lie below kProgressQuizCount.
void TallyRecord(RecordTally* tally, const ProgressRecord& r) {
    ++tally->records;
    std::map<std::string, Tally, std::less<>>& list =
        r.quiz == ProgressQuiz::Constellation ? tally->constellations
        : r.quiz == ProgressQuiz::Star        ? tally->stars
                                              : tally->messier;
    auto found = list.find(r.target);
    if (found == list.end()) {
        found = list.emplace(r.target, Tally{}).first;
    }
    Tally& t = found->second;
    ++t.asked;
    t.missed += r.right ? 0 : 1;
    const int64_t monday = MondayOf(r.time);
    // An existing week is left as it stands; the fresh WeekTally goes in only for the first record
    // of that Monday.
    WeekTally& w = tally->weeks.try_emplace(monday, WeekTally{monday, {}}).first->second;
    Tally& q = w.byQuiz[static_cast<int>(r.quiz)];
    ++q.asked;
    q.missed += r.right ? 0 : 1;
    Learn(&tally->memories, r.quiz, r.target, r.right, r.time);
}

RecordTally TallyLog(const ProgressLog& log) {
    RecordTally tally;
    for (const ProgressRecord& r : log.records) {
        TallyRecord(&tally, r);
    }
    tally.skipped = log.skipped;
    return tally;
}

RecordTally TallyText(const std::string& text) {
    RecordTally tally;
    ProgressSummary summary;
    // The reader's callback adds to the local tally by reference, so the reader must not outlive
    // it. The skipped count is copied after Finish, when the reading is over.
    ProgressReader reader([&tally](const ProgressRecord& r) { TallyRecord(&tally, r); }, &summary);
    reader.Feed(text.data(), text.size());
    reader.Finish();
    tally.skipped = summary.skipped;
    return tally;
}

RecordSummary SummariseTally(const RecordTally& tally) {
    RecordSummary s;
    s.records = tally.records;
    s.skipped = tally.skipped;
    s.constellations = MissedLines(tally.constellations);
    s.stars = MissedLines(tally.stars);
    s.messier = MissedLines(tally.messier);
    // The map's key order gives the weeks in order of time. A week without a record has no entry,
    // so gaps are not filled with empty lines.
    for (const auto& [monday, week] : tally.weeks) {
        s.weeks.push_back(week);
        std::string line = "Week of " + DayText(monday) + ":";
        for (int q = 0; q < kProgressQuizCount; ++q) {
            line += std::string(q == 0 ? " " : ", ") +
                    ProgressQuizName(static_cast<ProgressQuiz>(q)) + " " +
                    ShareText(week.byQuiz[q]);
        }
        s.weekLines.push_back(line);
    }
    return s;
}

RecordSummary SummariseWithMemory(const RecordTally& tally, int64_t now) {
    RecordSummary s = SummariseTally(tally);
    for (int q = 0; q < kProgressQuizCount; ++q) {
        const auto quiz = static_cast<ProgressQuiz>(q);
        // The position in memory is the quiz's number, which SummaryJson relies on to name the
        // entry.
        s.memory.push_back(SummariseQuiz(tally.memories, quiz, CatalogueTargets(quiz), now));
    }
    return s;
}

int64_t MondayOf(int64_t seconds) {
    // Division rounds toward zero, so a time before 1970 with a remainder needs one day less:
    // second -1 gives quotient 0 and a negative remainder, hence day -1.
    const int64_t day = seconds / kSecondsPerDay - (seconds % kSecondsPerDay < 0 ? 1 : 0);
    // 1970-01-01 was a Thursday: three days after a Monday.
    int64_t sinceMonday = (day + 3) % 7;
    // The remainder of a negative number is negative in C++. Day -4, a Sunday, gives (-4 + 3) % 7
    // = -1, which becomes 6, and the Monday is day -10.
    if (sinceMonday < 0) {
        sinceMonday += 7;
    }
    return day - sinceMonday;
}

std::string DayText(int64_t day) {
    return UtcTimeText(day * kSecondsPerDay).substr(0, 10);
}

std::string ShareText(const Tally& t) {
    // Also keeps the division below from a zero divisor.
    if (t.asked == 0) {
        return "-";
    }
    const int right = t.asked - t.missed;
    // Rounds to the nearest whole percent in integers, halves upward, by adding half the divisor
    // first. For 2 of 3 right: (400 + 3) / 6 = 67; for 1 of 8: (200 + 8) / 16 = 13.
    return std::to_string((200 * right + t.asked) / (2 * t.asked)) + "% (" + std::to_string(right) +
           " of " + std::to_string(t.asked) + ")";
}

std::string PercentText(double recall) {
    // Halves go upward here as in ShareText: 0.625 becomes 63%.
    return std::to_string(static_cast<int>(std::floor(recall * 100 + 0.5))) + "%";
}

std::string RecallLine(const TargetRecall& t) {
    return runtime::SafeText(t.target, kLongestTarget) + " " + PercentText(t.recall);
}

std::string MemoryLine(const QuizMemorySummary& s) {
    return "due now " + std::to_string(s.dueNow) + ", due this week " +
           std::to_string(s.dueThisWeek) + ", new " + std::to_string(s.fresh) + " of " +
           std::to_string(s.targets) + ", known " + std::to_string(s.known);
}

// Written by hand in a fixed key order. The fixed names go out as they are; text that comes from
// data goes through AddJsonString. Without memory summaries, "quizzes" is an empty array.
std::string SummaryJson(const RecordSummary& s) {
    std::string out = "{";
    AddJsonField(&out, "records", s.records);
    out += ',';
    AddJsonField(&out, "skipped", s.skipped);
    out += ",\"constellations\":";
    AddJsonStrings(&out, s.constellations);
    out += ",\"stars\":";
    AddJsonStrings(&out, s.stars);
    out += ",\"messier\":";
    AddJsonStrings(&out, s.messier);
    out += ",\"weekLines\":";
    AddJsonStrings(&out, s.weekLines);
    out += ",\"weeks\":[";
    for (size_t i = 0; i < s.weeks.size(); ++i) {
        const WeekTally& w = s.weeks[i];
        out += i ? ",{" : "{";
        out += "\"monday\":";
        AddJsonString(&out, DayText(w.firstDay));
        // Both lists are built in one pass and share the quiz order, so the same index in each
        // speaks of the same quiz. The right answers are derived, since a tally keeps only asked
        // and missed.
        std::string asked, right;
        for (int q = 0; q < kProgressQuizCount; ++q) {
            asked += (q ? "," : "") + std::to_string(w.byQuiz[q].asked);
            right += (q ? "," : "") + std::to_string(w.byQuiz[q].asked - w.byQuiz[q].missed);
        }
        out += ",\"asked\":[" + asked + "],\"right\":[" + right + "]}";
    }
    out += "],\"quizzes\":[";
    for (size_t q = 0; q < s.memory.size(); ++q) {
        const QuizMemorySummary& m = s.memory[q];
        out += q ? ",{" : "{";
        out += "\"quiz\":";
        AddJsonString(&out, ProgressQuizName(static_cast<ProgressQuiz>(q)));
        // The first pair spells out its type so that the list's element type can be deduced; the
        // bare braces after it then convert to the same type.
        for (const auto& [name, value] : {std::pair<const char*, int>{"targets", m.targets},
                                          {"fresh", m.fresh},
                                          {"dueNow", m.dueNow},
                                          {"dueThisWeek", m.dueThisWeek},
                                          {"known", m.known}}) {
            out += ',';
            AddJsonField(&out, name, value);
        }
        out += ",\"line\":";
        AddJsonString(&out, MemoryLine(m));
        out += ",\"forgotten\":";
        AddJsonStrings(&out, ForgottenLines(m));
        out += '}';
    }
    out += "]}";
    return out;
}

// Reads a and then b line by line, keeps the lines that parse, and writes them out sorted by time
// under a new header. Equality is by the line's whole text, so two records of one second that
// differ in anything are both kept.
std::string MergeRecordTexts(const std::string& a, const std::string& b) {
    struct Line {
        int64_t time;
        std::string text;
    };
    std::vector<Line> lines;
    // How many times a holds each line not yet met again in b: a record of
    // b is new only beyond them.
    std::map<std::string, int, std::less<>> held;
    // The text a must come first: its pass fills held, which the pass over b uses up.
    for (const bool first : {true, false}) {
        const std::string* text = first ? &a : &b;
        size_t start = 0;
        while (start < text->size()) {
            size_t end = text->find('\n', start);
            // A last line without a newline ends at the end of the text; start then moves past the
            // size and the loop stops.
            end = end == std::string::npos ? text->size() : end;
            std::string line = text->substr(start, end - start);
            start = end + 1;
            // Dropped before the comparison, so that a copy saved with CRLF line ends matches one
            // saved with LF.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            ProgressRecord record;
            // A line that does not parse is left out of the merged text, without a count or a
            // message.
            if (!ParseRecordLine(line, &record)) {
                continue;
            }
            // Each match in b uses up one copy held by a. If a has a line twice and b has it three
            // times, the first two of b are dropped and the third is kept, making three in all.
            if (first) {
                ++held[line];
            } else if (auto found = held.find(line); found != held.end() && found->second > 0) {
                --found->second;
                continue;
            }
            lines.push_back(Line{record.time, std::move(line)});
        }
    }
    // Stability keeps a's lines before b's at equal times, because they were appended in that
    // order.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& x, const Line& y) { return x.time < y.time; });
    std::string out = std::string(kProgressHeader) + '\n';
    for (const Line& l : lines) {
        out += l.text + '\n';
    }
    return out;
}

}  // namespace quizzes
