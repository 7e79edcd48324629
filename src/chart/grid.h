// The equatorial grid under every other layer: whole hours of right ascension
// and every 10 degrees of declination, in blue, as chords between the nodes of
// the grid table, with hour labels along one parallel near the centre and
// declination labels along the centre's meridian and the one opposite.
#pragma once

#include <string>

namespace chart {

// H0 and D0: the chart centre's whole hour and whole degree.
void DrawGrid(int centreHour, int centreDegree);

// The parallel that carries the hour labels for a centre degree: -70..70.
int LabelledParallel(int centreDegree);
std::string HourLabel(int hour);            // "7h"
std::string DeclinationLabel(int degrees);  // "-30" and the degree sign, character 248

}  // namespace chart
