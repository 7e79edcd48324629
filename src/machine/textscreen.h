// The text screen as a picture and as text: the 80x25 cells drawn with the
// 8x16 font in 9-pixel-wide cells as a VGA shows mode 3 (720x400), and the
// cells written out as lines of characters and attributes for snapshots.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

constexpr int kCellWidth = 9;
constexpr int kCellHeight = 16;
constexpr int kTextPixelWidth = 80 * kCellWidth;    // 720
constexpr int kTextPixelHeight = 25 * kCellHeight;  // 400

// Draws the text screen into out (kTextPixelWidth * kTextPixelHeight colour
// numbers), with the hardware cursor when cursorOn (the visible blink phase).
void RenderTextScreen(uint8_t* out, bool cursorOn);

// The scan lines of the cell the cursor covers, first and last (first > last
// when the cursor is hidden).
void CursorScanLines(int* first, int* last);

// 25 lines of 80 characters (UTF-8), a line "--", 25 lines of 80 attributes
// as two upper-case hex digits, and "cursor COL ROW SHAPE" with the 1-based
// column and row; every line ends with a newline.
std::string TextScreenDump();

const char* CursorShapeName();  // hidden, underline, half or block

}  // namespace machine
