/*
 * Checks the scoring lines, the score window, the draw that keeps recent picks from coming back,
 * and the reading of typed integers. Only the window test needs the headless machine; the others
 * are plain tests that call the quiz functions directly. The draw tests share one recent list and
 * one pass limit at namespace scope, so each sets both before it counts or draws. In them a rule
 * is counted first, and that count is handed to the draw.
 */
#include <set>

#include "quiz_fixture.h"

namespace quiztest {
namespace {

using quizzes::DrawRule;
using quizzes::RecentList;

TEST(ScoreLines, PercentIsRoundedHalfUpward) {
    struct Case {
        int correct, missed;
        const char* line;
    };
    // Exact halves tell half-upward from half-to-even: 1 of 8 is 12.5 and must give 13, and 1 of
    // 40 must give 3, where half-to-even would give 12 and 2.
    const Case cases[] = {
        {3, 0, "Your score is 100%."}, {0, 2, "Your score is 0%."},  {2, 1, "Your score is 67%."},
        {1, 2, "Your score is 33%."},  {1, 7, "Your score is 13%."}, {3, 5, "Your score is 38%."},
        {1, 39, "Your score is 3%."},  // 2.5 exactly
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quizzes::PercentLine(c.correct, c.missed), c.line)
            << c.correct << " of " << c.correct + c.missed;
    }
    EXPECT_EQ(quizzes::ScoreLine(12, 0), "You got 12 correct and missed 0.");
}

class ScoreWindowTest : public QuizTest {};

TEST_F(ScoreWindowTest, WindowIsCentredAndAnyKeyClosesIt) {
    struct Case {
        int16_t correct, missed;
        int col1, col2;
    };
    // Line 1 is 31 characters at the least, so the window is 35 wide.
    const Case cases[] = {{0, 1, 22, 57}, {1, 0, 22, 57}, {120, 3456, 20, 60}};
    // With 120 and 3456 the score line grows from 31 to 36 characters, so the distance between the
    // side columns grows from 35 to 40.
    for (const Case& c : cases) {
        tk::ClearScreen(14, 0);
        // Rows 8 and 12 hold the frame's top and bottom edges; comparing them afterwards shows
        // that closing the window puts the screen back.
        const std::string before = tk::RowText(8) + tk::RowText(12);
        // Queued before ShowScore because it runs inside that call, at its wait for a key, while
        // the window is still up.
        OnWait([&] {
            EXPECT_EQ(tk::CellChar(c.col1, 8), 201) << c.correct << "/" << c.missed;
            EXPECT_EQ(tk::CellChar(c.col2, 8), 187);
            EXPECT_EQ(tk::CellChar(c.col1, 12), 200);
            EXPECT_EQ(tk::CellChar(c.col2, 12), 188);
            EXPECT_EQ(tk::CellChar(c.col1 - 1, 8), ' ');
            EXPECT_EQ(tk::CellAttr(c.col1 + 1, 10), tk::Attr(14, 4));
            const std::string lines[3] = {quizzes::ScoreLine(c.correct, c.missed),
                                          quizzes::PercentLine(c.correct, c.missed),
                                          "Press escape to continue..."};
            for (int i = 0; i < 3; ++i) {
                // A 31-character line starts at 40 - 15 = 25 and ends at column 55.
                const int col = 40 - static_cast<int>(lines[i].size()) / 2;
                EXPECT_EQ(tk::RowText(9 + i, col, col + lines[i].size() - 1), lines[i]);
            }
            EXPECT_EQ(tk::CursorShape(), machine::CursorShape::Hidden);
            Key('x');  // not Escape
        });
        quizzes::ShowScore(c.correct, c.missed);
        EXPECT_EQ(tk::RowText(8) + tk::RowText(12), before);
        EXPECT_EQ(tk::CursorShape(), machine::CursorShape::Underline);
    }
}

TEST(RecentPicks, WindowOfFiveNewestFirst) {
    RecentList list{};
    EXPECT_TRUE(quizzes::IsRecent(list, 0));  // the initial zeros
    // Six pushes into five places: the zeros are gone after the fifth, and the sixth drops pick 1.
    for (int pick = 1; pick <= 6; ++pick) {
        quizzes::PushRecent(&list, pick);
    }
    EXPECT_EQ(list, (RecentList{6, 5, 4, 3, 2}));
    EXPECT_FALSE(quizzes::IsRecent(list, 1));  // the sixth back may come again
    EXPECT_FALSE(quizzes::IsRecent(list, 0));
    for (int pick = 2; pick <= 6; ++pick) {
        EXPECT_TRUE(quizzes::IsRecent(list, pick));
    }
}

RecentList drawList{};
// BelowLimit receives nothing but the pick, so the limit has to reach it from outside.
int passLimit = 0;  // picks below it pass the rule's own test
bool BelowLimit(int pick) {
    return pick < passLimit;
}

TEST(DrawEligible, NoPickComesBackWithinFive) {
    drawList = RecentList{};
    passLimit = 88;
    // A fixed seed makes the draws, and so any failure, repeatable.
    runtime::Randomize(7);
    const DrawRule rule{88, 0, BelowLimit, &drawList};
    std::vector<int> picks;
    for (int i = 0; i < 1000; ++i) {
        picks.push_back(quizzes::DrawEligible(rule, quizzes::CountEligible(rule)));
    }
    for (int i = 0; i < 5; ++i) {
        EXPECT_NE(picks[i], 0) << "the zeros of a fresh list block index 0";
    }
    for (size_t i = 1; i < picks.size(); ++i) {
        // The bound back <= i keeps the first few draws from looking before the start of picks.
        for (size_t back = 1; back <= 5 && back <= i; ++back) {
            ASSERT_NE(picks[i], picks[i - back]) << "draw " << i;
        }
    }
    // All 88 indexes turn up, so 0 is held back only until the initial zeros leave the list.
    EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), 88u);
}

