/*
 * Keeps the toolkit's one state object, built on first use, reset by assignment.
 */
#include "textkit/textkit_state.h"

namespace tk {

TextkitState& FloorState() {
    static TextkitState state;
    return state;
}

void ResetProgramState() {
    FloorState() = {};
}

}  // namespace tk
