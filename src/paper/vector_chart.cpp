// The chart's figures come in screen pixels: pixel (x, y) is the unit square
// from (x, y) to (x + 1, y + 1) of the chart frame, so a figure through pixel
// centres is drawn through (x + 0.5, y + 0.5). Lines are cut to the frame
// here before cairo sees them (its fixed-point coordinates cannot hold the far
// ends a chart can give), with the dotted pattern kept in step: two pixels on,
// two off along the major axis, counted from the first end. Whether a text
// shows is decided by its 8 x 8 box, as on the screen; the real font then
// stands about the same reference point.
//
// cairo's SVG keeps no text, only glyph outlines, so each text drawn is also
// remembered and written into the SVG as a transparent text element in its
// place, where it can be found and selected.
#include "paper/vector_chart.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "machine/codepage.h"
#include "machine/machine.h"

namespace paper {

namespace {

constexpr double kFrameWidth = gfx::kMaxX + 1;
constexpr double kFrameHeight = gfx::kMaxY + 1;
constexpr int kGlyphSize = 8;       // the screen font's cell
constexpr int kBaseLine = 7;        // below the glyph rows of a capital
constexpr double kLabelSize = 9.5;  // screen pixels: a capital about 7 high
constexpr const char* kFontFamily = "DejaVu Sans";
constexpr double kDotOn = 2;  // steps along the major axis
constexpr double kDotPeriod = 4;

// Grey levels of the print palette by colour number (0 black, 1 white).
constexpr double kPrintGrey[16] = {
    1.0,                           // 0 the background
    0.25,                          // 1 the grid and its labels (dark enough for a copier)
    0.30,                          // 2 Messier objects
    0.40,                          // 3 boundaries
    0.0,                           // 4 figure lines and constellation labels
    0.25,                          // 5 star names
    0.30, 0.35, 0.30, 0.30, 0.30,  // 6-10 (7: the faint star)
    0.0,                           // 11 the current constellation's boundary
    0.0,                           // 12 its figure
    0.0,                           // 13 the quizzes' marker
    0.0,  0.0,
};

constexpr double kPrintStarGrowth = 2.0;  // ink on paper needs bigger discs than light
constexpr double kMinPrintPoints = 8;     // no printed label smaller than this
constexpr double kHaloWidth = 2.4;        // the white edge round a printed label, in pixels
// The grid's labels sit on its dotted lines: a wider edge parts a minus sign
// from the dashes beside it.
constexpr double kGridHaloWidth = 3.6;
constexpr int kGridColour = 1;
constexpr const char* kMinusSign = "\u2212";
constexpr double kRingGap = 1.2;  // white between a printed disc and its marker ring
constexpr int kMarkerColour = 13;
constexpr int kFaintColour = 7;
constexpr int kStarColour = 15;

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<Document*>(closure)->bytes.append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// The texts of an SVG as a layer of text elements over cairo's glyph
// outlines: invisible, but there to be found and selected.
void AddTextLayer(const std::vector<PlacedText>& texts, std::string* svg) {
    const size_t end = svg->rfind("</svg>");
    if (texts.empty() || end == std::string::npos) {
        return;
    }
    std::string layer = "<g id=\"texts\" style=\"fill:rgb(0%,0%,0%);fill-opacity:0;font-family:'" +
                        std::string(kFontFamily) + "'\">\n";
    for (const PlacedText& t : texts) {
        layer += "<text x=\"" + Number(t.x) + "\" y=\"" + Number(t.y) + "\" font-size=\"" +
                 Number(t.size) + "\">" + XmlEscaped(t.utf8) + "</text>\n";
    }
    layer += "</g>\n";
    svg->insert(end, layer);
}

// The part t0..t1 (of 0..1) of the segment from a along d that lies in the
// frame; false when none of it does.
bool ClipToFrame(double ax, double ay, double dx, double dy, double* t0, double* t1) {
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax, kFrameWidth - ax, ay, kFrameHeight - ay};
    *t0 = 0;
    *t1 = 1;
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0) {
            if (q[k] < 0) {
                return false;
            }
            continue;
        }
        const double r = q[k] / p[k];
        if (p[k] < 0) {
            *t0 = std::max(*t0, r);
        } else {
            *t1 = std::min(*t1, r);
        }
    }
    return (dx == 0 && dy == 0) ? *t0 <= *t1 : *t0 < *t1;
}

// Whether a box of the frame's units meets the frame.
bool MeetsFrame(double left, double top, double right, double bottom) {
    return right > 0 && left < kFrameWidth && bottom > 0 && top < kFrameHeight;
}

}  // namespace

