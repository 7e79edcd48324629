// The smallest enclosing circle on the sphere. A circle on the sphere is the
// cut of a plane, and for points within less than a hemisphere the smallest
// one is unique and fixed by two or three of them on its rim, as in the plane;
// so the incremental method of Welzl carries over unchanged, with the circle
// through two points centred on their midpoint and the one through three
// points centred on the normal of their plane, taken on the points' side.
#include "circle.h"

#include <algorithm>
#include <cmath>

namespace catalogue {

namespace {

constexpr double kPi = 3.14159265358979323846;
// A point this far outside a circle (radians) still counts as inside: the
// rim points of a circle are found again on its rim only to rounding.
constexpr double kRimSlack = 1e-12;

Vector3 Minus(Vector3 a, Vector3 b) {
    return Vector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

double Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Cross(Vector3 a, Vector3 b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Normalised(Vector3 v) {
    const double length = std::sqrt(Dot(v, v));
    return Vector3{v.x / length, v.y / length, v.z / length};
}

// Radians between two unit vectors; the arc tangent keeps small angles exact.
double Angle(Vector3 a, Vector3 b) {
    const Vector3 c = Cross(a, b);
    return std::atan2(std::sqrt(Dot(c, c)), Dot(a, b));
}

struct Cap {
    Vector3 centre;
    double radius;  // radians
};

bool Holds(const Cap& cap, Vector3 p) {
    return Angle(cap.centre, p) <= cap.radius + kRimSlack;
}

Cap Through(Vector3 a, Vector3 b) {
    const Vector3 centre = Normalised(Vector3{a.x + b.x, a.y + b.y, a.z + b.z});
    return Cap{centre, std::max(Angle(centre, a), Angle(centre, b))};
}

Cap Through(Vector3 a, Vector3 b, Vector3 c) {
    Vector3 centre = Normalised(Cross(Minus(b, a), Minus(c, a)));
    if (Dot(centre, a) < 0.0) {
        centre = Vector3{-centre.x, -centre.y, -centre.z};
    }
    return Cap{centre, std::max({Angle(centre, a), Angle(centre, b), Angle(centre, c)})};
}

}  // namespace

double AngularDistance(SkyPoint a, SkyPoint b) {
    return Angle(UnitVector(a), UnitVector(b)) * 180.0 / kPi;
}

SkyCircle SmallestEnclosingCircle(const std::vector<SkyPoint>& points) {
    std::vector<Vector3> p;
    for (const SkyPoint& point : points) {
        p.push_back(UnitVector(point));
    }
    if (p.empty()) {
        return SkyCircle{SkyPoint{0.0, 0.0}, 0.0};
    }
    // Each loop keeps the smallest circle of the points so far that has the
    // outer loops' points on its rim.
    Cap cap{p[0], 0.0};
    for (size_t i = 1; i < p.size(); ++i) {
        if (Holds(cap, p[i])) {
            continue;
        }
        cap = Cap{p[i], 0.0};
        for (size_t j = 0; j < i; ++j) {
            if (Holds(cap, p[j])) {
                continue;
            }
            cap = Through(p[i], p[j]);
            for (size_t k = 0; k < j; ++k) {
                if (!Holds(cap, p[k])) {
                    cap = Through(p[i], p[j], p[k]);
                }
            }
        }
    }
    return SkyCircle{FromUnitVector(cap.centre), cap.radius * 180.0 / kPi};
}

}  // namespace catalogue
