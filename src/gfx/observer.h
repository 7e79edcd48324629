// The drawing observer: one listener told of the graphics layer's figures as
// they are drawn, so that a renderer of its own (a vector drawing) can redraw
// them. gfx/gfx.h includes this header.
#pragma once

#include <string>

namespace gfx {

struct TextJustify;  // gfx.h: the text justification in force

// Told of every clear, line, circle, bar and text as it is drawn, with the
// colour, style and justification in force, before any pixel is set and
// before any clipping: a renderer of its own (a vector drawing) redraws the
// same figures. The chart tells it of its star glyphs. Single pixels and
// images are not reported.
class DrawingObserver {
   public:
    virtual ~DrawingObserver() = default;
    virtual void Cleared() = 0;  // the whole screen to colour 0
    virtual void Line(int x1, int y1, int x2, int y2, int colour, int style) = 0;
    virtual void Circle(int x, int y, int radius, int colour) = 0;
    virtual void Bar(int x1, int y1, int x2, int y2, int colour) = 0;  // corners in any order
    virtual void Text(int x, int y, const std::string& text, int colour, TextJustify justify) = 0;
    // A star of the chart about pixel (x, y), grade 0 (faintest) to 5.
    virtual void StarGlyph(int x, int y, int grade) = 0;
};

// --- observing the drawing ---------------------------------------------------
// One observer at most; nullptr removes it. Drawing without one costs a look
// at this pointer per figure. Starting graphics leaves it in place; a reset
// of the program state removes it.
void SetDrawingObserver(DrawingObserver* observer);
DrawingObserver* CurrentDrawingObserver();

}  // namespace gfx
