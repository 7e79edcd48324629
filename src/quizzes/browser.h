// The chart browser: the chart of any constellation the user names by its
// abbreviation, or of any Messier object named by its number, one after
// another. It keeps no score.
#pragma once

namespace quizzes {

// Runs the browser from the main menu until Escape at a pause.
void ChartBrowser();

}  // namespace quizzes
