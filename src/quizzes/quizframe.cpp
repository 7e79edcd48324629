// The answer area is a strip at the foot of the chart. Its texts are drawn
// with the graphics text justification in force: a fresh graphics screen is
// justified left/top, and the first answer field drawn sets left/centred for
// the rest of the run. The first question of a run therefore moves its prompt
// up and its result lines down by the first-question offset, which puts them
// where later, centred texts go.
#include "quizzes/quizframe.h"

#include <cmath>
#include <set>
#include <vector>

#include "config/options.h"
#include "entry/editor.h"
#include "gfx/gfx.h"
#include "machine/keyboard.h"
#include "machine/screen_text.h"
#include "quizzes/memory.h"
#include "quizzes/progress.h"
#include "quizzes/quizzes_state.h"
#include "runtime/graphics.h"
#include "runtime/keys.h"
#include "runtime/random.h"
#include "textkit/screen.h"

namespace quizzes {

namespace {

constexpr int kAreaLeft = 4;
constexpr int kAreaTop = 446;
constexpr int kAreaBottom = 479;
constexpr int kTextColour = 14;
constexpr int kPromptX = 5;
constexpr int kPromptY = 453;
constexpr int kFieldY = 448;
constexpr int kCorrectX = 5;
constexpr int kWrongX = 4;
constexpr int kResultY = 463;
constexpr int kContinuationX = 5;
constexpr int kContinuationY = 473;

constexpr int kScoreTop = 8;
constexpr int kScoreBottom = 12;
constexpr int kScoreMinWidth = 27;  // the length of the third line
constexpr int kScoreMargin = 4;
constexpr const char* kScoreLastLine = "Press escape to continue...";

QuizFrameState& S() {
    return FloorState().frame;
}

bool PassesAll(const DrawRule& rule, int pick) {
    return rule.passes(pick) && (!rule.chosen || rule.chosen(pick));
}

void ClearAnswerArea(int barRight) {
    gfx::SetFillStyle(gfx::kSolidFill, 0);
    gfx::Bar(kAreaLeft, kAreaTop, barRight, kAreaBottom);
}

// True when pick is one of the newest lookBack entries of the rule's list.
bool RecentlyAsked(const DrawRule& rule, int lookBack, int pick) {
    for (int i = 0; i < lookBack; ++i) {
        if ((*rule.list)[i] == pick) {
            return true;
        }
    }
    return false;
}

// Practice's draw: among the picks that pass every test of the plain draw,
// the one ChoosePracticePick asks for.
int DrawForPractice(const DrawRule& rule, int lookBack) {
    QuizFrameState& s = S();
    std::vector<PracticeCandidate> candidates;
    for (int pick = rule.first; pick < rule.first + rule.range; ++pick) {
        if (PassesAll(rule, pick) && !RecentlyAsked(rule, lookBack, pick)) {
            candidates.push_back(PracticeCandidate{pick, rule.need(pick),
                                                   s.drawnThisRun.count({rule.list, pick}) > 0});
        }
    }
    const PracticeCandidate& chosen = candidates[ChoosePracticePick(candidates, s.pace)];
    rule.passes(chosen.pick);  // the quiz's test of the pick it goes on with comes last
    ++s.pace.drawn;
    s.pace.freshDrawn += !chosen.need.asked && !chosen.drawnThisRun ? 1 : 0;
    s.drawnThisRun.insert({rule.list, chosen.pick});
    return chosen.pick;
}

}  // namespace

Score& ScoreCounters() {
    return S().score;
}

RecentLists& RecentPicks() {
    return S().recent;
}

std::string& AnswerText() {
    return S().answerText;
}

bool IsRecent(const RecentList& list, int pick) {
    for (uint8_t entry : list) {
        if (entry == pick) {
            return true;
        }
    }
    return false;
}

void PushRecent(RecentList* list, int pick) {
    for (int i = kRecentCount - 1; i > 0; --i) {
        (*list)[i] = (*list)[i - 1];
    }
    (*list)[0] = static_cast<uint8_t>(pick);
}

int CountEligible(const DrawRule& rule) {
    int count = 0;
    for (int pick = rule.first; pick < rule.first + rule.range; ++pick) {
        if (PassesAll(rule, pick)) {
            ++count;
        }
    }
    return count;
}

int DrawEligible(const DrawRule& rule, int eligible) {
    if (eligible <= 0) {
        return -1;
    }
    // Five recent entries can block at most five targets; with fewer targets
    // than six the test looks back only far enough to leave one free.
    const int lookBack = eligible > kRecentCount ? kRecentCount : eligible - 1;
    if (rule.need && PracticeOn()) {
        const int pick = DrawForPractice(rule, lookBack);
        PushRecent(rule.list, pick);
        return pick;
    }
    for (;;) {
        const int pick = runtime::Random(rule.range) + rule.first;
        if (!PassesAll(rule, pick) || RecentlyAsked(rule, lookBack, pick)) {
            continue;
        }
        PushRecent(rule.list, pick);
        return pick;
    }
}

void BeginRun(int configMode, char pickListKind) {
    S().score = Score{0, 0};
    S().drawnThisRun.clear();
    S().pace = PracticePace{};
    config::LoadPlotOptions(configMode);
    entry::SetPickListKind(pickListKind);
    S().firstQuestion = true;
}

void EnterGraphics() {
    if (!runtime::StartGraphics()) {
        runtime::FatalError(2);
    }
    // Where a host that shows the lines another way finds them.
    machine::SetAnswerLines({kAreaLeft, kAreaTop, machine::kScreenWidth, kAreaBottom + 1});
}

void EndRun(chart::CatalogueBlock* block) {
    runtime::StopGraphics();
    if (block) {
        chart::ReleaseCatalogue(block);
    }
    const Score score = S().score;
    if (score.correct + score.missed > 0) {
        ShowScore(score.correct, score.missed);
    }
}

void ReportNoTarget(const std::string& message) {
    ClearAnswerArea(gfx::kMaxX);
    gfx::SetColor(kTextColour);
    gfx::OutTextXY(kPromptX, kPromptY, message);
    gfx::OutTextXY(kContinuationX, kContinuationY, "Press any key to return.");
    runtime::WaitKey();
}

entry::FieldStyle& AnswerStyle() {
    return S().answerStyle;
}

bool FirstQuestion() {
    return S().firstQuestion;
}

int AskQuestion(const QuestionLayout& layout, AnswerTest accept, std::string* answer) {
    QuizFrameState& s = S();
    ClearAnswerArea(layout.barRight);
    entry::SetCursorType(1);
    entry::SetInsertAtStart(false);
    entry::MakeFieldStyle(&s.answerStyle, 0, kTextColour, 1, gfx::kSolidFill);
    int offset = 0;
    if (s.firstQuestion) {
        s.firstQuestion = false;
        offset = kFirstQuestionOffset;
    }
    gfx::SetColor(kTextColour);
    answer->clear();
    gfx::OutTextXY(kPromptX, kPromptY - offset, layout.prompt);
    const machine::NumberTypingWhile number(layout.number);
    for (;;) {
        // Escape in the field submits the text as Enter does.
        *answer = entry::EditLine(layout.fieldX, kFieldY, layout.maxLength, 1, true, s.answerStyle,
                                  *answer)
                      .text;
        if (accept(answer)) {
            return offset;
        }
        ErrorBeep();  // the refused text stays for the next edit
    }
}

bool JudgeAnswer(bool right, const std::string& wrongLine, const char* continuation, int offset) {
    Score& score = S().score;
    gfx::SetColor(kTextColour);
    if (right) {
        gfx::OutTextXY(kCorrectX, kResultY + offset, "Correct!");
        ++score.correct;
    } else {
        ErrorBeep();
        gfx::OutTextXY(kWrongX, kResultY + offset, wrongLine);
        ++score.missed;
    }
    gfx::OutTextXY(kContinuationX, kContinuationY + offset, continuation);
    return runtime::IsEscape(runtime::WaitKey());
}

std::string ScoreLine(int correct, int missed) {
    return "You got " + std::to_string(correct) + " correct and missed " + std::to_string(missed) +
           ".";
}

std::string PercentLine(int correct, int missed) {
    const int total = correct + missed;
    // 100 x correct / total: the one rounding of the division keeps every
    // exact half (1 of 8 is 12.5) exact, so that it goes upward.
    const double p = total > 0 ? 100.0 * correct / total : 0.0;
    const long whole = static_cast<long>(std::floor(p + 0.5));
    return "Your score is " + std::to_string(whole) + "%.";
}

void ShowScore(int16_t correct, int16_t missed) {
    const std::string line1 = ScoreLine(correct, missed);
    const std::string line2 = PercentLine(correct, missed);
    int w = static_cast<int>(line1.size() > line2.size() ? line1.size() : line2.size());
    if (w < kScoreMinWidth) {
        w = kScoreMinWidth;
    }
    w += kScoreMargin;
    const int x1 = (tk::kScreenCols - w) / 2;
    const int x2 = x1 + w;
    tk::HideCursor();
    tk::OpenWindow(x1, kScoreTop, x2, kScoreBottom, tk::kDoubleBorder, 14, 4);
    const std::string lines[3] = {line1, line2, kScoreLastLine};
    for (int i = 0; i < 3; ++i) {
        const int col = 40 - static_cast<int>(lines[i].size()) / 2;  // centred on the screen
        tk::WriteAt(col, kScoreTop + 1 + i, lines[i], 14, 4);
    }
    runtime::WaitKey();
    tk::CloseWindow();
    tk::ShowNormalCursor();
}

void ErrorBeep() {
    runtime::SoundErrorBeep();
}

std::string UpperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

bool RunTimeInteger(const std::string& text, int* value) {
    size_t start = 0;
    while (start < text.size() && text[start] == ' ') {
        ++start;
    }
    long v = 0;
    if (!tk::TextToInteger(text.substr(start), &v) || v < -32768 || v > 32767) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

}  // namespace quizzes
