/*
 * Draws the text screen as colour numbers, one byte per pixel, and dumps it as readable text. Both
 * paths take the cells from ReadTextCells and the cursor's place and shape from the machine.
 * RenderTextScreen paints the cells first and lays the cursor over them; TextScreenDump writes
 * characters, attributes and a cursor line.
 */
#include "machine/textscreen.h"

#include <cstdio>

#include "machine/codepage.h"
#include "machine/fonts.h"
#include "machine/machine.h"

namespace machine {

namespace {

// The cells are read, not written: TextCells() would mark the screen changed.
const TextCell& CellAt(const TextCell* cells, int col, int row) {
    return cells[row * kTextCols + col];
}

}  // namespace

// Both lines are inclusive. A hidden cursor gives 1 and 0, an empty range that RenderTextScreen
// recognises by first > last.
void CursorScanLines(int* first, int* last) {
    // The BIOS shapes of a 16-line cell: the underline is lines 13-14 as the
    // VGA's mode 3 sets it, half the lower eight lines, a block all of them.
    switch (GetCursorShape()) {
        case CursorShape::Underline:
            *first = 13;
            *last = 14;
            break;
        case CursorShape::Half:
            *first = 8;
            *last = 15;
            break;
        case CursorShape::Block:
            *first = 0;
            *last = 15;
            break;
        case CursorShape::Hidden:
        default:
            *first = 1;
            *last = 0;
            break;
    }
}

// out must have room for kTextPixelWidth * kTextPixelHeight bytes; every pixel is overwritten, so
// it needs no clearing.
void RenderTextScreen(uint8_t* out, bool cursorOn) {
    const TextCell* cells = ReadTextCells();
    for (int row = 0; row < kTextRows; ++row) {
        for (int col = 0; col < kTextCols; ++col) {
            const TextCell& cell = CellAt(cells, col, row);
            const uint8_t fg = cell.attr & 15;
            // All four high bits go to the background, so bit 7 selects colours 8-15 and not
            // blinking: 0x1E is colour 14 on colour 1.
            const uint8_t bg = cell.attr >> 4;
            // A VGA repeats the eighth column into the ninth only for the line
            // drawing characters, so that their lines join across cells.
            const bool lineChar = cell.ch >= 0xC0 && cell.ch <= 0xDF;
            for (int line = 0; line < kCellHeight; ++line) {
                const uint8_t bits = kFont8x16[cell.ch][line];
                uint8_t* px = out + (row * kCellHeight + line) * kTextPixelWidth + col * kCellWidth;
                for (int x = 0; x < 8; ++x) {
                    // Bit 7 is the leftmost pixel of the glyph.
                    px[x] = (bits >> (7 - x)) & 1 ? fg : bg;
                }
                px[8] = lineChar && (bits & 1) ? fg : bg;
            }
        }
    }
    int first = 0;
    int last = 0;
    CursorScanLines(&first, &last);
    if (!cursorOn || first > last) {
        return;
    }
    const int col = CursorColumn();
    const int row = CursorRow();
    // The cursor takes the foreground of the cell it stands on and fills all nine columns, so a
    // block covers the character completely.
    const uint8_t fg = CellAt(cells, col, row).attr & 15;
    for (int line = first; line <= last; ++line) {
        uint8_t* px = out + (row * kCellHeight + line) * kTextPixelWidth + col * kCellWidth;
        for (int x = 0; x < kCellWidth; ++x) {
            px[x] = fg;
        }
    }
}

const char* CursorShapeName() {
    switch (GetCursorShape()) {
        case CursorShape::Hidden:
            return "hidden";
        case CursorShape::Underline:
            return "underline";
        case CursorShape::Half:
            return "half";
        case CursorShape::Block:
            return "block";
    }
    // Reached only by a value outside the four names, which CursorScanLines treats as hidden too.
    return "hidden";
}

// The character rows can differ in byte length, as UTF-8 needs several bytes beyond ASCII; the
// attribute rows after the "--" line use two hex digits a cell. The cursor position counts from 1,
// so a block in the top-left cell reads "cursor 1 1 block".
std::string TextScreenDump() {
    const TextCell* cells = ReadTextCells();
    std::string out;
    for (int row = 0; row < kTextRows; ++row) {
        for (int col = 0; col < kTextCols; ++col) {
            AppendUtf8(&out, CellAt(cells, col, row).ch);
        }
        out += '\n';
    }
    out += "--\n";
    for (int row = 0; row < kTextRows; ++row) {
        for (int col = 0; col < kTextCols; ++col) {
            // Two digits and the terminating zero.
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", CellAt(cells, col, row).attr);
            out += hex;
        }
        out += '\n';
    }
    out += "cursor " + std::to_string(CursorColumn() + 1) + " " + std::to_string(CursorRow() + 1) +
           " " + CursorShapeName() + "\n";
    return out;
}

}  // namespace machine
