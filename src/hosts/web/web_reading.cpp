// The reading view's description. The chart's lines are the texts noted in
// the answer lines' area that are still whole on the screen, in rows by
// their height (texts less than a glyph apart in height share a row) and in
// each row by their place, the gaps between them kept as spaces of a glyph's
// width; the field being edited takes the place of the texts drawn in it.
#include "hosts/web/web_reading.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "machine/codepage.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/screen_text.h"
#include "machine/textscreen.h"

namespace hosts {

namespace {

// Serves as both the width of a character in pixels and the height difference that starts a new
// row.
constexpr int kGlyph = 8;

// Character codes that draw nothing in code page 437, so a cell holding one counts only by its
// background.
bool BlankChar(uint8_t ch) {
    return ch == ' ' || ch == 0 || ch == 255;
}

// Each code page 437 byte becomes UTF-8 first and the escaping runs on the result. Bytes of 0x80
// and up pass through unchanged; the cast to unsigned keeps them from comparing as negative and
// being escaped as control characters.
void AppendJsonText(std::string* out, const std::string& cp437) {
    std::string utf8;
    for (char c : cp437) {
        machine::AppendUtf8(&utf8, static_cast<uint8_t>(c));
    }
    *out += '"';
    for (char c : utf8) {
        if (c == '"' || c == '\\') {
            *out += '\\';
            *out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            *out += escaped;
        } else {
            *out += c;
        }
    }
    *out += '"';
}

// Only the low four bits choose the colour, so any int gives one of sixteen. The buffer holds
// exactly "#", six digits and the terminating zero.
std::string CssColour(int colour) {
    const machine::Rgb c = machine::ShownColour(colour & 15);
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

// One run of text in a single pair of colours, its place in pixels. A cursor of -1 marks a part
// that is not the edited field, and insert then means nothing.
struct Part {
    int x, y;
    std::string text;
    int colour;
    int background;  // -1: the chart's own
    int cursor = -1;
    bool insert = false;
};

bool Inside(const machine::ScreenBox& box, int x, int y) {
    return x >= box.x0 && x < box.x1 && y >= box.y0 && y < box.y1;
}

// Collects the texts and the field as parts, sorts them by height, cuts them into rows, then sorts
// each row from left to right. Without an answer area there are no lines, even while a field is
// being edited.
std::vector<std::vector<Part>> ChartLines() {
    std::vector<Part> parts;
    const machine::EditedText* field = machine::CurrentEditedText();
    machine::ScreenBox area{};
    const bool haveArea = machine::AnswerLines(&area);
    if (!haveArea) {
        return {};
    }
    for (const machine::ShownText& t : machine::ShownAnswerTexts()) {
        // Only the text's starting point is tested: one that begins left of the field and runs
        // into it is kept.
        if (field && Inside(field->box, t.x, t.y)) {
            continue;  // the field shows as it is edited
        }
        // A text on the chart's black is on the page's background.
        parts.push_back({t.x, t.y, t.text, t.colour, t.background == 0 ? -1 : t.background});
    }
    if (field && Inside(area, field->box.x0, field->box.y0)) {
        // The field's cells hold its text and blanks to its end.
        const size_t cells =
            static_cast<size_t>(std::max(0, (field->box.x1 - field->box.x0) / kGlyph));
        std::string text = field->text;
        // Pads but never cuts: a box 80 pixels wide has 10 cells, so a text of 3 characters gains
        // 7 blanks, while one of 12 stays whole.
        text.resize(std::max(text.size(), cells), ' ');
        Part p{field->box.x0, field->box.y0, text, field->colour, field->background};
        p.cursor = field->cursor;
        p.insert = field->insert;
        parts.push_back(p);
    }
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Part& a, const Part& b) { return a.y < b.y; });
    std::vector<std::vector<Part>> lines;
    int lineY = 0;
    for (Part& p : parts) {
        // Heights are measured from the row's first part, not the previous one, so rows cannot
        // chain: at y 100, 107 and 109 the first two share a row and the third starts another.
        if (lines.empty() || p.y - lineY >= kGlyph) {
            lines.emplace_back();
            lineY = p.y;
        }
        lines.back().push_back(std::move(p));
    }
    for (std::vector<Part>& line : lines) {
        std::stable_sort(line.begin(), line.end(),
                         [](const Part& a, const Part& b) { return a.x < b.x; });
    }
    return lines;
}

}  // namespace

