// The toolkit's text screen: 1-based cells (column 1-80, row 1-25) over the
// machine's 0-based text memory. Areas are filled and recoloured, texts are
// written at a cell or centred, boxes are drawn in ten border styles (5-9 cast
// a shadow), windows save the cells under them and put them back, and whole
// screens can be kept in numbered slots together with the cursor.
//
// Input reaches the toolkit as the key codes of keys.h, mouse events and the
// host's pointer included; PointerCell tells the cell the pointer was over.
// A menu item or a word of a prompt is chosen by a press and the release of
// the left button over it (a click), so that a press held and released on
// another item chooses nothing.
//
// Everything here clips to the screen: a cell outside it is never touched.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "textkit/keys.h"     // the codes the input calls give
#include "textkit/numbers.h"  // the number-to-text conversions go with the screen

namespace tk {

constexpr int kScreenCols = 80;
constexpr int kMaxScreenRows = 25;

// Colour byte of a cell: background in the high nibble, foreground in the low.
constexpr uint8_t Attr(int fg, int bg) {
    return static_cast<uint8_t>(((bg & 0x0F) << 4) | (fg & 0x0F));
}

// --- border styles -------------------------------------------------------------
constexpr int kNoBorder = 0;
constexpr int kSingleBorder = 1;
constexpr int kDoubleBorder = 2;
constexpr int kSingleHorizDoubleVert = 3;
constexpr int kDoubleHorizSingleVert = 4;
// 5-8 are the styles 1-4 with a shadow; 9 is a solid block frame with a shadow.
constexpr int kShadowAttr = Attr(8, 0);  // shadow cells keep their character, dark grey on black

// --- the screen ------------------------------------------------------------------
// Takes up the text screen after a mode change: the toolkit's row count
// follows the machine (25 rows in text mode 3).
void TakeScreenSize();
int ScreenRows();
bool SetTextMode();  // text mode 3 and TakeScreenSize; false when the display cannot open

// --- cells -------------------------------------------------------------------------
uint8_t CellChar(int col, int row);  // 0 outside the screen
uint8_t CellAttr(int col, int row);
// The characters of row from col1 to col2, as they stand (for checks and snapshots).
std::string RowText(int row, int col1 = 1, int col2 = kScreenCols);

// --- areas and texts ---------------------------------------------------------------
void FillArea(int col1, int row1, int col2, int row2, uint8_t ch, int fg, int bg);
void RecolourArea(int col1, int row1, int col2, int row2, int fg, int bg);  // characters stay
void ClearScreen(int fg, int bg);  // the whole screen to blanks in fg on bg
void WriteAt(int col, int row, const std::string& text, int fg, int bg);
void WriteInScreenColours(int col, int row, const std::string& text);  // keeps each cell's colours
// Centred on the whole row: the text starts at column (80 - length) div 2 + 1.
void WriteCentred(int row, const std::string& text, int fg, int bg);
// Centred between col1 and col2 (both included).
void WriteCentredBetween(int col1, int col2, int row, const std::string& text, int fg, int bg);

// --- boxes and lines ---------------------------------------------------------------
// The frame only, in fg on bg; the inside is left as it is. Styles 5-9 also
// darken the shadow: one row below, shifted right by two, and the two
// columns right of the box, shifted down by one.
void DrawBox(int col1, int row1, int col2, int row2, int border, int fg, int bg);
void DrawFilledBox(int col1, int row1, int col2, int row2, int border, int fg, int bg);
// A line in the horizontal (vertical) character of the border style.
void DrawHorizontalLine(int col1, int col2, int row, int border, int fg, int bg);
void DrawVerticalLine(int col, int row1, int row2, int border, int fg, int bg);
bool HasShadow(int border);  // styles 5-9

// --- windows -------------------------------------------------------------------------
// Saves the cells the box will cover (its shadow included) and the cursor,
// then draws the box filled with blanks in fg on bg. Windows nest; false when
// too many are open (nothing is drawn then).
bool OpenWindow(int col1, int row1, int col2, int row2, int border, int fg, int bg);
void CloseWindow();  // the newest window: its cells and the cursor come back
int OpenWindowCount();

// --- whole-screen slots ----------------------------------------------------------------
constexpr int kScreenSlots = 10;  // slots 1-10
bool SaveScreen(int slot);        // every cell and the cursor; false for a bad slot
bool RestoreScreen(int slot);     // false when the slot holds nothing
void ReleaseScreen(int slot);
bool SlotInUse(int slot);

// --- the text cursor ---------------------------------------------------------------------
void SetCursorShape(machine::CursorShape shape);  // call it as tk::SetCursorShape
machine::CursorShape CursorShape();
void HideCursor();
void ShowNormalCursor();            // the underline cursor
void MoveCursor(int col, int row);  // 1-based
int CursorCol();
int CursorRow();

// --- input ---------------------------------------------------------------------------------
// Waits (without spinning) for the next key or mouse event and gives its
// toolkit key code, in the order they came.
int ReadInput();
// The same, but only keyboard keys: the mouse events before the key are
// dropped (those after it stay queued).
int ReadKeyCode();
bool InputWaiting();  // a key or mouse event is queued (never blocks)
// The toolkit key code of a BIOS key word; kKeyCtrlBreak for the word 0.
int KeyCodeOf(uint16_t biosKey);
int MouseCodeOf(machine::MouseEvent event);
bool IsMouseCode(int code);    // 128-133 as read from the mouse, not from the keyboard
bool IsPointerCode(int code);  // 256-258
// The text cell (1-based) the pointer was over at the last pointer event
// read; false, with 0 and 0, when it was outside the text screen or the
// screen was in graphics mode.
bool PointerCell(int* col, int* row);
// A place the pointer may choose: cells first to last (1-based) of a row.
struct CellSpan {
    int row, first, last;
};
// The target (1-based) the pointer chose at its last event: the one under
// it, else, for a pointer that reaches about itself (a finger), the one
// nearest within its reach; 0 when none is, or two are equally near.
int PointedTarget(const std::vector<CellSpan>& targets);
// Ctrl-Break checking: on (the start state), Ctrl-Break read by the toolkit
// ends the program with exit code 255; off, the key is dropped.
void SetBreakCheck(bool on);
bool BreakCheck();

}  // namespace tk
