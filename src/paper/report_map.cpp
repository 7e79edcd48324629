// The maps are azimuthal equidistant about each celestial pole, as a planisphere
// draws the sky seen from inside: the north map with right ascension going
// round counter-clockwise, the south map clockwise, 0h at the bottom of both
// and the equator as the rim. A constellation's boundary is a polygon of
// BOUNDS.DAT records of one code; its edges run along lines of constant right
// ascension or declination, so they are drawn in steps of a degree, and each
// map takes the polygons that reach its hemisphere (clipped at the rim). One
// that lies wholly in the other hemisphere is left out: the polygon about the
// other pole would otherwise wrap the whole map.
#include "paper/report_map.h"

#include <algorithm>
#include <cmath>

namespace paper {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegreesPerHour = 15;
constexpr double kStepDegrees = 1;
constexpr double kMargin = 40;
constexpr double kMapGap = 40;
constexpr double kTitleDrop = 40;  // from the top to the rim
constexpr double kLabelSize = 8;
constexpr double kLabelSearchStep = 1.5;  // points between the places a label is tried at
constexpr double kDotSpacing = 5;
constexpr double kDotRadius = 1.0;
constexpr double kHatchSpacing = 4;
constexpr double kHatchWidth = 1.2;

// Pale orange, light blue and navy of a diverging orange-blue scale.
const StepLook kLooks[kMapSteps] = {
    {{1.0, 1.0, 1.0}, Pattern::None, {0, 0, 0}},
    {{0.992, 0.859, 0.780}, Pattern::Dots, {0.50, 0.23, 0.03}},
    {{0.404, 0.663, 0.812}, Pattern::Hatch, {0.0, 0.08, 0.22}},
    {{0.031, 0.188, 0.420}, Pattern::Solid, {0, 0, 0}},
};

void SetColour(cairo_t* cr, const Rgb& c) {
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
}

struct Polygon {
    int code;
    std::vector<chart::BoundaryRecord> corners;
};

std::vector<Polygon> ReadBoundaries() {
    chart::CatalogueBlock block = chart::LoadCatalogue(chart::kBoundsFile, chart::kBoundsBytes);
    std::vector<Polygon> polygons;
    for (int i = 1; i <= chart::kBoundaryCount; ++i) {
        const chart::BoundaryRecord b = chart::BoundaryRecordAt(block, i);
        if (polygons.empty() || polygons.back().code != b.code) {
            polygons.push_back(Polygon{b.code, {}});
        }
        polygons.back().corners.push_back(b);
    }
    chart::ReleaseCatalogue(&block);
    return polygons;
}

bool Reaches(const Polygon& p, bool north) {
    for (const chart::BoundaryRecord& b : p.corners) {
        if (north ? b.dec >= 0 : b.dec <= 0) {
            return true;
        }
    }
    return false;
}

// The points of the edge from (ra1, dec1) to (ra2, dec2) in steps of at most
// a degree, the short way round in right ascension, the first end left out.
void EdgePoints(const MapLayout& m, bool north, double ra1, double dec1, double ra2, double dec2,
                std::vector<PagePoint>* out) {
    double dRa = ra2 - ra1;
    if (dRa > 12) {
        dRa -= 24;
    } else if (dRa < -12) {
        dRa += 24;
    }
    const double span = std::max(std::fabs(dRa) * kDegreesPerHour, std::fabs(dec2 - dec1));
    const int steps = std::max(1, static_cast<int>(std::ceil(span / kStepDegrees)));
    for (int i = 1; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        out->push_back(MapPoint(m, north, ra1 + t * dRa, dec1 + t * (dec2 - dec1)));
    }
}

std::vector<PagePoint> Outline(const MapLayout& m, bool north, const Polygon& p) {
    std::vector<PagePoint> points;
    const chart::BoundaryRecord& first = p.corners.front();
    points.push_back(MapPoint(m, north, first.ra, first.dec));
    for (size_t i = 1; i <= p.corners.size(); ++i) {
        const chart::BoundaryRecord& a = p.corners[i - 1];
        const chart::BoundaryRecord& b = p.corners[i % p.corners.size()];
        EdgePoints(m, north, a.ra, a.dec, b.ra, b.dec, &points);
    }
    return points;
}

void PathOf(cairo_t* cr, const std::vector<PagePoint>& points) {
    cairo_new_path(cr);
    cairo_move_to(cr, points.front().x, points.front().y);
    for (size_t i = 1; i < points.size(); ++i) {
        cairo_line_to(cr, points[i].x, points[i].y);
    }
    cairo_close_path(cr);
}

// A label's centre inside the current path (the region) and the rim, as near
// to `want` as the search finds; false when the label fits nowhere.
bool PlaceLabel(cairo_t* cr, const MapLayout& m, double cx, double width, double height,
                PagePoint want, PagePoint* at) {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    const double hw = width / 2 + 0.5;
    const double hh = height / 2 + 0.5;
    std::vector<PagePoint> tries;
    for (double y = y1 + hh; y <= y2 - hh; y += kLabelSearchStep) {
        for (double x = x1 + hw; x <= x2 - hw; x += kLabelSearchStep) {
            tries.push_back(PagePoint{x, y});
        }
    }
    const auto distance = [&](const PagePoint& p) {
        return (p.x - want.x) * (p.x - want.x) + (p.y - want.y) * (p.y - want.y);
    };
    tries.insert(tries.begin(), want);
    std::stable_sort(tries.begin() + 1, tries.end(), [&](const PagePoint& a, const PagePoint& b) {
        return distance(a) < distance(b);
    });
    for (const PagePoint& p : tries) {
        bool fits = true;
        for (int i = -1; i <= 1 && fits; ++i) {
            for (int j = -1; j <= 1 && fits; ++j) {
                const double x = p.x + i * hw;
                const double y = p.y + j * hh;
                const double r = std::hypot(x - cx, y - m.y);
                fits = r < m.radius - 1 && cairo_in_fill(cr, x, y);
            }
        }
        if (fits) {
            *at = p;
            return true;
        }
    }
    return false;
}

void DrawPattern(cairo_t* cr, const StepLook& look) {
    if (look.pattern == Pattern::None || look.pattern == Pattern::Solid) {
        return;
    }
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    cairo_path_t* region = cairo_copy_path(cr);
    cairo_new_path(cr);
    SetColour(cr, look.ink);
    if (look.pattern == Pattern::Dots) {
        // On a grid of the page, so that regions of one step join up.
        for (double y = std::floor(y1 / kDotSpacing) * kDotSpacing; y <= y2; y += kDotSpacing) {
            const double shift = std::fmod(std::floor(y / kDotSpacing), 2) * kDotSpacing / 2;
            for (double x = std::floor(x1 / kDotSpacing) * kDotSpacing - shift; x <= x2;
                 x += kDotSpacing) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, y, kDotRadius, 0, 2 * kPi);
            }
        }
        cairo_fill(cr);
    } else {
        const double span = (x2 - x1) + (y2 - y1);
        for (double s = std::floor((x1 + y1) / kHatchSpacing) * kHatchSpacing; s <= x1 + y1 + span;
             s += kHatchSpacing) {
            // The line x + y = s across the box.
            cairo_move_to(cr, s - y1, y1);
            cairo_line_to(cr, s - y2, y2);
        }
        cairo_set_line_width(cr, kHatchWidth);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, region);
    cairo_path_destroy(region);
}

