// All sizes are points. A page is the paper less a margin of 42 points all
// round; the page number sits in the bottom margin.
#include "paper/worksheet_pages.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>

namespace paper {

namespace {

constexpr double kMargin = 42;
constexpr double kTitleSize = 18;
constexpr double kTextSize = 11;
constexpr double kHeadingSize = 12;
constexpr double kHeadingGap = 20;  // from a question's top to its chart
constexpr double kAnswerGap = 34;   // under the chart: the answer line
constexpr double kChoicesGap = 44;  // under the chart: four choices, in one row or two
constexpr double kFirstBase = 22;   // from the chart's foot to the first answer's base line
constexpr double kChoiceBox = 9;    // the box to tick, before the choice's letter
constexpr double kChoiceIndent = 13;
constexpr double kChoiceSpacing = 16;
constexpr double kSmallestChoiceSize = 8;
constexpr double kLegendHeight = 74;
constexpr double kLine = 0.6;
constexpr double kKeyTitleSize = 16;
// With one line about the sheet, the title stands at 16 points, that line at 34 and the first
// entry at 64; each further line moves the entries down by kKeyAboutSpacing.
constexpr double kKeyTop = 64;   // from the margin to the first entry's base line
constexpr double kKeySize = 11;  // never smaller than 10
constexpr double kKeySpacing = 15;
constexpr double kKeyNumberWidth = 30;  // the numbers' column, right-aligned
constexpr double kKeyColumnGap = 18;
constexpr double kKeyLetterWidth = 34;  // the right letters' column, with choices
constexpr double kKeyAboutSpacing = 14;
constexpr double kChartUnits = 640;  // the chart frame's width in screen pixels

// Measures in the font set on cr at the time, so the caller must set the font it will write with
// first. The advance counts spaces at the ends, which the inked width would leave out.
double TextWidth(cairo_t* cr, const std::string& utf8) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    return e.x_advance;
}

void Rule(cairo_t* cr, double x0, double y, double x1) {
    cairo_set_line_width(cr, kLine);
    cairo_move_to(cr, x0, y);
    cairo_line_to(cr, x1, y);
    cairo_stroke(cr);
}

// Words laid out in lines no wider than width, from base line y down; returns
// the base line under the last line.
double WrapWords(Document* d, const std::vector<std::string>& words, const std::string& gap,
                 double x, double y, double width, double spacing) {
    // Fills each line greedily. A word wider than the whole width gets a line to itself and is not
    // split, and the gap is dropped where a line breaks. No words at all leave y unchanged.
    std::string line;
    for (const std::string& w : words) {
        const std::string longer = line.empty() ? w : line + gap + w;
        if (!line.empty() && TextWidth(d->cr, longer) > width) {
            WriteText(d, x, y, line);
            y += spacing;
            line = w;
        } else {
            line = longer;
        }
    }
    if (!line.empty()) {
        WriteText(d, x, y, line);
        y += spacing;
    }
    return y;
}

// How the key is divided: entries run down one column, then down the next.
struct KeyShape {
    int columns;
    int rows;  // a page
};

// Zero without choices, which DrawKey also takes as the sign to leave the letters out; 68 points
// for two parts with choices.
double LetterWidth(const SheetLayout& layout) {
    return layout.choices ? kKeyLetterWidth * layout.parts : 0;
}

// "B", or "B, D" for a question of two parts.
std::string RightLetters(const SheetQuestion& q) {
    std::string letters;
    for (const AnswerPart& part : q.parts) {
        if (part.right >= 0) {
            letters +=
                (letters.empty() ? "" : ", ") + std::string(1, static_cast<char>('A' + part.right));
        }
    }
    return letters;
}

// KeyPages and DrawKey both take their division from here, so the pages counted beforehand match
// those drawn, provided both get the same layout, lines and questions. Leaves the key's font set
// on cr.
KeyShape KeyShapeOf(cairo_t* cr, const SheetLayout& layout, const std::vector<std::string>& about,
                    const std::vector<SheetQuestion>& questions) {
    SetTextFont(cr, kKeySize);
    double widest = 0;
    for (const SheetQuestion& q : questions) {
        widest = std::max(widest, TextWidth(cr, q.key));
    }
    const double width = layout.size.width - 2 * kMargin;
    const double entry = kKeyNumberWidth + LetterWidth(layout) + widest + kKeyColumnGap;
    // Two columns need the longest entry to fit in half the width. On paper 595 points wide, half
    // is 255.5, so without letters a key text may be up to 207.5 points wide.
    const int columns = entry <= width / 2 ? 2 : 1;
    // The max keeps the unsigned size from wrapping round when there are no lines about the sheet.
    const double top = kKeyTop + kKeyAboutSpacing * (std::max<size_t>(about.size(), 1) - 1);
    // On paper 842 points high with one line about the sheet, 694 points are left, which gives 46
    // rows.
    const int rows = static_cast<int>((layout.size.height - 2 * kMargin - top) / kKeySpacing);
    // At least one row, since KeyPages divides by the entries a page holds.
    return KeyShape{columns, std::max(1, rows)};
}

// With two parts, each part's choices stand under its label.
double BelowChart(const SheetLayout& layout) {
    // One part with a line takes 34 points and one with choices 44; two parts with choices take
    // 120. DrawAnswerSpace must move down by the same amounts, or answers run into the next
    // question.
    const double labelled = layout.parts > 1 ? kChoiceSpacing : 0;
    return layout.parts * (layout.choices ? kChoicesGap + labelled : kAnswerGap);
}

}  // namespace

