// The smallest circle on the sphere that holds a set of positions: the point
// on which a constellation's chart is centred, so that its whole figure fits
// any chart whose field covers the circle.
#pragma once

#include <vector>

#include "sky.h"

namespace catalogue {

struct SkyCircle {
    SkyPoint centre;
    double radius;  // degrees, along the sphere
};

// The angle between two positions in degrees, exact at every distance.
double AngularDistance(SkyPoint a, SkyPoint b);

// The smallest circle holding every point, found exactly (Welzl's method on
// the sphere, in the order given, so the same points give the same bytes).
// The points must lie within less than a hemisphere. No points: centre 0 h
// 0 degrees, radius 0.
SkyCircle SmallestEnclosingCircle(const std::vector<SkyPoint>& points);

}  // namespace catalogue
