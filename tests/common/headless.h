// The headless machine under a test: its backend installed at power-on, the
// modules of the run-time layer as a fresh start leaves them, and the events the
// backend recorded counted.
#pragma once

#include <string>

#include "gfx/gfx.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "runtime/fileerror.h"
#include "runtime/graphics.h"
#include "runtime/keys.h"

namespace zentest {

// The machine at power-on, with backend taking its screen, keys and sound.
inline void StartHeadless(hosts::HeadlessBackend& backend) {
    machine::ResetMachine();
    machine::Install(&backend);
}

// The graphics layer, the graphics state, the keys and the file-error report
// as at start.
inline void ResetRuntimeModules() {
    gfx::ResetGfx();
    runtime::ResetGraphicsState();
    runtime::ResetKeys();
    runtime::ResetFileError();
}

// How many of the events the backend recorded are event.
inline int CountEvents(const hosts::HeadlessBackend& backend, const std::string& event) {
    int n = 0;
    for (const std::string& e : backend.Events()) {
        n += e == event ? 1 : 0;
    }
    return n;
}

}  // namespace zentest
