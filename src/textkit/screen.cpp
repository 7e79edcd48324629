/*
 * Draws text, boxes and windows into the text mode's cell buffer and turns keyboard and mouse
 * input into single integer codes. Callers use 1-based columns and rows, while the machine layer
 * counts from 0. Drawing is clipped to the screen cell by cell, so shapes may hang over an edge.
 * The row count, window stack, saved screens and break setting live in the shared ScreenState;
 * TakeScreenSize sets the row count that clipping uses. Windows form a stack and close in the
 * reverse order of opening.
 */
#include "textkit/screen.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "machine/textscreen.h"
#include "textkit/textkit_state.h"

namespace tk {

namespace {

constexpr int kMaxWindows = 16;
constexpr int kCtrlBreakExitCode = 255;

// The frame characters of a style: corners top-left, top-right, bottom-left,
// bottom-right, then the horizontal and the vertical line.
struct BorderChars {
    uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
};

constexpr BorderChars kBorders[5] = {
    {' ', ' ', ' ', ' ', ' ', ' '},  // unused: style 0 draws nothing
    {218, 191, 192, 217, 196, 179},  // single
    {201, 187, 200, 188, 205, 186},  // double
    {214, 183, 211, 189, 196, 186},  // single horizontal, double vertical
    {213, 184, 212, 190, 205, 179},  // double horizontal, single vertical
};
constexpr BorderChars kBlockBorder = {219, 219, 219, 219, 219, 219};

using SavedCursor = ScreenState::SavedCursor;
using SavedWindow = ScreenState::SavedWindow;
using SavedScreen = ScreenState::SavedScreen;

ScreenState& S() {
    return FloorState().screen;
}

bool OnScreen(int col, int row) {
    return col >= 1 && col <= kScreenCols && row >= 1 && row <= S().rows;
}

// Row-major address of a 1-based cell: column 3, row 2 on an 80-column screen is 1 * 80 + 2 = 82.
// There is no range check, so callers test OnScreen first or use coordinates already cut to the
// screen.
machine::TextCell* Cell(int col, int row) {
    return &machine::TextCells()[(row - 1) * machine::kTextCols + (col - 1)];
}

// Reading a cell leaves the screen unchanged, so nothing is presented again.
const machine::TextCell* ReadCell(int col, int row) {
    return &machine::ReadTextCells()[(row - 1) * machine::kTextCols + (col - 1)];
}

void PutCell(int col, int row, uint8_t ch, uint8_t attr) {
    if (OnScreen(col, row)) {
        *Cell(col, row) = machine::TextCell{ch, attr};
    }
}

// The character stays and just its colours change, which is how a shadow lets the text under it
// show.
void PutAttr(int col, int row, uint8_t attr) {
    if (OnScreen(col, row)) {
        Cell(col, row)->attr = attr;
    }
}

const BorderChars* BorderOf(int border) {
    if (border >= 1 && border <= 4) {
        return &kBorders[border];
    }
    // Styles 5 to 8 are styles 1 to 4 with a shadow, so 6 uses entry 2, the double frame. Style 0
    // and values outside 1 to 9 end in a null pointer, which stands for no frame.
    if (border >= 5 && border <= 8) {
        return &kBorders[border - 4];
    }
    if (border == 9) {
        return &kBlockBorder;
    }
    return nullptr;
}

void Order(int& a, int& b) {
    if (a > b) {
        const int t = a;
        a = b;
        b = t;
    }
}

// Two columns wide on the right and one row deep below. For a box over columns 10 to 20 and rows 5
// to 8 it covers row 9 from 12 to 22, and columns 21 and 22 on rows 6 to 8. The corners must
// already be in order.
void DrawShadow(int col1, int row1, int col2, int row2) {
    for (int c = col1 + 2; c <= col2 + 2; ++c) {
        PutAttr(c, row2 + 1, kShadowAttr);
    }
    for (int r = row1 + 1; r <= row2; ++r) {
        PutAttr(col2 + 1, r, kShadowAttr);
        PutAttr(col2 + 2, r, kShadowAttr);
    }
}

// Keeps the machine's 0-based position, which PutCursor hands back unconverted. Mixing it with the
// 1-based CursorCol or MoveCursor would shift the cursor by one.
SavedCursor TakeCursor() {
    return SavedCursor{machine::CursorColumn(), machine::CursorRow(), machine::GetCursorShape()};
}

void PutCursor(const SavedCursor& cursor) {
    machine::SetCursorPosition(cursor.col, cursor.row);
    machine::SetCursorShape(cursor.shape);
}

// One keyboard key as a toolkit code, or kKeyCtrlBreak for one that was dropped.
int TakeKey() {
    const uint8_t ch = machine::ReadKey();
    // A zero byte announces a second one that holds the scan code, so the two must be read
    // together. A second zero is Ctrl-Break.
    if (ch != 0) {
        return ch;
    }
    const uint8_t scan = machine::ReadKey();
    if (scan == 0) {
        // With the break check on, Ctrl-Break ends the program here; otherwise it is returned as a
        // code.
        if (S().breakCheck) {
            machine::Exit(kCtrlBreakExitCode);
        }
        return kKeyCtrlBreak;
    }
    return ExtendedKey(scan);
}

// Waits for the next key as a toolkit code; mouse events become codes too
// when withMouse, in the order they came, else the reader of keys drops them.
int ReadCode(bool withMouse) {
    for (;;) {
        if (withMouse && machine::MouseEventIsNext()) {
            return MouseCodeOf(machine::ReadMouseEvent());
        }
        if (machine::KeyPressed()) {
            const int code = TakeKey();
            // A negative code is passed over and the wait goes on.
            if (code >= 0) {
                return code;
            }
        } else if (withMouse) {
            machine::WaitForInput();  // nothing here counts the ticks
        } else {
            machine::WaitForKey();
        }
    }
}

}  // namespace

// --- the screen ------------------------------------------------------------------

void TakeScreenSize() {
    S().rows = machine::kTextRows;
}

int ScreenRows() {
    return S().rows;
}

bool SetTextMode() {
    if (!machine::SetVideoMode(machine::kModeText)) {
        return false;
    }
    TakeScreenSize();
    return true;
}

// --- cells -------------------------------------------------------------------------

uint8_t CellChar(int col, int row) {
    return OnScreen(col, row) ? ReadCell(col, row)->ch : 0;
}

uint8_t CellAttr(int col, int row) {
    return OnScreen(col, row) ? ReadCell(col, row)->attr : 0;
}

std::string RowText(int row, int col1, int col2) {
    std::string text;
    for (int c = col1; c <= col2; ++c) {
        if (OnScreen(c, row)) {
            text.push_back(static_cast<char>(ReadCell(c, row)->ch));
        }
    }
    return text;
}

// --- areas and texts ---------------------------------------------------------------

void FillArea(int col1, int row1, int col2, int row2, uint8_t ch, int fg, int bg) {
    // Two opposite corners in either order will do, and both edges are included. A reversed range
    // is therefore swapped and filled, not treated as empty.
    Order(col1, col2);
    Order(row1, row2);
    const uint8_t attr = Attr(fg, bg);
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            PutCell(c, r, ch, attr);
        }
    }
}

