// Printable quiz worksheets: N questions of one quiz, each the chart that
// quiz shows for its target (in the print palette, without the label that
// would give the answer away), "Question k of N" above it and a line for the
// answer under it, two a page on A4 or US Letter, and a last page with the
// answer key. The targets come from the quiz's own draw and options: with a
// seed they are the first N targets that quiz asks in a run of the tutor
// started with that seed, with the same CONFIG.DAT.
#pragma once

#include <string>

#include "paper/paper_request.h"

namespace paper {

// A worksheet as made: the sheet's PDF, the key's own PDF (empty with the key
// inside), and a notice for the user ("50 constellations can be asked; 38
// questions repeat"), which the key also prints; "" when none.
struct WorksheetResult {
    std::string pdf;
    std::string key;
    std::string notice;
};

// Makes the worksheet in memory. Needs graphics started on the headless
// screen and the data folder as the current folder; draws within the limits
// of quizzes/targets.h in force. False with *error set when no target passes
// the quiz's tests and the limits, or cairo fails.
bool MakeWorksheet(const WorksheetRequest& request, WorksheetResult* result, std::string* error);

}  // namespace paper
