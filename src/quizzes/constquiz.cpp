#include "quizzes/constquiz.h"

#include <string>

#include "chart/catalogue.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "quizzes/progress.h"
#include "quizzes/quizframe.h"
#include "runtime/keys.h"

namespace quizzes {

namespace {

constexpr QuestionLayout kQuestion{470, "Enter constellation abbreviation (F1=list): ", 355, 3};
constexpr const char* kContinuation = "Press any key for another constellation or escape to quit.";

// The chart is centred on the drawn constellation before the test, so every
// try reads its CONST.DAT record. The frame holds the centre in radians, and
// turned back into degrees a centre at a whole degree may come out a hair
// north of it (29 as 29.000000000000004) and be asked at a limit of 29. So the
// limit is turned into radians the way the centre was: the same product of
// the same degrees is the same, and a constellation exactly at the limit is
// not asked. Catalogue declinations are six-byte reals, whose steps are far
// coarser than a double's, so no centre north of the limit rounds onto it.
bool NorthOfSouthLimit(int k) {
    chart::CurrentConstellation() = static_cast<int16_t>(k);
    chart::CentreOnConstellation();
    const double limit = config::OptionsInForce().southLimit * chart::kRadiansPerDegree;
    return chart::Frame().centreDec > limit;
}

int PracticeWeight(int k) {
    return TargetWeight(ProgressQuiz::Constellation, chart::AbbrevFor(k));
}

// Empty, or one of the 88 abbreviations in any case.
bool IsAbbreviation(std::string* answer) {
    return answer->empty() || chart::ConstellationIndexOf(*answer) >= 0;
}

}  // namespace

DrawRule ConstellationTargets() {
    return DrawRule{chart::kConstellationCount, 0, NorthOfSouthLimit,
                    &RecentPicks().recentConstellations, PracticeWeight};
}

void ConstellationQuiz() {
    BeginRun(config::kConstellationQuizMode, 'C');
    EnterGraphics();
    const DrawRule rule = ConstellationTargets();
    const int eligible = CountEligible(rule);
    if (eligible == 0) {
        ReportNoTarget("No constellation lies north of the south limit.");
    }
    while (eligible > 0) {
        // The accepted try has set CurrentConstellation and centred the frame.
        const int k = DrawEligible(rule, eligible);
        chart::DrawChart();
        std::string& answer = AnswerText();
        const int offset = AskQuestion(kQuestion, IsAbbreviation, &answer);
        const std::string abbrev = chart::AbbrevFor(k);
        const bool right = UpperCase(answer) == UpperCase(abbrev);
        RecordAnswer(ProgressQuiz::Constellation, abbrev, right, answer);
        if (JudgeAnswer(right, "Wrong! The correct answer was " + abbrev + ".", kContinuation,
                        offset)) {
            break;
        }
    }
    EndRun(nullptr);
}

}  // namespace quizzes