void DrawMap(Document* d, const MapLayout& m, bool north, const std::vector<Polygon>& polygons,
             const MapSteps& steps) {
    cairo_t* cr = d->cr;
    const double cx = north ? m.northX : m.southX;
    cairo_save(cr);
    cairo_arc(cr, cx, m.y, m.radius, 0, 2 * kPi);
    cairo_clip(cr);
    for (const Polygon& p : polygons) {
        if (!Reaches(p, north)) {
            continue;
        }
        const int index = p.code == chart::kSerpensCauda ? chart::kSerpensCaput : p.code;
        PathOf(cr, Outline(m, north, p));
        FillInStep(cr, steps[index]);
        cairo_set_source_rgb(cr, 0.35, 0.35, 0.35);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
    }
    // The figures, from LINES.DAT as the charts draw them.
    chart::CatalogueBlock lines = chart::LoadCatalogue(chart::kLinesFile, chart::kLinesBytes);
    cairo_set_source_rgb(cr, 0.15, 0.15, 0.15);
    cairo_set_line_width(cr, 0.6);
    for (int i = 1; i <= chart::kFigureLineCount; ++i) {
        const chart::FigureLineRecord l = chart::FigureLineRecordAt(lines, i);
        if (north ? (l.dec1 < -5 && l.dec2 < -5) : (l.dec1 > 5 && l.dec2 > 5)) {
            continue;
        }
        std::vector<PagePoint> points{MapPoint(m, north, l.ra1, l.dec1)};
        EdgePoints(m, north, l.ra1, l.dec1, l.ra2, l.dec2, &points);
        cairo_move_to(cr, points.front().x, points.front().y);
        for (const PagePoint& p : points) {
            cairo_line_to(cr, p.x, p.y);
        }
        cairo_stroke(cr);
    }
    chart::ReleaseCatalogue(&lines);
    cairo_restore(cr);
    // The rim and the hours round it.
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_arc(cr, cx, m.y, m.radius, 0, 2 * kPi);
    cairo_stroke(cr);
    SetTextFont(cr, 8);
    for (int h = 0; h < 24; h += 2) {
        const PagePoint p = MapPoint(m, north, h, north ? -9 : 9);
        WriteText(d, p.x - 6, p.y + 3, std::to_string(h) + "h");
    }
    SetTextFont(cr, 11, true);
    const char* title = north ? "Northern sky" : "Southern sky";
    cairo_text_extents_t e;
    cairo_text_extents(cr, title, &e);
    WriteText(d, cx - e.width / 2, m.y - m.radius - 24, title);
}