std::string Utf8Of(const std::string& cp437) {
    std::string utf8;
    for (char c : cp437) {
        machine::AppendUtf8(&utf8, static_cast<uint8_t>(c));
    }
    return utf8;
}

Document::~Document() {
    DiscardDocument(this);
}

bool OpenDocument(Format format, double width, double height, Document* d) {
    DiscardDocument(d);
    d->format = format;
    d->width = width;
    d->height = height;
    switch (format) {
        case Format::Svg:
            d->surface = cairo_svg_surface_create_for_stream(AppendBytes, d, width, height);
            break;
        case Format::Pdf:
            d->surface = cairo_pdf_surface_create_for_stream(AppendBytes, d, width, height);
            cairo_pdf_surface_set_metadata(d->surface, CAIRO_PDF_METADATA_CREATOR,
                                           "zenthora-chart");
            break;
        case Format::Png:
            d->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(width),
                                                    static_cast<int>(height));
            break;
        case Format::Unknown:
            return false;
    }
    d->cr = cairo_create(d->surface);
    if (cairo_status(d->cr) != CAIRO_STATUS_SUCCESS) {
        DiscardDocument(d);
        return false;
    }
    return true;
}

void NextPage(Document* d) {
    cairo_show_page(d->cr);
}

bool CloseDocument(Document* d, std::string* bytes) {
    bool ok = cairo_status(d->cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(d->cr);
    d->cr = nullptr;
    if (ok && d->format == Format::Png) {
        ok = cairo_surface_write_to_png_stream(d->surface, AppendBytes, d) == CAIRO_STATUS_SUCCESS;
    }
    cairo_surface_finish(d->surface);
    ok = ok && cairo_surface_status(d->surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(d->surface);
    d->surface = nullptr;
    if (d->format == Format::Svg) {
        AddTextLayer(d->texts, &d->bytes);
    }
    *bytes = std::move(d->bytes);
    return ok;
}

void DiscardDocument(Document* d) {
    if (d->cr) {
        cairo_destroy(d->cr);
    }
    if (d->surface) {
        cairo_surface_destroy(d->surface);
    }
    d->cr = nullptr;
    d->surface = nullptr;
    d->format = Format::Unknown;
    d->bytes.clear();
    d->texts.clear();
}

void SetTextFont(cairo_t* cr, double size, bool bold) {
    cairo_select_font_face(cr, kFontFamily, CAIRO_FONT_SLANT_NORMAL,
                           bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, size);
}

void WriteText(Document* d, double x, double y, const std::string& utf8) {
    cairo_move_to(d->cr, x, y);
    cairo_show_text(d->cr, utf8.c_str());
    cairo_new_path(d->cr);
    cairo_matrix_t font;
    cairo_get_font_matrix(d->cr, &font);
    double size = font.yy;
    double zero = 0;
    cairo_user_to_device(d->cr, &x, &y);
    cairo_user_to_device_distance(d->cr, &zero, &size);
    d->texts.push_back(PlacedText{x, y, std::fabs(size), utf8});
}

void DrawPageTitle(Document* d, ChartPlace place, const std::string& utf8) {
    constexpr double kTitleSize = 16;
    constexpr double kTitleGap = 14;
    constexpr double kFrameLine = 0.8;
    cairo_t* cr = d->cr;
    cairo_set_source_rgb(cr, 0, 0, 0);
    SetTextFont(cr, kTitleSize, true);
    WriteText(d, place.left, place.top - kTitleGap, utf8);
    cairo_set_line_width(cr, kFrameLine);
    cairo_rectangle(cr, place.left, place.top, kFrameWidth * place.unit, kFrameHeight * place.unit);
    cairo_stroke(cr);
}

double StarDiscRadius(int grade) {
    // About the area of each glyph: one pixel to eleven.
    constexpr double kRadius[6] = {0.6, 0.85, 1.1, 1.4, 1.75, 2.1};
    return kRadius[std::clamp(grade, 0, 5)];
}

VectorChart::VectorChart(Document* document, ChartPlace place, Palette palette)
    : document_(document), cr_(document->cr), place_(place), palette_(palette) {
    cairo_save(cr_);
    cairo_translate(cr_, place.left, place.top);
    cairo_scale(cr_, place.unit, place.unit);
    cairo_rectangle(cr_, 0, 0, kFrameWidth, kFrameHeight);
    cairo_clip(cr_);
    labelSize_ = kLabelSize;
    if (palette_ == Palette::Print) {
        labelSize_ = std::max(kLabelSize, kMinPrintPoints / place.unit);
    }
    SetTextFont(cr_, labelSize_);
}

VectorChart::~VectorChart() {
    cairo_restore(cr_);
}

void VectorChart::AvoidRing(double x, double y) {
    ringX_ = x + 0.5;
    ringY_ = y + 0.5;
    // The printed ring's radius and its white edge.
    ringRadius_ = StarDiscRadius(5) * kPrintStarGrowth + 2 * kRingGap + LineWidth(kMarkerColour);
}

void VectorChart::HideText(const std::string& text) {
    hidden_ = text;
    hiding_ = true;
}

void VectorChart::SetColour(int colour) {
    colour &= 15;
    if (palette_ == Palette::Print) {
        const double g = kPrintGrey[colour];
        cairo_set_source_rgb(cr_, g, g, g);
        return;
    }
    const machine::Rgb c = machine::DefaultColour(colour);
    cairo_set_source_rgb(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0);
}

double VectorChart::LineWidth(int colour) const {
    if (palette_ == Palette::Screen) {
        return 1.0;
    }
    switch (colour & 15) {
        case 1:
            return 1.0;  // the grid stays behind everything, but survives a copier
        case 11:
        case 12:
            return 2.2;  // the current constellation
        case 13:
            return 1.8;  // the marker
        default:
            return 1.0;
    }
}

void VectorChart::Cleared() {
    SetColour(0);
    cairo_rectangle(cr_, 0, 0, kFrameWidth, kFrameHeight);
    cairo_fill(cr_);
}

void VectorChart::Line(int x1, int y1, int x2, int y2, int colour, int style) {
    const double ax = x1 + 0.5;
    const double ay = y1 + 0.5;
    const double dx = static_cast<double>(x2) - x1;
    const double dy = static_cast<double>(y2) - y1;
    double t0 = 0;
    double t1 = 1;
    if (!ClipToFrame(ax, ay, dx, dy, &t0, &t1)) {
        return;
    }
    SetColour(colour);
    cairo_set_line_width(cr_, LineWidth(colour));
    const double steps = std::max(std::fabs(dx), std::fabs(dy));
    if (steps == 0) {
        // One pixel, as the screen draws it.
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    } else if (style == gfx::kDottedLine) {
        const double length = std::hypot(dx, dy);
        const double step = length / steps;
        const double dashes[2] = {kDotOn * step, (kDotPeriod - kDotOn) * step};
        // Step 0's pixel starts half a step before the first end.
        cairo_set_dash(cr_, dashes, 2, 0.5 * step + t0 * length);
    }
    cairo_move_to(cr_, ax + t0 * dx, ay + t0 * dy);
    cairo_line_to(cr_, ax + t1 * dx, ay + t1 * dy);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
}

void VectorChart::Circle(int x, int y, int radius, int colour) {
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    if (radius < 0 ||
        !MeetsFrame(cx - radius - 0.5, cy - radius - 0.5, cx + radius + 0.5, cy + radius + 0.5)) {
        return;
    }
    SetColour(colour);
    if (radius == 0) {
        cairo_rectangle(cr_, x, y, 1, 1);
        cairo_fill(cr_);
        return;
    }
    const double width = LineWidth(colour);
    double r = radius;
    if (palette_ == Palette::Print && (colour & 15) == kMarkerColour) {
        // The ring clears the largest printed disc by a white gap, so that
        // it shows round the brightest star too.
        r = std::max(r, StarDiscRadius(5) * kPrintStarGrowth + kRingGap + width / 2);
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_set_line_width(cr_, width + 2 * kRingGap);
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, cx, cy, r, 0, 2 * std::numbers::pi);
        cairo_stroke(cr_);
        SetColour(colour);
    }
    cairo_set_line_width(cr_, width);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_stroke(cr_);
}

void VectorChart::Bar(int x1, int y1, int x2, int y2, int colour) {
    const double left = std::max(0.0, static_cast<double>(std::min(x1, x2)));
    const double right = std::min(kFrameWidth, static_cast<double>(std::max(x1, x2)) + 1);
    const double top = std::max(0.0, static_cast<double>(std::min(y1, y2)));
    const double bottom = std::min(kFrameHeight, static_cast<double>(std::max(y1, y2)) + 1);
    if (left >= right || top >= bottom) {
        return;
    }
    SetColour(colour);
    cairo_rectangle(cr_, left, top, right - left, bottom - top);
    cairo_fill(cr_);
}

void VectorChart::Text(int x, int y, const std::string& text, int colour, gfx::TextJustify j) {
    if (text.empty() || (hiding_ && text == hidden_)) {
        return;
    }
    // The screen font's box decides, as on the screen, whether the text shows.
    const double width = static_cast<double>(text.size()) * kGlyphSize;
    double boxLeft = x;
    if (j.horiz == gfx::kCentreText) {
        boxLeft = x - std::floor(width / 2);
    } else if (j.horiz == gfx::kRightText) {
        boxLeft = x - width + 1;
    }
    double top = y;
    if (j.vert == gfx::kVCentreText) {
        top = y - kGlyphSize / 2;
    } else if (j.vert == gfx::kBottomText) {
        top = y - (kGlyphSize - 1);
    }
    if (!MeetsFrame(boxLeft, top, boxLeft + width, top + kGlyphSize)) {
        return;
    }
    std::string utf8 = Utf8Of(text);
    if (palette_ == Palette::Print) {
        // A label whose point is off the chart names nothing on it.
        if (x < 0 || x >= kFrameWidth || y < 0 || y >= kFrameHeight) {
            return;
        }
        // A true minus sign, wider than a hyphen and unlike a grid dash.
        if (utf8.size() > 1 && utf8[0] == '-' &&
            std::isdigit(static_cast<unsigned char>(utf8[1]))) {
            utf8 = kMinusSign + utf8.substr(1);
        }
    }
    cairo_text_extents_t extents;
    cairo_text_extents(cr_, utf8.c_str(), &extents);
    // The real text about the same reference point: from x, centred on the
    // box's middle, or ending where the box ends.
    double left = x;
    if (j.horiz == gfx::kCentreText) {
        left = boxLeft + (width - extents.x_advance) / 2;
    } else if (j.horiz == gfx::kRightText) {
        left = x + 1 - extents.x_advance;
    }
    double base = top + kBaseLine;
    if (palette_ == Palette::Print && !PlaceLabel(extents, &left, &base)) {
        return;
    }
    if (palette_ == Palette::Print) {
        // A white edge keeps the label readable over the lines it crosses.
        cairo_move_to(cr_, left, base);
        cairo_text_path(cr_, utf8.c_str());
        cairo_set_source_rgb(cr_, 1, 1, 1);
        cairo_set_line_width(cr_, (colour & 15) == kGridColour ? kGridHaloWidth : kHaloWidth);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr_);
        // Printed labels are black: grey type at this size fades on a copier.
        cairo_set_source_rgb(cr_, 0, 0, 0);
    } else {
        SetColour(colour);
    }
    WriteText(document_, left, base, utf8);
}

