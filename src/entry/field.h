// The graphics-mode field toolkit under the answer line: an entry field as a
// pixel rectangle and a four-byte style, where its text starts and where each
// character cell lies, drawing the whole field or one cell, and the one
// blinking cursor of the program. The cursor blinks by polling the BIOS tick
// while the editor waits for a key; showing it saves the cell and puts it back
// inverted, hiding it puts the saved pixels back.
#pragma once

#include <cstdint>
#include <string>

namespace entry {

// Left, top, right, bottom, all inclusive.
struct FieldRect {
    int16_t x1 = 0;
    int16_t y1 = 0;
    int16_t x2 = 0;
    int16_t y2 = 0;
};

// Placement, text colour, fill colour, fill pattern.
struct FieldStyle {
    uint8_t placement = 0;
    uint8_t textColour = 0;
    uint8_t fillColour = 0;
    uint8_t fillPattern = 0;
};

// Where a field's text starts and how many cells the field has.
struct TextStart {
    int16_t x;
    int16_t cells;
};

// The top-left pixel of one character cell and the field's cell count.
struct CellSpot {
    int16_t x;
    int16_t y;
    int16_t cells;
};

// --- geometry and drawing -----------------------------------------------------
void MakeFieldStyle(FieldStyle* style, uint8_t placement, uint8_t textColour, uint8_t fillColour,
                    uint8_t fillPattern);
void MakeFieldRect(FieldRect* rect, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void FillFieldRect(FieldRect rect, FieldStyle style);  // the whole rectangle in the style's fill
TextStart PlaceFieldText(FieldRect rect, uint8_t placement, uint16_t maxChars);
CellSpot LocateCell(FieldRect rect, uint8_t placement, uint16_t position, uint16_t maxChars);
void DrawFieldText(const std::string& text, FieldRect rect, FieldStyle style);  // fill, then text
void DrawFieldChar(char ch, FieldRect rect, FieldStyle style, uint16_t position,
                   uint16_t maxChars);  // one cell: fill it, write the character

// --- the blinking cursor ------------------------------------------------------
// Puts the cursor on the cell for position; returns the field's cell count.
int16_t LocateCursor(FieldRect rect, uint16_t maxChars, uint16_t position, FieldStyle style);
void SetCursorType(uint16_t type);  // 0 none, 1 lower quarter, 2 lower half, else whole cell
uint16_t CursorType();
int16_t CursorX();  // top-left pixel of the cursor cell
int16_t CursorY();
bool CursorShown();       // the inverted cell is on the screen
uint16_t CursorPhase();   // blink phase 0-8
void ShowCursor();        // inverts the cursor cell, keeping its pixels
void HideCursor();        // puts the kept pixels back
void CursorTick();        // one poll of the blink clock
void ResetCursorClock();  // the blink clock starts from the current tick

}  // namespace entry
