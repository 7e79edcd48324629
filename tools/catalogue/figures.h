// The constellation figures fitted into LINES.DAT's 682 records, whole.
//
// The source draws 743 segments. Its figures are kept whole by first merging
// consecutive segments of one figure that run on nearly straight: two
// segments meeting at a star become one from end to end when the second turns
// from the first by at most kMergeTurnDegrees and every star the merged line
// passes by lies within kCoverDegrees of it (so on a chart of 60 degrees, 640
// pixels wide, the line passes a star it no longer ends on by at most three
// pixels). The merges whose passed stars lie closest go first; a merged
// segment may merge again, and no merge makes a segment the figure already
// has. Only when that is not enough are segments dropped, one at a time, from
// the largest figures (of 15 segments or more, never one of the
// WholeFigures): the least visible segment (the shortest with the faintest
// ends: length times the mean brightness of the ends), and never the only
// link between two parts of the figure nor the last segment of a piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sky.h"

namespace catalogue {

constexpr double kMergeTurnDegrees = 6.0;
constexpr double kCoverDegrees = 0.3;

// The figures kept whole whatever the count: those a beginner learns first.
bool IsWholeFigure(int constellation);
std::vector<int> WholeFigures();  // UMi, Del, UMa, Ori, Cas, Cyg, Leo, Sco, Cru, Lyr

struct FigureEnd {
    SkyPoint pos;
    double mag;  // 99 for an end on no catalogued star
};

struct FigureSegment {
    int code;  // constellation index 0-87
    FigureEnd a, b;
};

struct FigureFit {
    std::vector<FigureSegment> segments;  // in the source's order, merged ones at the first part
    int merged = 0;                       // merges made
    std::vector<std::string> merges;      // "Abc: a-b-c (turn 2.10 deg, passes 0.05 deg)"
    std::vector<size_t> dropped;          // indexes of the source segments dropped
    std::vector<std::string> drops;       // "Abc: a to b (3.40 deg, shows 0.041)"
};

// The source segments fitted into at most `count` segments. Fewer than
// `count` only when the source has fewer.
FigureFit FitFigures(const std::vector<FigureSegment>& source, size_t count);

// The source segments that no segment of the same figure covers: a segment is
// covered when both of its ends lie within `tolerance` degrees of one kept
// segment (of the arc between its ends). Indexes into source, in order.
std::vector<size_t> UncoveredSegments(const std::vector<FigureSegment>& source,
                                      const std::vector<FigureSegment>& kept, double tolerance);

// The segments of a LINES.DAT file, figure by figure in file order (the
// magnitudes unknown, 99).
std::vector<FigureSegment> SegmentsFromLinesFile(const std::vector<uint8_t>& bytes);

}  // namespace catalogue
