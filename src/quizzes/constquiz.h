// The constellation quiz: a chart centred on a randomly chosen constellation,
// which the user names by its three-letter abbreviation.
#pragma once

namespace quizzes {

// Runs one quiz from the main menu to its score window.
void ConstellationQuiz();

}  // namespace quizzes
