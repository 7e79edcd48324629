/*
 * Builds the floor's one state object on first use.
 */
#include "config/config_state.h"

#include "runtime/runtime_state.h"

namespace config {

ConfigState& FloorState() {
    static ConfigState state;
    return state;
}

// Assigns in place, so references already held stay valid.
void ResetProgramState() {
    runtime::ResetProgramState();
    FloorState() = {};
}

}  // namespace config
