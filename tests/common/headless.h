// The headless machine under a test: its backend installed at power-on, and
// the modules of the base layer as a fresh start leaves them.
#pragma once

#include "gfx/gfx.h"
#include "machine/headless.h"
#include "machine/machine.h"
#include "shell/fileerror.h"
#include "shell/graphics.h"
#include "shell/keys.h"

namespace zentest {

// The machine at power-on, with backend taking its screen, keys and sound.
inline void StartHeadless(machine::HeadlessBackend& backend) {
    machine::ResetMachine();
    machine::Install(&backend);
}

// The graphics layer, the graphics state, the keys and the file-error report
// as at start.
inline void ResetBaseModules() {
    gfx::ResetGfx();
    shell::ResetGraphicsState();
    shell::ResetKeys();
    shell::ResetFileError();
}

}  // namespace zentest
