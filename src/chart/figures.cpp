// Neighbouring constellations share their boundary corners, so BOUNDS.DAT
// holds most positions two or three times, and a figure often starts a
// segment where the last one ended. Each pass over a loaded file therefore
// keeps the pixel of every position it projects and projects no position
// twice. What one pass learnt is never used by another: an entry of an
// earlier pass counts as absent, so every chart still goes by its own reading
// of the files.
//
// The boundary walk keeps the open polygon's code, its first vertex (needed
// to close it) and the last vertex with its cell test.
#include "chart/figures.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>

#include "chart/catalogue.h"
#include "chart/chart_state.h"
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

constexpr int kIndexBits = std::countr_zero(static_cast<unsigned>(kIndexSlots));
constexpr uint32_t kLastPass = 0xFFFF;
static_assert(kIndexSlots > 2 * kFigureLineCount && kIndexSlots > kBoundaryCount);

using KnownPixel = FiguresState::KnownPixel;

FiguresState& S() {
    return FloorState().figures;
}

void BeginPass() {
    FiguresState& s = S();
    if (s.pass == kLastPass) {
        std::fill(std::begin(s.index), std::end(s.index), 0u);
        s.pass = 0;
    }
    ++s.pass;
    s.knownCount = 0;
}

// The pixel of a position, projected only the first time the pass meets it.
// The same doubles make the same position and so the same pixel.
ScreenPoint PixelOf(double ra, double dec) {
    FiguresState& s = S();
    const uint64_t raBits = BitCast<uint64_t>(ra);
    const uint64_t decBits = BitCast<uint64_t>(dec);
    const uint64_t hash = (raBits * 0x9E3779B97F4A7C15u ^ decBits) * 0xC2B2AE3D27D4EB4Fu;
    size_t i = static_cast<size_t>(hash >> (64 - kIndexBits));
    for (;;) {
        const uint32_t slot = s.index[i];
        if (slot >> 16 != s.pass) {
            const ScreenPoint p = ProjectToScreen(ra, dec);
            s.index[i] = s.pass << 16 | static_cast<uint32_t>(s.knownCount);
            s.known[s.knownCount++] = KnownPixel{raBits, decBits, p};
            return p;
        }
        const KnownPixel& k = s.known[slot & 0xFFFF];
        if (k.raBits == raBits && k.decBits == decBits) {
            return k.pixel;
        }
        i = (i + 1) & (kIndexSlots - 1);
    }
}

struct BoundaryWalk {
    int openCode = kNoPolygon;
    BoundaryRecord first{};
    BoundaryRecord last{};
    bool lastOff = false;        // the cell test of last
    bool lastProjected = false;  // lastPixel belongs to last
    ScreenPoint lastPixel{};
};

ScreenPoint LastPixel(const BoundaryWalk& w) {
    return w.lastProjected ? w.lastPixel : PixelOf(w.last.ra, w.last.dec);
}

void ClosePolygon(const BoundaryWalk& w) {
    const ScreenPoint first = PixelOf(w.first.ra, w.first.dec);
    if (IsOnScreen(first.x, first.y) || !w.lastOff) {
        DrawSegment(LastPixel(w), first);
    }
}

// The selections for a given current constellation, which a pass reads once.
bool FigureTakenFor(Selection selection, int current, int index) {
    return selection == Selection::All || index == current;
}

bool BoundaryTakenFor(Selection selection, int current, int code) {
    return selection == Selection::All || code == current ||
           (current == kSerpensCaput && code == kSerpensCauda);
}

}  // namespace

bool FigureTaken(Selection selection, int index) {
    return FigureTakenFor(selection, CurrentConstellation(), index);
}

bool BoundaryTaken(Selection selection, int code) {
    return BoundaryTakenFor(selection, CurrentConstellation(), code);
}

void DrawFigureLines(Selection selection, int colour) {
    gfx::SetColor(colour);
    gfx::SetLineStyle(gfx::kDottedLine, 1);
    CatalogueBlock block = LoadCatalogue(kLinesFile, kLinesBytes);
    BeginPass();
    const int current = CurrentConstellation();
    for (int i = 1; i <= kFigureLineCount; ++i) {
        if (!FigureTakenFor(selection, current, block.bytes[(i - 1) * kFigureLineRecordSize])) {
            continue;
        }
        const FigureLineRecord r = FigureLineRecordAt(block, i);
        if (!CellOffScreen(r.ra1, r.dec1) || !CellOffScreen(r.ra2, r.dec2)) {
            DrawSegment(PixelOf(r.ra1, r.dec1), PixelOf(r.ra2, r.dec2));
        }
    }
    ReleaseCatalogue(&block);
}

void DrawBoundaries(Selection selection, int colour) {
    gfx::SetColor(colour);
    gfx::SetLineStyle(gfx::kSolidLine, 1);
    CatalogueBlock block = LoadCatalogue(kBoundsFile, kBoundsBytes);
    BeginPass();
    BoundaryWalk w;
    const int current = CurrentConstellation();
    for (int i = 1; i <= kBoundaryCount; ++i) {
        const int code = block.bytes[(i - 1) * kBoundaryRecordSize];
        if (!BoundaryTakenFor(selection, current, code)) {
            continue;
        }
        const BoundaryRecord v = BoundaryRecordAt(block, i);
        const bool off = CellOffScreen(v.ra, v.dec);
        if (code == w.openCode) {
            if (!off || !w.lastOff) {
                const ScreenPoint from = LastPixel(w);
                const ScreenPoint to = PixelOf(v.ra, v.dec);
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
            w.first = v;
            w.lastProjected = false;
        }
        w.last = v;
        w.lastOff = off;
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
