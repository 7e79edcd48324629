// TITLE.DAT through the real start-up: the picture is decoded onto the
// screen, a key leaves it for the main menu and End Program ends the run; a
// damaged picture takes the file-error stop instead. Nothing may be read or
// written outside the buffers and screen, and the run leaves no file open.
#include <cstddef>
#include <cstdint>

#include "fuzz/harness.h"
#include "shell/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zenfuzz::EnterScratchData();
    zenfuzz::WriteDataFile("TITLE.DAT", data, size);
    const uint32_t seed = 1;
    // Escape leaves the title (or closes the error report); 6 ends the program.
    zenfuzz::RunProgram({nullptr,
                         0,
                         "\x1b"
                         "6",
                         {}},
                        [&] { shell::RunTutor("", &seed); });
    zenfuzz::CheckOnlyConfigWritten();
    return 0;
}
