// Field geometry follows the 16-bit arithmetic of the screen: sums are cut to
// signed 16 bits, and "half of" a width is an unsigned shift, so a reversed
// rectangle gives the same odd start as it always has rather than a negative
// half. The cursor keeps its saved cell only while it is shown.
#include "entry/field.h"

#include <algorithm>

#include "entry/entry_state.h"
#include "gfx/gfx.h"
#include "machine/machine.h"
#include "runtime/graphics.h"

namespace entry {

namespace {

CursorState& S() {
    return FloorState().cursor;
}

// Wraps at 16 bits: 32768 becomes -32768 and is not clamped.
int16_t Cut(int value) {
    return static_cast<int16_t>(value);
}

// A width of 79 gives 39, while -10 is read as 65526 and gives 32763.
int Half(int value) {
    return static_cast<uint16_t>(value) >> 1;
}

// The smaller of cells and maxChars, but at least 1.
int FittingCells(int cells, uint16_t maxChars) {
    // maxChars is widened to int, so a negative cell count compares as smaller and ends as 1. An
    // empty text is likewise placed as one cell.
    int n = cells < maxChars ? cells : maxChars;
    return n < 1 ? 1 : n;
}

// The vertical centre of a field's text row.
int TextRow(FieldRect rect) {
    // Rows 10 to 25 give 10 + 1 + 7 = 18.
    return Cut(rect.y1 + 1 + Half(rect.y2 - rect.y1));
}

}  // namespace

void MakeFieldStyle(FieldStyle* style, uint8_t placement, uint8_t textColour, uint8_t fillColour,
                    uint8_t fillPattern) {
    style->placement = placement;
    style->textColour = textColour;
    style->fillColour = fillColour;
    style->fillPattern = fillPattern;
}

void MakeFieldRect(FieldRect* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    rect->x1 = x1;
    rect->y1 = y1;
    rect->x2 = x2;
    rect->y2 = y2;
}

void FillFieldRect(FieldRect rect, FieldStyle style) {
    gfx::SetFillStyle(style.fillPattern, style.fillColour);
    gfx::Bar(rect.x1, rect.y1, rect.x2, rect.y2);
}

// With 8-pixel characters, a field from 100 to 179 and maxChars 4, width is 79 and cells is 10.
// Placement 1 starts at 100 + 39 + 1 - 16 = 124, placement 2 at 148, and placement 4 at 144 with 9
// cells. The returned count is the field's room, not limited by maxChars, which only shifts the
// start.
TextStart PlaceFieldText(FieldRect rect, uint8_t placement, uint16_t maxChars) {
    const int w = runtime::CharWidth();
    const int width = Cut(rect.x2 - rect.x1);
    const int cells = Cut(width + 1) / w;
    const int n = FittingCells(cells, maxChars);
    switch (placement) {
        case 1:
            return {Cut(rect.x1 + Half(width) + 1 - Half(Cut(n * w))), Cut(cells)};
        case 2:
            return {Cut(rect.x2 - n * w + 1), Cut(cells)};
        case 3:
            return {Cut(rect.x1 + 4), Cut(Cut(width - 3) / w)};
        case 4: {
            const int rowCells = Cut(width - 2) / w;
            return {Cut(rect.x2 - 3 - FittingCells(rowCells, maxChars) * w), Cut(rowCells)};
        }
        case 5:
            return {Cut(rect.x1 + 1), Cut(cells)};
        case 6:
            return {Cut(rect.x2 - n * w), Cut(cells)};
        default:
            return {rect.x1, Cut(cells)};
    }
}

CellSpot LocateCell(FieldRect rect, uint8_t placement, uint16_t position, uint16_t maxChars) {
    const int w = runtime::CharWidth();
    const TextStart start = PlaceFieldText(rect, placement, maxChars);
    int x = start.x;
    if (start.cells > 0) {
        // Positions count from 1; 0 or anything past the last cell means the last cell. With ten
        // 8-pixel cells from 100, position 3 gives 116, and 0 or 11 gives 172.
        if (position == 0 || position > start.cells) {
            x = Cut(x + (start.cells - 1) * w);
        } else {
            x = Cut(x + (position - 1) * w);
        }
    }
    // A cell that would cross the right edge moves one cell left.
    if (x + w - 1 > rect.x2) {
        x = Cut(x - w);
    }
    return {Cut(x), rect.y1, start.cells};
}

void DrawFieldText(const std::string& text, FieldRect rect, FieldStyle style) {
    const TextStart start =
        PlaceFieldText(rect, style.placement, static_cast<uint16_t>(text.size()));
    gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
    FillFieldRect(rect, style);
    gfx::MoveTo(start.x, TextRow(rect));
    gfx::SetColor(style.textColour);
    // A reversed rectangle can give a negative count, which as a size_t would be huge and let the
    // whole text through.
    const size_t shown =
        start.cells < 0 ? 0 : std::min(text.size(), static_cast<size_t>(start.cells));
    gfx::OutText(text.substr(0, shown));
}

// The character lands in the cursor's cell only if LocateCursor was given the same position,
// maxChars and placement.
void DrawFieldChar(char ch, FieldRect rect, FieldStyle style, uint16_t position,
                   uint16_t maxChars) {
    const CellSpot cell = LocateCell(rect, style.placement, position, maxChars);
    gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
    gfx::SetFillStyle(style.fillPattern, style.fillColour);
    gfx::Bar(cell.x, rect.y1, cell.x + runtime::CharWidth() - 1, rect.y2);
    gfx::MoveTo(cell.x, TextRow(rect));
    gfx::SetColor(style.textColour);
    gfx::OutText(std::string(1, ch));
}

// Moves only the stored spot. A cursor already shown stays on the screen, and HideCursor still
// restores it there from the rectangle ShowCursor kept.
int16_t LocateCursor(FieldRect rect, uint16_t maxChars, uint16_t position, FieldStyle style) {
    const CellSpot cell = LocateCell(rect, style.placement, position, maxChars);
    S().x = cell.x;
    S().y = cell.y;
    return cell.cells;
}

void SetCursorType(uint16_t type) {
    S().type = type;
}

uint16_t CursorType() {
    return S().type;
}

int16_t CursorX() {
    return S().x;
}

int16_t CursorY() {
    return S().y;
}

bool CursorShown() {
    return S().shown;
}

uint16_t CursorPhase() {
    return S().phase;
}

void ShowCursor() {
    CursorState& s = S();
    // Saving again while shown would keep the inverted pixels as the background.
    if (s.type == 0 || s.shown) {
        return;
    }
    const int h = runtime::CharHeight();
    s.left = s.x;
    s.top = s.y;
    s.right = s.x + runtime::CharWidth() - 1;
    s.bottom = s.y + h - 1;
    // For h = 8, type 1 covers rows y+6 to y+7 and type 2 rows y+3 to y+7.
    if (s.type == 1) {
        s.top = s.bottom - (h / 4 - 1);
    } else if (s.type == 2) {
        s.top = s.bottom - h / 2;
    }
    const long size = gfx::ImageSize(s.left, s.top, s.right, s.bottom);
    if (machine::MaxAvail() > size) {
        gfx::GetImage(s.left, s.top, s.right, s.bottom, &s.saved);
        gfx::PutImage(s.left, s.top, s.saved, gfx::kNotPut);
        s.shown = true;
    } else {
        s.shown = false;
    }
}

void HideCursor() {
    CursorState& s = S();
    if (!s.shown) {
        return;
    }
    // Cleared even when graphics has stopped, so stale pixels are not written later and the next
    // ShowCursor saves afresh.
    s.shown = false;
    if (runtime::GraphicsActive()) {
        gfx::PutImage(s.left, s.top, s.saved, gfx::kCopyPut);
    }
    s.saved = gfx::Image{};
}

// Must be polled repeatedly: it acts on the current phase first, then advances it. The cursor
// appears at phase 1 and goes at phase 6; phase 8 becomes 0 on the next poll, giving a cycle of
// eight counted ticks.
void CursorTick() {
    CursorState& s = S();
    if (!runtime::GraphicsActive() || s.type == 0) {
        return;
    }
    if (s.phase == 1) {
        ShowCursor();
    } else if (s.phase == 6) {
        HideCursor();
    } else if (s.phase > 7) {
        s.phase = 0;
    }
    const uint16_t now = machine::BiosTicks();
    // Several ticks missed between polls count as one, so phases 1 and 6 are not jumped over.
    if (now != s.lastTick) {
        ++s.phase;
    }
    s.lastTick = now;
}

// The phase is kept; only ticks that passed before this call are ignored.
void ResetCursorClock() {
    S().lastTick = machine::BiosTicks();
}

}  // namespace entry
