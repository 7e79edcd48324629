// A whole star chart for the frame and constellation in force, with the layers
// the options in force switch on, in this order: grid, boundaries, figure
// lines, Messier objects, constellation labels, star names, stars. Also the
// three layers of its own (stars, Messier objects, star names), the marker a
// quiz puts on its target, and the reset of the whole chart subsystem.
//
// Labels are written with the text justification in force; the chart never
// sets it.
#pragma once

namespace chart {

// The Real6 value nearest 2.3 (bytes 82 33 33 33 33 13), the bar/plus threshold.
constexpr double kPlusThreshold = 2.0 * (1.0 + 0x1333333333 / 549755813888.0);

void DrawChart();
void DrawStars();
void DrawStarGlyph(int x, int y, double magnitude);
// The glyph's grade: 0 one grey pixel (m >= 4), 1 two pixels, 2 the bar,
// 3 the plus, 4 the square, 5 the square with two more (m < 0.5).
int StarGrade(double magnitude);
void DrawMessierObjects();
void DrawStarNames();

// The quizzes' marker: a light-magenta circle of radius 5 about the target's
// pixel; the drawing colour stays light magenta.
void MarkTarget(double raHours, double decDegrees);

}  // namespace chart
