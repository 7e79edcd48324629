// Interim start-up until the toolkit and the main menu land: shows the text
// screen and ends on the first key.
#include "shell/startup.h"

#include "machine/machine.h"
#include "shell/keys.h"

namespace shell {

void RunTutor(const std::string& firstParameter, const uint32_t* seed) {
    (void)seed;
    SetErrorBeepOn(!QuietSwitch(firstParameter.c_str()));
    if (!machine::SetVideoMode(machine::kModeText)) {
        machine::WriteStandardOutput("Graphics error:" + machine::DisplayError());
        machine::Exit(2);
    }
    machine::WriteTeletype("The Kelvane Zenthora\r\n");
    WaitKey();
    machine::Exit(0);
}

void ResetProgram() {
    ResetKeys();
}

}  // namespace shell
