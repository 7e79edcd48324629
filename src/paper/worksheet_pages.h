// The pages of a worksheet around its charts: the header of the first page
// (title, Name / Class / Date lines, score box, instruction, word bank), each
// question's heading and answer space (a line, or four choices), the legend of
// the chart's symbols with a magnitude scale, page numbers, and the answer
// key's pages at 11 points in aligned columns.
#pragma once

#include <string>
#include <vector>

#include "paper/paper_request.h"
#include "paper/vector_chart.h"

namespace paper {

// A question as printed: its answer space and its line in the key.
struct SheetQuestion {
    std::string hidden;                // the chart's text left off (the answer)
    std::string answer;                // the short answer, as a word bank or a choice shows it
    std::string key;                   // the key's entry
    std::vector<std::string> choices;  // four with --choices 4, one of them the answer
};

// What every page of one sheet shares.
struct SheetLayout {
    PaperSize size;
    std::string title;        // "Star quiz"
    std::string instruction;  // what to do, once on the first page
    std::string answerLabel;  // "Star name:"
    int perPage = 1;
    int pages = 0;  // the pages of the whole document, for "Page p of P"
};

// Where the first page's furniture ends and the questions start.
double DrawFirstPageHeader(Document* document, const SheetLayout& layout, int questions,
                           const std::vector<std::string>& wordBank);
// The top of the questions' space on a later page.
double QuestionsTop();
// The bottom of the questions' space: above the legend on the first page,
// above the page number on the others.
double QuestionsBottom(const SheetLayout& layout, bool firstPage);
void DrawLegend(Document* document, const SheetLayout& layout);
void DrawPageNumber(Document* document, const SheetLayout& layout, int page);

// The place of question slot (0-based on its page) between top and bottom,
// after drawing its heading; the chart is then drawn there by the caller,
// and DrawAnswerSpace finishes the slot.
ChartPlace DrawQuestionHeading(Document* document, const SheetLayout& layout, double top,
                               double bottom, int slot, int number, int count);
void DrawAnswerSpace(Document* document, const SheetLayout& layout, ChartPlace chart,
                     const SheetQuestion& question);

// The key's pages from the current page on; returns how many it used.
// KeyPages counts them beforehand.
int KeyPages(Document* document, const SheetLayout& layout,
             const std::vector<SheetQuestion>& questions);
void DrawKey(Document* document, const SheetLayout& layout, const std::string& about,
             const std::vector<SheetQuestion>& questions, int firstPage);

}  // namespace paper
