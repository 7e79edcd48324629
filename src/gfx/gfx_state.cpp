/*
 * Holds one shared state, built on first use.
 */
#include "gfx/gfx_state.h"

namespace gfx {

GfxState& FloorState() {
    static GfxState state;
    return state;
}

void ResetProgramState() {
    // Assigned in place, so references to the state survive.
    FloorState() = {};
}

}  // namespace gfx