TEST(DrawEligible, SixTargetsComeInTurnAndZeroWaitsForFive) {
    drawList = RecentList{};
    passLimit = 6;
    runtime::Randomize(99);
    const DrawRule rule{20, 0, BelowLimit, &drawList};
    ASSERT_EQ(quizzes::CountEligible(rule), 6);
    std::vector<int> picks;
    for (int i = 0; i < 12; ++i) {
        picks.push_back(quizzes::DrawEligible(rule, 6));
    }
    // The fresh list blocks only 0, so the first five draws use up 1 to 5 in some order and leave
    // 0 alone for the sixth.
    EXPECT_EQ(std::set<int>(picks.begin(), picks.begin() + 5), (std::set<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(picks[5], 0);
    for (int i = 6; i < 12; ++i) {
        EXPECT_EQ(picks[i], picks[i - 6]) << "the sixth back is the only one left";
    }
}

TEST(DrawEligible, FewTargetsAreRelaxedNotRepeatedAtOnce) {
    runtime::Randomize(3);
    for (int eligible = 1; eligible <= 5; ++eligible) {
        // None of these can be drawn here, as eligible picks stop at 5, so the old entries must
        // not disturb the new run.
        drawList = RecentList{7, 8, 9, 10, 11};  // picks of an earlier, wider run
        passLimit = eligible + 1;                // picks 1 .. eligible pass (0 is below first)
        const DrawRule rule{30, 1, BelowLimit, &drawList};
        ASSERT_EQ(quizzes::CountEligible(rule), eligible);
        std::vector<int> picks;
        for (int i = 0; i < 40; ++i) {
            const int pick = quizzes::DrawEligible(rule, eligible);
            ASSERT_GE(pick, 1);
            ASSERT_LE(pick, eligible);
            picks.push_back(pick);
        }
        for (size_t i = 1; i < picks.size(); ++i) {
            // With 3 targets each pick must differ from the two before it; with 1 the loop is
            // empty, since that pick has to repeat.
            for (int back = 1; back < eligible && back <= static_cast<int>(i); ++back) {
                EXPECT_NE(picks[i], picks[i - back]) << eligible << " targets, draw " << i;
            }
        }
        EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), static_cast<size_t>(eligible));
    }
}

TEST(DrawEligible, NoTargetDrawsNothing) {
    drawList = RecentList{};
    passLimit = 0;
    const DrawRule rule{30, 1, BelowLimit, &drawList};
    EXPECT_EQ(quizzes::CountEligible(rule), 0);
    EXPECT_EQ(quizzes::DrawEligible(rule, 0), -1);
    // A failed draw must leave the list alone: -1 is not pushed as a pick.
    EXPECT_EQ(drawList, RecentList{});
}

TEST(RunTimeInteger, SignsDecimalAndDollarHex) {
    struct Case {
        const char* text;
        bool converts;
        int value;
    };
    // Hex digits may be of either case: $6E is 6 * 16 + 14 = 110. Leading blanks are accepted,
    // trailing ones are not.
    const Case cases[] = {
        {"12", true, 12},  {"$6E", true, 110}, {"$1f", true, 31}, {"-5", true, -5},
        {"+7", true, 7},   {"  31", true, 31}, {"", false, 0},    {"M31", false, 0},
        {"1 2", false, 0}, {"$", false, 0},    {"-", false, 0},   {"31 ", false, 0},
        {"1.", false, 0},  {"$G", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects -999, so a conversion that reports success without storing a value is
        // caught.
        int v = -999;
        EXPECT_EQ(quizzes::RunTimeInteger(c.text, &v), c.converts) << '"' << c.text << '"';
        if (c.converts) {
            EXPECT_EQ(v, c.value) << '"' << c.text << '"';
        }
    }
}

}  // namespace
}  // namespace quiztest
