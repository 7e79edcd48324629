// The pages of a worksheet around its charts: the header of the first page
// (title, Name / Class / Date lines, score box, what the sheet is of, the
// instruction, word banks), each question's heading and answer space (a line,
// or four choices, for each thing it asks), the legend of the chart's symbols
// with a magnitude scale, page numbers, and the answer key's pages at 11
// points in aligned columns. Every question's slot has the same size on every
// page: the first page holds as many as fit under its header.
#pragma once

#include <string>
#include <vector>

#include "paper/paper_request.h"
#include "paper/vector_chart.h"

namespace paper {

constexpr double kSlotGap = 14;  // between two questions of a page

// One thing a question asks: the label of its answer line, the short answer
// (as a word bank or a choice shows it) and, with choices, the four offered.
struct AnswerPart {
    std::string label;  // "Star name:"
    std::string answer;
    std::vector<std::string> choices;  // kChoices with --choices, one of them the answer
    int right = -1;                    // the answer's place among the choices
};

// A question as printed: the chart's text left off, what it asks, its key line.
struct SheetQuestion {
    std::string hidden;  // the chart's text left off (the answer)
    std::string key;     // the key's entry
    std::vector<AnswerPart> parts;
};

// A word bank: its title ("Word bank", "Numbers") and its words, sorted.
struct WordBank {
    std::string title;
    std::vector<std::string> words;
};

// What the sheet marks as asked, for its legend: the constellation in bold,
// or the ring round a star or an object.
enum class LegendMark { Constellation, Star, Object };

// What every page of one sheet shares.
struct SheetLayout {
    PaperSize size;
    std::string title;               // "Star quiz"
    std::vector<std::string> about;  // lines under the title: who practises, the sky
    std::string instruction;         // what to do, once on the first page
    LegendMark mark = LegendMark::Constellation;
    int parts = 1;  // things a question asks
    bool choices = false;
    int perPage = 1;
    int scoreOutOf = 0;
    int pages = 0;  // the pages of the whole document, for "Page p of P"
};

// Draws the first page's header; returns where the questions may start.
double DrawFirstPageHeader(Document* document, const SheetLayout& layout,
                           const std::vector<WordBank>& banks);
// The height of one question's slot, the same on every page.
double SlotHeight(const SheetLayout& layout);
// How many slots fit on the first page under a header ending at top.
int FirstPageSlots(const SheetLayout& layout, double top);
// The top of the questions' space on a later page.
double QuestionsTop();
void DrawLegend(Document* document, const SheetLayout& layout);
void DrawPageNumber(Document* document, const SheetLayout& layout, int page);

// The place of the question slot starting at top, after drawing its heading;
// the chart is then drawn there by the caller, and DrawAnswerSpace finishes
// the slot.
ChartPlace DrawQuestionHeading(Document* document, const SheetLayout& layout, double top,
                               int number, int count);
void DrawAnswerSpace(Document* document, ChartPlace chart, const SheetQuestion& question);

// The key's pages from the current page on, the lines of about above the
// entries; with choices each entry shows the right letters (1 B) before its
// answer. KeyPages counts them beforehand.
int KeyPages(Document* document, const SheetLayout& layout, const std::vector<std::string>& about,
             const std::vector<SheetQuestion>& questions);
void DrawKey(Document* document, const SheetLayout& layout, const std::vector<std::string>& about,
             const std::vector<SheetQuestion>& questions, int firstPage);

}  // namespace paper
