// Entering and leaving graphics mode for a quiz or chart run, the fatal stop,
// and the character cell of the answer line.
#pragma once

#include <cstdint>

namespace runtime {

bool StartGraphics();  // true on success; else writes "Graphics error:" and the reason
void StopGraphics();   // back to the text screen
[[noreturn]] void FatalError(int code);  // leaves graphics, writes two lines, ends the program
bool GraphicsActive();
int16_t CharWidth();   // 8
int16_t CharHeight();  // 12 once graphics has started, 8 before

}  // namespace runtime
