/*
 * Rotates positions between J2000.0 and B1875.0, tests which boundary polygons hold a position and
 * splits long boundary edges. BuildBoundaryTable stores the vertices already rotated, so a query
 * rotates just its one position and passes it to Contains for polygon after polygon.
 * DensifyBoundaries measures and divides edges in B1875.0 too, then rotates the new vertices back.
 * The rotation matrix, built at first use, is the only state that lasts between calls.
 */
#include "sky.h"

#include <algorithm>
#include <cmath>

namespace catalogue {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
constexpr double kArcsecToRad = kDegToRad / 3600.0;
constexpr double kJdJ2000 = 2451545.0;
constexpr double kJdB1875 = 2405889.25855;  // B1875.0
constexpr double kDaysPerCentury = 36525.0;

using Matrix = double[3][3];

// The IAU 1976 precession from J2000.0 to B1875.0: the angles zeta, z and
// theta of Lieske (1977) for a start epoch of J2000.0 (T = 0).
struct Precession {
    Matrix toB1875;
    Precession() {
        // About -1.25 centuries, as the rotation goes back in time; zeta comes out near -0.8
        // degrees.
        const double t = (kJdB1875 - kJdJ2000) / kDaysPerCentury;
        const double zeta = (2306.2181 * t + 0.30188 * t * t + 0.017998 * t * t * t) * kArcsecToRad;
        const double z = (2306.2181 * t + 1.09468 * t * t + 0.018203 * t * t * t) * kArcsecToRad;
        const double theta =
            (2004.3109 * t - 0.42665 * t * t - 0.041833 * t * t * t) * kArcsecToRad;
        const double cZeta = std::cos(zeta), sZeta = std::sin(zeta);
        const double cZ = std::cos(z), sZ = std::sin(z);
        const double cTheta = std::cos(theta), sTheta = std::sin(theta);
        toB1875[0][0] = cZeta * cTheta * cZ - sZeta * sZ;
        toB1875[0][1] = -sZeta * cTheta * cZ - cZeta * sZ;
        toB1875[0][2] = -sTheta * cZ;
        toB1875[1][0] = cZeta * cTheta * sZ + sZeta * cZ;
        toB1875[1][1] = -sZeta * cTheta * sZ + cZeta * cZ;
        toB1875[1][2] = -sTheta * sZ;
        toB1875[2][0] = cZeta * sTheta;
        toB1875[2][1] = -sZeta * sTheta;
        toB1875[2][2] = cTheta;
    }
};

const Precession& ThePrecession() {
    // Built once, on the first call, and constant from then on.
    static const Precession precession;
    return precession;
}

// Rotates a position by the matrix, or by its transpose (the inverse rotation).
SkyPoint Rotate(SkyPoint p, bool inverse) {
    const Matrix& m = ThePrecession().toB1875;
    const Vector3 v = UnitVector(p);
    const double in[3] = {v.x, v.y, v.z};
    double w[3];
    for (int i = 0; i < 3; ++i) {
        w[i] = 0.0;
        for (int j = 0; j < 3; ++j) {
            // The matrix is a pure rotation, so swapping its indices gives the inverse and one
            // loop serves both directions.
            w[i] += (inverse ? m[j][i] : m[i][j]) * in[j];
        }
    }
    return FromUnitVector(Vector3{w[0], w[1], w[2]});
}

// An angle difference taken into (-180, 180].
double WrapDegrees(double d) {
    // From 350 to 10 degrees the difference is -340, which becomes 20, the short way across 0 h.
    // Exactly -180 becomes 180.
    while (d > 180.0) {
        d -= 360.0;
    }
    while (d <= -180.0) {
        d += 360.0;
    }
    return d;
}

// Length of a B1875.0 edge measured along the boundary, in degrees.
double EdgeLength(double ra1, double dec1, double ra2, double dec2) {
    // Along a parallel the cosine belongs to that very declination, and along an hour circle dRa
    // is 0, so both kinds of edge are measured exactly.
    const double dRa = WrapDegrees(ra2 - ra1) * std::cos(0.5 * (dec1 + dec2) * kDegToRad);
    return std::hypot(dRa, dec2 - dec1);
}

bool Contains(const BoundaryTable::Polygon& polygon, double raDeg, double decDeg) {
    // A ray from the position north along its hour circle: an odd number of
    // crossings means inside, unless the polygon holds the north pole, where
    // the ray ends inside it.
    const size_t n = polygon.raDeg.size();
    int crossings = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const double x1 = WrapDegrees(polygon.raDeg[i] - raDeg);
        const double x2 = WrapDegrees(polygon.raDeg[j] - raDeg);
        // The ray stands at x = 0, and an edge crosses it only if its ends lie on different sides.
        // A vertex exactly on the ray counts as the side that is not positive, so two edges
        // meeting there are not both counted when the boundary passes through. Ends at -170 and
        // 170 differ in sign too, but that edge runs behind the position, on the far side of the
        // sky; its span of 340 rules it out.
        if ((x1 > 0.0) == (x2 > 0.0) || std::fabs(x2 - x1) >= 180.0) {
            continue;
        }
        const double d1 = polygon.decDeg[i];
        const double d2 = polygon.decDeg[j];
        // Declination of the edge at x = 0: ends (-2, 10) and (3, 20) give 10 + 10 * 2 / 5 = 14.
        // The ends differ in sign, so x2 - x1 is never 0 here.
        const double decCross = d1 + (d2 - d1) * (-x1) / (x2 - x1);
        // Strictly greater, so a position on a parallel shared by two polygons belongs to the
        // northern one alone.
        if (decCross > decDeg) {
            ++crossings;
        }
    }
    // In a ring round the north pole, no crossing means inside and one crossing means the position
    // lies south of the ring.
    return ((crossings % 2) == 1) != polygon.holdsNorthPole;
}

}  // namespace

