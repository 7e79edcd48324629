// The chart frame: the centre and scale of the stereographic projection onto
// the 640x480 screen, the constellation a chart is about, the projection of a
// sky position to a pixel, and the coarse grid of projected nodes from which a
// quick test decides whether a position can be on screen at all.
//
// Projected coordinates are held in ints. A position whose projection leaves
// the signed 16-bit range (or has no projection: the point opposite the
// centre) is "far": it comes back as kFarAway in both coordinates, counts as
// off screen and is drawn nowhere.
#pragma once

#include <cstdint>

namespace chart {

constexpr double kRadiansPerHour = 0.261845;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr double kScaleNumerator = 33867.0;
constexpr int kCentreX = 320;
constexpr int kCentreY = 240;
constexpr int kFarAway = 1 << 20;  // outside any 16-bit coordinate

struct ChartFrame {
    double centreRa;   // radians: hours x 0.261845
    double centreDec;  // radians
    double scale;      // pixels per unit of projected distance: 33867 / F
};

struct ScreenPoint {
    int x;
    int y;
};

constexpr int kGridHours = 24;
constexpr int kGridNodeRows = 17;  // rows -8..8: declination 10 j degrees
constexpr int kGridFlagRows = 19;  // rows -9..9: the poles have flags only

struct GridNodeTable {
    ScreenPoint node[kGridHours][kGridNodeRows];  // [h][j + 8]
    bool onScreen[kGridHours][kGridFlagRows];     // [h][j + 9]
};

const ChartFrame& Frame();
int16_t& CurrentConstellation();  // the one shared copy; -1 names no constellation

// Centres on the CONST.DAT record numbered CurrentConstellation().
void CentreOnConstellation();
// Centres on a position; the scale follows the field of view in force.
void SetChartCentre(double raHours, double decDegrees);
// The field of view the frame is set with: the one in force, or the built-in
// one when the options in force hold none.
int FieldOfViewForFrame();

ScreenPoint ProjectToScreen(double raHours, double decDegrees);
bool IsOnScreen(int x, int y);
bool IsFar(ScreenPoint p);

void BuildGridNodes();
const GridNodeTable& GridNodes();
ScreenPoint GridNode(int h, int j);  // j = -8..8
bool GridFlag(int h, int j);         // j = -9..9; false outside the table
// True when the position's grid cell has no corner on screen. Positions
// outside 0-24 h or -90..90 degrees have no cell and count as off screen.
bool CellOffScreen(double raHours, double decDegrees);

// Measurements only: with the cell test off every position is projected.
void SetCellTest(bool on);

// A double truncated toward zero into an int, held within +-1e6 (NaN gives 0).
int TruncateTowardZero(double value);

}  // namespace chart
