// The values the whole program shares about keys and beeps: the error-beep
// switch fixed at start-up, the last key read, and the pause for any key.
// They sit low in the layers because the answer line, the pick lists, the
// quizzes and the configuration form all use them.
#pragma once

#include <cstdint>

#include "textkit/keys.h"

namespace runtime {

bool ErrorBeepOn();            // true unless the first parameter held a Q
void SetErrorBeepOn(bool on);  // start-up only
uint8_t LastKey();             // the last key WaitKey stored
void SetLastKey(uint8_t key);
// Waits for a key (a click or tap is a Space) and stores it in LastKey, or an
// extended key's second code; returns what it stored.
uint8_t WaitKey();
// A key WaitKey gave is Escape; so is an extended key whose second code is 27.
constexpr bool IsEscape(uint8_t waitKey) {
    return waitKey == tk::kKeyEscape;
}
void SoundErrorBeep();                         // the toolkit's two-tone beep, when ErrorBeepOn
bool QuietSwitch(const char* firstParameter);  // true when the parameter holds a Q or q

}  // namespace runtime