// Returns where the first page's questions may start. That depends on how many lines the text,
// instruction and banks take, so it must be drawn before FirstPageSlots is asked, and with
// scoreOutOf already set.
double DrawFirstPageHeader(Document* d, const SheetLayout& layout,
                           const std::vector<WordBank>& banks) {
    cairo_t* cr = d->cr;
    const double right = layout.size.width - kMargin;
    cairo_set_source_rgb(cr, 0, 0, 0);
    SetTextFont(cr, kTitleSize, true);
    WriteText(d, kMargin, kMargin + kTitleSize, layout.title + " worksheet");

    // The score box at the top right.
    constexpr double kBoxWidth = 128;
    constexpr double kBoxHeight = 34;
    cairo_set_line_width(cr, 1.2);
    cairo_rectangle(cr, right - kBoxWidth, kMargin - 4, kBoxWidth, kBoxHeight);
    cairo_stroke(cr);
    SetTextFont(cr, kTextSize, true);
    const std::string outOf = "/ " + std::to_string(layout.scoreOutOf);
    WriteText(d, right - kBoxWidth + 8, kMargin + 18, "Score:");
    WriteText(d, right - 8 - TextWidth(cr, outOf), kMargin + 18, outOf);

    // What the sheet is of: who practises, the sky it asks.
    double y = kMargin + kTitleSize + 16;
    SetTextFont(cr, 10);
    for (const std::string& line : layout.about) {
        WriteText(d, kMargin, y, line);
        y += 13;
    }

    // Name, Class and Date lines.
    y += 14;
    SetTextFont(cr, kTextSize);
    const double width = right - kMargin;
    const struct {
        const char* label;
        // The shares add up to 1. Each line stops 10 points before the next label: in a width of
        // 511 points, the name's share is 255.5 and its line ends at 245.5.
        double share;  // of the width, label and line
    } fields[] = {{"Name:", 0.5}, {"Class:", 0.22}, {"Date:", 0.28}};
    double x = kMargin;
    for (const auto& f : fields) {
        WriteText(d, x, y, f.label);
        const double end = x + f.share * width - 10;
        Rule(cr, x + TextWidth(cr, f.label) + 4, y + 2, end);
        x += f.share * width;
    }
    y += 24;
    SetTextFont(cr, kTextSize, true);
    std::vector<std::string> words;
    std::istringstream instruction(layout.instruction);
    for (std::string w; instruction >> w;) {
        words.push_back(w);
    }
    y = WrapWords(d, words, " ", kMargin, y, width, 15);
    for (const WordBank& bank : banks) {
        SetTextFont(cr, kTextSize, true);
        WriteText(d, kMargin, y + 2, bank.title);
        SetTextFont(cr, 10);
        // Each bank entry is passed as one word, so a name of several words is not broken across
        // lines.
        y = WrapWords(d, bank.words, "   \u2022   ", kMargin, y + 17, width, 13.5);
    }
    return y + 4;
}

