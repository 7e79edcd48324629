/*
 * Drives the constellation quiz through queued replies and also tests the draw rules directly. A
 * question takes two waits, one in the entry field and one after the verdict; Escape at the second
 * leads to a score window that needs its own reply. Replies read the target while the question is
 * on screen, so the scripts do not depend on which constellation is drawn. Options are written
 * before Run, and the collected targets are checked after it.
 */
#include "quizzes/constquiz.h"

#include <cmath>
#include <fstream>
#include <set>
#include <utility>

#include "chart/chart_fixture.h"
#include "quiz_fixture.h"
#include "quizzes/messierquiz.h"
#include "quizzes/starquiz.h"

namespace quiztest {
namespace {

// Looks up the constellation current at the moment of the call, so it belongs inside a reply;
// called while the script is being queued, it would not see the question's target.
std::string Target() {
    return chart::AbbrevFor(chart::CurrentConstellation());
}

std::string Lower(std::string s) {
    for (char& c : s) {
        // The cast matters because tolower is undefined for a negative char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

class ConstellationQuizTest : public QuizTest {};

// The first question's prompt is top-aligned, two pixels up; its results are
// centred two pixels down. Later questions draw all three at the usual places.
TEST_F(ConstellationQuizTest, FirstQuestionOffsetsThenUsualPlaces) {
    struct Expected {
        int x, y, vert;
        std::string text;
    };
    auto check = [](const std::vector<Expected>& lines) {
        const std::vector<gfx::TextRecord> drawn = AnswerAreaLines();
        // Stops before the loop if the counts differ, since indexing drawn by the expected lines
        // could run past its end.
        ASSERT_EQ(drawn.size(), lines.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(drawn[i].x, lines[i].x) << lines[i].text;
            EXPECT_EQ(drawn[i].y, lines[i].y) << lines[i].text;
            EXPECT_EQ(drawn[i].vert, lines[i].vert) << lines[i].text;
            EXPECT_EQ(drawn[i].colour, 14) << lines[i].text;
            EXPECT_EQ(drawn[i].horiz, gfx::kLeftText) << lines[i].text;
            EXPECT_EQ(drawn[i].text, lines[i].text);
        }
    };
    const std::string prompt = "Enter constellation abbreviation (F1=list): ";
    const std::string more = "Press any key for another constellation or escape to quit.";
    std::string first;
    Answer("");  // an empty answer: accepted and judged wrong
    OnWait([&] {
        first = Target();
        check({{5, 451, gfx::kTopText, prompt},
               {4, 465, gfx::kVCentreText, "Wrong! The correct answer was " + first + "."},
               {5, 475, gfx::kVCentreText, more}});
        Key('x');
    });
    OnWait([] { Type(Target()); });
    OnWait([&] {
        // Compared with the first question, the prompt moves from 451 to 453 and the results from
        // 465 and 475 to 463 and 473. Exactly three lines are expected, so none of the first
        // question's may still be counted.
        check({{5, 453, gfx::kVCentreText, prompt},
               {5, 463, gfx::kVCentreText, "Correct!"},
               {5, 473, gfx::kVCentreText, more}});
        Key(tk::kKeyEscape);
    });
    OnWait([] {
        EXPECT_EQ(machine::VideoMode(), machine::kModeText);
        // The text is centred on column 40: 31 characters start at 40 - 15 = 25 and end at 55. The
        // score below has 18, so it spans 31 to 48.
        EXPECT_EQ(tk::RowText(9, 25, 55), "You got 1 correct and missed 1.");
        EXPECT_EQ(tk::RowText(10, 31, 48), "Your score is 50%.");
        Key(tk::kKeyEscape);
    });
    ASSERT_TRUE(Run(quizzes::ConstellationQuiz));
    EXPECT_EQ(quizzes::ScoreCounters().correct, 1);
    EXPECT_EQ(quizzes::ScoreCounters().missed, 1);
    EXPECT_EQ(ErrorBeeps(), 1);  // the wrong answer only
    EXPECT_FALSE(runtime::GraphicsActive());
    EXPECT_EQ(tk::OpenWindowCount(), 0);
}

TEST_F(ConstellationQuizTest, AnswersMatchWithoutCaseAndRefusalsBeep) {
    // The same answer in three spellings, then a refused one corrected.
    OnWait([] { Type(Lower(Target())); });
    OnWait([] { Key('x'); });
    OnWait([] {
        std::string upper = Target();
        for (char& c : upper) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        Type(upper);
    });
    OnWait([] { Key('x'); });
    OnWait([] { Type("XYZ"); });
    OnWait([this] {
        // Refused: beeped, and the text stays in the field for the next edit.
        EXPECT_EQ(ErrorBeeps(), 1);
        // The last text drawn is the field itself, repainted with the refused entry.
        const gfx::TextRecord& field = gfx::TextLog().back();
        EXPECT_EQ(field.text, "XYZ");
        EXPECT_EQ(field.x, 355);
        EXPECT_EQ(TextsEqual("Correct!").size(), 0u);
        Type(Target());  // the first key replaces the refused text
    });
    OnWait([] { Key(tk::kKeyEscape); });
    OnWait([] { Key(tk::kKeyEnter); });
    ASSERT_TRUE(Run(quizzes::ConstellationQuiz));
    // The refused XYZ counts neither as correct nor as missed; only the corrected answer is
    // scored.
    EXPECT_EQ(quizzes::ScoreCounters().correct, 3);
    EXPECT_EQ(quizzes::ScoreCounters().missed, 0);
    EXPECT_EQ(ErrorBeeps(), 1);
}

TEST_F(ConstellationQuizTest, WrongAnswerShowsTheTableSpellingAndBeepsOnlyWhenOn) {
    runtime::SetErrorBeepOn(false);
    OnWait([] {
        // A real abbreviation, but another constellation's.
        Type(Target() == "UMa" ? "CVn" : "UMa");
    });
    OnWait([] {
        EXPECT_EQ(TextsEqual("Wrong! The correct answer was " + Target() + ".").size(), 1u);
        Key(tk::kKeyEscape);
    });
    OnWait([] { Key(tk::kKeyEnter); });
    ASSERT_TRUE(Run(quizzes::ConstellationQuiz));
    EXPECT_EQ(quizzes::ScoreCounters().missed, 1);
    EXPECT_EQ(ErrorBeeps(), 0);
}

// Escape means two things here: in the entry field it submits what was typed, even nothing, while
// at the continuation line it ends the quiz. The empty submission is therefore the one miss.
TEST_F(ConstellationQuizTest, EscapeInTheFieldSubmitsAndTheRunGoesOn) {
    OnWait([] { Type(Target(), tk::kKeyEscape); });
    OnWait([] {
        EXPECT_EQ(TextsEqual("Correct!").size(), 1u);
        Key('n');
    });
    OnWait([] { Type("", tk::kKeyEscape); });
    OnWait([] { Key(tk::kKeyEscape); });
    OnWait([] { Key(tk::kKeyEnter); });
    ASSERT_TRUE(Run(quizzes::ConstellationQuiz));
    EXPECT_EQ(quizzes::ScoreCounters().correct, 1);
    EXPECT_EQ(quizzes::ScoreCounters().missed, 1);
}

TEST_F(ConstellationQuizTest, SouthLimitKeepsTargetsNorthAndAndWaitsForFiveDraws) {
    WriteConfig(config::kConstellationQuizMode, [](config::PlotOptions* o) { o->southLimit = 0; });
    std::vector<int> asked;
    for (int q = 0; q < 12; ++q) {
        OnWait([&asked] {
            asked.push_back(chart::CurrentConstellation());
            EXPECT_GT(chart::ReadConstellationRecord(asked.back()).dec, 0.0);
            Type("");
        });
        // Only the twelfth question ends the run. The braces give both arms of the conditional the
        // type tk::Key.
        OnWait([q] { Key(q == 11 ? tk::kKeyEscape : tk::Key{' '}); });
    }
    OnWait([] { Key(tk::kKeyEnter); });
    ASSERT_TRUE(Run(quizzes::ConstellationQuiz));
    ASSERT_EQ(asked.size(), 12u);
    for (int i = 0; i < 5; ++i) {
        // And has index 0. It is barred from the first five questions only; from the sixth on it
        // may be asked.
        EXPECT_NE(asked[i], 0);
    }
    for (size_t i = 1; i < asked.size(); ++i) {
        // Compares each target with up to five before it: question index 7 is checked against 6
        // down to 2. The test against i keeps the unsigned subtraction from wrapping near the
        // start.
        for (size_t back = 1; back <= 5 && back <= i; ++back) {
            EXPECT_NE(asked[i], asked[i - back]);
        }
    }
    // The newest pick is kept in slot 0.
    EXPECT_EQ(quizzes::RecentPicks().recentConstellations[0], asked.back());
}

// A constellation centred exactly at a whole-degree south limit is not asked,
// and one the least step of a six-byte real north of it is: the test does not
// lose the centre's declination on its way into the chart frame and back
// (29 degrees come back as 29.000000000000004).
TEST_F(ConstellationQuizTest, AConstellationExactlyAtTheSouthLimitIsNotAsked) {
    constexpr int kAtTheLimit = 3;  // Aqr
    constexpr int kJustNorth = 4;   // Aql
    constexpr long kRecord = 13;
    // With 13-byte records, the declination of Aqr starts at byte 3 * 13 + 7 = 46 and that of Aql
    // at 59, six bytes each.
    constexpr long kDecOffset = 7;
    const quizzes::DrawRule rule = quizzes::ConstellationTargets();
    for (const int limit : {29, -61, -60, -30, -15}) {
        SCOPED_TRACE("south limit " + std::to_string(limit));
        // Using the absolute value moves the result north for negative limits too. For 29 the
        // shift is 29 / 2^38, about 1.1e-10 degrees, far above the rounding error of about 4e-15
        // that the frame conversion brings.
        const double north = limit + std::ldexp(std::fabs(limit), -38);  // the next Real6 north
        {
            // Opening for both input and output keeps the rest of the file instead of truncating
            // it. The enclosing block closes the stream, so the bytes are written out before the
            // records are read back.
            std::fstream file("CONST.DAT", std::ios::in | std::ios::out | std::ios::binary);
            for (const auto& [k, dec] :
                 {std::pair{kAtTheLimit, double(limit)}, std::pair{kJustNorth, north}}) {
                const auto bytes = charttest::EncodeReal6(dec);
                file.seekp(k * kRecord + kDecOffset);
                file.write(reinterpret_cast<const char*>(bytes.data()), 6);
            }
        }
        // Confirms that the limit survives the six-byte encoding exactly and that the shifted
        // value stays above it; otherwise the checks on the rule would prove nothing.
        ASSERT_EQ(chart::ReadConstellationRecord(kAtTheLimit).dec, limit);
        ASSERT_GT(chart::ReadConstellationRecord(kJustNorth).dec, limit);
        // The rule was obtained once, before the loop, so it has to consult the options in force
        // at each call to follow this change.
        config::OptionsInForce().southLimit = static_cast<int16_t>(limit);
        EXPECT_FALSE(rule.passes(kAtTheLimit));
        EXPECT_TRUE(rule.passes(kJustNorth));
        // Sweeps the whole table, so the strict comparison is also checked for the constellations
        // left unpatched.
        for (int k = 0; k < chart::kConstellationCount; ++k) {
            EXPECT_EQ(rule.passes(k), chart::ReadConstellationRecord(k).dec > limit)
                << chart::AbbrevFor(k);
        }
    }
}

// Each quiz's own tests of a pick only look: counting the eligible picks
// leaves the chart's centre, scale and current constellation as they were,
// so a quiz charts its target itself after the draw.
TEST_F(ConstellationQuizTest, TheDrawTestsLeaveTheChartAlone) {
    config::LoadPlotOptions(config::kConstellationQuizMode);
    // The star and Messier rules are counted against held target lists, so both are loaded before
    // the loop and released after it.
    quizzes::HoldStarTargets(5.0);
    quizzes::HoldMessierTargets();
    const std::pair<const char*, quizzes::DrawRule> rules[] = {
        {"constellations", quizzes::ConstellationTargets()},
        {"stars", quizzes::StarTargets()},
        {"Messier objects", quizzes::MessierTargets()},
    };
    for (const auto& [what, rule] : rules) {
        SCOPED_TRACE(what);
        // The state is set afresh for each rule, so a change made by one cannot hide or cause a
        // failure in the next.
        chart::CurrentConstellation() = 60;
        chart::SetChartCentre(13.5, -47.25);
        const chart::ChartFrame before = chart::Frame();
        // A positive count shows that the rule accepted some picks, so the unchanged state below
        // is not the result of an empty draw.
        EXPECT_GT(quizzes::CountEligible(rule), 0);
        EXPECT_EQ(chart::CurrentConstellation(), 60);
        EXPECT_EQ(chart::Frame().centreRa, before.centreRa);
        EXPECT_EQ(chart::Frame().centreDec, before.centreDec);
        EXPECT_EQ(chart::Frame().scale, before.scale);
    }
    quizzes::ReleaseStarTargets();
    quizzes::ReleaseMessierTargets();
}

TEST_F(ConstellationQuizTest, RecentPicksCarryOverToTheNextRun) {
    std::vector<int> asked;
    for (int run = 0; run < 2; ++run) {
        for (int q = 0; q < 3; ++q) {
            OnWait([&asked] {
                asked.push_back(chart::CurrentConstellation());
                Type("");
            });
            OnWait([q] { Key(q == 2 ? tk::kKeyEscape : tk::Key{' '}); });
        }
        OnWait([] { Key(tk::kKeyEnter); });
        ASSERT_TRUE(Run(quizzes::ConstellationQuiz));
    }
    // Both runs share one list of six, so indices 3 to 5, from the second run, are also compared
    // with the first run's. A history cleared between runs could let a repeat through.
    for (size_t i = 1; i < asked.size(); ++i) {
        for (size_t back = 1; back <= 5 && back <= i; ++back) {
            EXPECT_NE(asked[i], asked[i - back]);
        }
    }
}

TEST_F(ConstellationQuizTest, NoConstellationNorthOfTheLimitEndsWithAMessage) {
    WriteConfig(config::kConstellationQuizMode, [](config::PlotOptions* o) { o->southLimit = 89; });
    // This is the only reply queued: the message takes one key, and neither a question nor a score
    // follows.
    OnWait([] {
        EXPECT_EQ(TextsEqual("No constellation lies north of the south limit.").size(), 1u);
        Key('x');
    });
    ASSERT_TRUE(Run(quizzes::ConstellationQuiz));  // straight back: no score window waits
    EXPECT_EQ(machine::VideoMode(), machine::kModeText);
    EXPECT_EQ(tk::OpenWindowCount(), 0);
}

// Four candidates are fewer than the five recent picks otherwise avoided, so barring all of those
// would leave nothing to ask. The targets must instead cycle with period four: the ninth question
// repeats the fifth, which repeats the first.
TEST_F(ConstellationQuizTest, FewConstellationsComeInTurn) {
    // Four constellations are centred north of +63: Cam, Cep, Dra and UMi.
    WriteConfig(config::kConstellationQuizMode, [](config::PlotOptions* o) { o->southLimit = 63; });
    std::vector<int> asked;
    for (int q = 0; q < 9; ++q) {
        OnWait([&asked] {
            asked.push_back(chart::CurrentConstellation());
            Type("");
        });
        OnWait([q] { Key(q == 8 ? tk::kKeyEscape : tk::Key{' '}); });
    }
    OnWait([] { Key(tk::kKeyEnter); });
    ASSERT_TRUE(Run(quizzes::ConstellationQuiz));
    ASSERT_EQ(asked.size(), 9u);
    for (size_t i = 4; i < asked.size(); ++i) {
        EXPECT_EQ(asked[i], asked[i - 4]);
    }
    // The period check alone would also pass if one constellation were asked every time; this
    // requires all four to appear.
    EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 4u);
}

}  // namespace
}  // namespace quiztest
