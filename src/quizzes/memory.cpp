// FSRS v4 as its authors publish it, on the tutor's two grades. The time
// between answers is taken in fractional days, so that an answer minutes
// after the last one (R close to 1) adds almost nothing to the stability.
#include "quizzes/memory.h"

#include <algorithm>
#include <cmath>

#include "chart/catalogue.h"
#include "machine/machine.h"
#include "quizzes/quizzes_state.h"
#include "runtime/random.h"

namespace quizzes {

namespace {

// The two grades also pick the first stability, through W(grade - 1): grade 3 reads w2 and grade 1
// reads w0.
constexpr int kGoodGrade = 3;
constexpr int kAgainGrade = 1;
constexpr double kCurveFactor = 9;  // R = 0.9 at t = S
// It has to match the number the Messier quiz refuses to draw; otherwise the summary would count a
// target that can never be asked.
constexpr int kNeverAskedMessier = 102;

double W(int i) {
    return kFsrsWeights[i];
}

double ClampDifficulty(double d) {
    return std::min(kMaxDifficulty, std::max(kMinDifficulty, d));
}

// D0(G) = w4 - (G - 3) w5.
double FirstDifficulty(int grade) {
    // A right first answer gives 4.93, a wrong one 4.93 + 2 * 0.94 = 6.81.
    return ClampDifficulty(W(4) - (grade - kGoodGrade) * W(5));
}

// One of the candidates of the indices given whose recall lies within
// kNearTie of the lowest, drawn at random among them.
int LowestRecall(const std::vector<PracticeCandidate>& candidates, const std::vector<int>& among) {
    // Recall never exceeds 1, so the first candidate always replaces this start value. The list of
    // indices must not be empty, or nothing would be left to draw from below.
    double lowest = 2;
    for (int i : among) {
        lowest = std::min(lowest, candidates[i].need.recall);
    }
    std::vector<int> near;
    for (int i : among) {
        if (candidates[i].need.recall <= lowest + kNearTie) {
            near.push_back(i);
        }
    }
    // A single candidate is returned without calling the generator, so the seeded sequence moves
    // on only when there is a real choice.
    return near.size() == 1 ? near[0] : near[runtime::Random(static_cast<int>(near.size()))];
}

}  // namespace

double RecallAfter(double days, double stability) {
    // A stability of 0 would divide by zero below, so such a memory counts as forgotten.
    if (stability <= 0) {
        return 0;
    }
    // With S = 2.4 and 4.8 days gone, R = 1 / (1 + 4.8 / 21.6), about 0.82. A negative time gives
    // R = 1.
    return 1 / (1 + std::max(0.0, days) / (kCurveFactor * stability));
}

double RecallAt(const Memory& memory, int64_t now) {
    if (memory.answers == 0) {
        return 0;
    }
    // The cast keeps the division fractional: six hours are 0.25 days, not 0.
    return RecallAfter(static_cast<double>(now - memory.last) / kSecondsPerDay, memory.stability);
}

Memory MemoryAfter(const Memory& memory, bool right, int64_t time) {
    const int grade = right ? kGoodGrade : kAgainGrade;
    Memory m = memory;
    // The first answer has no earlier stability to build on, and the formulas below need one above
    // 0. Right starts at 2.4 days, wrong at 0.4.
    if (memory.answers == 0) {
        m.stability = W(grade - 1);
        m.difficulty = FirstDifficulty(grade);
    } else {
        // Recall is measured against the old last answer, and both stability formulas use the old
        // difficulty, not the one just put in m.
        const double r = RecallAt(memory, time);
        const double d = memory.difficulty;
        const double s = memory.stability;
        // A right answer only pulls D one per cent of the way towards 4.93. A wrong one first adds
        // 1.72: from 4.93 it goes to 0.0493 + 0.99 * 6.65, about 6.63.
        m.difficulty = ClampDifficulty(W(7) * FirstDifficulty(kGoodGrade) +
                                       (1 - W(7)) * (d - W(6) * (grade - kGoodGrade)));
        if (right) {
            // The lower the recall was, the more a right answer adds; at R = 1 the last factor is
            // 0 and S stays. With S = 2.4, D = 4.93 and R = 0.9 it grows to about 8.0 days.
            m.stability = s * (1 + std::exp(W(8)) * (11 - d) * std::pow(s, -W(9)) *
                                       (std::exp(W(10) * (1 - r)) - 1));
        } else {
            // After a wrong answer the stability is worked out anew rather than scaled: the same S
            // = 2.4, D = 4.93 and R = 0.9 give about 1.2 days.
            m.stability = W(11) * std::pow(d, -W(12)) * (std::pow(s + 1, W(13)) - 1) *
                          std::exp(W(14) * (1 - r));
        }
    }
    ++m.answers;
    m.right += right ? 1 : 0;
    // An answer dated before the last one, as after a clock set back, does not move the time
    // backwards.
    m.last = std::max(memory.last, time);
    return m;
}

void Learn(MemoryBook* book, ProgressQuiz quiz, const std::string& target, bool right,
           int64_t time) {
    std::map<std::string, Memory, std::less<>>& memories = book->byTarget[static_cast<int>(quiz)];
    auto found = memories.find(target);
    if (found == memories.end()) {
        // The empty memory has answers 0, so MemoryAfter treats this as the target's first answer.
        found = memories.emplace(target, Memory{}).first;
    }
    found->second = MemoryAfter(found->second, right, time);
}

void LearnAll(MemoryBook* book, const ProgressLog& log) {
    // The order matters, since each memory is computed from the one the record before it left.
    for (const ProgressRecord& r : log.records) {
        Learn(book, r.quiz, r.target, r.right, r.time);
    }
}

Memory MemoryOf(const MemoryBook& book, ProgressQuiz quiz, const std::string& target) {
    const std::map<std::string, Memory, std::less<>>& memories =
        book.byTarget[static_cast<int>(quiz)];
    const auto found = memories.find(target);
    return found == memories.end() ? Memory{} : found->second;
}

QuizMemorySummary SummariseQuiz(const MemoryBook& book, ProgressQuiz quiz,
                                const std::vector<std::string>& targets, int64_t now) {
    QuizMemorySummary s;
    s.targets = static_cast<int>(targets.size());
    std::vector<TargetRecall> later;
    for (const std::string& target : targets) {
        const Memory m = MemoryOf(book, quiz, target);
        // New targets leave the loop here; their recall of 0 would otherwise count them as due.
        if (m.answers == 0) {
            ++s.fresh;
            continue;
        }
        const double recall = RecallAt(m, now);
        const double nextWeek = RecallAt(m, now + kWeekSeconds);
        s.dueNow += recall < kAimedRecall ? 1 : 0;
        s.known += recall >= kAimedRecall ? 1 : 0;
        // Recall never rises as time passes, so whatever is due now is counted here as well. A
        // target with S = 2.4 answered just now falls to about 0.76 in a week and is listed.
        if (nextWeek < kAimedRecall) {
            ++s.dueThisWeek;
            later.push_back(TargetRecall{target, nextWeek});
        }
    }
    // Being stable, the sort leaves equal recalls in catalogue order.
    std::stable_sort(later.begin(), later.end(), [](const TargetRecall& a, const TargetRecall& b) {
        return a.recall < b.recall;
    });
    if (later.size() > static_cast<size_t>(kForgottenListed)) {
        later.resize(kForgottenListed);
    }
    s.forgottenByNextWeek = later;
    return s;
}

std::vector<std::string> CatalogueTargets(ProgressQuiz quiz) {
    std::vector<std::string> names;
    if (quiz == ProgressQuiz::Constellation) {
        for (int k = 0; k < chart::kConstellationCount; ++k) {
            names.push_back(chart::AbbrevFor(k));
        }
    } else if (quiz == ProgressQuiz::Star) {
        chart::CatalogueBlock stars =
            chart::LoadCatalogue(chart::kStarNameFile, chart::kStarNameBytes);
        for (int i = 1; i <= chart::kNamedStarCount; ++i) {
            names.push_back(chart::NamedStarRecordAt(stars, i).name);
        }
        // The names are strings of their own by now, so the block can go.
        chart::ReleaseCatalogue(&stars);
    } else {
        // Both Messier quizzes share these names; their memories stay apart because the book keeps
        // one map for each quiz.
        for (int n = 1; n <= chart::kMessierCount; ++n) {
            if (n != kNeverAskedMessier) {
                names.push_back("M" + std::to_string(n));
            }
        }
    }
    return names;
}

TargetNeed NeedOf(ProgressQuiz quiz, const std::string& target) {
    const ProgressState& progress = FloorState().progress;
    if (progress.classNeeds) {
        // Quiz name and target are joined by a tab, as in "messier-type", tab, "M31".
        // SetClassNeeds must build its keys in the same way.
        const auto found = progress.needs.find(std::string(ProgressQuizName(quiz)) + '\t' + target);
        return found == progress.needs.end() ? TargetNeed{} : found->second;
    }
    const Memory m = MemoryOf(Memories(), quiz, target);
    return TargetNeed{m.answers > 0, RecallAt(m, machine::UtcNow())};
}

void SetClassNeeds(const std::vector<TargetNeedOf>& needs) {
    ProgressState& progress = FloorState().progress;
    // Even an empty list switches NeedOf over, and every target then looks never asked. Each call
    // replaces the earlier set, and of duplicates the last one stands.
    progress.classNeeds = true;
    progress.needs.clear();
    for (const TargetNeedOf& n : needs) {
        progress.needs[std::string(ProgressQuizName(n.quiz)) + '\t' + n.target] = n.need;
    }
}

int ChoosePracticePick(const std::vector<PracticeCandidate>& candidates, const PracticePace& pace) {
    std::vector<int> due, fresh, ahead, again;
    for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
        const PracticeCandidate& c = candidates[i];
        // This test comes first, so a target already drawn in this run goes to the last resort
        // even when it is due or new.
        if (c.drawnThisRun) {
            again.push_back(i);
        } else if (!c.need.asked) {
            fresh.push_back(i);
        } else if (c.need.recall < kAimedRecall) {
            due.push_back(i);
        } else {
            ahead.push_back(i);
        }
    }
    // With 2 drawn and none new, 1 * 3 <= 3 makes the third question a new one; with 5 drawn and 1
    // new, 2 * 3 <= 6 does so for the sixth.
    const bool freshTurn = (pace.freshDrawn + 1) * kFreshEvery <= pace.drawn + 1;
    // A turn for a new target falls back to the due ones when no new target is left.
    if (!due.empty() && !(freshTurn && !fresh.empty())) {
        return LowestRecall(candidates, due);
    }
    if (!fresh.empty()) {
        return fresh.size() == 1 ? fresh[0]
                                 : fresh[runtime::Random(static_cast<int>(fresh.size()))];
    }
    // Neither due nor new targets remain here, so with none ahead the drawn ones are all the
    // candidates, and the list is not empty.
    return LowestRecall(candidates, ahead.empty() ? again : ahead);
}

}  // namespace quizzes
