// The graphics layer over the machine's 640x480 screen of colour numbers: the
// settings in force, starting and stopping graphics, the figures (each tells
// the observer, then hands its walker the colour and style in force) and the
// saved images.
//
// Every primitive clips to the screen before it touches a pixel, and none of
// them walks the part of a figure that lies off the screen. The walkers and
// the exact rules they keep are in their own modules: lines (the clipped and
// dotted line), shapes (the midpoint circle, the bar) and text (the 8x8 font,
// the record of texts).
#include "gfx/gfx.h"

#include <algorithm>
#include <climits>

#include "gfx/gfx_state.h"
#include "gfx/lines.h"
#include "gfx/observer.h"
#include "gfx/pixel_screen.h"
#include "gfx/shapes.h"
#include "gfx/text.h"
#include "machine/machine.h"

namespace gfx {

namespace {

constexpr long kImageHeaderBytes = 4;  // width and height, 16 bits each
constexpr int kPlanes = 4;

DrawingState& S() {
    return FloorState().drawing;
}

// Drawing settings as a fresh start of graphics leaves them.
void ResetDrawingState() {
    DrawingState& s = S();
    s.colour = 15;
    s.lineStyle = kSolidLine;
    s.fillPattern = kSolidFill;
    s.fillColour = 15;
    s.justify = TextJustify{kLeftText, kTopText};
    s.x = 0;
    s.y = 0;
    ClearTextLog();
}

int ClampToInt(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The sides of a saved rectangle; 0 x 0 when it is larger than the screen.
void ImageSides(int x1, int y1, int x2, int y2, int* width, int* height) {
    const int64_t w = static_cast<int64_t>(std::max(x1, x2)) - std::min(x1, x2) + 1;
    const int64_t h = static_cast<int64_t>(std::max(y1, y2)) - std::min(y1, y2) + 1;
    if (w > kWidth || h > kHeight) {
        *width = 0;
        *height = 0;
        return;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
}

}  // namespace

// --- start and stop ---------------------------------------------------------

int InitGraph() {
    DrawingState& s = S();
    if (!s.active) {
        s.modeBefore = machine::VideoMode();
    }
    if (!machine::SetVideoMode(machine::kModeGraphics)) {
        return kGrNotDetected;
    }
    s.active = true;
    ResetDrawingState();
    return kGrOk;
}

std::string GraphErrorMessage(int code) {
    if (code == kGrOk) {
        return "No error";
    }
    if (code == kGrNotDetected && !machine::DisplayError().empty()) {
        return machine::DisplayError();
    }
    return "Graphics display not available (" + std::to_string(code) + ")";
}

void CloseGraph() {
    DrawingState& s = S();
    if (!s.active) {
        return;
    }
    s.active = false;
    machine::SetVideoMode(s.modeBefore == machine::kModeGraphics ? machine::kModeText
                                                                 : s.modeBefore);
}

bool GraphActive() {
    return S().active;
}

// --- settings ---------------------------------------------------------------

void ClearDevice() {
    if (DrawingObserver* observer = CurrentDrawingObserver()) {
        observer->Cleared();
    }
    uint8_t* pixels = machine::Pixels();
    std::fill(pixels, pixels + kWidth * kHeight, uint8_t{0});
    S().x = 0;
    S().y = 0;
    ClearTextLog();
}

void SetColor(int colour) {
    S().colour = colour & 15;
}

int GetColor() {
    return S().colour;
}

void SetLineStyle(int style, int /*thickness*/) {
    S().lineStyle = style;
}

int GetLineStyle() {
    return S().lineStyle;
}

void SetFillStyle(int pattern, int colour) {
    S().fillPattern = pattern;
    S().fillColour = colour & 15;
}

void SetTextJustify(int horiz, int vert) {
    S().justify = TextJustify{horiz, vert};
}

TextJustify GetTextJustify() {
    return S().justify;
}

void MoveTo(int x, int y) {
    S().x = x;
    S().y = y;
}

int GetX() {
    return S().x;
}

int GetY() {
    return S().y;
}

// --- drawing ----------------------------------------------------------------

void PutPixel(int x, int y, int colour) {
    if (OnScreen(x, y)) {
        machine::Pixels()[y * kWidth + x] = static_cast<uint8_t>(colour & 15);
    }
}

int GetPixel(int x, int y) {
    if (!OnScreen(x, y)) {
        return 0;
    }
    return machine::ReadPixels()[y * kWidth + x];
}

void Line(int x1, int y1, int x2, int y2) {
    const DrawingState& s = S();
    if (DrawingObserver* observer = CurrentDrawingObserver()) {
        observer->Line(x1, y1, x2, y2, s.colour, s.lineStyle);
    }
    DrawLine(x1, y1, x2, y2, s.colour, s.lineStyle == kDottedLine);
}

void LineTo(int x, int y) {
    Line(S().x, S().y, x, y);
    MoveTo(x, y);
}

void Circle(int x, int y, int radius) {
    if (DrawingObserver* observer = CurrentDrawingObserver()) {
        observer->Circle(x, y, radius, S().colour);
    }
    DrawCircle(x, y, radius, S().colour);
}

void Rectangle(int x1, int y1, int x2, int y2) {
    Line(x1, y1, x2, y1);
    Line(x2, y1, x2, y2);
    Line(x2, y2, x1, y2);
    Line(x1, y2, x1, y1);
}

void Bar(int x1, int y1, int x2, int y2) {
    const DrawingState& s = S();
    const int colour = s.fillPattern == kEmptyFill ? 0 : s.fillColour;
    if (DrawingObserver* observer = CurrentDrawingObserver()) {
        observer->Bar(x1, y1, x2, y2, colour);
    }
    DrawBar(x1, y1, x2, y2, colour);
}

void OutTextXY(int x, int y, const std::string& text) {
    DrawingState& s = S();
    RecordText(TextRecord{x, y, s.colour, s.justify.horiz, s.justify.vert, text});
    if (DrawingObserver* observer = CurrentDrawingObserver()) {
        observer->Text(x, y, text, s.colour, s.justify);
    }
    DrawText(x, y, text, s.colour, s.justify);
}

void OutText(const std::string& text) {
    DrawingState& s = S();
    OutTextXY(s.x, s.y, text);
    if (s.justify.horiz == kLeftText) {
        s.x = ClampToInt(static_cast<int64_t>(s.x) + TextWidth(text));
    }
}

int TextWidth(const std::string& text) {
    return ClampToInt(static_cast<int64_t>(text.size()) * kGlyphSize);
}

int TextHeight(const std::string& /*text*/) {
    return kGlyphSize;
}

// --- images -----------------------------------------------------------------

long ImageSize(int x1, int y1, int x2, int y2) {
    int width;
    int height;
    ImageSides(x1, y1, x2, y2, &width, &height);
    // What a planar copy needs: each row holds the four planes' bytes.
    return kImageHeaderBytes + static_cast<long>(kPlanes) * ((width + 7) / 8) * height;
}

void GetImage(int x1, int y1, int x2, int y2, Image* image) {
    ImageSides(x1, y1, x2, y2, &image->width, &image->height);
    image->pixels.assign(static_cast<size_t>(image->width) * image->height, 0);
    const int64_t left = std::min(x1, x2);
    const int64_t top = std::min(y1, y2);
    const uint8_t* pixels = machine::ReadPixels();
    for (int row = 0; row < image->height; ++row) {
        for (int col = 0; col < image->width; ++col) {
            if (OnScreen(left + col, top + row)) {
                image->pixels[static_cast<size_t>(row) * image->width + col] =
                    pixels[(top + row) * kWidth + left + col];
            }
        }
    }
}

void PutImage(int x, int y, const Image& image, int mode) {
    uint8_t* pixels = machine::Pixels();
    for (int row = 0; row < image.height; ++row) {
        const int64_t py = static_cast<int64_t>(y) + row;
        for (int col = 0; col < image.width; ++col) {
            const int64_t px = static_cast<int64_t>(x) + col;
            if (!OnScreen(px, py)) {
                continue;
            }
            const uint8_t src = image.pixels[static_cast<size_t>(row) * image.width + col];
            uint8_t& dst = pixels[py * kWidth + px];
            switch (mode) {
                case kXorPut:
                    dst = static_cast<uint8_t>((dst ^ src) & 15);
                    break;
                case kOrPut:
                    dst = static_cast<uint8_t>((dst | src) & 15);
                    break;
                case kAndPut:
                    dst = static_cast<uint8_t>(dst & src & 15);
                    break;
                case kNotPut:
                    dst = static_cast<uint8_t>(15 - (src & 15));
                    break;
                default:
                    dst = src;
                    break;
            }
        }
    }
}

}  // namespace gfx