// Height of one question with heading, chart and answers, the same on each page so that the charts
// match in size. The chart is 4 by 3, so three quarters of the text width is the tallest that
// keeps within the margins. One question a page on paper 595 by 842 points, with one answer line,
// gives 20 + 383.25 + 34 = 437.25. perPage must not be zero.
double SlotHeight(const SheetLayout& layout) {
    const double width = layout.size.width - 2 * kMargin;
    const double height = layout.size.height - 2 * kMargin;
    const double most = (height - (layout.perPage - 1) * kSlotGap) / layout.perPage;
    const double below = BelowChart(layout);
    const double chart = std::min(width * 3 / 4, most - kHeadingGap - below);
    return kHeadingGap + chart + below;
}

int FirstPageSlots(const SheetLayout& layout, double top) {
    const double bottom = layout.size.height - kMargin - kLegendHeight;
    // A gap is added to the room because n slots have only n - 1 gaps between them. A header that
    // leaves too little room gives 0, and the first question then starts on page two.
    const int fit = static_cast<int>((bottom - top + kSlotGap) / (SlotHeight(layout) + kSlotGap));
    return std::clamp(fit, 0, layout.perPage);
}

double QuestionsTop() {
    return kMargin;
}

void DrawLegend(Document* d, const SheetLayout& layout) {
    cairo_t* cr = d->cr;
    // The frame starts 14 points into the reserved strip and is 56 high, so it ends 4 points above
    // the bottom margin.
    const double top = layout.size.height - kMargin - kLegendHeight + 14;
    const double right = layout.size.width - kMargin;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, kLine);
    cairo_rectangle(cr, kMargin, top, right - kMargin, kLegendHeight - 18);
    cairo_stroke(cr);
    SetTextFont(cr, 9, true);
    WriteText(d, kMargin + 6, top + 13, "Legend");
    SetTextFont(cr, 9);
    // The symbols, as the print palette draws them.
    double x = kMargin + 6;
    const double y = top + 30;
    // Draws one sample line with its label and moves x past both, so samples stand in the order of
    // the calls. Dash and colour are put back, as later strokes would otherwise come out dotted or
    // grey.
    auto sample = [&](double grey, double width, const double* dash, int dashes,
                      const char* label) {
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_set_line_width(cr, width);
        cairo_set_dash(cr, dash, dashes, 0);
        cairo_move_to(cr, x, y - 3);
        cairo_line_to(cr, x + 22, y - 3);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_set_source_rgb(cr, 0, 0, 0);
        WriteText(d, x + 26, y, label);
        x += 26 + TextWidth(cr, label) + 14;
    };
    const double dots[2] = {1.6, 1.6};
    sample(0, 1.0, dots, 2, "figure line");
    sample(0.4, 0.9, nullptr, 0, "constellation boundary");
    // A constellation sheet shows the asked one in bold; the others ring it.
    if (layout.mark == LegendMark::Constellation) {
        sample(0, 2.0, nullptr, 0, "the asked constellation");
    }
    sample(0.3, 0.9, dots, 2, "grid (hours, degrees)");
    // The marker and a Messier object.
    const double y2 = top + 48;
    x = kMargin + 6;
    if (layout.mark != LegendMark::Constellation) {
        const char* asked = layout.mark == LegendMark::Star ? "the star asked" : "the object asked";
        cairo_set_line_width(cr, 1.4);
        // Starts the circle afresh; cairo_arc would otherwise draw a line to it from any current
        // point.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + 6, y2 - 3, 5, 0, 2 * std::numbers::pi);
        cairo_stroke(cr);
        WriteText(d, x + 16, y2, asked);
        x += 16 + TextWidth(cr, asked) + 14;
    }
    cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
    cairo_set_line_width(cr, 0.8);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + 4, y2 - 3, 2.5, 0, 2 * std::numbers::pi);
    cairo_stroke(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    WriteText(d, x + 12, y2, "Messier object");
    x += 12 + TextWidth(cr, "Messier object") + 18;
    // The magnitude scale: the discs of the six brightness grades.
    WriteText(d, x, y2, "Magnitude:");
    x += TextWidth(cr, "Magnitude:") + 8;
    const char* grades[6] = {"4\u20135", "3", "2", "1.5", "0.5", "<0.5"};
    // g picks both the disc and its label, so the labels must stay in the order of
    // StarDiscRadius's grades.
    for (int g = 0; g < 6; ++g) {
        const double r = StarDiscRadius(g) * 2 * 0.8;
        cairo_arc(cr, x + 5, y2 - 3, r, 0, 2 * std::numbers::pi);
        cairo_fill(cr);
        WriteText(d, x + 12, y2, grades[g]);
        x += 12 + TextWidth(cr, grades[g]) + 10;
    }
}

