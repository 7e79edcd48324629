#include "hosts/headless/headless.h"

#include <cstdio>
#include <cstdlib>

namespace hosts {

// A host is written in the machine's own vocabulary (keys, screens, events).
using namespace machine;

namespace {

// Far more polls than any wait loop makes between two waits, however many
// keys are queued at once.
constexpr long kPollsWithoutWait = 1000000;

}  // namespace

void HeadlessBackend::StopBusyLoop(const char* why) {
    std::fprintf(stderr, "headless machine: busy loop: %s\n", why);
    std::abort();
}

int64_t HeadlessBackend::UtcSeconds() {
    const int64_t ofDay = timeOfDay_.hours * 3600 + timeOfDay_.minutes * 60 + timeOfDay_.seconds;
    const auto ticked = static_cast<int64_t>(ticks_ / machine::kTicksPerSecond);
    return (haveStart_ ? start_ : kCalendarDay + ofDay) + ticked + delayedMs_ / 1000;
}

void HeadlessBackend::SetStartTime(int64_t seconds) {
    constexpr int64_t kDay = 86400;
    haveStart_ = true;
    start_ = seconds;
    const int64_t ofDay = ((seconds % kDay) + kDay) % kDay;
    timeOfDay_ =
        machine::TimeOfDay{static_cast<int>(ofDay / 3600), static_cast<int>(ofDay / 60 % 60),
                           static_cast<int>(ofDay % 60), 0};
}

void HeadlessBackend::PollEvents() {
    if (++pollsSinceWait_ > kPollsWithoutWait) {
        StopBusyLoop("the program polls for input without ever waiting");
    }
}

bool HeadlessBackend::OpenDisplay(std::string* error) {
    if (!displayFailure_.empty()) {
        *error = displayFailure_;
        return false;
    }
    return true;
}

void HeadlessBackend::WaitForEvent() {
    ++waits_;
    pollsSinceWait_ = 0;
    // The machine waits only when nothing it reads is queued; queued input
    // here is input nobody reads, and the wait would return at once for ever.
    if (KeyPressed() || MouseEventPending()) {
        StopBusyLoop("the program waits while input it does not read is queued");
    }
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

}  // namespace hosts
