// The boundary walk keeps the open polygon's code, the pixel of its first
// vertex (needed to close it, so always projected) and the pixel of the last
// vertex when the previous edge ended there, so that a run of drawn edges
// projects each vertex once.
#include "chart/figures.h"

#include <bit>
#include <cstdint>

#include "chart/catalogue.h"
#include "chart/frame.h"
#include "gfx/gfx.h"

namespace chart {

namespace {

constexpr int kLabelColour = 4;
constexpr int kNoPolygon = -1;

// A segment is drawn only when both ends have a pixel; the graphics layer
// clips what falls outside the screen.
void DrawSegment(ScreenPoint a, ScreenPoint b) {
    if (IsFar(a) || IsFar(b)) {
        return;
    }
    gfx::Line(a.x, a.y, b.x, b.y);
}

void WriteLabelIfOnScreen(double ra, double dec, int index) {
    if (CellOffScreen(ra, dec)) {
        return;
    }
    const ScreenPoint p = ProjectToScreen(ra, dec);
    if (IsOnScreen(p.x, p.y)) {
        gfx::OutTextXY(p.x, p.y, AbbrevFor(index));
    }
}

bool HasOverrideLabel(int index) {
    return index == 11 || index == 22 || index == 33 || index == 35 || index == 41 ||
           index == kSerpensCaput;
}

// Most figures are chains: a segment often starts where the one before it
// ended, and that end's pixel is taken again rather than projected again.
struct ProjectedEnd {
    bool known = false;
    double ra = 0.0;
    double dec = 0.0;
    ScreenPoint pixel{};
};

// The very same doubles, so the projection would give the very same pixel.
bool SamePosition(const ProjectedEnd& end, double ra, double dec) {
    return end.known && std::bit_cast<uint64_t>(end.ra) == std::bit_cast<uint64_t>(ra) &&
           std::bit_cast<uint64_t>(end.dec) == std::bit_cast<uint64_t>(dec);
}

struct BoundaryWalk {
    int openCode = kNoPolygon;
    ScreenPoint first{};
    BoundaryRecord last{};
    bool lastProjected = false;  // lastPixel belongs to last
    ScreenPoint lastPixel{};
};

ScreenPoint LastPixel(const BoundaryWalk& w) {
    return w.lastProjected ? w.lastPixel : ProjectToScreen(w.last.ra, w.last.dec);
}

void ClosePolygon(const BoundaryWalk& w) {
    if (IsOnScreen(w.first.x, w.first.y) || !CellOffScreen(w.last.ra, w.last.dec)) {
        DrawSegment(LastPixel(w), w.first);
    }
}

}  // namespace

bool FigureTaken(Selection selection, int index) {
    return selection == Selection::All || index == CurrentConstellation();
}

bool BoundaryTaken(Selection selection, int code) {
    if (selection == Selection::All) {
        return true;
    }
    const int current = CurrentConstellation();
    return code == current || (current == kSerpensCaput && code == kSerpensCauda);
}

void DrawFigureLines(Selection selection, int colour) {
    gfx::SetColor(colour);
    gfx::SetLineStyle(gfx::kDottedLine, 1);
    CatalogueBlock block = LoadCatalogue(kLinesFile, kLinesBytes);
    ProjectedEnd end;
    for (int i = 1; i <= kFigureLineCount; ++i) {
        if (!FigureTaken(selection, block.bytes[(i - 1) * kFigureLineRecordSize])) {
            continue;
        }
        const FigureLineRecord r = FigureLineRecordAt(block, i);
        if (!CellOffScreen(r.ra1, r.dec1) || !CellOffScreen(r.ra2, r.dec2)) {
            const ScreenPoint from =
                SamePosition(end, r.ra1, r.dec1) ? end.pixel : ProjectToScreen(r.ra1, r.dec1);
            end = ProjectedEnd{true, r.ra2, r.dec2, ProjectToScreen(r.ra2, r.dec2)};
            DrawSegment(from, end.pixel);
        }
    }
    ReleaseCatalogue(&block);
}

void DrawBoundaries(Selection selection, int colour) {
    gfx::SetColor(colour);
    gfx::SetLineStyle(gfx::kSolidLine, 1);
    CatalogueBlock block = LoadCatalogue(kBoundsFile, kBoundsBytes);
    BoundaryWalk w;
    for (int i = 1; i <= kBoundaryCount; ++i) {
        const int code = block.bytes[(i - 1) * kBoundaryRecordSize];
        if (!BoundaryTaken(selection, code)) {
            continue;
        }
        const BoundaryRecord v = BoundaryRecordAt(block, i);
        if (code == w.openCode) {
            if (!CellOffScreen(v.ra, v.dec) || !CellOffScreen(w.last.ra, w.last.dec)) {
                const ScreenPoint from = LastPixel(w);
                const ScreenPoint to = ProjectToScreen(v.ra, v.dec);
                DrawSegment(from, to);
                w.lastPixel = to;
                w.lastProjected = true;
            } else {
                w.lastProjected = false;
            }
        } else {
            if (w.openCode != kNoPolygon) {
                ClosePolygon(w);
            }
            w.openCode = code;
            w.first = ProjectToScreen(v.ra, v.dec);
            w.lastPixel = w.first;
            w.lastProjected = true;
        }
        w.last = v;
    }
    if (w.openCode != kNoPolygon) {
        ClosePolygon(w);
    }
    ReleaseCatalogue(&block);
}

void DrawConstellationLabels() {
    gfx::SetColor(kLabelColour);
    ConstellationFile file = OpenConstellationFile();
    ConstellationRecord r;
    while (ReadNextConstellation(&file, &r)) {
        if (HasOverrideLabel(r.index)) {
            DrawOverrideLabel(r.index);
            if (r.index == kSerpensCaput) {
                DrawOverrideLabel(kSerpensCauda);
            }
        } else if (r.index < kAbbrevCount) {
            WriteLabelIfOnScreen(r.ra, r.dec, r.index);
        }
    }
    CloseConstellationFile(&file);
}

void DrawOverrideLabel(int index) {
    for (const LabelOverride& entry : kLabelOverrideTable) {
        if (entry.index == index) {
            WriteLabelIfOnScreen(OverrideRa(entry), OverrideDec(entry), entry.index);
            return;
        }
    }
}

}  // namespace chart
