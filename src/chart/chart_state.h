// The chart floor's part of the program state: what each of its modules
// keeps from call to call, one member each, so that one `= {}` puts the whole
// floor back as the program starts. Only the floor's own modules (and the
// floors above, to reset it) include this file.
#pragma once

#include <cstdint>

#include "chart/catalogue.h"
#include "chart/frame.h"

namespace chart {

// catalogue: what was loaded and how many blocks are held.
struct CatalogueState {
    CatalogueActivity activity;
};

// figures: the pixels the pass in progress has worked out, in the order
// found, and an open-addressed index over them whose slots hold the pass
// (high 16 bits) and the entry (low 16 bits): a slot of another pass is
// free. A power of two above the most positions a pass can meet (two per
// figure segment, one per boundary vertex): the index is at most a little
// over half full, and the search for a free slot always ends.
constexpr int kIndexSlots = 4096;
struct FiguresState {
    struct KnownPixel {
        uint64_t raBits;
        uint64_t decBits;
        ScreenPoint pixel;
    };

    uint32_t index[kIndexSlots];
    KnownPixel known[kIndexSlots];
    int knownCount = 0;
    uint32_t pass = 0;
};

// frame: the chart's centre and scale, the current constellation and the
// grid worked out for the frame.
struct FrameState {
    ChartFrame frame{0.0, 0.0, 0.0};
    // sin and cos of the centre's declination, worked out once per frame;
    // the same values the projection would compute for every position.
    double sinCentreDec = 0.0;
    double cosCentreDec = 1.0;
    int16_t currentConstellation = 0;
    GridNodeTable grid{};
    // For each cell the test can name (hour h, row r, the side of the
    // equator) whether any of its corner flags is set, worked out with the
    // flags: [h][r + 9][north].
    bool cellOnScreen[kGridHours][kGridFlagRows][2]{};
    bool cellTest = true;
};

struct ChartState {
    CatalogueState catalogue;
    FiguresState figures;
    FrameState frame;
};

ChartState& FloorState();
// This floor's state and the floors' it stands on (the options among them),
// as at program start.
void ResetProgramState();

}  // namespace chart
