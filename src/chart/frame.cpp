#include "chart/frame.h"

#include <cmath>

#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "config/options.h"

namespace chart {

namespace {

constexpr double kLowest16 = -32768.0;
constexpr double kHighest16 = 32767.0;
constexpr int kTruncationLimit = 1000000;

FrameState& S() {
    return FloorState().frame;
}

void SetFrame(double raHours, double decDegrees) {
    FrameState& s = S();
    s.frame.centreRa = raHours * kRadiansPerHour;
    s.frame.centreDec = decDegrees * kRadiansPerDegree;
    s.frame.scale = kScaleNumerator / static_cast<double>(FieldOfViewForFrame());
    s.sinCentreDec = std::sin(s.frame.centreDec);
    s.cosCentreDec = std::cos(s.frame.centreDec);
}

// A projected coordinate within the signed 16-bit range once truncated.
bool Fits16(double v) {
    return v > kLowest16 - 1.0 && v < kHighest16 + 1.0;
}

// The projection of a position from the sine and cosine of its declination
// (sd, cd) and of its right ascension less the centre's (sda, cda). The grid
// table works these out once per parallel and once per hour.
ScreenPoint ProjectFromSines(double sd, double cd, double sda, double cda) {
    const FrameState& s = S();
    const double sd0 = s.sinCentreDec;
    const double cd0 = s.cosCentreDec;
    const double k = 2.0 / (1.0 + sd0 * sd + cd0 * cd * cda);
    const double bigX = k * cd * sda;
    const double bigY = k * (cd0 * sd - sd0 * cd * cda);
    const double x = kCentreX - s.frame.scale * bigX;
    const double y = kCentreY - s.frame.scale * bigY;
    // Also false for the infinities and not-a-numbers of the point opposite
    // the centre, where the denominator of k is zero.
    if (!Fits16(x) || !Fits16(y)) {
        return ScreenPoint{kFarAway, kFarAway};
    }
    return ScreenPoint{static_cast<int>(x), static_cast<int>(y)};
}

// The answer of the cell test for every cell it can name, from the flags.
// The row on the far side of the position from the equator; 0 degrees
// belongs to the cell north of the equator. Beyond a pole (row 10 or -10)
// there is no flag: it counts as false.
void FillCellTable() {
    FrameState& s = S();
    for (int h = 0; h < kGridHours; ++h) {
        const int nextHour = h == 23 ? 0 : h + 1;
        const bool* here = s.grid.onScreen[h];
        const bool* next = s.grid.onScreen[nextHour];
        for (int r = -9; r <= 9; ++r) {
            for (int north = 0; north < 2; ++north) {
                const int farRow = north ? r + 1 : r - 1;
                const bool farRowInTable = farRow >= -9 && farRow <= 9;
                s.cellOnScreen[h][r + 9][north] =
                    here[r + 9] || (farRowInTable && (here[farRow + 9] || next[farRow + 9])) ||
                    next[r + 9];
            }
        }
    }
}

}  // namespace

const ChartFrame& Frame() {
    return S().frame;
}

int16_t& CurrentConstellation() {
    return S().currentConstellation;
}

int FieldOfViewForFrame() {
    const int inForce = config::OptionsInForce().fieldOfView;
    if (inForce > 0) {
        return inForce;
    }
    // Options that were never loaded hold no field of view; a scale of
    // 33867 / 0 would make every chart meaningless.
    return config::DefaultOptions(config::kChartMode).fieldOfView;
}

void CentreOnConstellation() {
    const ConstellationRecord r = ReadConstellationRecord(S().currentConstellation);
    SetFrame(r.ra, r.dec);
}

void SetChartCentre(double raHours, double decDegrees) {
    SetFrame(raHours, decDegrees);
}

ScreenPoint ProjectToScreen(double raHours, double decDegrees) {
    const double alpha = raHours * kRadiansPerHour;
    const double delta = decDegrees * kRadiansPerDegree;
    const double dAlpha = alpha - S().frame.centreRa;
    return ProjectFromSines(std::sin(delta), std::cos(delta), std::sin(dAlpha), std::cos(dAlpha));
}

bool IsOnScreen(int x, int y) {
    return x >= 0 && x <= 639 && y >= 0 && y <= 479;
}

bool IsFar(ScreenPoint p) {
    return p.x == kFarAway || p.y == kFarAway;
}

void BuildGridNodes() {
    FrameState& s = S();
    // Node (h, j) is the projection of h hours, 10 j degrees: the sines of
    // each parallel and of each hour serve a whole row or column.
    double sinDec[kGridFlagRows];
    double cosDec[kGridFlagRows];
    for (int j = -9; j <= 9; ++j) {
        const double delta = (10.0 * j) * kRadiansPerDegree;
        sinDec[j + 9] = std::sin(delta);
        cosDec[j + 9] = std::cos(delta);
    }
    for (int h = 0; h < kGridHours; ++h) {
        const double dAlpha = static_cast<double>(h) * kRadiansPerHour - s.frame.centreRa;
        const double sda = std::sin(dAlpha);
        const double cda = std::cos(dAlpha);
        for (int j = -9; j <= 9; ++j) {
            const ScreenPoint p = ProjectFromSines(sinDec[j + 9], cosDec[j + 9], sda, cda);
            s.grid.onScreen[h][j + 9] = IsOnScreen(p.x, p.y);
            if (j >= -8 && j <= 8) {
                s.grid.node[h][j + 8] = p;
            }
        }
    }
    FillCellTable();
}

const GridNodeTable& GridNodes() {
    return S().grid;
}

ScreenPoint GridNode(int h, int j) {
    return S().grid.node[h][j + 8];
}

bool GridFlag(int h, int j) {
    if (h < 0 || h >= kGridHours || j < -9 || j > 9) {
        return false;
    }
    return S().grid.onScreen[h][j + 9];
}

bool CellOffScreen(double raHours, double decDegrees) {
    const FrameState& s = S();
    if (!s.cellTest) {
        return false;
    }
    if (!(raHours >= 0.0 && raHours < 24.0) || !(decDegrees >= -90.0 && decDegrees <= 90.0)) {
        return true;
    }
    const int h = static_cast<int>(raHours);
    // The row trunc(dec / 10) without the division: the whole degrees,
    // divided by ten as integers. The two agree for every double of the sky:
    // a double below a multiple of ten, 10 k, lies too far from it for its
    // tenth to round up to k, because doubles near 10 k are at least eight
    // times as far apart as those near k.
    const int r = static_cast<int>(decDegrees) / 10;
    return !s.cellOnScreen[h][r + 9][decDegrees >= 0.0 ? 1 : 0];
}

void SetCellTest(bool on) {
    S().cellTest = on;
}

int TruncateTowardZero(double value) {
    if (!(value == value)) {
        return 0;
    }
    if (value > kTruncationLimit) {
        return kTruncationLimit;
    }
    if (value < -kTruncationLimit) {
        return -kTruncationLimit;
    }
    return static_cast<int>(value);
}

}  // namespace chart
