// The graphics floor's part of the program state: what each of its modules
// keeps from call to call, one member each, so that one `= {}` puts the whole
// floor back as the program starts. Only the floor's own modules (and the
// floors above, to reset it) include this file.
#pragma once

#include <vector>

#include "gfx/gfx.h"
#include "gfx/observer.h"
#include "machine/machine.h"

namespace gfx {

// gfx: the settings in force, and the video mode graphics was entered from.
struct DrawingState {
    bool active = false;
    int modeBefore = machine::kModeText;
    int colour = 15;
    int lineStyle = kSolidLine;
    int fillPattern = kSolidFill;
    int fillColour = 15;
    TextJustify justify{kLeftText, kTopText};
    int x = 0;
    int y = 0;
};

// text: the record of the texts the screen shows.
struct TextLogState {
    std::vector<TextRecord> log;
};

// observer: the drawing observer in force.
struct ObserverState {
    DrawingObserver* observer = nullptr;
};

struct GfxState {
    DrawingState drawing;
    TextLogState textLog;
    ObserverState observer;
};

GfxState& FloorState();
void ResetProgramState();  // the floor's state as at program start

}  // namespace gfx
