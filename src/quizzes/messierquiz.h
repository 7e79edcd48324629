// The Messier quiz: the user chooses in text mode to be asked the Messier
// numbers, the object types or both; each target is a randomly chosen Messier
// object (never M102), charted and circled.
#pragma once

#include <cstdint>
#include <string>

#include "chart/catalogue.h"
#include "quizzes/quizframe.h"

namespace quizzes {

constexpr uint8_t kNumbers = 1;  // QuizKind
constexpr uint8_t kTypes = 2;
constexpr uint8_t kBoth = 3;

// Runs one quiz from the main menu to its score window.
void MessierQuiz();
uint8_t QuizKind();  // the kind chosen for the current or last run

// One question about object n of the catalogue the run holds, judged and
// counted, ending with the pause for a key; true when Escape at the pause
// ends the run.
bool AskMessierNumber(int n);
bool AskObjectType(int n);

// The number answer's test: blanks removed, at most 3 characters kept; empty
// (number 0) or a Messier number 1-110 other than 102 is accepted.
bool IsValidNumberAnswer(std::string* answer, int* number);
// The type answer's test: upper-cased, at most 3 characters kept; empty or
// one of the six type codes is accepted.
bool IsValidTypeAnswer(std::string* answer);

// --- the targets, for the run and for a caller that charts them without
// asking (a printed worksheet) ---------------------------------------------------
void HoldMessierTargets();  // loads MESSIER.DAT for the draws, as a run does
// The quiz's draw: Random(110) + 1 until a number other than 102 is not among
// the recent ones.
DrawRule MessierTargets();
chart::MessierRecord HeldObject(int n);  // object Mn of the held catalogue
// The quiz's chart of object n for a kind of question: its constellation
// current, the frame centred on it, the chart drawn, the object circled and,
// when only its type is asked, its number beside the circle.
void ChartMessierObject(int n, uint8_t kind);
void ReleaseMessierTargets();

}  // namespace quizzes
