// The all-sky maps of the progress and class reports: both celestial
// hemispheres side by side, each constellation filled by one of four steps
// (from least to best known) in a colour and a pattern of its own, with the
// figures and boundaries of the tutor's charts, and each constellation's
// abbreviation inside its own region (left off where it does not fit).
//
// The four steps stay apart on any printer and to most eyes: white; a pale
// orange with dark dots; a light blue with dark hatching; a navy, solid.
// Their greys fall in that order, the patterns survive a photocopier's 50 %
// threshold (where the fills turn white or black), and the orange and blue
// keep apart under the common red-green colour blindnesses.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "paper/vector_chart.h"

namespace paper {

struct Rgb {
    double r, g, b;  // 0-1
};

enum class Pattern { None, Dots, Hatch, Solid };

struct StepLook {
    Rgb fill;
    Pattern pattern;
    Rgb ink;  // of the pattern
};
constexpr int kMapSteps = 4;
StepLook MapStepLook(int step);  // 0-3

struct PagePoint {
    double x, y;
};

// Where the two maps lie on a page.
struct MapLayout {
    double northX, southX, y;  // the maps' centres
    double radius;
};
// The maps of a page of that width, their tops (the titles above them) at top.
MapLayout ReportMapLayout(double pageWidth, double top);
double MapBottom(const MapLayout& layout);  // below the hours round the rims

// A sky position on the northern map (or the southern one): inside the rim
// for its own hemisphere, beyond it for the other.
PagePoint MapPoint(const MapLayout& layout, bool north, double raHours, double decDegrees);

// The region of a polygon code (0-88) on a map as drawn, as page points; empty
// when the polygon does not reach that map's hemisphere.
std::vector<PagePoint> RegionOutline(const MapLayout& layout, bool north, int code);

// The step of each of the 88 constellations (by ConstellationIndex).
using MapSteps = std::array<int, chart::kConstellationCount>;

// Both maps with their titles, rims, hours, figures and labels.
void DrawSkyMaps(Document* d, const MapLayout& layout, const MapSteps& steps);

// Fills the current path in a step's look, keeping the path.
void FillInStep(cairo_t* cr, int step);

// The legend: a swatch of each step and its words, in one row from x to
// x + width with its base line at y.
void DrawStepLegend(Document* d, double x, double y, double width,
                    const std::array<std::string, kMapSteps>& words);
// The swatch of step k of a legend drawn so, in page units.
struct SwatchBox {
    double x, y, width, height;
};
SwatchBox LegendSwatch(double x, double y, double width, int step);

}  // namespace paper
