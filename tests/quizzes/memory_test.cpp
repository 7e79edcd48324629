// Practice's memory model on small hand-made records: the worked numbers of
// README's rule, what spacing and a miss do, the summary of what is due, and
// the choice practice makes among the targets a draw leaves.
#include "quizzes/memory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "quizzes/record_summary.h"
#include "runtime/random.h"

namespace {

using quizzes::Memory;
using quizzes::ProgressQuiz;

constexpr int64_t kDay = 86400;
constexpr int64_t kStart = 1767571200;  // 2026-01-05T00:00:00Z

// The memory after right (true) or wrong answers at the given days.
Memory After(const std::vector<std::pair<double, bool>>& answers) {
    Memory m;
    for (const auto& [day, right] : answers) {
        m = quizzes::MemoryAfter(m, right, kStart + static_cast<int64_t>(day * kDay));
    }
    return m;
}

// README's worked cases, to four places.
TEST(MemoryModel, TheFormulasGiveTheWorkedNumbers) {
    const struct {
        std::vector<std::pair<double, bool>> answers;
        double stability;
        double difficulty;
    } cases[] = {
        {{{0, true}}, 2.4, 4.93},
        {{{0, false}}, 0.4, 6.81},
        {{{0, true}, {3, true}}, 9.3457, 4.93},
        {{{0, true}, {3, true}, {10, true}}, 23.1318, 4.93},
        {{{0, true}, {3, true}, {10, false}}, 2.6902, 6.6328},
        {{{0, false}, {1, true}}, 2.3168, 6.7912},
    };
    for (const auto& c : cases) {
        const Memory m = After(c.answers);
        EXPECT_NEAR(m.stability, c.stability, 5e-5) << c.answers.size();
        EXPECT_NEAR(m.difficulty, c.difficulty, 5e-5) << c.answers.size();
        EXPECT_EQ(m.answers, static_cast<int>(c.answers.size()));
    }
    EXPECT_DOUBLE_EQ(quizzes::RecallAfter(2.4, 2.4), 0.9);  // R = 0.9 at t = S
    EXPECT_NEAR(quizzes::RecallAfter(1, 0.4), 0.7826, 5e-5);
    EXPECT_NEAR(quizzes::RecallAt(After({{0, true}, {3, true}, {10, true}}), kStart + 20 * kDay),
                0.9542, 5e-5);
    EXPECT_EQ(quizzes::RecallAt(Memory{}, kStart), 0);  // never asked
}

TEST(MemoryModel, SpacedRightAnswersBuildMoreThanOneMinutesAndAMissLowersIt) {
    const Memory spaced = After({{0, true}, {3, true}, {10, true}});
    const Memory crammed = After({{0, true}, {1.0 / 1440, true}, {2.0 / 1440, true}});
    EXPECT_GT(spaced.stability, 5 * crammed.stability);
    EXPECT_LT(crammed.stability, 2.41);  // the minutes added almost nothing to 2.4
    const Memory missed = After({{0, true}, {3, true}, {10, true}, {30, false}});
    EXPECT_LT(missed.stability, spaced.stability);
    EXPECT_GT(missed.difficulty, spaced.difficulty);
    // A record out of order (an imported one) is taken as answered at once.
    const Memory backwards = After({{10, true}, {3, true}});
    EXPECT_NEAR(backwards.stability, 2.4, 0.01);
}

TEST(MemoryModel, TheSummarySaysWhatIsDueNowThisWeekAndLikelyForgotten) {
    quizzes::MemoryBook book;
    auto learn = [&](const std::string& target, double day, bool right) {
        quizzes::Learn(&book, ProgressQuiz::Constellation, target, right,
                       kStart + static_cast<int64_t>(day * kDay));
    };
    learn("UMa", 0, true);  // 2.4 days, due by day 2.4
    learn("Ori", 0, true);
    learn("Ori", 3, true);
    learn("Ori", 10, true);  // 23 days: known now and in a week
    learn("Cyg", 0, true);
    learn("Cyg", 3, true);   // 9.3 days: known now (0.92), due within the week (0.86)
    learn("Lyr", 9, false);  // 0.4 days: due now
    learn("Xyz", 9, false);  // not in the catalogue: counts nowhere
    quizzes::Learn(&book, ProgressQuiz::Star, "UMa", false, kStart);  // another quiz
    const std::vector<std::string> targets = {"UMa", "Ori", "Lyr", "Cas", "Cyg", "Cep"};
    const quizzes::QuizMemorySummary s =
        quizzes::SummariseQuiz(book, ProgressQuiz::Constellation, targets, kStart + 10 * kDay);
    EXPECT_EQ(s.targets, 6);
    EXPECT_EQ(s.fresh, 2);   // Cas, Cep
    EXPECT_EQ(s.dueNow, 2);  // UMa at 0.68, Lyr at 0.78
    EXPECT_EQ(s.known, 2);   // Ori, Cyg
    EXPECT_EQ(s.dueThisWeek, 3);
    ASSERT_EQ(s.forgottenByNextWeek.size(), 3u);
    EXPECT_EQ(s.forgottenByNextWeek[0].target, "Lyr");  // 31% a week from now
    EXPECT_EQ(s.forgottenByNextWeek[1].target, "UMa");  // 56%
    EXPECT_EQ(s.forgottenByNextWeek[2].target, "Cyg");  // 86%
    EXPECT_EQ(quizzes::PercentText(s.forgottenByNextWeek[0].recall), "31%");
    EXPECT_EQ(quizzes::MemoryLine(s), "due now 2, due this week 3, new 2 of 6, known 2");
}

quizzes::PracticeCandidate Candidate(int pick, bool asked, double recall, bool drawn = false) {
    return quizzes::PracticeCandidate{pick, quizzes::TargetNeed{asked, recall}, drawn};
}

TEST(PracticeChoice, TheLowestDueFirstNewAtAPaceThenAheadThenAgain) {
    runtime::Randomize(3);
    const std::vector<quizzes::PracticeCandidate> c = {
        Candidate(1, true, 0.95), Candidate(2, true, 0.5), Candidate(3, false, 0),
        Candidate(4, true, 0.2, true), Candidate(5, true, 0.7)};
    // The third question of a run is a new one's turn; the others the lowest due.
    EXPECT_EQ(c[quizzes::ChoosePracticePick(c, {0, 0})].pick, 2);
    EXPECT_EQ(c[quizzes::ChoosePracticePick(c, {1, 0})].pick, 2);
    EXPECT_EQ(c[quizzes::ChoosePracticePick(c, {2, 0})].pick, 3);
    EXPECT_EQ(c[quizzes::ChoosePracticePick(c, {3, 1})].pick, 2);
    // Nothing due: a new one; none new: the lowest not yet drawn; else again.
    const std::vector<quizzes::PracticeCandidate> calm = {
        Candidate(1, true, 0.95), Candidate(3, false, 0), Candidate(4, true, 0.2, true),
        Candidate(6, true, 0.92)};
    EXPECT_EQ(calm[quizzes::ChoosePracticePick(calm, {0, 0})].pick, 3);
    const std::vector<quizzes::PracticeCandidate> known = {
        Candidate(1, true, 0.95), Candidate(4, true, 0.2, true), Candidate(6, true, 0.92)};
    EXPECT_EQ(known[quizzes::ChoosePracticePick(known, {0, 0})].pick, 6);
    const std::vector<quizzes::PracticeCandidate> all = {Candidate(4, true, 0.99, true),
                                                         Candidate(7, true, 0.98, true)};
    EXPECT_EQ(all[quizzes::ChoosePracticePick(all, {0, 0})].pick, 7);
}

TEST(PracticeChoice, NearTiesAreDrawnAtRandomAndRepeatWithTheSeed) {
    const std::vector<quizzes::PracticeCandidate> c = {
        Candidate(1, true, 0.500), Candidate(2, true, 0.505), Candidate(3, true, 0.509),
        Candidate(4, true, 0.6)};
    auto picks = [&](uint32_t seed) {
        runtime::Randomize(seed);
        std::vector<int> out;
        for (int i = 0; i < 40; ++i) {
            out.push_back(c[quizzes::ChoosePracticePick(c, {0, 0})].pick);
        }
        return out;
    };
    const std::vector<int> first = picks(9);
    EXPECT_EQ(picks(9), first);
    const std::set<int> seen(first.begin(), first.end());
    EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));  // never 4, which is not near the lowest
}

}  // namespace
