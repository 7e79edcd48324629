// Every text the graphics layer draws, in drawing order, since the screen was
// last cleared: for tests that follow what was drawn, where the layer's own
// record (gfx::TextLog) keeps only what the screen still shows.
#pragma once

#include <string>
#include <vector>

#include "gfx/gfx.h"

namespace zentest {

class TextRecorder : public gfx::DrawingObserver {
   public:
    // Starts recording (after the graphics layer's reset, which removes it).
    void Start() {
        texts.clear();
        gfx::SetDrawingObserver(this);
    }
    ~TextRecorder() override {
        if (gfx::CurrentDrawingObserver() == this) {
            gfx::SetDrawingObserver(nullptr);
        }
    }
    void Cleared() override {
        texts.clear();
    }
    void Line(int, int, int, int, int, int) override {}
    void Circle(int, int, int, int) override {}
    void Bar(int, int, int, int, int) override {}
    void Text(int x, int y, const std::string& text, int colour, gfx::TextJustify j) override {
        texts.push_back(gfx::TextRecord{x, y, colour, j.horiz, j.vert, text});
    }
    void StarGlyph(int, int, int) override {}
    std::vector<gfx::TextRecord> texts;
};

}  // namespace zentest
