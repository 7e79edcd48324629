#include "quizzes/class_progress.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace quizzes {

namespace {

constexpr int kKnownBox = 4;

constexpr const char* kQuizTitles[kProgressQuizCount] = {"Constellations", "Stars",
                                                         "Messier numbers", "Messier types"};

auto RecordKey(const ProgressRecord& r) {
    return std::tie(r.time, r.quiz, r.target, r.right, r.answer);
}

struct Answers {
    int asked = 0;
    int right = 0;
    int box = kNeverAskedBox;
};

Answers AnswersOf(const ProgressLog& log, ProgressQuiz quiz, const std::string& target) {
    Answers a;
    for (const ProgressRecord& r : log.records) {
        if (r.quiz == quiz && r.target == target) {
            ++a.asked;
            a.right += r.right ? 1 : 0;
            a.box = BoxAfter(a.box, r.right);
        }
    }
    return a;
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

bool TargetKnown(const ProgressLog& log, ProgressQuiz quiz, const std::string& target) {
    return AnswersOf(log, quiz, target).box >= kKnownBox;
}

Knowledge TargetKnowledge(const ProgressLog& log, ProgressQuiz quiz, const std::string& target) {
    const Answers a = AnswersOf(log, quiz, target);
    if (a.asked == 0) {
        return Knowledge::NeverAsked;
    }
    if (TargetKnown(log, quiz, target)) {
        return Knowledge::Known;
    }
    return 2 * a.right < a.asked ? Knowledge::MostlyMissed : Knowledge::Learning;
}

ProgressLog InTimeOrder(const ProgressLog& log) {
    ProgressLog ordered = log;
    std::stable_sort(
        ordered.records.begin(), ordered.records.end(),
        [](const ProgressRecord& a, const ProgressRecord& b) { return a.time < b.time; });
    return ordered;
}

ProgressLog MergedLogs(const std::vector<ProgressLog>& logs) {
    if (logs.size() == 1) {
        return InTimeOrder(logs[0]);
    }
    std::vector<ProgressRecord> all;
    std::map<std::tuple<int64_t, ProgressQuiz, std::string, bool, std::string>, size_t> most;
    ProgressLog merged;
    for (const ProgressLog& log : logs) {
        merged.skipped = std::max(merged.skipped, log.skipped);
        std::map<std::tuple<int64_t, ProgressQuiz, std::string, bool, std::string>, size_t> count;
        for (const ProgressRecord& r : log.records) {
            const auto key = std::make_tuple(r.time, r.quiz, r.target, r.right, r.answer);
            if (++count[key] > most[key]) {
                most[key] = count[key];
                all.push_back(r);
            }
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const ProgressRecord& a, const ProgressRecord& b) {
        return RecordKey(a) < RecordKey(b);
    });
    merged.records = std::move(all);
    return merged;
}

ClassProgress GatherClass(std::vector<Learner> learners) {
    std::map<std::string, std::vector<ProgressLog>> byName;
    for (Learner& l : learners) {
        byName[l.name].push_back(std::move(l.log));
    }
    ClassProgress c;
    std::map<std::pair<ProgressQuiz, std::string>, ClassTarget> targets;
    for (const auto& [name, logs] : byName) {
        c.learners.push_back(Learner{name, MergedLogs(logs)});
        const ProgressLog& once = c.learners.back().log;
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
            t.knownBy += TargetKnown(once, key.first, key.second) ? 1 : 0;
        }
    }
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
    return 0;
}

std::vector<ClassTarget> ReviseNext(const ClassProgress& c, ProgressQuiz quiz, size_t most) {
    std::vector<ClassTarget> list;
    const int learners = static_cast<int>(c.learners.size());
    for (const ClassTarget& t : c.targets) {
        if (t.quiz == quiz && 2 * t.knownBy < learners) {
            list.push_back(t);
        }
    }
    std::stable_sort(list.begin(), list.end(), [](const ClassTarget& a, const ClassTarget& b) {
        return std::make_tuple(a.knownBy, -a.missedBy, -a.missed, a.target) <
               std::make_tuple(b.knownBy, -b.missedBy, -b.missed, b.target);
    });
    if (list.size() > most) {
        list.resize(most);
    }
    return list;
}

}  // namespace quizzes
