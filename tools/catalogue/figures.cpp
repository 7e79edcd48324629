// The figures are graphs: a vertex is a figure end (ends at the same position
// within one figure are one vertex), an edge a segment, which after merges
// stands for one or more source segments in a row and passes by the stars
// between them. Every step is chosen by a total order (ties by the source's
// order), so the same source gives the same file.
#include "figures.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

#include "chart/catalogue.h"
#include "real6.h"
#include "records.h"

namespace catalogue {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kLineRecordBytes = 25;
// Where a point's foot on a great circle counts as between the arc's ends
// (degrees of rounding).
constexpr double kOnArcSlack = 1e-9;

// The figures that may lose a segment: the largest, of this many or more.
constexpr int kLargeFigure = 15;

constexpr int kWhole[] = {83, 31, 82, 59, 17, 30, 45, 72, 29, 51};

double Dot(Vector3 a, Vector3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vector3 Cross(Vector3 a, Vector3 b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(Vector3 v) {
    return std::sqrt(Dot(v, v));
}

// Degrees between two directions; the arc tangent keeps small angles exact.
double Between(Vector3 a, Vector3 b) {
    return std::atan2(Length(Cross(a, b)), Dot(a, b)) * 180 / kPi;
}

// How far the second segment turns from the first where they meet at v.
double Turn(Vector3 a, Vector3 v, Vector3 c) {
    return Between(Cross(a, v), Cross(v, c));
}

// Degrees from p to the arc from a to c: to its great circle where p's foot
// lies between the ends, else to the nearer end.
double ToArc(Vector3 p, Vector3 a, Vector3 c) {
    const Vector3 n = Cross(a, c);
    const double length = Length(n);
    if (length < 1e-15) {
        return std::min(Between(p, a), Between(p, c));
    }
    const Vector3 u{n.x / length, n.y / length, n.z / length};
    const double off = Dot(p, u);
    const Vector3 foot{p.x - off * u.x, p.y - off * u.y, p.z - off * u.z};
    const double span = Between(a, c);
    if (Length(foot) > 1e-15 && Between(foot, a) + Between(foot, c) <= span + kOnArcSlack) {
        return std::asin(std::min(1.0, std::fabs(off))) * 180 / kPi;
    }
    return std::min(Between(p, a), Between(p, c));
}

std::string Place(const FigureEnd& e) {
    return Fixed(e.pos.ra, 2) + "h " + (e.pos.dec >= 0 ? "+" : "") + Fixed(e.pos.dec, 2) +
           (e.mag < 99 ? " (mag " + Fixed(e.mag, 2) + ")" : "");
}

struct Graph {
    struct Edge {
        int code;
        int u, v;                   // vertices
        std::vector<int> passed;    // vertices the segment passes by, in no order
        std::vector<size_t> parts;  // the source segments it stands for, first one first
        bool live = true;
    };
    std::vector<FigureEnd> vertices;
    std::vector<int> vertexCode;
    std::vector<Edge> edges;

    int VertexOf(int code, const FigureEnd& e) {
        for (size_t i = 0; i < vertices.size(); ++i) {
            if (vertexCode[i] == code && vertices[i].pos.ra == e.pos.ra &&
                vertices[i].pos.dec == e.pos.dec) {
                return static_cast<int>(i);
            }
        }
        vertices.push_back(e);
        vertexCode.push_back(code);
        return static_cast<int>(vertices.size() - 1);
    }
    Vector3 At(int vertex) const {
        return UnitVector(vertices[vertex].pos);
    }
    int Other(const Edge& e, int vertex) const {
        return e.u == vertex ? e.v : e.u;
    }
    bool Joins(int code, int a, int c) const {
        for (const Edge& e : edges) {
            if (e.live && e.code == code && ((e.u == a && e.v == c) || (e.u == c && e.v == a))) {
                return true;
            }
        }
        return false;
    }
    size_t LiveCount() const {
        return static_cast<size_t>(
            std::count_if(edges.begin(), edges.end(), [](const Edge& e) { return e.live; }));
    }
    // The pieces of a figure (vertices joined by live edges), leaving one edge out.
    int Pieces(int code, size_t without) const {
        std::vector<int> parent(vertices.size());
        std::iota(parent.begin(), parent.end(), 0);
        const auto root = [&](int x) {
            while (parent[x] != x) {
                x = parent[x] = parent[parent[x]];
            }
            return x;
        };
        std::vector<bool> used(vertices.size(), false);
        for (size_t i = 0; i < edges.size(); ++i) {
            const Edge& e = edges[i];
            if (e.live && e.code == code && i != without) {
                used[e.u] = used[e.v] = true;
                parent[root(e.u)] = root(e.v);
            }
        }
        int pieces = 0;
        for (size_t i = 0; i < vertices.size(); ++i) {
            pieces += used[i] && root(static_cast<int>(i)) == static_cast<int>(i) ? 1 : 0;
        }
        return pieces;
    }
};

struct Merge {
    double passes, turn;
    size_t first, second;  // edges, the one first in the source's order first
    int at;                // the vertex they meet at
};

// The best merge left, or false when none is within the limits.
bool BestMerge(const Graph& g, Merge* best) {
    bool found = false;
    for (size_t i = 0; i < g.edges.size(); ++i) {
        const Graph::Edge& e1 = g.edges[i];
        if (!e1.live) {
            continue;
        }
        for (size_t j = i + 1; j < g.edges.size(); ++j) {
            const Graph::Edge& e2 = g.edges[j];
            if (!e2.live || e2.code != e1.code) {
                continue;
            }
            for (const int at : {e1.u, e1.v}) {
                if (e2.u != at && e2.v != at) {
                    continue;
                }
                const int a = g.Other(e1, at);
                const int c = g.Other(e2, at);
                if (a == c || g.Joins(e1.code, a, c)) {
                    continue;
                }
                const double turn = Turn(g.At(a), g.At(at), g.At(c));
                if (turn > kMergeTurnDegrees) {
                    continue;
                }
                double passes = ToArc(g.At(at), g.At(a), g.At(c));
                for (const std::vector<int>* list : {&e1.passed, &e2.passed}) {
                    for (const int p : *list) {
                        passes = std::max(passes, ToArc(g.At(p), g.At(a), g.At(c)));
                    }
                }
                if (passes > kCoverDegrees) {
                    continue;
                }
                const Merge m{passes, turn, e1.parts.front() < e2.parts.front() ? i : j,
                              e1.parts.front() < e2.parts.front() ? j : i, at};
                const bool better =
                    !found || m.passes < best->passes ||
                    (m.passes == best->passes &&
                     (m.turn < best->turn ||
                      (m.turn == best->turn &&
                       g.edges[m.first].parts.front() < g.edges[best->first].parts.front())));
                if (better) {
                    *best = m;
                    found = true;
                }
            }
        }
    }
    return found;
}

void ApplyMerge(Graph* g, const Merge& m, FigureFit* fit) {
    Graph::Edge& keep = g->edges[m.first];
    Graph::Edge& gone = g->edges[m.second];
    const int a = g->Other(keep, m.at);
    const int c = g->Other(gone, m.at);
    fit->merges.push_back(std::string(chart::kAbbrevTable[keep.code]) + ": " +
                          Place(g->vertices[a]) + " to " + Place(g->vertices[c]) + " through " +
                          Place(g->vertices[m.at]) + " (turn " + Fixed(m.turn, 2) +
                          " deg, passes it at " + Fixed(m.passes, 3) + " deg)");
    keep.passed.push_back(m.at);
    keep.passed.insert(keep.passed.end(), gone.passed.begin(), gone.passed.end());
    keep.parts.insert(keep.parts.end(), gone.parts.begin(), gone.parts.end());
    keep.u = a;
    keep.v = c;
    gone.live = false;
    ++fit->merged;
}

// How much a segment shows: its length in degrees times the mean brightness
// of its ends (magnitude 0 counting 1), so a short line between faint stars
// shows least.
double Visibility(const Graph& g, const Graph::Edge& e) {
    const double mean = (g.vertices[e.u].mag + g.vertices[e.v].mag) / 2;
    return Between(g.At(e.u), g.At(e.v)) * std::pow(10.0, -0.4 * mean);
}

// The segment to drop next, or false when no figure may lose one.
bool NextDrop(const Graph& g, size_t* drop) {
    std::vector<int> count(chart::kAbbrevCount, 0);
    for (const Graph::Edge& e : g.edges) {
        count[e.code] += e.live ? 1 : 0;
    }
    std::vector<int> pieces(count.size(), 0);
    for (size_t code = 0; code < count.size(); ++code) {
        pieces[code] = g.Pieces(static_cast<int>(code), g.edges.size());
    }
    bool found = false;
    double least = 0;
    for (size_t i = 0; i < g.edges.size(); ++i) {
        const Graph::Edge& e = g.edges[i];
        if (!e.live || count[e.code] < kLargeFigure || IsWholeFigure(e.code) ||
            g.Pieces(e.code, i) != pieces[e.code]) {
            continue;
        }
        const double seen = Visibility(g, e);
        if (!found || seen < least) {
            found = true;
            least = seen;
            *drop = i;
        }
    }
    return found;
}

}  // namespace

bool IsWholeFigure(int constellation) {
    return std::find(std::begin(kWhole), std::end(kWhole), constellation) != std::end(kWhole);
}

std::vector<int> WholeFigures() {
    return std::vector<int>(std::begin(kWhole), std::end(kWhole));
}

FigureFit FitFigures(const std::vector<FigureSegment>& source, size_t count) {
    Graph g;
    for (size_t i = 0; i < source.size(); ++i) {
        const FigureSegment& s = source[i];
        g.edges.push_back(
            Graph::Edge{s.code, g.VertexOf(s.code, s.a), g.VertexOf(s.code, s.b), {}, {i}});
    }
    FigureFit fit;
    Merge m{};
    while (g.LiveCount() > count && BestMerge(g, &m)) {
        ApplyMerge(&g, m, &fit);
    }
    size_t drop = 0;
    while (g.LiveCount() > count && NextDrop(g, &drop)) {
        Graph::Edge& e = g.edges[drop];
        fit.drops.push_back(std::string(chart::kAbbrevTable[e.code]) + ": " +
                            Place(g.vertices[e.u]) + " to " + Place(g.vertices[e.v]) + " (" +
                            Fixed(Between(g.At(e.u), g.At(e.v)), 2) + " deg, shows " +
                            Fixed(Visibility(g, e), 3) + ")");
        fit.dropped.insert(fit.dropped.end(), e.parts.begin(), e.parts.end());
        e.live = false;
    }
    std::sort(fit.dropped.begin(), fit.dropped.end());
    for (const Graph::Edge& e : g.edges) {
        if (e.live) {
            fit.segments.push_back(FigureSegment{e.code, g.vertices[e.u], g.vertices[e.v]});
        }
    }
    return fit;
}

std::vector<size_t> UncoveredSegments(const std::vector<FigureSegment>& source,
                                      const std::vector<FigureSegment>& kept, double tolerance) {
    std::vector<size_t> uncovered;
    for (size_t i = 0; i < source.size(); ++i) {
        const Vector3 a = UnitVector(source[i].a.pos);
        const Vector3 b = UnitVector(source[i].b.pos);
        bool covered = false;
        for (const FigureSegment& k : kept) {
            if (k.code != source[i].code) {
                continue;
            }
            const Vector3 ka = UnitVector(k.a.pos);
            const Vector3 kb = UnitVector(k.b.pos);
            if (ToArc(a, ka, kb) <= tolerance && ToArc(b, ka, kb) <= tolerance) {
                covered = true;
                break;
            }
        }
        if (!covered) {
            uncovered.push_back(i);
        }
    }
    return uncovered;
}

std::vector<FigureSegment> SegmentsFromLinesFile(const std::vector<uint8_t>& bytes) {
    std::vector<FigureSegment> segments;
    for (size_t at = 0; at + kLineRecordBytes <= bytes.size(); at += kLineRecordBytes) {
        const auto end = [&](size_t offset) {
            return FigureEnd{
                SkyPoint{DecodeReal6(&bytes[at + offset]), DecodeReal6(&bytes[at + offset + 6])},
                99.0};
        };
        segments.push_back(FigureSegment{bytes[at], end(1), end(13)});
    }
    return segments;
}

}  // namespace catalogue