bool VectorChart::PlaceLabel(const cairo_text_extents_t& e, double* left, double* base) {
    // The ink's box, moved inside the frame when it pokes out by less than
    // its own size; a label further out, or over one already printed, is
    // left off.
    double x0 = *left + e.x_bearing;
    double y0 = *base + e.y_bearing;
    const double x1 = x0 + e.width;
    const double y1 = y0 + e.height;
    double dx = x0 < 0 ? -x0 : x1 > kFrameWidth ? kFrameWidth - x1 : 0;
    double dy = y0 < 0 ? -y0 : y1 > kFrameHeight ? kFrameHeight - y1 : 0;
    if (std::fabs(dx) > e.width || std::fabs(dy) > e.height || e.width > kFrameWidth) {
        return false;
    }
    x0 += dx;
    y0 += dy;
    if (ringRadius_ > 0) {
        // Clear of the marker ring: moved to its side the label stands on.
        const Box ring{ringX_ - ringRadius_, ringY_ - ringRadius_, ringX_ + ringRadius_,
                       ringY_ + ringRadius_};
        if (x0 < ring.right && ring.left < x0 + e.width && y0 < ring.bottom &&
            ring.top < y0 + e.height) {
            const double shift =
                x0 + e.width / 2 >= ringX_ ? ring.right + 1 - x0 : ring.left - 1 - (x0 + e.width);
            x0 += shift;
            dx += shift;
            if (x0 < 0 || x0 + e.width > kFrameWidth) {
                return false;
            }
        }
    }
    const Box box{x0, y0, x0 + e.width, y0 + e.height};
    for (const Box& b : placed_) {
        if (box.left < b.right && b.left < box.right && box.top < b.bottom && b.top < box.bottom) {
            return false;
        }
    }
    placed_.push_back(box);
    *left += dx;
    *base += dy;
    return true;
}

void VectorChart::StarGlyph(int x, int y, int grade) {
    const double r = StarDiscRadius(grade) * (palette_ == Palette::Print ? kPrintStarGrowth : 1);
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    if (!MeetsFrame(cx - r, cy - r, cx + r, cy + r)) {
        return;
    }
    SetColour(grade == 0 ? kFaintColour : kStarColour);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * std::numbers::pi);
    cairo_fill(cr_);
}

}  // namespace paper
