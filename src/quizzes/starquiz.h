// The star quiz: after the user has set the faintest magnitude to ask, a
// chart centred on a randomly chosen named star, circled, which the user
// names.
#pragma once

namespace quizzes {

// Runs one quiz from the main menu to its score window.
void StarQuiz();
double MagnitudeLimit();  // the faintest magnitude the current or last run asks
void ResetStarQuiz();     // the state at program start

}  // namespace quizzes
