// Sky geometry of the data tool: precession between J2000.0 and B1875.0
// (IAU 1976), the constellation boundaries drawn on the B1875.0 grid, the
// membership test of a position and the densifying of the boundary edges.
//
// The IAU boundaries run along parallels and hour circles of the B1875.0
// equator, so in B1875.0 right ascension and declination every edge is a
// straight segment. Both the membership test and the vertices added to long
// edges work in that frame; positions in and out are J2000.0.
#pragma once

#include <vector>

namespace catalogue {

constexpr int kSerpens = 75;       // Serpens Caput, and the constellation of both parts
constexpr int kSerpensCauda = 88;  // the polygon code of the second part
constexpr int kPolygonCount = 89;  // codes 0-88
constexpr int kConstellationCount = 88;

struct SkyPoint {
    double ra;   // hours, 0 <= ra < 24
    double dec;  // degrees
};

// A position as a point of the unit sphere: x towards 0 h on the equator,
// y towards 6 h, z towards the north pole.
struct Vector3 {
    double x, y, z;
};
Vector3 UnitVector(SkyPoint p);
// The position a vector points to (its length should be 1); 0 <= ra < 24.
SkyPoint FromUnitVector(Vector3 v);

SkyPoint PrecessJ2000ToB1875(SkyPoint p);
SkyPoint PrecessB1875ToJ2000(SkyPoint p);

// One boundary polygon in drawing order, J2000.0, without a repeated first vertex.
struct BoundaryPolygon {
    int code;  // 0-88
    std::vector<SkyPoint> vertices;
};

// The polygons prepared for the membership test.
struct BoundaryTable {
    struct Polygon {
        int code;
        std::vector<double> raDeg;  // B1875.0 vertices, degrees
        std::vector<double> decDeg;
        bool holdsNorthPole;
    };
    std::vector<Polygon> polygons;
};

BoundaryTable BuildBoundaryTable(const std::vector<BoundaryPolygon>& polygons);
// The codes (0-88) of every polygon that contains the J2000.0 position, in table order.
std::vector<int> PolygonsContaining(const BoundaryTable& table, SkyPoint j2000);
// The constellation (0-87, Serpens Cauda counted as Serpens) that contains the
// position: the first polygon found; -1 when none does.
int ConstellationAt(const BoundaryTable& table, SkyPoint j2000);

struct DensifyReport {
    int corners = 0;           // vertices before
    int edgesSplit = 0;        // edges that received new vertices
    int added = 0;             // vertices added
    int mostOnOneEdge = 0;     // the most vertices added to a single edge
    double longestBefore = 0;  // longest edge before, degrees along the boundary
    double longestAfter = 0;   // longest piece after
};

// Adds vertices on the longest edges until there are totalVertices in all:
// each new vertex goes to the edge whose pieces are then the longest, the
// pieces of one edge being equal in B1875.0 coordinates, so every new vertex
// lies on the true boundary. Ties go to the earlier polygon and edge.
std::vector<BoundaryPolygon> DensifyBoundaries(const std::vector<BoundaryPolygon>& polygons,
                                               int totalVertices, DensifyReport* report);

}  // namespace catalogue
