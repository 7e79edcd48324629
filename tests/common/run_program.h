// Runs a built program as a user or a tool would: its own folder, its own
// environment, and its standard output, error output and exit code kept.
#pragma once

#include <string>
#include <vector>

#include "common/script_run.h"

namespace e2e {

using zentest::Lines;
using zentest::ProgramResult;
using zentest::ReadFile;
using zentest::RunProgram;
using zentest::StartProgram;

// Waits up to limitSeconds for the process to end: true with its exit code.
bool WaitForEnd(int pid, double limitSeconds, int* exitCode);
void KillProgram(int pid);

// A fresh folder, removed when the test program ends.
std::string MakeTempDir(const std::string& tag);
// A fresh folder holding a copy of the program's data files.
std::string CopyOfData(const std::string& tag);
// Writes dir/TITLE.DAT: a 640x480 PCX picture of 16 upright bands, 40 pixels
// wide, in the colours 0-15 of the default palette from left to right.
void WriteBandTitle(const std::string& dir);

}  // namespace e2e
