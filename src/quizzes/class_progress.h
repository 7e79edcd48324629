// What the records say a learner knows, and what a class of learners knows
// together: the classes of a target for one learner, the class's tallies of
// each target and the targets the class should revise next. Both the class
// report and the worksheets drawn for a class read them from here.
//
// A class is independent of the order its records are given in: learners are
// kept in the order of their names, each learner's records in time order,
// and the records of one learner given more than once (the same file named
// twice) count once.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "quizzes/memory.h"
#include "quizzes/progress.h"

namespace quizzes {

// The quiz as a person names it: "Constellations", "Stars", "Messier
// numbers", "Messier types".
const char* ProgressQuizTitle(ProgressQuiz quiz);

// How well one learner knows a target, from that quiz's answers: never asked;
// mostly missed (fewer than half right, and not known); known; learning, the
// rest.
enum class Knowledge { NeverAsked, MostlyMissed, Learning, Known };
constexpr int kKnowledgeCount = 4;
const char* KnowledgeName(Knowledge k);  // "Never asked", ...

// Whether a learner knows a target at now: its predicted recall at least
// kAimedRecall (memory.h). Every class below asks this one question.
bool TargetKnown(const MemoryBook& memories, ProgressQuiz quiz, const std::string& target,
                 int64_t now);
Knowledge TargetKnowledge(const MemoryBook& memories, ProgressQuiz quiz, const std::string& target,
                          int64_t now);

// The records in time order, records of one time kept in the order given.
ProgressLog InTimeOrder(const ProgressLog& log);
// The records of several logs of one learner: each record (time, quiz,
// target, result and answer alike) as often as the log that holds it most
// often, in time order; lines skipped as in the log that skipped most.
ProgressLog MergedLogs(const std::vector<ProgressLog>& logs);

struct Learner {
    std::string name;  // as the report shows it
    ProgressLog log;
    MemoryBook memories;  // of the log, filled by GatherClass
};

// One target as the class has met it.
struct ClassTarget {
    ProgressQuiz quiz = ProgressQuiz::Constellation;
    std::string target;
    int askedOf = 0;   // learners asked it at least once
    int knownBy = 0;   // learners who know it
    int missedBy = 0;  // learners who missed it at least once
    int answers = 0;   // answers of the whole class
    int missed = 0;    // of them wrong
};

struct ClassProgress {
    int64_t now = 0;                   // the time the class's knowledge is taken at
    std::vector<Learner> learners;     // by name, records in time order
    std::vector<ClassTarget> targets;  // every target asked of anyone, by quiz then target
};

// The class of the learners in whatever order they come; the logs of learners
// of one name are merged into one (MergedLogs).
ClassProgress GatherClass(std::vector<Learner> learners, int64_t now);
// The share of the class who know the target of that quiz (0 for an empty class).
double ShareKnown(const ClassProgress& c, ProgressQuiz quiz, const std::string& target);
// The targets of a quiz most of the class has not learned: asked of someone,
// known by fewer than half, the least known first (then the most learners
// who missed it, the most answers missed, the target); at most `most`.
std::vector<ClassTarget> ReviseNext(const ClassProgress& c, ProgressQuiz quiz, size_t most);

}  // namespace quizzes
