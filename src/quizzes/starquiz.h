// The star quiz: after the user has set the faintest magnitude to ask, a
// chart centred on a randomly chosen named star, circled, which the user
// names.
#pragma once

#include "chart/catalogue.h"
#include "quizzes/quizframe.h"

namespace quizzes {

// Runs one quiz from the main menu to its score window.
void StarQuiz();
double MagnitudeLimit();  // the faintest magnitude the current or last run asks

// --- the targets, for the run and for a caller that charts them without
// asking (a printed worksheet) ---------------------------------------------------
// Loads STARNAME.DAT for the draws and sets the magnitude limit, as a run does.
void HoldStarTargets(double magnitudeLimit);
// The quiz's draw over the held catalogue: Random(143) + 1 until a star lies
// north of the south limit in force, is no fainter than the magnitude limit
// and is not among the recent ones.
DrawRule StarTargets();
chart::NamedStarRecord HeldStar(int i);  // record i of the held catalogue
// The quiz's chart of star i: its constellation current, the frame centred on
// it, the chart drawn and the star circled.
void ChartStar(int i);
void ReleaseStarTargets();

}  // namespace quizzes