// Prints layout.pages, so the total must be known before the first page is numbered; MakeWorksheet
// works it out with KeyPages. Changes the font, which a caller must set again before writing more.
void DrawPageNumber(Document* d, const SheetLayout& layout, int page) {
    cairo_t* cr = d->cr;
    cairo_set_source_rgb(cr, 0, 0, 0);
    SetTextFont(cr, 9);
    const std::string text = "Page " + std::to_string(page) + " of " + std::to_string(layout.pages);
    WriteText(d, (layout.size.width - TextWidth(cr, text)) / 2, layout.size.height - kMargin / 2,
              text);
    WriteText(d, kMargin, layout.size.height - kMargin / 2, layout.title);
}

ChartPlace DrawQuestionHeading(Document* d, const SheetLayout& layout, double top, int number,
                               int count) {
    cairo_t* cr = d->cr;
    // Takes the chart's height back out of the slot and widens it to 4 by 3: 383.25 points high
    // gives 511 wide, or about 0.8 points a screen pixel. The place returned guides both the chart
    // and DrawAnswerSpace.
    const double chartWidth = (SlotHeight(layout) - kHeadingGap - BelowChart(layout)) * 4 / 3;
    const double left = (layout.size.width - chartWidth) / 2;
    cairo_set_source_rgb(cr, 0, 0, 0);
    SetTextFont(cr, kHeadingSize, true);
    WriteText(d, left, top + kHeadingSize,
              "Question " + std::to_string(number) + " of " + std::to_string(count));
    return ChartPlace{left, top + kHeadingGap, chartWidth / kChartUnits};
}

// Frames the chart and sets out the answers from the place alone. A part without choices gets a
// ruled line, so one question could mix both kinds.
void DrawAnswerSpace(Document* d, ChartPlace chart, const SheetQuestion& question) {
    cairo_t* cr = d->cr;
    const double width = kChartUnits * chart.unit;
    const double bottom = chart.top + width * 3 / 4;
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, kLine);
    cairo_rectangle(cr, chart.left, chart.top, width, width * 3 / 4);
    cairo_stroke(cr);
    SetTextFont(cr, kTextSize);
    double base = bottom + kFirstBase;
    for (const AnswerPart& part : question.parts) {
        if (part.choices.empty()) {
            WriteText(d, chart.left, base, part.label);
            Rule(cr, chart.left + TextWidth(cr, part.label) + 6, base + 2,
                 chart.left + width * 0.75);
            base += kAnswerGap;
            continue;
        }
        // Four boxes to tick, each with its letter and answer, after the
        // part's label when it has one: in one row, or in two rows of two
        // when a choice would run into the next one's box.
        std::vector<std::string> texts;
        double widest = 0;
        for (size_t i = 0; i < part.choices.size(); ++i) {
            texts.push_back(std::string(1, static_cast<char>('A' + i)) + "  " + part.choices[i]);
            widest = std::max(widest, TextWidth(cr, texts.back()));
        }
        const double left = chart.left;
        if (question.parts.size() > 1) {
            WriteText(d, chart.left, base, part.label);
            base += kChoiceSpacing;
        }
        const double room = width;
        // In a chart 511 points wide a quarter is 127.75, so four columns need the longest text to
        // be at most 105.75 points wide.
        const int columns = kChoiceIndent + widest + kChoiceBox <= room / 4 ? 4 : 2;
        const double column = room / columns;
        // Two columns too narrow for the longest choice: smaller type, down to
        // the smallest that prints well.
        const double fits = kTextSize * (column - kChoiceIndent - kChoiceBox) / widest;
        if (fits < kTextSize) {
            SetTextFont(cr, std::max(kSmallestChoiceSize, fits));
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            // Choices run across, then down: in two columns A and B stand above C and D.
            const double x = left + (i % columns) * column;
            const double y = base + static_cast<double>(i / columns) * kChoiceSpacing;
            cairo_set_line_width(cr, 0.8);
            cairo_rectangle(cr, x, y - kChoiceBox, kChoiceBox, kChoiceBox);
            cairo_stroke(cr);
            WriteText(d, x + kChoiceIndent, y, texts[i]);
        }
        // Back to full size, so the next part's label and widths are not measured in the smaller
        // type.
        SetTextFont(cr, kTextSize);
        // The same step for one row as for two, as BelowChart reserves it.
        base += kChoicesGap;
    }
}

