// What the fuzz targets share: each works in a scratch copy of the data
// folder (made once a process, removed at its end), writes the input as the
// file it tries, runs the program's own code on the headless machine as the
// tests do, and checks afterwards what must always hold. A broken rule stops
// the process with a message and abort(), which the fuzzing engine keeps as a
// finding and the corpus replay reports as a failed test.
//
// Input bytes become input events one a wait, as a user types: printable
// ASCII and Enter (13), Escape (27), Tab (9), Backspace (8) are those keys,
// other bytes below 32 are Ctrl+letters, and bytes from 128 on pick, in
// turn, one of 27 extended keys (F1, Up, Down, Left, Right, Home, End, PgUp,
// PgDn, Ins, Del, ... see harness.cpp), one of the six mouse events, or a
// clock tick.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "hosts/headless/headless.h"
#include "machine/machine.h"

namespace zenfuzz {

// One input event: a BIOS key word, a mouse event, or a tick.
struct InputEvent {
    enum Kind : uint8_t { kKey, kMouse, kTick };
    Kind kind = kKey;
    uint16_t key = 0;
    machine::MouseEvent mouse = machine::MouseEvent::Up;
};
InputEvent EventOfByte(uint8_t byte);

// The scratch copy of the data folder, made the current folder; once a
// process, so every call after the first only returns.
void EnterScratchData();
void WriteDataFile(const char* name, const uint8_t* data, size_t size);
void RestoreDataFile(const char* name);  // the copy from the data folder again
std::string ReadDataFile(const char* name);

// Stops the process as a finding: the rule that was broken, and why.
[[noreturn]] void Finding(const std::string& rule);

// A run of the program's code on a fresh headless machine with every module
// reset. While it waits, the machine takes the events one a wait and then
// the tail; when both are used up the run ends as unplugged. atWait, when
// set, sees the machine at each wait before the next event is queued.
struct RunInput {
    const uint8_t* bytes = nullptr;
    size_t size = 0;
    std::string tail;  // bytes fed after the input, as the input is
    std::function<void()> atWait;
};
void RunProgram(const RunInput& input, const std::function<void()>& body);
hosts::HeadlessBackend& Backend();  // the machine of the run in progress or the last

// The files this process holds open must be as many after a run as before
// it: a run's end releases every file it opened.
void CheckNoFileLeftOpen();
// Every file write of the last run went to CONFIG.DAT.
void CheckOnlyConfigWritten();
// CONFIG.DAT holds size bytes of records the form can write (whole records,
// numbers in range, upper-case letters each of its field's).
void CheckConfigRecords(size_t size);
// A record the form can write: field of view 15-180, south limit -90-45, the
// seven letters each one its field allows, upper-case.
bool IsSoundRecord(const uint8_t* record);

}  // namespace zenfuzz
