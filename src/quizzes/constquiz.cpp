#include "quizzes/constquiz.h"

#include <string>

#include "chart/catalogue.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "quizzes/progress.h"
#include "quizzes/quizframe.h"
#include "quizzes/targets.h"
#include "runtime/keys.h"

namespace quizzes {

namespace {

constexpr QuestionLayout kQuestion{470, "Enter constellation abbreviation (F1=list): ", 355, 3};
constexpr const char* kContinuation = "Press any key for another constellation or escape to quit.";

// Whether the chart of constellation k, centred on its CONST.DAT record, has
// its centre north of the south limit: every try reads the record, and the
// chart itself is left alone. The centre is compared in radians, as the frame
// holds it (turned back into degrees a centre at a whole degree may come out a
// hair north of it, 29 as 29.000000000000004), and the limit is turned into
// radians the same way: the same product of the same degrees is the same, and
// a constellation exactly at the limit is not asked. Catalogue declinations
// are six-byte reals, whose steps are far coarser than a double's, so no
// centre north of the limit rounds onto it.
bool NorthOfSouthLimit(int k) {
    const double centre = chart::ReadConstellationRecord(k).dec * chart::kRadiansPerDegree;
    const double limit = config::OptionsInForce().southLimit * chart::kRadiansPerDegree;
    return centre > limit;
}

TargetNeed PracticeNeed(int k) {
    return NeedOf(ProgressQuiz::Constellation, chart::AbbrevFor(k));
}

// Empty, or one of the 88 abbreviations in any case.
bool IsAbbreviation(std::string* answer) {
    return answer->empty() || chart::ConstellationIndexOf(*answer) >= 0;
}

}  // namespace

DrawRule ConstellationTargets() {
    return DrawRule{chart::kConstellationCount,
                    0,
                    NorthOfSouthLimit,
                    &RecentPicks().recentConstellations,
                    PracticeNeed,
                    ConstellationChosen};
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
        const int k = DrawEligible(rule, eligible);
        chart::CurrentConstellation() = static_cast<int16_t>(k);
        chart::CentreOnConstellation();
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
