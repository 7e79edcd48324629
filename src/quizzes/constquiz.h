// The constellation quiz: a chart centred on a randomly chosen constellation,
// which the user names by its three-letter abbreviation.
#pragma once

#include "quizzes/quizframe.h"

namespace quizzes {

// Runs one quiz from the main menu to its score window.
void ConstellationQuiz();

// The quiz's draw, for the run and for a caller that charts the targets
// without asking (a printed worksheet): Random(88) until a constellation lies
// north of the south limit in force and is not among the recent ones. Every
// try reads its CONST.DAT record; the accepted one leaves the constellation
// current and the frame centred on it, ready for DrawChart.
DrawRule ConstellationTargets();

}  // namespace quizzes
