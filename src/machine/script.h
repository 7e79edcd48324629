// The script language of the headless driver, zenthora-script: one command a
// line, read whole before the run so that a bad line stops nothing half-way.
//
//   key NAME [NAME...]   queue keys by name (see KeyByName)
//   type TEXT            queue the characters of TEXT (after one blank)
//   mouse up|down|left|right|lbutton|rbutton
//   ticks N              let N clock ticks pass while the program waits
//   snap NAME            when the program waits with nothing queued, write
//                        NAME.png and NAME.txt
// Blank lines and lines starting with # are ignored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace machine {

struct ScriptCommand {
    enum Kind : uint8_t { kKeys, kMouse, kTicks, kSnap };
    Kind kind = kKeys;
    int lineNumber = 0;
    std::vector<uint16_t> keys;  // kKeys (from key and type lines)
    MouseEvent mouse = MouseEvent::Up;
    int ticks = 0;
    std::string name;  // kSnap
};

// Reads a whole script. False with "line N: reason" in error at the first bad
// line.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands, std::string* error);

}  // namespace machine
