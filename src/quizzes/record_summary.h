// What a record says, in figures and words, for everything that shows it:
// the progress report (paper), the page's Progress panel (through the wasm,
// as JSON) and the tests. The record's rules live here alone.
//
// A summary is filled one record at a time, in the record's order (a reader
// may stream the file): per target only its tally and its memory are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "quizzes/memory.h"
#include "quizzes/progress.h"

namespace quizzes {

struct Tally {
    int asked = 0;
    int missed = 0;
};

struct WeekTally {
    int64_t firstDay = 0;  // days since 1970-01-01 of its Monday (UTC)
    Tally byQuiz[kProgressQuizCount];
};

// The running tallies of a record.
struct RecordTally {
    long records = 0;
    long skipped = 0;
    // The two Messier quizzes as one.
    std::map<std::string, Tally, std::less<>> constellations, stars, messier;
    std::map<int64_t, WeekTally> weeks;  // by firstDay
    MemoryBook memories;
};
void TallyRecord(RecordTally* tally, const ProgressRecord& record);
RecordTally TallyLog(const ProgressLog& log);
// The record in text, read as a stream (progress.h's ProgressReader): no
// copy of its records is kept, only the tallies.
RecordTally TallyText(const std::string& text);

// A target drawn from the record is made safe (valid UTF-8, no controls or
// direction marks) and cut to this many characters; the tutor's longest
// names are a third of it.
constexpr size_t kLongestTarget = 40;

// The record in words and figures.
struct RecordSummary {
    long records = 0;
    long skipped = 0;
    // "Ori: missed 3 of 3", the most missed first, then by name; the names
    // made safe (kLongestTarget).
    std::vector<std::string> constellations, stars, messier;
    std::vector<WeekTally> weeks;        // in order of time
    std::vector<std::string> weekLines;  // "Week of 2026-01-05: constellation 50% (4 of 8), ..."
    // Each quiz's memory at the time asked, in ProgressQuiz order; empty
    // unless the catalogue's targets were given.
    std::vector<QuizMemorySummary> memory;
};
RecordSummary SummariseTally(const RecordTally& tally);
// With each quiz's memory summary at now, over the catalogue's targets
// (CatalogueTargets: needs the data folder as the current folder).
RecordSummary SummariseWithMemory(const RecordTally& tally, int64_t now);

int64_t MondayOf(int64_t seconds);       // the day number of the week's Monday
std::string DayText(int64_t day);        // "2026-01-05"
std::string ShareText(const Tally& t);   // "50% (4 of 8)", "-" for none asked
std::string PercentText(double recall);  // "62%"
// A target likely forgotten: "UMa 62%", its name made safe (kLongestTarget).
std::string RecallLine(const TargetRecall& t);
// A quiz's memory in words, as the report and the page write it: "due now 3,
// due this week 7, new 80 of 88, known 2".
std::string MemoryLine(const QuizMemorySummary& s);

// The summary as JSON text (UTF-8), for the page: {"records":N,"skipped":N,
// "constellations":[...],"stars":[...],"messier":[...],"weekLines":[...],
// "weeks":[{"monday":"2026-01-05","asked":[..4],"right":[..4]}],
// "quizzes":[{"quiz":"constellation","targets":N,"fresh":N,"dueNow":N,
// "dueThisWeek":N,"known":N,"line":"...","forgotten":["UMa 62%",...]}]}
std::string SummaryJson(const RecordSummary& summary);

// The record of both texts, under the header: every record of a, and each
// record of b that a does not hold (as many times as b holds it more often),
// in order of time (lines of one time in the order met: a's first). So a
// record merged with itself, or imported twice, holds nothing twice, and two
// answers alike in one second (two tabs) are both kept. What the page's
// import and export do.
std::string MergeRecordTexts(const std::string& a, const std::string& b);

}  // namespace quizzes
