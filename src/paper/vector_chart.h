// Charts on paper. A drawing observer redraws with cairo each figure the chart
// draws on the headless screen: lines and circles as vector paths, texts in a
// real font (DejaVu Sans), star glyphs as discs sized by their brightness
// grade, in the screen's colours or in a print palette, clipped to the
// chart's 640 x 480 frame wherever that frame is placed on a page. Documents
// (SVG, PDF, or a PNG of the vector drawing) are drawn in memory, to be
// written whole.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "paper/paper_request.h"

namespace paper {

// The screen's 16 colours, or black and greys on white for printing (dotted
// figure lines, solid boundaries, thicker highlights, a light grey grid).
enum class Palette { Screen, Print };

std::string Utf8Of(const std::string& cp437);  // the characters the screen font shows

// A text as placed on a page: the left end of its base line, its font size
// and its characters, all in the page's units.
struct PlacedText {
    double x;
    double y;
    double size;
    std::string utf8;
};

// A document being drawn in memory: its surface and drawing context, and for
// an SVG the texts to keep as text (cairo's SVG draws glyphs as outlines).
// The document owns them: one that is left unfinished (a catalogue error
// ending the run, say) is freed when it goes.
struct Document {
    Document() = default;
    ~Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    Format format = Format::Unknown;
    double width = 0;  // points (pixels for a PNG)
    double height = 0;
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    std::string bytes;  // what the surface has written so far
    std::vector<PlacedText> texts;
};

// Opens a document of one page of width x height; false for Format::Unknown
// or when cairo cannot make the surface.
bool OpenDocument(Format format, double width, double height, Document* document);
void NextPage(Document* document);  // PDF: the page is done, a fresh one follows
// Finishes the document and hands over the file's bytes; false when cairo
// reports a failure. Frees the surface either way.
bool CloseDocument(Document* document, std::string* bytes);
// Frees a document that will not be written.
void DiscardDocument(Document* document);

// The page's text font at a size, and a text written with its base line's
// left end at (x, y) in the page's units, remembered for an SVG's text.
void SetTextFont(cairo_t* cr, double size, bool bold = false);
void WriteText(Document* document, double x, double y, const std::string& utf8);

// Where a chart lies on a page: its top left corner and the size of one
// screen pixel, in the page's units.
struct ChartPlace {
    double left;
    double top;
    double unit;
};

// A single chart's page: its title above the chart at place, and the chart's
// frame.
void DrawPageTitle(Document* document, ChartPlace place, const std::string& utf8);

// Redraws the chart's figures on a document's current page while installed as
// the graphics layer's observer. In print, labels keep inside the frame,
// never over each other, with a white edge over lines, and the marker ring
// clears the star's disc by a white gap. The cairo state is kept from construction to
// destruction, with the chart frame as the clip.
class VectorChart : public gfx::DrawingObserver {
   public:
    VectorChart(Document* document, ChartPlace place, Palette palette);
    ~VectorChart() override;
    VectorChart(const VectorChart&) = delete;
    VectorChart& operator=(const VectorChart&) = delete;

    // Texts equal to this one are left off: the answer of a printed question.
    void HideText(const std::string& text);
    // Print: labels keep clear of the marker ring about screen pixel (x, y),
    // which the quizzes draw after the labels.
    void AvoidRing(double x, double y);

    void Cleared() override;
    void Line(int x1, int y1, int x2, int y2, int colour, int style) override;
    void Circle(int x, int y, int radius, int colour) override;
    void Bar(int x1, int y1, int x2, int y2, int colour) override;
    void Text(int x, int y, const std::string& text, int colour, gfx::TextJustify j) override;
    void StarGlyph(int x, int y, int grade) override;

   private:
    void SetColour(int colour);
    double LineWidth(int colour) const;
    // Print: moves a label's ink (extents e at *left, *base) inside the
    // frame; false when it is to be left off.
    bool PlaceLabel(const cairo_text_extents_t& e, double* left, double* base);

    struct Box {
        double left, top, right, bottom;
    };

    Document* document_;
    cairo_t* cr_;
    ChartPlace place_;
    Palette palette_;
    std::string hidden_;
    bool hiding_ = false;
    double labelSize_ = 0;  // screen pixels
    double ringX_ = 0;      // the marker ring labels keep clear of; radius 0: none
    double ringY_ = 0;
    double ringRadius_ = 0;
    std::vector<Box> placed_;  // the labels printed so far
};

// The radius of a star's disc, in screen pixels, for grades 0-5.
double StarDiscRadius(int grade);

}  // namespace paper