// Draws nothing and uses the document only to measure text, so the sheet can serve even for a key
// that goes into its own document. Rounds up: at 92 entries a page, 93 questions take two pages.
// No questions still count as one page.
int KeyPages(Document* d, const SheetLayout& layout, const std::vector<std::string>& about,
             const std::vector<SheetQuestion>& questions) {
    const KeyShape shape = KeyShapeOf(d->cr, layout, about, questions);
    const int perPage = shape.rows * shape.columns;
    return std::max(1, (static_cast<int>(questions.size()) + perPage - 1) / perPage);
}

// Starts on the document's current page, so a caller with questions on that page must turn it
// first; further pages are turned here. firstPage is the number printed on the first of them.
void DrawKey(Document* d, const SheetLayout& layout, const std::vector<std::string>& about,
             const std::vector<SheetQuestion>& questions, int firstPage) {
    cairo_t* cr = d->cr;
    const KeyShape shape = KeyShapeOf(cr, layout, about, questions);
    const int count = static_cast<int>(questions.size());
    const int perPage = shape.rows * shape.columns;
    const double columnWidth = (layout.size.width - 2 * kMargin) / shape.columns;
    // Must agree with the top in KeyShapeOf, here with the margin added, or the last rows would
    // miss the space counted for them.
    const double top =
        kMargin + kKeyTop + kKeyAboutSpacing * (std::max<size_t>(about.size(), 1) - 1);
    const double letters = LetterWidth(layout);
    const int pages = KeyPages(d, layout, about, questions);
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            NextPage(d);
        }
        cairo_set_source_rgb(cr, 0, 0, 0);
        SetTextFont(cr, kKeyTitleSize, true);
        WriteText(d, kMargin, kMargin + kKeyTitleSize, "Answer key");
        SetTextFont(cr, kTextSize);
        for (size_t line = 0; line < about.size(); ++line) {
            WriteText(d, kMargin, kMargin + kKeyTitleSize + 18 + line * kKeyAboutSpacing,
                      about[line]);
        }
        for (int k = page * perPage; k < std::min(count, (page + 1) * perPage); ++k) {
            const int onPage = k - page * perPage;
            // With 46 rows, the entry at index 50 on the page falls in the second column, fifth
            // row.
            const double x = kMargin + (onPage / shape.rows) * columnWidth;
            const double y = top + (onPage % shape.rows) * kKeySpacing;
            const std::string number = std::to_string(k + 1) + ".";
            SetTextFont(cr, kKeySize);
            WriteText(d, x + kKeyNumberWidth - 6 - TextWidth(cr, number), y, number);
            if (letters > 0) {
                // The lettered grid a teacher marks ticks by, beside the names.
                SetTextFont(cr, kKeySize, true);
                WriteText(d, x + kKeyNumberWidth, y, RightLetters(questions[k]));
                // Ends the bold of the letters before the entry's text, whose width KeyShapeOf
                // measured in the plain font.
                SetTextFont(cr, kKeySize);
            }
            WriteText(d, x + kKeyNumberWidth + letters, y, questions[k].key);
        }
        DrawPageNumber(d, layout, firstPage + page);
    }
}

}  // namespace paper
