// Printable quiz worksheets: N questions of one quiz, each the chart that
// quiz shows for its target (in the print palette, without the label that
// would give the answer away), "Question k of N" above it and a line for the
// answer under it, two a page on A4 or US Letter, and a last page with the
// answer key. The targets come from the quiz's own draw and options: with a
// seed they are the first N targets that quiz asks in a run of the tutor
// started with that seed, with the same CONFIG.DAT.
#pragma once

#include <cstdint>
#include <string>

namespace paper {

enum class WorksheetKind { Constellation, Star, Messier };

struct WorksheetRequest {
    WorksheetKind kind = WorksheetKind::Constellation;
    int count = 0;        // 1 to kMostQuestions
    uint32_t seed = 0;    // the random generator's seed, as the tutor is given it
    int mode = 0;         // the plotting options of this mode; 0: the quiz's own
    double faintest = 5;  // the star quiz's magnitude limit
    bool letter = false;  // US Letter instead of A4
};

constexpr int kMostQuestions = 200;

// The kind named by a word of the command line; false for any other word.
bool WorksheetKindNamed(const std::string& word, WorksheetKind* kind);

// Makes the worksheet as a PDF, in memory. Needs graphics started on the
// headless screen and the data folder as the current folder. False with
// *error set when no target passes the quiz's tests or cairo fails.
bool MakeWorksheet(const WorksheetRequest& request, std::string* pdf, std::string* error);

}  // namespace paper