// Each abbreviation inside its region: in the first pass on the map of its
// CONST.DAT point, near that point; in the second, where it did not fit
// there, on the other map.
void DrawLabels(Document* d, const MapLayout& m, bool north, const std::vector<Polygon>& polygons,
                const MapSteps& steps, bool firstPass, std::vector<bool>* labelled) {
    cairo_t* cr = d->cr;
    const double cx = north ? m.northX : m.southX;
    std::vector<PagePoint> want(chart::kAbbrevCount, PagePoint{-1, -1});
    std::vector<bool> home(chart::kAbbrevCount, false);
    chart::ConstellationFile file = chart::OpenConstellationFile();
    chart::ConstellationRecord c;
    while (chart::ReadNextConstellation(&file, &c)) {
        if (c.index < chart::kConstellationCount) {
            want[c.index] = MapPoint(m, north, c.ra, c.dec);
            home[c.index] = north == (c.dec >= 0);
        }
    }
    chart::CloseConstellationFile(&file);
    SetTextFont(cr, kLabelSize, true);
    {
        for (const Polygon& p : polygons) {
            const int index = p.code == chart::kSerpensCauda ? chart::kSerpensCaput : p.code;
            if (!Reaches(p, north) || (*labelled)[p.code] || (firstPass && !home[index])) {
                continue;
            }
            const std::string text = chart::AbbrevFor(p.code);
            cairo_text_extents_t e;
            cairo_text_extents(cr, text.c_str(), &e);
            const std::vector<PagePoint> outline = Outline(m, north, p);
            PathOf(cr, outline);
            PagePoint at{};
            PagePoint target = want[index];
            if (p.code == chart::kSerpensCauda || !home[index]) {
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                cairo_fill_extents(cr, &x1, &y1, &x2, &y2);
                target = PagePoint{(x1 + x2) / 2, (y1 + y2) / 2};
            }
            if (!PlaceLabel(cr, m, cx, e.width, e.height, target, &at)) {
                cairo_new_path(cr);
                continue;
            }
            cairo_new_path(cr);
            (*labelled)[p.code] = true;
            const double x = at.x - e.width / 2 - e.x_bearing;
            const double y = at.y - e.height / 2 - e.y_bearing;
            // An edge of the region's own fill keeps the letters clear of the
            // pattern and the lines; white letters on the darkest fill.
            const StepLook look = MapStepLook(steps[index]);
            cairo_move_to(cr, x, y);
            cairo_text_path(cr, text.c_str());
            SetColour(cr, look.fill);
            cairo_set_line_width(cr, 2.4);
            cairo_stroke(cr);
            const double ink = look.pattern == Pattern::Solid ? 1 : 0;
            cairo_set_source_rgb(cr, ink, ink, ink);
            WriteText(d, x, y, text);
        }
    }
}

}  // namespace

