// The pause for a key, the last key, the quiet switch and the error beep.
#include "runtime/keys.h"

#include "common/runtime_fixture.h"

namespace {

using KeysTest = RuntimeTest;

TEST_F(KeysTest, WaitKeyStoresTheCodeOrTheSecondCodeOfAnExtendedKey) {
    struct Case {
        uint16_t key;
        uint8_t stored;
    };
    // A key word joins a scan code and a character. The character is stored unless it is 0 or
    // 0xE0, which mark an extended key; then the scan code is stored, as 59 for F1. The stored
    // code alone is therefore ambiguous: Escape and the last case both give 27.
    const Case cases[] = {
        {machine::BiosKey(machine::kScanF1, 0), 59},
        {machine::BiosKey(1, 27), 27},  // Escape
        {machine::BiosKey(machine::LetterScan('a'), 'a'), 'a'},
        {machine::BiosKey(28, 13), 13},                                // Enter
        {machine::BiosKey(machine::kScanUp, 0xE0), machine::kScanUp},  // grey arrow
        {machine::BiosKey(27, 0), 27},  // an extended key whose second code is 27
    };
    // The keys are all queued first, so the second loop also shows that waits take them in the
    // order pressed.
    for (const Case& c : cases) {
        machine::PushKey(c.key);
    }
    for (const Case& c : cases) {
        runtime::WaitKey();
        EXPECT_EQ(runtime::LastKey(), c.stored) << "key word " << c.key;
    }
    EXPECT_FALSE(machine::KeyPressed()) << "each wait takes exactly one key";
}

TEST_F(KeysTest, WaitKeyWaitsForAKey) {
    // Nothing queued: the headless machine ends the run while the program waits.
    const machine::ProgramEnd end = RunToEnd([] { runtime::WaitKey(); });
    EXPECT_TRUE(end.unplugged);
    // A wait cut off by the end of the run stores no key.
    EXPECT_EQ(runtime::LastKey(), 0);
}

TEST_F(KeysTest, AnyQInTheFirstParameterTurnsTheBeepOff) {
    struct Case {
        const char* parameter;
        bool quiet;
    };
    // The q counts in either case and at any position, so "xQx" is quiet while "/s" and "beep" are
    // not. A null pointer stands for no parameter and leaves the beep on.
    const Case cases[] = {{"", false},   {"quiet", true}, {"Q", true},
                          {"q", true},   {"/q", true},    {"xQx", true},
                          {"/s", false}, {"beep", false}, {nullptr, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(runtime::QuietSwitch(c.parameter), c.quiet)
            << (c.parameter ? c.parameter : "(none)");
    }
}

TEST_F(KeysTest, TheErrorBeepSoundsOnlyWhenOn) {
    EXPECT_TRUE(runtime::ErrorBeepOn()) << "on until start-up decides";
    runtime::SoundErrorBeep();
    // One error beep is two tones, and their order is checked too.
    const std::vector<std::string> tones = {"tone 800 150", "tone 600 100"};
    EXPECT_EQ(backend.Events(), tones);
    // Without this the tones already recorded would hide whether the second call was silent.
    backend.ClearEvents();
    runtime::SetErrorBeepOn(false);
    runtime::SoundErrorBeep();
    EXPECT_TRUE(backend.Events().empty());
}

}  // namespace
