// The graphics layer: drawing on the machine's 640x480 16-colour screen with a
// current colour, line style, fill style, text justification and position.
// Everything clips to the screen; coordinates are plain ints, so a point far
// off the screen can neither overflow nor draw, and a clipped figure is pixel
// for pixel the on-screen part of the whole one. Starting graphics resets every
// setting: colour 15, solid lines, solid fill in colour 15, text left/top,
// position (0, 0), and empties the record of texts.
//
// Pixel rules the charts and the answer line rely on:
//  - Lines: one pixel per step along the major axis, the minor coordinate
//    rounded to nearest (halves away from the first end). Dotted: counting
//    from the first end, two pixels on, two off (step i drawn when i % 4 < 2).
//  - Circle: the midpoint circle (8-way symmetric), always solid; radius 0 is
//    one pixel. Radius 2: (0,+-2) (+-1,+-2) (+-2,+-1) (+-2,0) about the centre.
//  - Rectangle: four lines in the line style: top, right, bottom, left.
//  - Bar: every pixel of the rectangle in the fill colour; an empty fill
//    (kEmptyFill) fills with colour 0; any other pattern fills solid.
//  - Text (8x8 font, only set glyph bits drawn): horizontally left = text
//    starts at x; centre = starts at x - width / 2; right = its last column is
//    x. Vertically top = glyph rows y..y+7; centre = rows y-4..y+3; bottom =
//    rows y-7..y.
//  - Images: a rectangle no larger than the screen; pixels off the screen are
//    saved as 0 and never put. kNotPut draws 15 - c of the saved colour.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/observer.h"  // DrawingObserver, SetDrawingObserver, CurrentDrawingObserver

namespace gfx {

constexpr int kMaxX = 639;
constexpr int kMaxY = 479;

// Result codes of InitGraph.
constexpr int kGrOk = 0;
constexpr int kGrNotDetected = -2;  // no display could be opened

enum LineStyle : int { kSolidLine = 0, kDottedLine = 1 };
enum FillPattern : int { kEmptyFill = 0, kSolidFill = 1 };
enum HorizJustify : int { kLeftText = 0, kCentreText = 1, kRightText = 2 };
enum VertJustify : int { kBottomText = 0, kVCentreText = 1, kTopText = 2 };
enum PutMode : int { kCopyPut = 0, kXorPut = 1, kOrPut = 2, kAndPut = 3, kNotPut = 4 };

struct TextJustify {
    int horiz;
    int vert;
};

// A saved rectangle of pixels (what GetImage fills and PutImage draws).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // colour numbers, row by row
};

// One text drawn since graphics started or the screen was last cleared.
struct TextRecord {
    int x, y, colour, horiz, vert;
    std::string text;
};

// --- start and stop ---------------------------------------------------------
int InitGraph();                          // enters 640x480x16; kGrOk or an error code
std::string GraphErrorMessage(int code);  // the message for a result code
void CloseGraph();                        // back to the text mode in force before
bool GraphActive();

// --- settings ---------------------------------------------------------------
void ClearDevice();  // whole screen to colour 0, position to (0, 0)
void SetColor(int colour);
int GetColor();
void SetLineStyle(int style, int thickness);  // thickness is always 1 here
int GetLineStyle();
void SetFillStyle(int pattern, int colour);
void SetTextJustify(int horiz, int vert);
TextJustify GetTextJustify();
void MoveTo(int x, int y);
int GetX();
int GetY();

// --- drawing ----------------------------------------------------------------
void PutPixel(int x, int y, int colour);
int GetPixel(int x, int y);                 // 0 outside the screen
void Line(int x1, int y1, int x2, int y2);  // in the current colour and line style
void LineTo(int x, int y);
void Circle(int x, int y, int radius);  // outline, current colour, always solid
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);               // filled with the fill style, no outline
void OutTextXY(int x, int y, const std::string& text);  // 8x8 font, current colour
void OutText(const std::string& text);  // at the position; advances it when left-justified
int TextWidth(const std::string& text);
int TextHeight(const std::string& text);

// --- images -----------------------------------------------------------------
long ImageSize(int x1, int y1, int x2, int y2);  // bytes the saved rectangle needs
void GetImage(int x1, int y1, int x2, int y2, Image* image);
void PutImage(int x, int y, const Image& image, int mode);  // kNotPut draws 15 - c

// --- the record of texts (for snapshots) -------------------------------------
const std::vector<TextRecord>& TextLog();

// --- observing the drawing: gfx/observer.h, included above -----------------

}  // namespace gfx
