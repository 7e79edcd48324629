// What a page on a small screen shows large: the part of the picture the
// program is using (the window of a text screen, a list drawn over a chart)
// and the program's lines at the foot of a chart as text, with the field
// being edited and its cursor, in the program's colours, and what the
// program reads typed now. All of it comes from what the machine shows
// (screen_text.h, the text cells, the typing areas); the page decides how to
// show it. Plain C++, so that the native tests check it.
#pragma once

#include <string>

namespace hosts {

// The description as JSON for the page:
//   {"text": true when the text screen shows,
//    "box": [x0, y0, x1, y1] the part in use, in pixels of the picture the
//           page shows (720 x 400 or 640 x 480), or null for the whole,
//    "lines": [[{"t": text, "c": colour, "b": background, "cursor": n,
//               "insert": true}, ...], ...] the chart's lines, top to bottom,
//             each a row of parts (a part with "cursor" is the field edited
//             now, its cursor on character n),
//    "typing": 0 nothing is typed, 1 text, 2 a number}
// Colours are CSS "#rrggbb"; a background of null is the chart's own.
std::string DescribeReading();

// The part of the text screen in use: the box of the cells that are not
// blank (a character, or a background other than the screen's), one cell
// more on each side, in cells: col0, row0 inclusive, col1, row1 exclusive.
// False when every cell is blank.
bool TextWindowCells(int* col0, int* row0, int* col1, int* row1);

}  // namespace hosts