// The outputs are set only on true. Used cells in columns 10 to 20 give col0 9 and col1 22: one
// cell of margin, the end exclusive, both clipped to the screen.
bool TextWindowCells(int* col0, int* row0, int* col1, int* row1) {
    const machine::TextCell* cells = machine::ReadTextCells();
    constexpr int kCount = machine::kTextCols * machine::kTextRows;
    // The screen's background: the one most blank cells have.
    int counts[16] = {};
    for (int i = 0; i < kCount; ++i) {
        if (BlankChar(cells[i].ch)) {
            ++counts[cells[i].attr >> 4 & 15];
        }
    }
    // On a tie the lowest colour number wins, and with no blank cell at all the result is 0.
    const int screen = static_cast<int>(std::max_element(counts, counts + 16) - counts);
    int left = machine::kTextCols, top = machine::kTextRows, right = -1, bottom = -1;
    for (int row = 0; row < machine::kTextRows; ++row) {
        for (int col = 0; col < machine::kTextCols; ++col) {
            const machine::TextCell c = cells[row * machine::kTextCols + col];
            if (!BlankChar(c.ch) || (c.attr >> 4 & 15) != screen) {
                left = std::min(left, col);
                right = std::max(right, col);
                top = std::min(top, row);
                bottom = std::max(bottom, row);
            }
        }
    }
    // Still -1 only when no cell differed from the blank screen.
    if (right < 0) {
        return false;
    }
    *col0 = std::max(0, left - 1);
    *row0 = std::max(0, top - 1);
    *col1 = std::min(machine::kTextCols, right + 2);
    *row1 = std::min(machine::kTextRows, bottom + 2);
    return true;
}

std::string DescribeReading() {
    const bool text = machine::VideoMode() == machine::kModeText;
    std::string out = text ? "{\"text\":true,\"box\":" : "{\"text\":false,\"box\":";
    // These stay zero when no window is found, so the scaling below is harmless and the box is
    // written as null.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    machine::ScreenBox window{};
    bool box = false;
    if (text) {
        box = TextWindowCells(&x0, &y0, &x1, &y1);
        x0 *= machine::kCellWidth;
        x1 *= machine::kCellWidth;
        y0 *= machine::kCellHeight;
        y1 *= machine::kCellHeight;
    } else if (machine::ReadingWindow(&window)) {
        box = true;
        x0 = window.x0;
        y0 = window.y0;
        x1 = window.x1;
        y1 = window.y1;
    }
    out += box ? "[" + std::to_string(x0) + "," + std::to_string(y0) + "," + std::to_string(x1) +
                     "," + std::to_string(y1) + "]"
               : "null";
    out += ",\"lines\":[";
    if (!text) {
        bool firstLine = true;
        for (const std::vector<Part>& line : ChartLines()) {
            out += firstLine ? "[" : ",[";
            firstLine = false;
            // The pixel just after the previous part, from which the next gap is measured.
            int end = line.empty() ? 0 : line.front().x;
            bool firstPart = true;
            for (const Part& p : line) {
                // The gap before it as blanks of a glyph's width.
                const int gap = std::max(0, (p.x - end + kGlyph / 2) / kGlyph);
                std::string t =
                    firstPart ? p.text : std::string(static_cast<size_t>(gap), ' ') + p.text;
                // The blanks go in front of the part's own text, so its cursor must move right by
                // as many.
                const int shift = firstPart ? 0 : gap;
                // Counts the code page 437 bytes, one per glyph; the UTF-8 text written out may be
                // longer.
                end = p.x + static_cast<int>(p.text.size()) * kGlyph;
                out += firstPart ? "{\"t\":" : ",{\"t\":";
                firstPart = false;
                AppendJsonText(&out, t);
                out += ",\"c\":\"" + CssColour(p.colour) + "\",\"b\":";
                out += p.background < 0 ? "null" : "\"" + CssColour(p.background) + "\"";
                if (p.cursor >= 0) {
                    out += ",\"cursor\":" + std::to_string(p.cursor + shift);
                    out += p.insert ? ",\"insert\":true" : ",\"insert\":false";
                }
                out += "}";
            }
            out += "]";
        }
    }
    const machine::Typing typing = machine::TypingNow();
    out += "],\"typing\":";
    out += typing == machine::Typing::None ? "0" : typing == machine::Typing::Text ? "1" : "2";
    out += "}";
    return out;
}

}  // namespace hosts
