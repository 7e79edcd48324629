// The pieces every quiz is built from, and some the chart browser shares: the
// score counters, the lists of recent picks, the random draw of a target, the
// answer area at the foot of the graphics screen with its prompt, answer
// field, result and continuation lines, the pause after a result, the end of a
// run and the score window shown in text mode afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "chart/catalogue.h"
#include "entry/field.h"
#include "quizzes/memory.h"

namespace quizzes {

// --- score and recent picks ---------------------------------------------------
struct Score {
    int16_t correct;  // answers judged right in the current run
    int16_t missed;   // answers judged wrong, empty answers included
};

constexpr int kRecentCount = 5;
using RecentList = std::array<uint8_t, kRecentCount>;  // entry 0 is the newest

// One list per quiz, kept for the whole program: all entries start at 0,
// which in the constellation list is the index of And.
struct RecentLists {
    RecentList recentConstellations;  // ConstellationIndex 0-87
    RecentList recentMessier;         // Messier numbers 1-110
    RecentList recentStars;           // STARNAME.DAT record numbers 1-143
};

Score& ScoreCounters();      // the one shared pair
RecentLists& RecentPicks();  // the one shared set of lists
std::string& AnswerText();   // the answer of the constellation quiz and the chart browser
bool IsRecent(const RecentList& list, int pick);  // pick equals one of the five entries
void PushRecent(RecentList* list, int pick);      // pick becomes the newest, the oldest falls out

// --- drawing a target -----------------------------------------------------------
// A quiz's draw: Random(range) + first gives a pick, which must pass the
// quiz's own tests and then the recent test on its list. In practice the
// draw looks at every pick that passes them all and asks the one most
// needed (memory.h, ChoosePracticePick); without practice need is never
// asked.
struct DrawRule {
    int range;
    int first;
    bool (*passes)(int pick);  // the quiz's tests before the recent test, in its order
    RecentList* list;
    TargetNeed (*need)(int pick) = nullptr;  // for practice; none: every pick alike
    // The limits of --targets and --sky (targets.h), after the quiz's own
    // tests; none: every pick that passes them.
    bool (*chosen)(int pick) = nullptr;
};

// The picks from first to first + range - 1 that pass the quiz's own tests
// and the limits.
int CountEligible(const DrawRule& rule);
// Draws until a pick passes every test and pushes it on the list; eligible is
// CountEligible for the run. With fewer than six eligible picks the recent
// test looks only at the newest eligible - 1 entries, so that the remaining
// targets come in turn; with none, returns -1 without drawing.
int DrawEligible(const DrawRule& rule, int eligible);

// --- a run -----------------------------------------------------------------------------
// Counters to 0, the mode's options, the F1 list, first question.
void BeginRun(int configMode, char pickListKind);
// Graphics on for the run; the fatal stop when it cannot start.
void EnterGraphics();
// Graphics off, the run's catalogue block (if any) freed, then the score
// window unless nothing was judged.
void EndRun(chart::CatalogueBlock* block);
// When no target passes a quiz's tests: the message in the answer area and a
// pause for a key.
void ReportNoTarget(const std::string& message);

// --- asking a question -------------------------------------------------------------------
// Where the answer area of one question ends and where its field lies.
struct QuestionLayout {
    int barRight;  // x2 of the area's clearing bar
    const char* prompt;
    int16_t fieldX;
    int16_t maxLength;
    bool number = false;  // the answer is a number
};

// Tests an answer, putting it in the form shown again when it is refused;
// true when it is accepted.
using AnswerTest = bool (*)(std::string* answer);

constexpr int kFirstQuestionOffset = 2;

entry::FieldStyle& AnswerStyle();  // the look of every answer field
bool FirstQuestion();
// Clears the area, writes the prompt and edits the answer until the test
// accepts it, beeping at each refusal. Returns the first-question offset.
int AskQuestion(const QuestionLayout& layout, AnswerTest accept, std::string* answer);
// Counts and writes the judgement and the continuation line, then pauses;
// true when Escape at the pause ends the run.
bool JudgeAnswer(bool right, const std::string& wrongLine, const char* continuation, int offset);

// --- the score window and the beep ----------------------------------------------------------
std::string ScoreLine(int correct, int missed);    // "You got 2 correct and missed 1."
std::string PercentLine(int correct, int missed);  // "Your score is 67%."
void ShowScore(int16_t correct, int16_t missed);
void ErrorBeep();  // sounds only when ErrorBeepOn

// --- small shared conversions --------------------------------------------------------------
std::string UpperCase(const std::string& text);  // a-z only, as the run-time library does it
// The run-time library's conversion of a text to a 16-bit whole number:
// leading blanks skipped, an optional sign, then decimal digits or '$' and
// hexadecimal digits. False when the text does not convert.
bool RunTimeInteger(const std::string& text, int* value);

}  // namespace quizzes