StepLook MapStepLook(int step) {
    return kLooks[std::clamp(step, 0, kMapSteps - 1)];
}

MapLayout ReportMapLayout(double pageWidth, double top) {
    const double radius = (pageWidth - 2 * kMargin - kMapGap) / 4;
    return MapLayout{kMargin + radius, pageWidth - kMargin - radius, top + kTitleDrop + radius,
                     radius};
}

double MapBottom(const MapLayout& layout) {
    return layout.y + layout.radius + 14;
}

PagePoint MapPoint(const MapLayout& m, bool north, double ra, double dec) {
    const double r = (90 - (north ? dec : -dec)) / 90 * m.radius;
    const double a = ra * kDegreesPerHour * kPi / 180;
    const double cx = north ? m.northX : m.southX;
    return PagePoint{cx + (north ? 1 : -1) * r * std::sin(a), m.y + r * std::cos(a)};
}

std::vector<PagePoint> RegionOutline(const MapLayout& layout, bool north, int code) {
    for (const Polygon& p : ReadBoundaries()) {
        if (p.code == code) {
            return Reaches(p, north) ? Outline(layout, north, p) : std::vector<PagePoint>{};
        }
    }
    return {};
}

void DrawSkyMaps(Document* d, const MapLayout& layout, const MapSteps& steps) {
    const std::vector<Polygon> polygons = ReadBoundaries();
    std::vector<bool> labelled(chart::kAbbrevCount, false);
    DrawMap(d, layout, true, polygons, steps);
    DrawMap(d, layout, false, polygons, steps);
    for (const bool firstPass : {true, false}) {
        DrawLabels(d, layout, true, polygons, steps, firstPass, &labelled);
        DrawLabels(d, layout, false, polygons, steps, firstPass, &labelled);
    }
}

void FillInStep(cairo_t* cr, int step) {
    const StepLook look = MapStepLook(step);
    SetColour(cr, look.fill);
    cairo_fill_preserve(cr);
    DrawPattern(cr, look);
}

SwatchBox LegendSwatch(double x, double y, double width, int step) {
    return SwatchBox{x + step * width / kMapSteps, y - 12, 26, 16};
}

void DrawStepLegend(Document* d, double x, double y, double width,
                    const std::array<std::string, kMapSteps>& words) {
    cairo_t* cr = d->cr;
    SetTextFont(cr, 9);
    for (int k = 0; k < kMapSteps; ++k) {
        const SwatchBox s = LegendSwatch(x, y, width, k);
        cairo_rectangle(cr, s.x, s.y, s.width, s.height);
        FillInStep(cr, k);
        cairo_set_source_rgb(cr, 0.3, 0.3, 0.3);
        cairo_set_line_width(cr, 0.6);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        WriteText(d, s.x + s.width + 5, y, words[k]);
    }
}

}  // namespace paper
