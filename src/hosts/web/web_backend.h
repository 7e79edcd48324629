// The machine in a web page: the canvas of the page is the screen, the
// page's keyboard and mouse events the keyboard and mouse, Web Audio the
// speaker, the browser's clock the BIOS clock. Waits yield to the browser
// (Asyncify) and wake on the first key or mouse event. Nothing above the
// machine sees a browser type; only the web build compiles this file.
#pragma once

#include <cstdint>
#include <string>

#include "machine/machine.h"

namespace hosts {

// The program's one web backend (not owned by the caller).
machine::Backend* WebBackend();

// Keeps the file name (of exactly size bytes, records of recordSize bytes) in
// the browser's storage: a stored copy of that size replaces the packed file
// now, before the program starts, and every write the program makes to the
// file is stored before the program goes on. A stored copy of another size is
// ignored. Where the browser stores nothing, the page says that settings will
// not be kept. Several tabs share the storage: a store takes only the
// records this tab changed and keeps the others as stored, so that a save in
// one tab never undoes another's.
void KeepFileInBrowser(const char* name, long size, long recordSize);

// Keeps the learner's record, the text file name, in the browser's storage:
// the stored text is put in place now, before the program starts, and each
// record the program appends is added to the stored text before it goes on
// (never replacing it, so that every tab's answers are kept). The page's
// Progress panel reads, exports and imports the same stored text.
void KeepRecordInBrowser(const char* name);

// Whether the page asks for practice at the start (?practice=1 or its
// Practice switch left on); and what to call when the switch is turned.
bool PagePractice();
void OnPracticeSwitch(void (*switched)(bool on));

// What the page's Progress panel shows of a record's text (JSON text), and
// how its import merges two records' texts: the program's own rules, which
// the page asks for through the wasm's exports.
using RecordSummariser = std::string (*)(const std::string& text);
using RecordMerger = std::string (*)(const std::string& a, const std::string& b);
void OnRecordAsked(RecordSummariser summarise, RecordMerger merge);

// The seed the page's address gives (?seed=N, N a whole number
// 0-4294967295); false when it gives none.
bool PageSeed(uint32_t* seed);

// The list the page's address gives (?targets=LIST); false when it gives none.
bool PageTargets(std::string* list);

// A line about the page's address or settings, shown above the tutor.
void ShowPageNote(const std::string& text);

// The program has ended with that exit code: the page says so.
void ShowProgramEnd(int code);

}  // namespace hosts
