// The toolkit's two sounds, as the machine records the tones.
#include "textkit/sound.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless.h"
#include "machine/machine.h"

namespace {

// rfind with position 0 matches only at the start of the string, so this is a prefix test; other
// recorded events are dropped and the tones keep their order.
std::vector<std::string> Tones(const hosts::HeadlessBackend& backend) {
    std::vector<std::string> tones;
    for (const std::string& e : backend.Events()) {
        if (e.rfind("tone ", 0) == 0) {
            tones.push_back(e);
        }
    }
    return tones;
}

TEST(Sound, ErrorBeepIsTwoTonesThenSilence) {
    hosts::HeadlessBackend backend;
    machine::ResetMachine();
    machine::Install(&backend);
    tk::ErrorBeep();
    EXPECT_EQ(Tones(backend), (std::vector<std::string>{"tone 800 150", "tone 600 100"}));
    EXPECT_EQ(backend.DelayedMs(), 250);
    // The backend keeps its earlier events, so the prompt's tone is the third, after the error's
    // two.
    tk::PromptBeep();
    EXPECT_EQ(Tones(backend).back(), "tone 500 50");
    EXPECT_EQ(Tones(backend).size(), 3u);
}

}  // namespace
