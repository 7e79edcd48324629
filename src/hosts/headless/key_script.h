// The script language of the headless driver, zenthora-script: one command a
// line, read whole before the run so that a bad line stops nothing half-way.
//
//   key NAME [NAME...]   queue keys by name (see KeyByName)
//   type TEXT            queue the characters of TEXT (after one blank)
//   mouse up|down|left|right|lbutton|rbutton
//                        a step or button of a mouse without a pointer
//   point X Y            the pointer moves to pixel X, Y of the snapshot PNG
//   click X Y            the pointer moves there and the left button is
//                        pressed and released; clicks at one place with no
//                        snap or ticks line between are a double-click
//   rclick X Y           the pointer moves there and the right button is pressed
//   tap X Y              a touch there: as click
//   ticks N              let N clock ticks pass while the program waits
//   snap NAME            when the program waits with nothing queued, write
//                        NAME.png and NAME.txt
// Blank lines and lines starting with # are ignored.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hosts/headless/headless.h"
#include "machine/machine.h"

namespace hosts {

struct ScriptCommand {
    enum Kind : uint8_t { kKeys, kMouse, kPointer, kTicks, kSnap };
    Kind kind = kKeys;
    int lineNumber = 0;
    std::vector<uint16_t> keys;  // kKeys (from key and type lines)
    machine::MouseEvent mouse = machine::MouseEvent::Up;
    std::vector<machine::MouseEvent> pointer;  // kPointer: its events, all at x, y
    int x = 0, y = 0;
    int ticks = 0;
    std::string name;  // kSnap
};

// Reads a whole script. False with "line N: reason" in error at the first bad
// line.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>* commands, std::string* error);

// A script being run: how far the program has taken it.
struct ScriptRun {
    std::vector<ScriptCommand> commands;
    size_t next = 0;                                    // the first command not yet done
    std::function<bool(const std::string& name)> snap;  // writes a snapshot; false when it cannot
    std::string failure;                                // the snapshot that could not be written
};

// The headless backend's starved hook: called when the program waits with
// nothing queued. Writes the snapshots due now and queues the script's input
// up to the next point where the program must run first: a snap or ticks line
// after queued input, or the ticks themselves. Queues nothing once the script
// is used up or a snapshot failed, so that the run ends.
void FeedScript(ScriptRun* run, HeadlessBackend* backend);

// After the run has ended: the snapshots left in the script, of the screen
// the program ended with. Other commands are dropped.
void FinishScript(ScriptRun* run);

}  // namespace hosts
