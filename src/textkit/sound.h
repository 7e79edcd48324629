// The toolkit's sounds.
#pragma once

namespace tk {

void ErrorBeep();   // two tones: 800 Hz for 150 ms, 600 Hz for 100 ms, then silence
void PromptBeep();  // the prompts' short beep: 500 Hz for 50 ms

}  // namespace tk