void RecolourArea(int col1, int row1, int col2, int row2, int fg, int bg) {
    Order(col1, col2);
    Order(row1, row2);
    const uint8_t attr = Attr(fg, bg);
    for (int r = row1; r <= row2; ++r) {
        for (int c = col1; c <= col2; ++c) {
            PutAttr(c, r, attr);
        }
    }
}

void ClearScreen(int fg, int bg) {
    FillArea(1, 1, kScreenCols, S().rows, ' ', fg, bg);
}

void WriteAt(int col, int row, const std::string& text, int fg, int bg) {
    const uint8_t attr = Attr(fg, bg);
    for (size_t i = 0; i < text.size(); ++i) {
        PutCell(col + static_cast<int>(i), row, static_cast<uint8_t>(text[i]), attr);
    }
}

// Changes the characters only, so the text takes the colours already in the cells.
void WriteInScreenColours(int col, int row, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const int c = col + static_cast<int>(i);
        if (OnScreen(c, row)) {
            Cell(c, row)->ch = static_cast<uint8_t>(text[i]);
        }
    }
}

void WriteCentred(int row, const std::string& text, int fg, int bg) {
    WriteCentredBetween(1, kScreenCols, row, text, fg, bg);
}

void WriteCentredBetween(int col1, int col2, int row, const std::string& text, int fg, int bg) {
    Order(col1, col2);
    const int width = col2 - col1 + 1;
    const int length = static_cast<int>(text.size());
    // An odd surplus leaves the extra blank on the right: 5 characters in 10 columns start at col1
    // + 2. Text too long for the range starts at col1 and runs on past col2.
    const int start = length >= width ? col1 : col1 + (width - length) / 2;
    WriteAt(start, row, text, fg, bg);
}

