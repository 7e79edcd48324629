/*
 * Runs the Messier quiz: the user picks a kind of question, then objects are drawn, charted and
 * asked about until a question reports that the run ends. The kind, the raw text of the last
 * answer and the loaded catalogue live in one shared state, which the draw, the chart and the
 * questions all read. The kind must therefore be set before practice weighs targets, and the
 * catalogue loaded before an object is looked up. Each question checks its input through an accept
 * function, records the result under the object's name and then judges it.
 */
#include "quizzes/messierquiz.h"

#include <algorithm>

#include "chart/catalogue.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "gfx/gfx.h"
#include "quizzes/progress.h"
#include "quizzes/quizframe.h"
#include "quizzes/quizzes_state.h"
#include "quizzes/targets.h"
#include "runtime/keys.h"
#include "textkit/prompt.h"
#include "textkit/screen.h"

namespace quizzes {

namespace {

constexpr QuestionLayout kNumberQuestion{420, "Enter Messier number: ", 180, 3, true};
constexpr QuestionLayout kTypeQuestion{460, "Enter object type (F1=list): ", 230, 3};
constexpr const char* kNumberContinuation = "Press any key for next question or escape to quit.";
constexpr const char* kTypeContinuation = "Press any key for another object or escape to quit.";
constexpr int kNeverAsked = 102;  // M102 is never drawn and never a right number
constexpr int kLabelColour = 13;
constexpr int kLabelGap = 7;
// Answers are upper-cased and cut to three characters before they are compared, so a code must be
// three capitals to be matched.
constexpr const char* kTypeCodes[] = {"PLN", "DFN", "GAL", "OCL", "GCL", "DBL"};
constexpr size_t kAnswerLength = 3;

MessierQuizState& S() {
    return FloorState().messierQuiz;
}

bool NotM102(int n) {
    return n != kNeverAsked;
}

// CatalogueTargets builds the same form, "M31" for 31; if the two differed, the summary would not
// find the memories learnt here.
std::string TargetName(int n) {
    return "M" + std::to_string(n);
}

// In Both the weaker of the two questions decides: an object is new when
// neither was asked, and a question never asked counts as recalled not at all.
TargetNeed PracticeNeed(int n) {
    const TargetNeed number = NeedOf(ProgressQuiz::MessierNumber, TargetName(n));
    const TargetNeed type = NeedOf(ProgressQuiz::MessierType, TargetName(n));
    switch (S().quizKind) {
        case kNumbers:
            return number;
        case kTypes:
            return type;
        default:
            // With the number recalled at 0.95 and the type never asked, Both gives asked with
            // recall 0, so the object is due, not new.
            return TargetNeed{number.asked || type.asked, std::min(number.recall, type.recall)};
    }
}

bool AcceptNumber(std::string* answer) {
    // The text is kept before the test rewrites it, so that the progress record holds what was
    // typed.
    S().typed = *answer;
    int number = 0;
    return IsValidNumberAnswer(answer, &number);
}

// The opening screen: a frame about the choice prompt.
void ChooseQuizKind() {
    tk::DrawBox(4, 4, 63, 6, tk::kDoubleBorder, 14, 1);
    int choice = kBoth;
    tk::ChoicePrompt(5, 5, "Quiz on Messier numbers, types or both? ", "Numbers Types Both",
                     choice);
    // The choice is stored as the kind without any mapping, so the prompt's words must stay in the
    // order of kNumbers, kTypes and kBoth.
    S().quizKind = static_cast<uint8_t>(choice);
}

bool AcceptType(std::string* answer) {
    S().typed = *answer;
    return IsValidTypeAnswer(answer);
}

}  // namespace

bool IsValidNumberAnswer(std::string* answer, int* number) {
    std::string kept;
    for (char c : *answer) {
        // Blanks do not use up the three places: "1 0 1" becomes "101". Further characters are
        // dropped, so "1105" is taken as 110.
        if (c != ' ' && kept.size() < kAnswerLength) {
            kept += c;
        }
    }
    *answer = kept;
    *number = 0;
    // Empty input passes with number 0, which matches no object, so it is judged wrong rather than
    // asked again.
    if (kept.empty()) {
        return true;
    }
    int n = 0;
    if (!RunTimeInteger(kept, &n) || n < 1 || n > chart::kMessierCount || n == kNeverAsked) {
        return false;
    }
    *number = n;
    return true;
}

// Only the first three characters count: "galaxy" becomes "GAL" and passes, while "ga" fails.
// Blanks are kept here, so a leading one spoils the code.
bool IsValidTypeAnswer(std::string* answer) {
    *answer = UpperCase(answer->substr(0, kAnswerLength));
    if (answer->empty()) {
        return true;
    }
    for (const char* code : kTypeCodes) {
        if (*answer == code) {
            return true;
        }
    }
    return false;
}

bool AskMessierNumber(int n) {
    std::string answer;
    const int offset = AskQuestion(kNumberQuestion, AcceptNumber, &answer);
    int number = 0;
    // AcceptNumber throws its number away, so the answer is parsed once more. Parsing text that is
    // already trimmed gives the same result.
    IsValidNumberAnswer(&answer, &number);
    RecordAnswer(ProgressQuiz::MessierNumber, TargetName(n), number == n, S().typed);
    return JudgeAnswer(number == n, "Wrong! The correct answer was M" + std::to_string(n) + ".",
                       kNumberContinuation, offset);
}

bool AskObjectType(int n) {
    const std::string type = HeldObject(n).type;
    std::string answer;
    const int offset = AskQuestion(kTypeQuestion, AcceptType, &answer);
    // The typed text is shared by both questions, so it has to be recorded before another one is
    // asked.
    RecordAnswer(ProgressQuiz::MessierType, TargetName(n), answer == type, S().typed);
    return JudgeAnswer(answer == type, "Wrong! The correct answer was " + type + ".",
                       kTypeContinuation, offset);
}

void MessierQuiz() {
    MessierQuizState& s = S();
    BeginRun(config::kMessierQuizMode, 'M');
    // The choice is made in text mode, so it comes before graphics. It also has to precede the
    // count and the draws, as PracticeNeed reads the kind.
    ChooseQuizKind();
    EnterGraphics();
    HoldMessierTargets();
    const DrawRule rule = MessierTargets();
    const int eligible = CountEligible(rule);
    for (;;) {
        const int n = DrawEligible(rule, eligible);
        ChartMessierObject(n, s.quizKind);
        bool ends = false;  // Escape at a pause after a result
        if (s.quizKind == kNumbers || s.quizKind == kBoth) {
            ends = AskMessierNumber(n);
        }
        // In Both the type follows the number on the same chart, unless Escape after the number
        // has already ended the run.
        if (s.quizKind == kTypes || (s.quizKind == kBoth && !ends)) {
            ends = AskObjectType(n);
        }
        if (ends) {
            break;
        }
    }
    EndRun(&s.objects);
}

void HoldMessierTargets() {
    // The block stays in the shared state for HeldObject until it is released, so a caller outside
    // a run pairs this with ReleaseMessierTargets.
    S().objects = chart::LoadCatalogue(chart::kMessierFile, chart::kMessierBytes);
}

DrawRule MessierTargets() {
    // The rule holds functions, not results: PracticeNeed reads the quiz kind when it is called,
    // not when the rule is built.
    return DrawRule{chart::kMessierCount, 1, NotM102, &RecentPicks().recentMessier, PracticeNeed,
                    MessierChosen};
}

chart::MessierRecord HeldObject(int n) {
    return chart::MessierRecordAt(S().objects, n);
}

void ChartMessierObject(int n, uint8_t kind) {
    const chart::MessierRecord object = HeldObject(n);
    chart::CurrentConstellation() = object.constellation;
    // The centre is set before the chart is drawn, and the mark comes after so that it lies on
    // top.
    chart::SetChartCentre(object.ra, object.dec);
    chart::DrawChart();
    chart::MarkTarget(object.ra, object.dec);
    // The number is shown only when the type alone is asked; in Both it would give away the number
    // question, which uses this chart too.
    if (kind == kTypes) {
        const chart::ScreenPoint p = chart::ProjectToScreen(object.ra, object.dec);
        gfx::SetColor(kLabelColour);
        gfx::OutTextXY(p.x + kLabelGap, p.y, std::to_string(n));
    }
}

void ReleaseMessierTargets() {
    chart::ReleaseCatalogue(&S().objects);
}

uint8_t QuizKind() {
    return S().quizKind;
}

}  // namespace quizzes
