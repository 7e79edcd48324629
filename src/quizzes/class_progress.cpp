/*
 * Works out what learners know from their answer records. GatherClass groups the logs by name,
 * merges each learner's logs, learns memories from the result and tallies each target over the
 * class. ShareKnown and ReviseNext then read those tallies, so they need a gathered ClassProgress.
 * TargetKnown decides what counts as known, both for the tallies and for one learner's
 * TargetKnowledge.
 */
#include "quizzes/class_progress.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace quizzes {

namespace {

// Indexed by the value of ProgressQuiz, so the order must follow that enum.
constexpr const char* kQuizTitles[kProgressQuizCount] = {"Constellations", "Stars",
                                                         "Messier numbers", "Messier types"};

// The tuple holds references into r, so it must not outlive the record; comparing two copies no
// strings.
auto RecordKey(const ProgressRecord& r) {
    return std::tie(r.time, r.quiz, r.target, r.right, r.answer);
}

}  // namespace

const char* ProgressQuizTitle(ProgressQuiz quiz) {
    const int q = static_cast<int>(quiz);
    return q >= 0 && q < kProgressQuizCount ? kQuizTitles[q] : "";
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

bool TargetKnown(const MemoryBook& memories, ProgressQuiz quiz, const std::string& target,
                 int64_t now) {
    const Memory m = MemoryOf(memories, quiz, target);
    // The count is tested first, so a target never asked is not known, whatever its recall.
    return m.answers > 0 && RecallAt(m, now) >= kAimedRecall;
}

Knowledge TargetKnowledge(const MemoryBook& memories, ProgressQuiz quiz, const std::string& target,
                          int64_t now) {
    const Memory m = MemoryOf(memories, quiz, target);
    if (m.answers == 0) {
        return Knowledge::NeverAsked;
    }
    // Known is decided before the share of right answers, so a target often missed earlier still
    // counts as known once its recall is high enough.
    if (TargetKnown(memories, quiz, target, now)) {
        return Knowledge::Known;
    }
    // Doubling avoids a rounded division: 1 right of 3 gives 2 < 3, mostly missed; 2 of 4 gives 4
    // < 4, so learning.
    return 2 * m.right < m.answers ? Knowledge::MostlyMissed : Knowledge::Learning;
}

ProgressLog InTimeOrder(const ProgressLog& log) {
    ProgressLog ordered = log;
    std::stable_sort(
        ordered.records.begin(), ordered.records.end(),
        [](const ProgressRecord& a, const ProgressRecord& b) { return a.time < b.time; });
    return ordered;
}

ProgressLog MergedLogs(const std::vector<ProgressLog>& logs) {
    // A single log is only put in order; records repeated within it all stay.
    if (logs.size() == 1) {
        return InTimeOrder(logs[0]);
    }
    std::vector<ProgressRecord> all;
    // Holds how many copies of each record have been taken so far, while count starts afresh for
    // each log. If one log holds a record twice and the next three times, the first adds two and
    // the second only its third copy, making three.
    std::map<std::tuple<int64_t, ProgressQuiz, std::string, bool, std::string>, size_t> most;
    ProgressLog merged;
    for (const ProgressLog& log : logs) {
        // The largest figure, not the sum, since copies of one file would count the same skipped
        // lines again.
        merged.skipped = std::max(merged.skipped, log.skipped);
        // A record read in part says so, whichever copy it came from.
        merged.summary.fileBytes = std::max(merged.summary.fileBytes, log.summary.fileBytes);
        merged.summary.unreadBytes = std::max(merged.summary.unreadBytes, log.summary.unreadBytes);
        std::map<std::tuple<int64_t, ProgressQuiz, std::string, bool, std::string>, size_t> count;
        for (const ProgressRecord& r : log.records) {
            const auto key = std::make_tuple(r.time, r.quiz, r.target, r.right, r.answer);
            if (++count[key] > most[key]) {
                most[key] = count[key];
                all.push_back(r);
            }
        }
    }
    // Sorting by the whole record, not by time alone, makes the result the same in whatever order
    // the logs came.
    std::stable_sort(all.begin(), all.end(), [](const ProgressRecord& a, const ProgressRecord& b) {
        return RecordKey(a) < RecordKey(b);
    });
    merged.records = std::move(all);
    return merged;
}

ClassProgress GatherClass(std::vector<Learner> learners, int64_t now) {
    // The map brings logs of one name together and yields the learners in name order.
    std::map<std::string, std::vector<ProgressLog>> byName;
    for (Learner& l : learners) {
        byName[l.name].push_back(std::move(l.log));
    }
    ClassProgress c;
    c.now = now;
    std::map<std::pair<ProgressQuiz, std::string>, ClassTarget> targets;
    for (const auto& [name, logs] : byName) {
        c.learners.push_back(Learner{name, MergedLogs(logs), {}});
        // This reference holds only until the next push_back, so it is used within this pass
        // alone.
        Learner& learner = c.learners.back();
        LearnAll(&learner.memories, learner.log);
        const ProgressLog& once = learner.log;
        // Has one entry for each target this learner was asked, true once any answer was wrong.
        // Three answers with two wrong add 3 to answers and 2 to missed above, but only 1 each to
        // askedOf and missedBy below.
        std::map<std::pair<ProgressQuiz, std::string>, bool> seen;  // target -> missed once
        for (const ProgressRecord& r : once.records) {
            ClassTarget& t = targets[{r.quiz, r.target}];
            t.quiz = r.quiz;
            t.target = r.target;
            ++t.answers;
            t.missed += r.right ? 0 : 1;
            seen[{r.quiz, r.target}] |= !r.right;
        }
        for (const auto& [key, missedOnce] : seen) {
            ClassTarget& t = targets[key];
            ++t.askedOf;
            t.missedBy += missedOnce ? 1 : 0;
            t.knownBy += TargetKnown(learner.memories, key.first, key.second, now) ? 1 : 0;
        }
    }
    // The map's keys put the targets in order of quiz, then name.
    for (auto& [key, t] : targets) {
        c.targets.push_back(t);
    }
    return c;
}

double ShareKnown(const ClassProgress& c, ProgressQuiz quiz, const std::string& target) {
    if (c.learners.empty()) {
        return 0;
    }
    for (const ClassTarget& t : c.targets) {
        if (t.quiz == quiz && t.target == target) {
            return static_cast<double>(t.knownBy) / static_cast<double>(c.learners.size());
        }
    }
    // A target nobody was asked has no tally, so its share is 0.
    return 0;
}

std::vector<ClassTarget> ReviseNext(const ClassProgress& c, ProgressQuiz quiz, size_t most) {
    std::vector<ClassTarget> list;
    const int learners = static_cast<int>(c.learners.size());
    for (const ClassTarget& t : c.targets) {
        // Measured against the whole class, not only those asked: known by 2 of 5 is listed (4 <
        // 5), by 2 of 4 is not.
        if (t.quiz == quiz && 2 * t.knownBy < learners) {
            list.push_back(t);
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const ClassTarget& a, const ClassTarget& b) {
        // The negated counts put larger ones first, and the target's name settles ties.
        return std::make_tuple(a.knownBy, -a.missedBy, -a.missed, a.target) <
               std::make_tuple(b.knownBy, -b.missedBy, -b.missed, b.target);
    });
    // Cut only after sorting, so the least known targets are the ones kept.
    if (list.size() > most) {
        list.resize(most);
    }
    return list;
}

}  // namespace quizzes