// --- boxes and lines ---------------------------------------------------------------

bool HasShadow(int border) {
    return border >= 5 && border <= 9;
}

void DrawBox(int col1, int row1, int col2, int row2, int border, int fg, int bg) {
    const BorderChars* chars = BorderOf(border);
    if (!chars) {
        return;
    }
    Order(col1, col2);
    Order(row1, row2);
    const uint8_t attr = Attr(fg, bg);
    for (int c = col1 + 1; c < col2; ++c) {
        PutCell(c, row1, chars->horizontal, attr);
        PutCell(c, row2, chars->horizontal, attr);
    }
    for (int r = row1 + 1; r < row2; ++r) {
        PutCell(col1, r, chars->vertical, attr);
        PutCell(col2, r, chars->vertical, attr);
    }
    PutCell(col1, row1, chars->topLeft, attr);
    PutCell(col2, row1, chars->topRight, attr);
    PutCell(col1, row2, chars->bottomLeft, attr);
    PutCell(col2, row2, chars->bottomRight, attr);
    if (HasShadow(border)) {
        DrawShadow(col1, row1, col2, row2);
    }
}

void DrawFilledBox(int col1, int row1, int col2, int row2, int border, int fg, int bg) {
    Order(col1, col2);
    Order(row1, row2);
    if (BorderOf(border)) {
        // The inside is filled before the frame is drawn. In a box two columns wide the inner
        // range is reversed, FillArea swaps it and covers the frame columns, and DrawBox then puts
        // the frame over that.
        FillArea(col1 + 1, row1 + 1, col2 - 1, row2 - 1, ' ', fg, bg);
    } else {
        FillArea(col1, row1, col2, row2, ' ', fg, bg);
    }
    DrawBox(col1, row1, col2, row2, border, fg, bg);
}

void DrawHorizontalLine(int col1, int col2, int row, int border, int fg, int bg) {
    const BorderChars* chars = BorderOf(border);
    if (!chars) {
        return;
    }
    Order(col1, col2);
    for (int c = col1; c <= col2; ++c) {
        PutCell(c, row, chars->horizontal, Attr(fg, bg));
    }
}

void DrawVerticalLine(int col, int row1, int row2, int border, int fg, int bg) {
    const BorderChars* chars = BorderOf(border);
    if (!chars) {
        return;
    }
    Order(row1, row2);
    for (int r = row1; r <= row2; ++r) {
        PutCell(col, r, chars->vertical, Attr(fg, bg));
    }
}

// --- windows -------------------------------------------------------------------------

bool OpenWindow(int col1, int row1, int col2, int row2, int border, int fg, int bg) {
    ScreenState& s = S();
    // Tested first, so a refusal draws nothing; the caller must not call CloseWindow for it.
    if (static_cast<int>(s.windows.size()) >= kMaxWindows) {
        return false;
    }
    Order(col1, col2);
    Order(row1, row2);
    SavedWindow w;
    // The shadow falls outside the box, so the saved area grows with it: a box over columns 10 to
    // 20 and rows 5 to 8 with border 6 saves columns 10 to 22 and rows 5 to 9.
    const int extraCols = HasShadow(border) ? 2 : 0;
    const int extraRows = HasShadow(border) ? 1 : 0;
    // The saved area is cut to the screen because ReadCell and Cell do not check their range; the
    // box itself keeps its full coordinates.
    w.col1 = col1 < 1 ? 1 : col1;
    w.row1 = row1 < 1 ? 1 : row1;
    w.col2 = col2 + extraCols > kScreenCols ? kScreenCols : col2 + extraCols;
    w.row2 = row2 + extraRows > s.rows ? s.rows : row2 + extraRows;
    for (int r = w.row1; r <= w.row2; ++r) {
        for (int c = w.col1; c <= w.col2; ++c) {
            w.cells.push_back(*ReadCell(c, r));
        }
    }
    w.cursor = TakeCursor();
    s.windows.push_back(std::move(w));
    DrawFilledBox(col1, row1, col2, row2, border, fg, bg);
    return true;
}

