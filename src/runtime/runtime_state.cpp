/*
 * Holds the floor's one state object, built on first use, and resets lower floors before it.
 */
#include "runtime/runtime_state.h"

#include "gfx/gfx_state.h"
#include "textkit/textkit_state.h"

namespace runtime {

RuntimeState& FloorState() {
    static RuntimeState state;
    return state;
}

void ResetProgramState() {
    gfx::ResetProgramState();
    tk::ResetProgramState();
    FloorState() = {};
}

}  // namespace runtime
