/*
 * Switches graphics on and off through gfx, keeping the on flag and the answer line's cell in the
 * floor's shared state.
 */
#include "runtime/graphics.h"

#include <string>

#include "gfx/gfx.h"
#include "machine/machine.h"
#include "runtime/runtime_state.h"

namespace runtime {

namespace {

GraphicsState& S() {
    return FloorState().graphics;
}

}  // namespace

bool StartGraphics() {
    GraphicsState& s = S();
    // Cleared first, so a start that fails after an earlier success leaves the flag false.
    s.graphicsActive = false;
    s.charHeight = 12;
    s.charWidth = 8;
    const int result = gfx::InitGraph();
    if (result == gfx::kGrOk) {
        s.graphicsActive = true;
        return true;
    }
    machine::WriteStandardOutput("Graphics error:" + gfx::GraphErrorMessage(result));
    return false;
}

void StopGraphics() {
    gfx::CloseGraph();
    S().graphicsActive = false;
}

void FatalError(int code) {
    // Graphics closes before the lines are written, and code becomes the exit code.
    StopGraphics();
    machine::WriteStandardOutput("    System error: " + std::to_string(code));
    machine::WriteStandardOutput(" - Unable to continue, program aborted -");
    machine::Exit(code);
}

bool GraphicsActive() {
    return S().graphicsActive;
}

int16_t CharWidth() {
    return S().charWidth;
}

int16_t CharHeight() {
    return S().charHeight;
}

}  // namespace runtime