Vector3 UnitVector(SkyPoint p) {
    const double ra = p.ra * 15.0 * kDegToRad;
    const double dec = p.dec * kDegToRad;
    return Vector3{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
}

SkyPoint FromUnitVector(Vector3 v) {
    double raDeg = std::atan2(v.y, v.x) / kDegToRad;
    if (raDeg < 0.0) {
        raDeg += 360.0;
    }
    double raHours = raDeg / 15.0;
    // A tiny negative angle plus 360 can round to 360, and so to 24 h, outside the range of ra.
    if (raHours >= 24.0) {
        raHours -= 24.0;
    }
    // Rounding can carry z just past 1, where asin would return NaN.
    const double z = std::fmax(-1.0, std::fmin(1.0, v.z));
    return SkyPoint{raHours, std::asin(z) / kDegToRad};
}

SkyPoint PrecessJ2000ToB1875(SkyPoint p) {
    return Rotate(p, false);
}

SkyPoint PrecessB1875ToJ2000(SkyPoint p) {
    return Rotate(p, true);
}

BoundaryTable BuildBoundaryTable(const std::vector<BoundaryPolygon>& polygons) {
    BoundaryTable table;
    for (const BoundaryPolygon& source : polygons) {
        BoundaryTable::Polygon polygon;
        polygon.code = source.code;
        double winding = 0.0;
        double decSum = 0.0;
        for (const SkyPoint& v : source.vertices) {
            const SkyPoint b = PrecessJ2000ToB1875(v);
            polygon.raDeg.push_back(b.ra * 15.0);
            polygon.decDeg.push_back(b.dec);
            decSum += b.dec;
        }
        const size_t n = polygon.raDeg.size();
        for (size_t i = 0; i < n; ++i) {
            // The wrapped steps add up to about 0 for an ordinary ring and to 360 or -360 for one
            // round a pole: vertices at 0, 90, 180 and 270 degrees give four steps of 90. The
            // threshold of 180 separates the two cases. A ring round the south pole needs no flag,
            // since a ray going north from inside it crosses the ring as usual.
            winding += WrapDegrees(polygon.raDeg[(i + 1) % n] - polygon.raDeg[i]);
        }
        // A ring that winds once round the pole holds one of the poles; the
        // side of the equator it lies on tells which.
        polygon.holdsNorthPole = n > 0 && std::fabs(winding) > 180.0 && decSum > 0.0;
        table.polygons.push_back(polygon);
    }
    return table;
}

std::vector<int> PolygonsContaining(const BoundaryTable& table, SkyPoint j2000) {
    const SkyPoint b = PrecessJ2000ToB1875(j2000);
    std::vector<int> codes;
    for (const BoundaryTable::Polygon& polygon : table.polygons) {
        if (Contains(polygon, b.ra * 15.0, b.dec)) {
            codes.push_back(polygon.code);
        }
    }
    return codes;
}

int ConstellationAt(const BoundaryTable& table, SkyPoint j2000) {
    const SkyPoint b = PrecessJ2000ToB1875(j2000);
    for (const BoundaryTable::Polygon& polygon : table.polygons) {
        if (Contains(polygon, b.ra * 15.0, b.dec)) {
            return polygon.code == kSerpensCauda ? kSerpens : polygon.code;
        }
    }
    return -1;
}

std::vector<BoundaryPolygon> DensifyBoundaries(const std::vector<BoundaryPolygon>& polygons,
                                               int totalVertices, DensifyReport* report) {
    // One boundary edge, cut by its added vertices into added + 1 equal pieces.
    struct Edge {
        size_t polygon;
        size_t index;
        double length;
        int added;
    };
    std::vector<std::vector<SkyPoint>> b1875(polygons.size());
    std::vector<Edge> edges;
    int corners = 0;
    for (size_t p = 0; p < polygons.size(); ++p) {
        const std::vector<SkyPoint>& ring = polygons[p].vertices;
        for (const SkyPoint& v : ring) {
            b1875[p].push_back(PrecessJ2000ToB1875(v));
        }
        const size_t n = ring.size();
        corners += static_cast<int>(n);
        for (size_t i = 0; i < n; ++i) {
            const SkyPoint& a = b1875[p][i];
            const SkyPoint& b = b1875[p][(i + 1) % n];
            edges.push_back(Edge{p, i, EdgeLength(a.ra * 15.0, a.dec, b.ra * 15.0, b.dec), 0});
        }
    }
    DensifyReport local;
    local.corners = corners;
    for (const Edge& e : edges) {
        local.longestBefore = std::fmax(local.longestBefore, e.length);
    }
    // One vertex per turn, since each changes which piece is longest. Lengths 12 and 5 with two
    // vertices to add: 12 becomes two pieces of 6, still above 5, then three of 4. A total at or
    // below the corner count adds nothing.
    for (int added = corners; added < totalVertices; ++added) {
        Edge* longest = nullptr;
        for (Edge& e : edges) {
            if (!longest || e.length / (e.added + 1) > longest->length / (longest->added + 1)) {
                longest = &e;
            }
        }
        if (!longest) {
            break;
        }
        ++longest->added;
    }

    std::vector<BoundaryPolygon> out;
    size_t edgeIndex = 0;
    for (size_t p = 0; p < polygons.size(); ++p) {
        BoundaryPolygon dense{polygons[p].code, {}};
        const size_t n = polygons[p].vertices.size();
        for (size_t i = 0; i < n; ++i, ++edgeIndex) {
            // edges was filled in this same order of polygons and corners, so a running index
            // finds each edge; both loops must keep that order.
            const Edge& e = edges[edgeIndex];
            // The given corner is copied, not rotated there and back, so it keeps its exact value.
            dense.vertices.push_back(polygons[p].vertices[i]);
            const SkyPoint& a = b1875[p][i];
            const SkyPoint& b = b1875[p][(i + 1) % n];
            const double dRa = WrapDegrees((b.ra - a.ra) * 15.0);
            for (int k = 1; k <= e.added; ++k) {
                // Three added vertices fall at 1/4, 1/2 and 3/4 of the edge.
                const double t = static_cast<double>(k) / (e.added + 1);
                double ra = a.ra * 15.0 + t * dRa;
                // Halfway along an edge from 350 degrees with dRa 20 is 360, which must become 0.
                if (ra < 0.0) {
                    ra += 360.0;
                } else if (ra >= 360.0) {
                    ra -= 360.0;
                }
                const double dec = a.dec + t * (b.dec - a.dec);
                dense.vertices.push_back(PrecessB1875ToJ2000(SkyPoint{ra / 15.0, dec}));
            }
            if (e.added > 0) {
                ++local.edgesSplit;
                local.added += e.added;
                local.mostOnOneEdge = std::max(local.mostOnOneEdge, e.added);
            }
            local.longestAfter = std::fmax(local.longestAfter, e.length / (e.added + 1));
        }
        out.push_back(dense);
    }
    if (report) {
        *report = local;
    }
    return out;
}

}  // namespace catalogue
