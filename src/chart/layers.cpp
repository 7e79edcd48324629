// The star layer is the largest: it relies on the grid cell test to skip the
// stars far from the field and on the graphics layer's clipping for the rest.
#include "chart/layers.h"

#include <string>

#include "chart/catalogue.h"
#include "chart/figures.h"
#include "chart/frame.h"
#include "chart/grid.h"
#include "config/options.h"
#include "gfx/gfx.h"

namespace chart {

namespace {

constexpr int kFaintColour = 7;
constexpr int kStarColour = 15;
constexpr int kMessierColour = 2;
constexpr int kStarNameColour = 5;
constexpr int kBoundaryColour = 3;
constexpr int kBoundaryHighlight = 11;
constexpr int kFigureColour = 4;
constexpr int kFigureHighlight = 12;
constexpr int kMarkerColour = 13;
constexpr int kMarkerRadius = 5;
constexpr int kMessierRadius = 2;
// Pixels from an object's centre to its text, which clears the Messier circle of radius 2.
constexpr int kLabelShift = 5;

// The two constellation layers: an all pass, then the current constellation
// again in its highlight colour for 'A'; one pass in the normal colour for '1'.
template <typename Layer>
void DrawTwoPass(uint8_t option, int colour, int highlight, Layer layer) {
    // Any other option value leaves the layer undrawn.
    if (option != 'A' && option != '1') {
        return;
    }
    // The current constellation comes second under 'A' so that its highlight lands on top of the
    // normal colour. Each pass loads the layer's file afresh.
    layer(option == 'A' ? Selection::All : Selection::Current, colour);
    if (option == 'A') {
        layer(Selection::Current, highlight);
    }
}

// Object 102 keeps its circle but gets no number.
void WriteMessierNumber(int n, ScreenPoint p) {
    if (n == 102) {
        return;
    }
    if (n == 43) {
        // M43 sits beside M42: its number goes above the circle.
        gfx::OutTextXY(p.x, p.y - 6, "43");
        return;
    }
    gfx::OutTextXY(p.x + kLabelShift, p.y, std::to_string(n));
}

}  // namespace

// The centre and scale must be set beforehand. BuildGridNodes comes before the layers because
// CellOffScreen answers from the flags it fills; with flags of an earlier centre, visible objects
// would be skipped. Later layers paint over earlier ones, so the stars end up on top of lines and
// text.
void DrawChart() {
    const config::PlotOptions& o = config::OptionsInForce();
    gfx::ClearDevice();
    BuildGridNodes();
    if (o.coordinateGrid() == 'Y') {
        const ChartFrame& f = Frame();
        // The frame holds radians, so the centre is turned back into hours and degrees, then cut
        // toward zero: -16.7 degrees gives -16.
        DrawGrid(TruncateTowardZero(f.centreRa / kRadiansPerHour),
                 TruncateTowardZero(f.centreDec / kRadiansPerDegree));
    }
    DrawTwoPass(o.constBounds(), kBoundaryColour, kBoundaryHighlight, DrawBoundaries);
    DrawTwoPass(o.constLines(), kFigureColour, kFigureHighlight, DrawFigureLines);
    if (o.messierObjects() == 'Y') {
        DrawMessierObjects();
    }
    if (o.constLabels() == 'Y') {
        DrawConstellationLabels();
    }
    if (o.starLabels() == 'Y') {
        DrawStarNames();
    }
    DrawStars();
}

void DrawStars() {
    CatalogueBlock block = LoadCatalogue(kStarsFile, kStarsBytes);
    for (int i = 1; i <= kStarCount; ++i) {
        const StarRecord s = StarRecordAt(block, i);
        if (!CellOffScreen(s.ra, s.dec)) {
            const ScreenPoint p = ProjectToScreen(s.ra, s.dec);
            // Only far positions are dropped, not all those off screen: a bright star centred at x
            // = -1 still shows its right-hand pixels.
            if (!IsFar(p)) {
                DrawStarGlyph(p.x, p.y, s.magnitude);
            }
        }
    }
    ReleaseCatalogue(&block);
}

// Each grade adds to the pixels of the one below: 1, 2, 3, 5, 9 and 11 pixels for grades 0 to 5.
// The centre stays faint in grades 0 and 1 and is repainted bright from grade 2 on.
void DrawStarGlyph(int x, int y, double m) {
    const int grade = StarGrade(m);
    if (gfx::DrawingObserver* observer = gfx::CurrentDrawingObserver()) {
        observer->StarGlyph(x, y, grade);
    }
    gfx::PutPixel(x, y, kFaintColour);
    if (grade == 0) {
        return;
    }
    gfx::PutPixel(x + 1, y, kStarColour);
    if (grade == 1) {
        return;
    }
    gfx::PutPixel(x, y, kStarColour);
    gfx::PutPixel(x - 1, y, kStarColour);
    if (grade == 2) {
        return;
    }
    gfx::PutPixel(x, y + 1, kStarColour);
    gfx::PutPixel(x, y - 1, kStarColour);
    if (grade == 3) {
        return;
    }
    gfx::PutPixel(x + 1, y + 1, kStarColour);
    gfx::PutPixel(x - 1, y - 1, kStarColour);
    gfx::PutPixel(x - 1, y + 1, kStarColour);
    gfx::PutPixel(x + 1, y - 1, kStarColour);
    if (grade == 5) {
        gfx::PutPixel(x - 2, y, kStarColour);
        gfx::PutPixel(x + 2, y, kStarColour);
    }
}

int StarGrade(double m) {
    if (m >= 4.0) {
        return 0;
    }
    if (m >= 3.0) {
        return 1;
    }
    if (m >= kPlusThreshold) {
        return 2;
    }
    if (m >= 1.5) {
        return 3;
    }
    return m < 0.5 ? 5 : 4;
}

void DrawMessierObjects() {
    const bool numbered = config::OptionsInForce().messierLabels() == 'Y';
    CatalogueBlock block = LoadCatalogue(kMessierFile, kMessierBytes);
    gfx::SetColor(kMessierColour);
    for (int n = 1; n <= kMessierCount; ++n) {
        const MessierRecord m = MessierRecordAt(block, n);
        if (CellOffScreen(m.ra, m.dec)) {
            continue;
        }
        const ScreenPoint p = ProjectToScreen(m.ra, m.dec);
        // Stricter than the star layer: an object centred outside the screen loses its circle and
        // number together.
        if (!IsOnScreen(p.x, p.y)) {
            continue;
        }
        gfx::Circle(p.x, p.y, kMessierRadius);
        if (numbered) {
            WriteMessierNumber(n, p);
        }
    }
    ReleaseCatalogue(&block);
}

void DrawStarNames() {
    CatalogueBlock block = LoadCatalogue(kStarNameFile, kStarNameBytes);
    gfx::SetColor(kStarNameColour);
    for (int i = 1; i <= kNamedStarCount; ++i) {
        const NamedStarRecord s = NamedStarRecordAt(block, i);
        // There is no cell test here, since a name can start on screen when its star is not: a
        // star at x = -3 has its text at x = 2.
        const ScreenPoint p = ProjectToScreen(s.ra, s.dec);
        if (!IsFar(p)) {
            gfx::OutTextXY(p.x + kLabelShift, p.y, s.name);
        }
    }
    ReleaseCatalogue(&block);
}

// Needs only the centre and scale, not the grid flags; a far target leaves no mark.
void MarkTarget(double raHours, double decDegrees) {
    gfx::SetColor(kMarkerColour);
    const ScreenPoint p = ProjectToScreen(raHours, decDegrees);
    if (!IsFar(p)) {
        gfx::Circle(p.x, p.y, kMarkerRadius);
    }
}

}  // namespace chart
