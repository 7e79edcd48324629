/*
 * Runs the star quiz: it asks for a magnitude limit, then charts one drawn star after another and
 * judges the name typed until the user stops. StarQuiz uses the same steps that are offered to
 * other callers: HoldStarTargets loads the catalogue, StarTargets gives the draw's rule and
 * ChartStar shows the star. They share the catalogue and the limit in the floor's state, so
 * HoldStarTargets must come before a draw, a chart or HeldStar. A caller that loads the catalogue
 * itself ends with ReleaseStarTargets.
 */
#include "quizzes/starquiz.h"

#include <string>

#include "chart/catalogue.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "quizzes/progress.h"
#include "quizzes/quizframe.h"
#include "quizzes/quizzes_state.h"
#include "quizzes/targets.h"
#include "runtime/keys.h"
#include "textkit/prompt.h"

namespace quizzes {

namespace {

constexpr QuestionLayout kQuestion{420, "Enter star name (F1=list): ", 220, 15};
constexpr const char* kContinuation = "Press any key for another star or escape to quit.";
constexpr double kBrightestLimit = 1.0;

StarQuizState& S() {
    return FloorState().starQuiz;
}

// North of the south limit and no fainter than the magnitude limit.
bool MayBeAsked(int i) {
    const chart::NamedStarRecord star = chart::NamedStarRecordAt(S().stars, i);
    // The two limits treat their edges differently: a star exactly on the south limit is left out,
    // while one exactly at the magnitude limit may be asked.
    if (!(star.dec > config::OptionsInForce().southLimit)) {
        return false;
    }
    return !(star.magnitude > S().magnitudeLimit);
}

TargetNeed PracticeNeed(int i) {
    return NeedOf(ProgressQuiz::Star, chart::NamedStarRecordAt(S().stars, i).name);
}

// Empty, or the name of one of the stars, letter for letter in any case.
bool IsStarName(std::string* answer) {
    // An empty answer passes this test, but StarQuiz then judges it wrong, since it matches no
    // star's name.
    if (answer->empty()) {
        return true;
    }
    const std::string upper = UpperCase(*answer);
    for (int i = 1; i <= chart::kNamedStarCount; ++i) {
        if (UpperCase(chart::NamedStarRecordAt(S().stars, i).name) == upper) {
            return true;
        }
    }
    return false;
}

}  // namespace

void StarQuiz() {
    StarQuizState& s = S();
    // Set anew for each run, so a limit chosen in an earlier run does not carry over.
    s.magnitudeLimit = kFaintestLimit;
    tk::NumberPrompt(30, 10, 3, 2, "Magnitude limit: ", kBrightestLimit, kFaintestLimit,
                     s.magnitudeLimit);
    BeginRun(config::kStarQuizMode, 'S');
    EnterGraphics();
    HoldStarTargets(s.magnitudeLimit);
    const DrawRule rule = StarTargets();
    // Counted once, after the catalogue is held, because MayBeAsked reads it. With none eligible
    // the loop is skipped, so DrawEligible is not asked for a star that cannot be found, and
    // EndRun still follows.
    const int eligible = CountEligible(rule);
    if (eligible == 0) {
        ReportNoTarget("No named star lies within the south and magnitude limits.");
    }
    while (eligible > 0) {
        const int i = DrawEligible(rule, eligible);
        const chart::NamedStarRecord star = HeldStar(i);
        ChartStar(i);
        std::string answer;
        const int offset = AskQuestion(kQuestion, IsStarName, &answer);
        // The star's line alone of the quizzes' wrong-answer lines has no full stop.
        const bool right = UpperCase(answer) == UpperCase(star.name);
        RecordAnswer(ProgressQuiz::Star, star.name, right, answer);
        if (JudgeAnswer(right, "Wrong! The correct answer was " + star.name, kContinuation,
                        offset)) {
            break;
        }
    }
    EndRun(&s.stars);
}

double MagnitudeLimit() {
    return S().magnitudeLimit;
}

void HoldStarTargets(double magnitudeLimit) {
    S().magnitudeLimit = magnitudeLimit;
    S().stars = chart::LoadCatalogue(chart::kStarNameFile, chart::kStarNameBytes);
}

DrawRule StarTargets() {
    return DrawRule{chart::kNamedStarCount, 1,         MayBeAsked, &RecentPicks().recentStars,
                    PracticeNeed,           StarChosen};
}

chart::NamedStarRecord HeldStar(int i) {
    return chart::NamedStarRecordAt(S().stars, i);
}

void ChartStar(int i) {
    const chart::NamedStarRecord star = HeldStar(i);
    chart::CurrentConstellation() = star.constellation;
    chart::SetChartCentre(star.ra, star.dec);
    chart::DrawChart();
    // The mark comes last, on top of the finished chart, at the same position the chart is centred
    // on.
    chart::MarkTarget(star.ra, star.dec);
}

void ReleaseStarTargets() {
    chart::ReleaseCatalogue(&S().stars);
}

}  // namespace quizzes
