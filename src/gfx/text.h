// Text in the 8x8 font on the graphics screen, and the record of the texts
// drawn (what snapshots read). The placement rules are at the top of text.cpp.
#pragma once

#include <cstdint>
#include <string>

#include "gfx/gfx.h"

namespace gfx {

constexpr int kGlyphSize = 8;  // the font's glyphs are kGlyphSize pixels square

// Draws the set bits of the text's glyphs in the colour, placed about (x, y)
// by the justification; the glyphs and their pixels off the screen are
// skipped.
void DrawText(int64_t x, int64_t y, const std::string& text, int colour, TextJustify justify);

// --- the record of texts ------------------------------------------------------
// TextLog() (declared in gfx.h) reads it.
void RecordText(const TextRecord& record);  // one text more, as it is drawn
void ClearTextLog();                        // empty, as graphics start or the screen clears

}  // namespace gfx
