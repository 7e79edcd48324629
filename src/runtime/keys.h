// The values the whole program shares about keys and beeps: the error-beep
// switch fixed at start-up, the last key read, and the pause for any key.
// They sit low in the layers because the answer line, the pick lists, the
// quizzes and the configuration form all use them.
#pragma once

#include <cstdint>

namespace runtime {

bool ErrorBeepOn();            // true unless the first parameter held a Q
void SetErrorBeepOn(bool on);  // start-up only
uint8_t LastKey();             // the last key WaitKey stored (or 27 from EditLine)
void SetLastKey(uint8_t key);
void WaitKey();  // waits for a key (a click or tap is a Space); stores it, or an extended key's
                 // second code
void SoundErrorBeep();                         // the toolkit's two-tone beep, when ErrorBeepOn
bool QuietSwitch(const char* firstParameter);  // true when the parameter holds a Q or q

}  // namespace runtime
