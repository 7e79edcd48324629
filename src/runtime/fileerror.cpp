// The report goes to the text screen, where a person sees it, and to standard
// error, where a caller sees it. A failure ends with exit code 1: the program
// never reports a missing or damaged file as success.
#include "runtime/fileerror.h"

#include "gfx/gfx.h"
#include "machine/fileplaces.h"
#include "machine/machine.h"
#include "runtime/runtime_state.h"

namespace runtime {

namespace {

constexpr size_t kMaxNameLength = 80;
constexpr size_t kMaxMessageLength = 80;
constexpr int kFileErrorExitCode = 1;

FileErrorState& S() {
    return FloorState().fileError;
}

}  // namespace

void SetCurrentFileName(const std::string& name) {
    S().currentFileName = name.substr(0, kMaxNameLength);
}

const std::string& CurrentFileName() {
    return S().currentFileName;
}

void SetFileResult(int code) {
    S().fileResult = code;
}

std::string FileErrorMessage(int kind) {
    // A name read from a folder of its own (the installed data) is shown with
    // that folder, so that the report says where the file was looked for.
    const std::string name = machine::FileLocation(S().currentFileName, false);
    switch (kind) {
        case kFileOpen:
            return "Can't open file - " + name;
        case kFileClose:
            return "Error closing file - " + name + " - disk may be full";
        case kFileRead:
            return "Error reading file - " + name;
        default:
            return "Error doing file I/O - " + name;
    }
}

void CheckFileError(int kind) {
    const int result = S().fileResult;
    S().fileResult = 0;  // taking the result resets it
    if (result == 0) {
        return;
    }
    StopWithMessage(FileErrorMessage(kind));
}

void StopOnFileError(int kind, const std::string& fileName) {
    SetCurrentFileName(fileName);
    StopWithMessage(FileErrorMessage(kind));
}

void StopWithMessage(const std::string& message) {
    const std::string line = message.substr(0, kMaxMessageLength);
    if (gfx::GraphActive()) {
        gfx::CloseGraph();
    }
    // The lines must be readable: on the text screen, opening the window first
    // when nothing has been shown yet.
    if (!machine::DisplayOpen() || machine::VideoMode() != machine::kModeText) {
        machine::SetVideoMode(machine::kModeText);
    }
    const bool windowShown = machine::DisplayOpen();
    machine::WriteTeletype("ERROR\r\n" + line + "\r\n");
    machine::WriteStandardError("ERROR");
    machine::WriteStandardError(line);
    if (windowShown) {
        // Keep the report on the screen until the user has seen it; closing
        // the window instead still ends the run as the failure it is.
        machine::SetCloseExitCode(kFileErrorExitCode);
        machine::ReadKeyOrClick();
    }
    machine::Exit(kFileErrorExitCode);
}

}  // namespace runtime
