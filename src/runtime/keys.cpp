#include "runtime/keys.h"

#include "machine/machine.h"
#include "runtime/runtime_state.h"
#include "textkit/sound.h"

namespace runtime {

namespace {

KeysState& S() {
    return FloorState().keys;
}

}  // namespace

bool ErrorBeepOn() {
    return S().errorBeepOn;
}

void SetErrorBeepOn(bool on) {
    S().errorBeepOn = on;
}

uint8_t LastKey() {
    return S().lastKey;
}

void SetLastKey(uint8_t key) {
    S().lastKey = key;
}

uint8_t WaitKey() {
    // A click or a tap goes on as Space would, so that a person with only a
    // pointer (a touchscreen) is never stuck; Escape stays a key.
    uint8_t code = machine::ReadKeyOrClick();
    if (code == 0) {
        code = machine::ReadKey();
    }
    S().lastKey = code;
    return code;
}

void SoundErrorBeep() {
    if (S().errorBeepOn) {
        tk::ErrorBeep();
    }
}

bool QuietSwitch(const char* firstParameter) {
    for (const char* p = firstParameter; p && *p; ++p) {
        if (*p == 'Q' || *p == 'q') {
            return true;
        }
    }
    return false;
}

}  // namespace runtime
