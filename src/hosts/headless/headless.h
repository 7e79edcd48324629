// The machine in memory: no window, no sound card, a clock that moves only when
// told. Unit tests queue keys and ticks on it; zenthora-script gives it an
// owner that feeds the run from a script whenever the program waits.
//
// A program that would burn a core in the real window stops here at once
// with a message on the error output and abort(): one that waits while
// input it does not read lies queued, or that polls for input a great many
// times without ever waiting. Tests, fuzzing and script runs see such a busy
// loop as a crash instead of a run that never ends.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "machine/machine.h"

namespace hosts {

constexpr int64_t kCalendarDay = 1767571200;  // 2026-01-05T00:00:00Z, a Monday

class HeadlessBackend : public machine::Backend {
   public:
    // Called when the program waits with no input queued and no tick pending.
    // The owner may queue keys, mouse events or ticks; when it queues nothing
    // the run ends as unplugged.
    using Starved = std::function<void()>;

    bool OpenDisplay(std::string* error) override;
    void PollEvents() override;
    void WaitForEvent() override;
    uint32_t Ticks() override {
        return ticks_;
    }
    machine::TimeOfDay Now() override {
        return timeOfDay_;
    }
    // Its own calendar, so that a run fed the same input records the same
    // times: the day kCalendarDay at the time of day it was set to, or the
    // start time it was given, and the ticks and delays that have passed since.
    int64_t UtcSeconds() override;
    void SetTone(int) override {}
    void Delay(int ms) override {
        delayedMs_ += ms;
    }
    void RecordEvent(const std::string& line) override {
        events_.push_back(line);
    }
    void Shutdown() override {}

    void SetStarved(Starved owner) {
        starved_ = std::move(owner);
    }
    void QueueTicks(int n) {
        pendingTicks_ += n;
    }  // ticks that pass while the program waits
    void AdvanceTicks(int n) {
        ticks_ += static_cast<uint32_t>(n);
    }
    void SetTimeOfDay(machine::TimeOfDay t) {
        timeOfDay_ = t;
    }
    // The calendar starts at seconds since 1970 (UTC), its time of day too.
    void SetStartTime(int64_t seconds);
    void FailDisplay(const std::string& message) {
        displayFailure_ = message;
    }  // tests
    const std::vector<std::string>& Events() const {
        return events_;
    }
    void ClearEvents() {
        events_.clear();
    }
    long DelayedMs() const {
        return delayedMs_;
    }
    int WaitCount() const {
        return waits_;
    }

   private:
    [[noreturn]] static void StopBusyLoop(const char* why);

    Starved starved_;
    std::vector<std::string> events_;
    std::string displayFailure_;
    uint32_t ticks_ = 0;
    int pendingTicks_ = 0;
    long delayedMs_ = 0;
    int waits_ = 0;
    long pollsSinceWait_ = 0;
    machine::TimeOfDay timeOfDay_{12, 0, 0, 0};
    bool haveStart_ = false;
    int64_t start_ = 0;
};

// A tool's machine: backend installed at power-on, and every wait for a key
// (a file-error report's, which nobody will read) answered with Enter, so the
// run ends with the report on the error output instead of waiting.
void StartUnattended(HeadlessBackend* backend);

}  // namespace hosts
