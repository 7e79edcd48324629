// Text in the 8x8 font on the graphics screen, and the record of the texts
// drawn (what snapshots read). The placement rules are at the top of text.cpp.
#pragma once

#include <cstddef>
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
// The most texts the record holds: one for each 8x8 cell of the screen.
constexpr size_t kTextLogBound = (640 / kGlyphSize) * (480 / kGlyphSize);
// One text more, as it is drawn; it takes the place of an earlier text drawn
// at the same point with the same justification.
void RecordText(const TextRecord& record);
void ClearTextLog();  // empty, as graphics start or the screen clears

}  // namespace gfx
