/*
 * Keeps the floor's single state object and resets it in place after the runtime's.
 */
#include "entry/entry_state.h"

#include "runtime/runtime_state.h"

namespace entry {

EntryState& FloorState() {
    static EntryState state;
    return state;
}

void ResetProgramState() {
    runtime::ResetProgramState();
    FloorState() = {};
}

}  // namespace entry
