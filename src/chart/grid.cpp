/*
 * Joins the projected nodes of the table that BuildGridNodes fills, so that call must come after
 * every change of frame and before DrawGrid. Each node is joined only to the previous hour and to
 * the row ten degrees south, so no chord is drawn twice. Chords and labels alike need at least one
 * end of the segment on screen.
 */
#include "chart/grid.h"

#include "chart/frame.h"
#include "gfx/gfx.h"

namespace chart {

namespace {

constexpr int kGridColour = 1;
constexpr char kDegreeSign = static_cast<char>(248);

void DrawChord(ScreenPoint a, ScreenPoint b) {
    if (IsFar(a) || IsFar(b)) {
        return;
    }
    gfx::Line(a.x, a.y, b.x, b.y);
}

}  // namespace

// For 47 the remainder is 7 and the result 50; for -47 it is -7, so the result is -40. Without the
// limits 86 would give 90, a row DrawGrid never visits, and the hour labels would vanish.
int LabelledParallel(int centreDegree) {
    // The remainder takes the sign of D0, so a southern centre never rounds
    // away from the equator.
    const int r = centreDegree - 10 * (centreDegree / 10);
    int dl = r >= 5 ? centreDegree + (10 - r) : centreDegree - r;
    if (dl > 70) {
        dl = 70;
    }
    if (dl < -70) {
        dl = -70;
    }
    return dl;
}

std::string HourLabel(int hour) {
    return std::to_string(hour) + "h";
}

std::string DeclinationLabel(int degrees) {
    return std::to_string(degrees) + kDegreeSign;
}

void DrawGrid(int centreHour, int centreDegree) {
    int oppositeHour = centreHour + 12;
    if (oppositeHour > 23) {
        oppositeHour -= 24;
    }
    const int dl = LabelledParallel(centreDegree);
    gfx::SetColor(kGridColour);
    for (int h = 0; h < kGridHours; ++h) {
        for (int j = -8; j <= 8; ++j) {
            const ScreenPoint c = GridNode(h, j);
            const bool cOn = IsOnScreen(c.x, c.y);
            const int hp = h == 0 ? 23 : h - 1;
            const ScreenPoint p = GridNode(hp, j);
            if (cOn || IsOnScreen(p.x, p.y)) {
                gfx::SetLineStyle(j == 0 ? gfx::kSolidLine : gfx::kDottedLine, 1);
                DrawChord(c, p);
                if (10 * j == dl) {
                    // Halfway along the segment, named after its earlier hour: between nodes 23
                    // and 0 it is "23h" at 23.5 hours.
                    const ScreenPoint l = ProjectToScreen(hp + 0.5, dl);
                    if (!IsFar(l)) {
                        gfx::OutTextXY(l.x - 5, l.y, HourLabel(hp));
                    }
                }
            }
            // The equator leaves the solid style set; the meridians need it dotted again.
            gfx::SetLineStyle(gfx::kDottedLine, 1);
            if (j > -8) {
                const ScreenPoint m = GridNode(h, j - 1);
                if (cOn || IsOnScreen(m.x, m.y)) {
                    DrawChord(c, m);
                    if ((h == centreHour || h == oppositeHour) && !IsFar(c)) {
                        gfx::OutTextXY(c.x + 2, c.y, DeclinationLabel(10 * j));
                    }
                }
            }
        }
    }
}

}  // namespace chart