void CloseWindow() {
    ScreenState& s = S();
    if (s.windows.empty()) {
        return;
    }
    // w refers into the stack, so pop_back has to stay last.
    const SavedWindow& w = s.windows.back();
    size_t i = 0;
    // The loops run in the order in which OpenWindow stored the cells, which lets a single running
    // index match them. Closing from the newest window back makes overlapping windows uncover what
    // each one found.
    for (int r = w.row1; r <= w.row2; ++r) {
        for (int c = w.col1; c <= w.col2; ++c) {
            *Cell(c, r) = w.cells[i++];
        }
    }
    PutCursor(w.cursor);
    s.windows.pop_back();
}

int OpenWindowCount() {
    return static_cast<int>(S().windows.size());
}

// --- whole-screen slots ----------------------------------------------------------------

bool SaveScreen(int slot) {
    if (slot < 1 || slot > kScreenSlots) {
        return false;
    }
    SavedScreen& saved = S().slots[slot];
    const machine::TextCell* cells = machine::ReadTextCells();
    saved.cells.assign(cells, cells + machine::kTextCols * machine::kTextRows);
    saved.cursor = TakeCursor();
    saved.inUse = true;
    return true;
}

bool RestoreScreen(int slot) {
    if (!SlotInUse(slot)) {
        return false;
    }
    const SavedScreen& saved = S().slots[slot];
    // The size comes from SaveScreen, which stored the whole page. The slot stays in use, so it
    // can be restored again until ReleaseScreen empties it.
    std::memcpy(machine::TextCells(), saved.cells.data(),
                sizeof(machine::TextCell) * saved.cells.size());
    PutCursor(saved.cursor);
    return true;
}

void ReleaseScreen(int slot) {
    if (slot >= 1 && slot <= kScreenSlots) {
        S().slots[slot] = SavedScreen{};
    }
}

bool SlotInUse(int slot) {
    return slot >= 1 && slot <= kScreenSlots && S().slots[slot].inUse;
}

// --- the text cursor ---------------------------------------------------------------------

void SetCursorShape(machine::CursorShape shape) {
    machine::SetCursorShape(shape);
}

machine::CursorShape CursorShape() {
    return machine::GetCursorShape();
}

void HideCursor() {
    machine::SetCursorShape(machine::CursorShape::Hidden);
}

void ShowNormalCursor() {
    machine::SetCursorShape(machine::CursorShape::Underline);
}

void MoveCursor(int col, int row) {
    machine::SetCursorPosition(col - 1, row - 1);
}

int CursorCol() {
    return machine::CursorColumn() + 1;
}

int CursorRow() {
    return machine::CursorRow() + 1;
}

// --- input ---------------------------------------------------------------------------------

int ReadInput() {
    return ReadCode(true);
}

int ReadKeyCode() {
    return ReadCode(false);
}

bool InputWaiting() {
    // Mouse events count too, so true does not promise that ReadKeyCode returns at once.
    return machine::KeyPressed() || machine::MouseEventPending();
}

int KeyCodeOf(uint16_t biosKey) {
    const uint8_t ch = static_cast<uint8_t>(biosKey & 0xFF);
    const int scan = biosKey >> 8;
    // The low byte is the character and the high byte the scan code: 0x1C0D gives 13. A low byte
    // of 0 or 0xE0 marks an extended key, so 0x4800 is looked up by its scan code 0x48. Unlike in
    // TakeKey, Ctrl-Break does not end the program here.
    if (ch != 0 && ch != 0xE0) {
        return ch;
    }
    return scan == 0 ? kKeyCtrlBreak : ExtendedKey(scan);
}

