// The headless machine under a test: its backend installed at power-on, and
// the events the backend recorded counted. The program's own state starts
// afresh through the ResetProgramState of the floor a test stands on.
#pragma once

#include <string>

#include "hosts/headless/headless.h"
#include "machine/machine.h"

namespace zentest {

// The machine at power-on, with backend taking its screen, keys and sound.
inline void StartHeadless(hosts::HeadlessBackend& backend) {
    machine::ResetMachine();
    machine::Install(&backend);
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
