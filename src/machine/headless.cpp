#include "machine/headless.h"

namespace machine {

bool HeadlessBackend::OpenDisplay(std::string* error) {
    if (!displayFailure_.empty()) {
        *error = displayFailure_;
        return false;
    }
    return true;
}

void HeadlessBackend::WaitForEvent() {
    ++waits_;
    if (pendingTicks_ == 0 && starved_) {
        starved_();
    }
    if (pendingTicks_ > 0) {
        --pendingTicks_;
        ++ticks_;
        return;
    }
    if (KeyPressed() || MouseEventPending()) {
        return;
    }
    // Nothing more will ever arrive: the run ends here, unwound to its driver.
    RecordEvent("unplugged");
    throw ProgramEnd{0, true};
}

void StartUnattended(HeadlessBackend* backend) {
    backend->SetStarved([] { PushKey(BiosKey(28, kKeyEnter)); });
    ResetMachine();
    Install(backend);
}

}  // namespace machine
