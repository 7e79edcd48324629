// The machine as the real program sees it: one window, the keyboard and
// mouse, the speaker as a square wave through SDL audio, the clock from the
// time of day. Nothing above the machine sees an SDL type.
#pragma once

#include "machine/machine.h"

namespace machine {

// The program's one SDL backend (not owned by the caller).
Backend* SdlBackend();

}  // namespace machine
