// Runs a built program as a user or a tool would: its own folder, its own
// environment, and its standard output, error output and exit code kept.
#pragma once

#include <string>
#include <vector>

namespace e2e {

struct ProgramResult {
    int exitCode = -1;  // -1 when the program did not end by itself
    std::string out;
    std::string err;
};

// Runs argv[0] with the arguments in folder dir, with extra NAME=VALUE
// settings added to the environment, and waits for it to end.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& dir,
                         const std::vector<std::string>& env = {});

// Starts a program without waiting; returns its process id.
int StartProgram(const std::vector<std::string>& argv, const std::string& dir,
                 const std::vector<std::string>& env = {});
// Waits up to limitSeconds for the process to end: true with its exit code.
bool WaitForEnd(int pid, double limitSeconds, int* exitCode);
void KillProgram(int pid);

std::string MakeTempDir(const std::string& tag);
// A fresh folder holding a copy of the program's data files.
std::string CopyOfData(const std::string& tag);
// Writes dir/TITLE.DAT: a 640x480 PCX picture of 16 upright bands, 40 pixels
// wide, in the colours 0-15 of the default palette from left to right.
void WriteBandTitle(const std::string& dir);
std::string ReadWholeFile(const std::string& path);
std::vector<std::string> Lines(const std::string& text);

}  // namespace e2e
