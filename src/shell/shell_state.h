// The shell's part of the program state: what each of its modules keeps from
// call to call, one member each, so that one `= {}` puts the whole floor back
// as the program starts. With it, ResetProgramState puts back the whole
// program; the machine under it is the PC's own (machine::ResetMachine).
#pragma once

#include <cstdint>
#include <memory>

#include "machine/machine.h"

namespace shell {

// title: the picture file while it is read, its buffers and its header.
constexpr int kReadBufferSize = 4096;
constexpr int kHeaderSize = 128;
constexpr int kLineBufferSize = 4002;
constexpr int kDacEntries = 256;
constexpr int kVideoMode = 0x12;
constexpr int kRowLimit = 479;

struct FileCloser {
    void operator()(machine::DosFile* file) const {
        machine::CloseFile(file);
    }
};

struct TitleState {
    std::unique_ptr<machine::DosFile, FileCloser> file;  // closed by a reset
    uint8_t readBuffer[kReadBufferSize] = {};
    int readPosition = kReadBufferSize;
    uint8_t lastByte = 0;
    uint8_t header[kHeaderSize] = {};
    int pendingRun = 0;
    uint8_t lineBuffer[kLineBufferSize] = {};
    machine::Rgb dacTable[kDacEntries] = {};
    uint8_t paletteRegisters[17] = {};
    int videoMode = kVideoMode;
    int rowLimit = kRowLimit;
};

struct ShellState {
    TitleState title;
};

ShellState& FloorState();
// The whole program's state as at program start: this floor's and every
// floor's under it. A fresh run, the tests' fixtures and the script host
// start from here.
void ResetProgramState();

}  // namespace shell
