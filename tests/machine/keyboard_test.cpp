// Key names of the script and the key words they stand for.
#include "machine/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "machine/machine.h"

using machine::BiosKey;

// A key word is the scan code times 256 plus the character: Enter is 0x1C and 13, hence 0x1C0D.
// Keys without a character have 0 in the low byte.
TEST(KeyByName, EveryNamedKeyGivesItsBiosWord) {
    struct Case {
        const char* name;
        uint16_t key;
    };
    // F1 to F10 run on from 0x3B to 0x44, but F11 and F12 are 0x85 and 0x86, so one sum cannot
    // give all twelve.
    const Case cases[] = {
        {"Enter", 0x1C0D},     {"Esc", 0x011B},       {"Tab", 0x0F09},
        {"ShiftTab", 0x0F00},  {"Backspace", 0x0E08}, {"CtrlBackspace", 0x0E7F},
        {"Space", 0x3920},     {"Del", 0x5300},       {"Ins", 0x5200},
        {"Home", 0x4700},      {"End", 0x4F00},       {"PgUp", 0x4900},
        {"PgDn", 0x5100},      {"Up", 0x4800},        {"Down", 0x5000},
        {"Left", 0x4B00},      {"Right", 0x4D00},     {"CtrlLeft", 0x7300},
        {"CtrlRight", 0x7400}, {"CtrlHome", 0x7700},  {"CtrlEnd", 0x7500},
        {"CtrlPgUp", 0x8400},  {"CtrlPgDn", 0x7600},  {"CtrlPrtSc", 0x7200},
        {"CtrlBreak", 0x0000}, {"F1", 0x3B00},        {"F9", 0x4300},
        {"F10", 0x4400},       {"F11", 0x8500},       {"F12", 0x8600},
        {"Ctrl-A", 0x1E01},    {"Ctrl-C", 0x2E03},    {"Ctrl-R", 0x1312},
        {"Ctrl-Z", 0x2C1A},    {"Alt-A", 0x1E00},     {"Alt-X", 0x2D00},
        {"a", 0x1E61},         {"Q", 0x1051},         {"7", 0x0837},
        {"#", 0x0423},         {"?", 0x353F},         {"\xC3\xA9", 0x0082},  // é
    };
    for (const Case& c : cases) {
        // No key in the table has this value, so a word left unset is told apart even from
        // CtrlBreak, whose word is 0.
        uint16_t key = 0xFFFF;
        EXPECT_TRUE(machine::KeyByName(c.name, &key)) << c.name;
        EXPECT_EQ(key, c.key) << c.name;
    }
}

TEST(KeyByName, RefusesWhatIsNoKey) {
    // Names match by exact case and to their last character: \"enter\" and \"Ctrl-a\" fail, as do
    // \"F1x\" and \"Alt-AB\" with one character too many.
    for (const char* name : {"", "enter", "F0", "F13", "F1x", "Ctrl-a", "Ctrl-1", "Alt-", "Alt-AB",
                             "ab", "\xE2\x82\xAC" /* euro sign: not in code page 437 */, "\x7F"}) {
        uint16_t key = 0;
        EXPECT_FALSE(machine::KeyByName(name, &key)) << '"' << name << '"';
    }
}

TEST(CharKey, ControlCharactersCarryTheirKeysScanCodes) {
    // The character itself is the low byte: 13 is 0x0D, below Enter's scan code 0x1C.
    EXPECT_EQ(machine::CharKey(13), 0x1C0D);
    EXPECT_EQ(machine::CharKey(27), 0x011B);
    EXPECT_EQ(machine::CharKey(8), 0x0E08);
    EXPECT_EQ(machine::CharKey(3), 0x2E03);     // Ctrl-C is the C key
    EXPECT_EQ(machine::CharKey(0xE1), 0x00E1);  // no key types a code page character
    // Shifted characters share their key.
    EXPECT_EQ(machine::CharScan('!'), machine::CharScan('1'));
    // Only scan codes are compared, because the full words differ in their character byte.
    EXPECT_EQ(machine::CharScan('{'), machine::CharScan('['));
    EXPECT_EQ(machine::CharScan('~'), machine::CharScan('`'));
}
