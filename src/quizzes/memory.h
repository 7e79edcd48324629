// The memory model of practice: for each target of each quiz, an estimate of
// how well the learner remembers it, worked out from the progress record's
// times and results (README, "Practice what is due", gives the rule in words
// and formulas). It is the FSRS scheme, version 4, with its published default
// weights: a difficulty D (1-10), a stability S in days (the time after which
// recall falls to 90 %), and the recall R now by the power forgetting curve.
//
// A book of memories is filled one record at a time, in the record's order,
// so that a reader may stream the file: nothing but the memory of each target
// is kept.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "quizzes/progress.h"

namespace quizzes {

constexpr double kAimedRecall = 0.9;  // below it a target is due
constexpr int kWeightCount = 17;
// FSRS v4's default weights w0 ... w16 (w15, w16 are for grades the tutor
// never gives: it judges only right and wrong).
constexpr double kFsrsWeights[kWeightCount] = {0.4,  0.6,  2.4,  5.8,  4.93, 0.94, 0.86, 0.01, 1.49,
                                               0.14, 0.94, 2.18, 0.05, 0.34, 1.26, 0.29, 2.61};
constexpr double kMinDifficulty = 1;
constexpr double kMaxDifficulty = 10;
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kWeekSeconds = 7 * kSecondsPerDay;

struct Memory {
    int answers = 0;        // judged answers so far; 0: never asked
    int right = 0;          // of them right
    double stability = 0;   // days
    double difficulty = 0;  // 1-10
    int64_t last = 0;       // seconds since 1970 of the last answer
};

// R = (1 + t / (9 S))^-1 for t days since the last answer (t < 0 counts as 0).
double RecallAfter(double days, double stability);
// The recall of a memory at a time; 0 for a target never asked.
double RecallAt(const Memory& memory, int64_t now);
// The memory after one more answer at time: grade 3 ("good") when right,
// else grade 1 ("again").
Memory MemoryAfter(const Memory& memory, bool right, int64_t time);

// The memories of every target of every quiz that a record names.
struct MemoryBook {
    // Each quiz's by target (ProgressQuiz order); a target is looked up as
    // the record names it, so that a record streamed costs no allocation
    // unless its target is new.
    std::map<std::string, Memory, std::less<>> byTarget[kProgressQuizCount];
};
void Learn(MemoryBook* book, ProgressQuiz quiz, const std::string& target, bool right,
           int64_t time);
void LearnAll(MemoryBook* book, const ProgressLog& log);
// The memory of a target; an empty one (answers 0) when the book has none.
Memory MemoryOf(const MemoryBook& book, ProgressQuiz quiz, const std::string& target);

// What the report and the page say of a quiz's targets at a time.
struct TargetRecall {
    std::string target;
    double recall;
};
struct QuizMemorySummary {
    int targets = 0;      // in the catalogue
    int fresh = 0;        // never asked ("new")
    int dueNow = 0;       // asked, recall below the aim now
    int dueThisWeek = 0;  // asked, recall below the aim within the next seven days
    int known = 0;        // recall at the aim or above now
    // The asked targets whose recall will be lowest a week from now (below
    // the aim then), the lowest first, at most kForgottenListed.
    std::vector<TargetRecall> forgottenByNextWeek;
};
constexpr int kForgottenListed = 8;
// targets are the quiz's targets in the catalogue; the book's targets that
// are not among them (a record of another catalogue) count nowhere.
QuizMemorySummary SummariseQuiz(const MemoryBook& book, ProgressQuiz quiz,
                                const std::vector<std::string>& targets, int64_t now);
// The quiz's targets as the record names them: the 88 abbreviations, the
// named stars (STARNAME.DAT, read from the current folder), or M1-M110
// without M102.
std::vector<std::string> CatalogueTargets(ProgressQuiz quiz);

// --- the practice draw ------------------------------------------------------------
// How much a target is needed now: never asked, or its recall.
struct TargetNeed {
    bool asked = false;
    double recall = 0;
};
// Of the record and the run's answers (progress.h's Memories()), at the
// machine's clock now.
TargetNeed NeedOf(ProgressQuiz quiz, const std::string& target);
// A class's needs, set from outside the record (class_practice.h): from now
// on NeedOf gives these, and never asked for a target not among them.
struct TargetNeedOf {
    ProgressQuiz quiz;
    std::string target;
    TargetNeed need;
};
void SetClassNeeds(const std::vector<TargetNeedOf>& needs);

// A target that passed every test of its quiz's draw, as practice sees it.
struct PracticeCandidate {
    int pick;
    TargetNeed need;
    bool drawnThisRun;
};
// The run so far: how many targets practice drew, how many of them new.
struct PracticePace {
    int drawn = 0;
    int freshDrawn = 0;
};
constexpr int kFreshEvery = 3;     // while targets are due, one new one in three questions
constexpr double kNearTie = 0.01;  // recalls this close are drawn among at random
// The candidate practice asks (an index into candidates, which must not be
// empty): the due (recall below the aim, not yet drawn this run) with the
// lowest recall, except that every kFreshEvery-th question brings in a
// target never asked; with none due, a new one; with none new, the lowest
// recall of those not drawn this run; else the lowest of all. Recalls within
// kNearTie of the lowest, and the new targets, are drawn among with the
// seeded generator.
int ChoosePracticePick(const std::vector<PracticeCandidate>& candidates, const PracticePace& pace);

}  // namespace quizzes
