/*
 * Beeps are a tone set, held for a delay, then stopped by the closing NoSound call.
 */
#include "textkit/sound.h"

#include "machine/machine.h"

namespace tk {

void ErrorBeep() {
    machine::Sound(800);
    machine::Delay(150);
    machine::Sound(600);
    machine::Delay(100);
    machine::NoSound();
}

void PromptBeep() {
    machine::Sound(500);
    machine::Delay(50);
    machine::NoSound();
}

}  // namespace tk