int MouseCodeOf(machine::MouseEvent event) {
    switch (event) {
        case machine::MouseEvent::Up:
            return kMouseUp;
        case machine::MouseEvent::Down:
            return kMouseDown;
        case machine::MouseEvent::Left:
            return kMouseLeft;
        case machine::MouseEvent::Right:
            return kMouseRight;
        case machine::MouseEvent::RightButton:
            return kMouseRightButton;
        case machine::MouseEvent::LeftButton:
            return kMouseLeftButton;
        case machine::MouseEvent::PointerMoved:
            return kPointerMoved;
        case machine::MouseEvent::LeftPress:
            return kPointerLeftPress;
        case machine::MouseEvent::RightPress:
            return kPointerRightPress;
        case machine::MouseEvent::LeftRelease:
            return kPointerLeftRelease;
    }
    return kMouseUp;
}

bool IsMouseCode(int code) {
    return code >= kMouseUp && code <= kMouseLeftButton;
}

bool IsPointerCode(int code) {
    return code >= kPointerMoved && code <= kPointerLeftRelease;
}

bool PointerCell(int* col, int* row) {
    const int x = machine::PointerX();
    const int y = machine::PointerY();
    *col = 0;
    *row = 0;
    if (machine::VideoMode() != machine::kModeText || x < 0 || y < 0 ||
        x >= machine::kTextPixelWidth || y >= machine::kTextPixelHeight) {
        return false;
    }
    *col = x / machine::kCellWidth + 1;
    *row = y / machine::kCellHeight + 1;
    return true;
}

// Gives the 1-based position of the target under the pointer, else of the nearest one within the
// pointer's reach, else 0. A direct hit returns at once, so among overlapping targets the earliest
// wins.
int PointedTarget(const std::vector<CellSpan>& targets) {
    const int x = machine::PointerX();
    const int y = machine::PointerY();
    if (machine::VideoMode() != machine::kModeText || x < 0 || y < 0 ||
        x >= machine::kTextPixelWidth || y >= machine::kTextPixelHeight) {
        return 0;
    }
    const machine::PointerReach reach = machine::PointerReachNow();
    // Distances in units of the reach, squared: within it below 1.
    double nearest = 1.0;
    int chosen = 0;
    bool tie = false;
    for (size_t i = 0; i < targets.size(); ++i) {
        const CellSpan& t = targets[i];
        // Pixel edges of the span, both inclusive: with cells 8 pixels wide, columns 3 to 5 cover
        // 16 to 39.
        const int x0 = (t.first - 1) * machine::kCellWidth;
        const int x1 = t.last * machine::kCellWidth - 1;
        const int y0 = (t.row - 1) * machine::kCellHeight;
        const int y1 = t.row * machine::kCellHeight - 1;
        const int dx = std::max({0, x0 - x, x - x1});
        const int dy = std::max({0, y0 - y, y - y1});
        if (dx == 0 && dy == 0) {
            return static_cast<int>(i) + 1;
        }
        // With no reach along an axis, a gap on that axis rules the target out.
        if ((dx > 0 && reach.x <= 0) || (dy > 0 && reach.y <= 0)) {
            continue;
        }
        const double ux = reach.x > 0 ? static_cast<double>(dx) / reach.x : 0.0;
        const double uy = reach.y > 0 ? static_cast<double>(dy) / reach.y : 0.0;
        const double d = ux * ux + uy * uy;
        // With a reach of 16 both ways, gaps of 12 and 12 give 0.5625 + 0.5625 = 1.125 and are
        // out, while 16 and 0 give exactly 1 and still count.
        if (d > 1.0) {
            continue;
        }
        // Two targets equally near cancel each other and the result is 0, unless a later, nearer
        // one clears the tie.
        if (chosen != 0 && d == nearest) {
            tie = true;
        } else if (chosen == 0 || d < nearest) {
            nearest = d;
            chosen = static_cast<int>(i) + 1;
            tie = false;
        }
    }
    return tie ? 0 : chosen;
}

void SetBreakCheck(bool on) {
    // Takes effect at the next Ctrl-Break that TakeKey reads.
    S().breakCheck = on;
}

bool BreakCheck() {
    return S().breakCheck;
}

}  // namespace tk
