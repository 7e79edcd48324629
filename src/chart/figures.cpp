// Neighbouring constellations share their boundary corners, so BOUNDS.DAT
// holds most positions two or three times, and a figure often starts a
// segment where the last one ended. Each pass over a loaded file therefore
// keeps, for every position it meets, the cell test and the pixel it has
// worked out, and works neither out again for that position. What one pass
// learnt is never used by another: a slot filled in an earlier pass counts as
// free, so every chart still goes by its own reading of the files.
//
// The boundary walk keeps the open polygon's code, its first vertex (needed
// to close it) and the last vertex.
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

// What the pass in progress has worked out about one position.
constexpr int8_t kNotYet = -1;
struct KnownPosition {
    double ra;
    double dec;
    uint32_t pass;   // the pass that filled the slot; for any other the slot is free
    int8_t cellOff;  // kNotYet, or the cell test's answer
    bool projected;
    ScreenPoint pixel;
};

// A power of two above the most positions a pass can meet (two per figure
// segment, one per boundary vertex): the table is at most a little over half
// full, and the search for a free slot always ends.
constexpr int kKnownSlots = 4096;
static_assert(kKnownSlots > 2 * kFigureLineCount && kKnownSlots > kBoundaryCount);

struct State {
    KnownPosition known[kKnownSlots];
    uint32_t pass = 0;
};

State& S() {
    static State state;
    return state;
}

void BeginPass() {
    State& s = S();
    if (++s.pass == 0) {
        for (KnownPosition& k : s.known) {
            k.pass = 0;
        }
        s.pass = 1;
    }
}

// The slot of a position in the pass in progress, claimed if it is new. The
// same doubles make the same position: they give the same cell and pixel.
KnownPosition* Recall(double ra, double dec) {
    State& s = S();
    const uint64_t raBits = std::bit_cast<uint64_t>(ra);
    const uint64_t decBits = std::bit_cast<uint64_t>(dec);
    const uint64_t hash = (raBits * 0x9E3779B97F4A7C15u ^ decBits) * 0xC2B2AE3D27D4EB4Fu;
    constexpr int kShift = 64 - std::countr_zero(static_cast<unsigned>(kKnownSlots));
    size_t i = static_cast<size_t>(hash >> kShift);
    for (;;) {
        KnownPosition& k = s.known[i];
        if (k.pass != s.pass) {
            k = KnownPosition{ra, dec, s.pass, kNotYet, false, ScreenPoint{}};
            return &k;
        }
        if (std::bit_cast<uint64_t>(k.ra) == raBits && std::bit_cast<uint64_t>(k.dec) == decBits) {
            return &k;
        }
        i = (i + 1) & (kKnownSlots - 1);
    }
}

bool CellOff(KnownPosition* k) {
    if (k->cellOff == kNotYet) {
        k->cellOff = CellOffScreen(k->ra, k->dec) ? 1 : 0;
    }
    return k->cellOff == 1;
}

ScreenPoint PixelOf(KnownPosition* k) {
    if (!k->projected) {
        k->pixel = ProjectToScreen(k->ra, k->dec);
        k->projected = true;
    }
    return k->pixel;
}

struct BoundaryWalk {
    int openCode = kNoPolygon;
    KnownPosition* first = nullptr;
    KnownPosition* last = nullptr;
};

void ClosePolygon(const BoundaryWalk& w) {
    const ScreenPoint first = PixelOf(w.first);
    if (IsOnScreen(first.x, first.y) || !CellOff(w.last)) {
        DrawSegment(PixelOf(w.last), first);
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
    BeginPass();
    for (int i = 1; i <= kFigureLineCount; ++i) {
        if (!FigureTaken(selection, block.bytes[(i - 1) * kFigureLineRecordSize])) {
            continue;
        }
        const FigureLineRecord r = FigureLineRecordAt(block, i);
        KnownPosition* a = Recall(r.ra1, r.dec1);
        KnownPosition* b = Recall(r.ra2, r.dec2);
        if (!CellOff(a) || !CellOff(b)) {
            DrawSegment(PixelOf(a), PixelOf(b));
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
    for (int i = 1; i <= kBoundaryCount; ++i) {
        const int code = block.bytes[(i - 1) * kBoundaryRecordSize];
        if (!BoundaryTaken(selection, code)) {
            continue;
        }
        const BoundaryRecord v = BoundaryRecordAt(block, i);
        KnownPosition* here = Recall(v.ra, v.dec);
        if (code == w.openCode) {
            if (!CellOff(here) || !CellOff(w.last)) {
                DrawSegment(PixelOf(w.last), PixelOf(here));
            }
        } else {
            if (w.openCode != kNoPolygon) {
                ClosePolygon(w);
            }
            w.openCode = code;
            w.first = here;
        }
        w.last = here;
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
