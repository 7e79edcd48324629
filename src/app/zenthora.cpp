// The tutor in its window: the SDL machine under the program.
#include <string>

#include "machine/machine.h"
#include "machine/sdl_backend.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    machine::ResetMachine();
    machine::Install(machine::SdlBackend());
    try {
        shell::RunTutor(argc > 1 ? argv[1] : "", nullptr);
    } catch (const machine::ProgramEnd& end) {
        return end.code;
    }
    return 0;
}
