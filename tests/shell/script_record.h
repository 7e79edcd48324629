// A whole run of the tutor on the headless machine, fed from a script in
// zenthora-script's language by the driver's own pieces, with what it left:
// the events and the screen at each snapshot. Two scripts that must act
// alike are compared as two such records.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/headless.h"
#include "common/scratch.h"
#include "gfx/gfx.h"
#include "hosts/headless/headless.h"
#include "hosts/headless/key_script.h"
#include "machine/machine.h"
#include "machine/textscreen.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

namespace shelltest {

struct RunRecord {
    std::vector<std::string> events;
    std::map<std::string, std::string> snaps;  // name: the screen as it was then
};

// The screen as a string: the pixels and the texts drawn in graphics mode,
// the text screen's dump in text mode.
inline std::string ScreenNow() {
    if (machine::VideoMode() != machine::kModeGraphics) {
        return machine::TextScreenDump();
    }
    const uint8_t* px = machine::ReadPixels();
    std::string s(px, px + machine::kScreenWidth * machine::kScreenHeight);
    for (const gfx::TextRecord& r : gfx::TextLog()) {
        s += "\n" + std::to_string(r.x) + " " + std::to_string(r.y) + " " + r.text;
    }
    return s;
}

// The tutor run with seed 7 in the current folder on script.
inline RunRecord RunScriptInProcess(const std::string& script) {
    RunRecord record;
    hosts::HeadlessBackend backend;
    zentest::StartHeadless(backend);
    shell::ResetProgramState();
    hosts::ScriptRun run;
    std::string error;
    EXPECT_TRUE(hosts::ParseScript(script, &run.commands, &error)) << error;
    run.snap = [&record](const std::string& name) {
        record.snaps[name] = ScreenNow();
        return true;
    };
    backend.SetStarved([&] { hosts::FeedScript(&run, &backend); });
    const uint32_t seed = 7;
    try {
        shell::RunTutor("", &seed);
    } catch (const machine::ProgramEnd&) {
    }
    hosts::FinishScript(&run);
    machine::Install(nullptr);
    record.events = backend.Events();
    return record;
}

// The two runs did the same: the same events and the same screen at every
// snapshot.
inline void ExpectSameRun(const RunRecord& expected, const RunRecord& actual) {
    EXPECT_EQ(actual.events, expected.events);
    ASSERT_EQ(actual.snaps.size(), expected.snaps.size());
    for (const auto& [name, screen] : expected.snaps) {
        EXPECT_TRUE(actual.snaps.at(name) == screen) << "snapshot " << name;
    }
}

}  // namespace shelltest
