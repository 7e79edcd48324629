// The web page's keys: every press gives the BIOS word the window's keys
// give for the same key and shift keys, and the browser's own cases (AltGr,
// layouts, dead keys, paste) are the page's or the browser's as they should.
#include "hosts/web/web_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/sdl/sdl_keys.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

using hosts::BrowserKeyPress;
using hosts::BrowserKeyUse;
using hosts::TranslateBrowserKey;
using machine::BiosKey;
using machine::CharKey;

namespace {

// One key as the browser and SDL name it.
struct KeyNames {
    std::string key;         // KeyboardEvent.key unshifted
    std::string shiftedKey;  // ... with Shift
    std::string code;        // KeyboardEvent.code
    SDL_Keycode sym;
    uint16_t sdlMod = 0;  // Num Lock for the keypad's digits
};

std::vector<KeyNames> AllKeys() {
    std::vector<KeyNames> keys = {
        {"Home", "Home", "Home", SDLK_HOME},
        {"ArrowUp", "ArrowUp", "ArrowUp", SDLK_UP},
        {"PageUp", "PageUp", "PageUp", SDLK_PAGEUP},
        {"ArrowLeft", "ArrowLeft", "ArrowLeft", SDLK_LEFT},
        {"ArrowRight", "ArrowRight", "ArrowRight", SDLK_RIGHT},
        {"End", "End", "End", SDLK_END},
        {"ArrowDown", "ArrowDown", "ArrowDown", SDLK_DOWN},
        {"PageDown", "PageDown", "PageDown", SDLK_PAGEDOWN},
        {"Insert", "Insert", "Insert", SDLK_INSERT},
        {"Delete", "Delete", "Delete", SDLK_DELETE},
        {"Home", "Home", "Numpad7", SDLK_KP_7},  // the keypad with Num Lock off
        {"Delete", "Delete", "NumpadDecimal", SDLK_KP_PERIOD},
        {"7", "7", "Numpad7", SDLK_KP_7, KMOD_NUM},
        {"Enter", "Enter", "Enter", SDLK_RETURN},
        {"Enter", "Enter", "NumpadEnter", SDLK_KP_ENTER},
        {"Escape", "Escape", "Escape", SDLK_ESCAPE},
        {"Backspace", "Backspace", "Backspace", SDLK_BACKSPACE},
        {"Tab", "Tab", "Tab", SDLK_TAB},
        {"PrintScreen", "PrintScreen", "PrintScreen", SDLK_PRINTSCREEN},
        {"Pause", "Pause", "Pause", SDLK_PAUSE},
        {"-", "_", "Minus", SDLK_MINUS},
        {"=", "+", "Equal", SDLK_EQUALS},
        {"[", "{", "BracketLeft", SDLK_LEFTBRACKET},
        {"\\", "|", "Backslash", SDLK_BACKSLASH},
        {"]", "}", "BracketRight", SDLK_RIGHTBRACKET},
        {" ", " ", "Space", SDLK_SPACE},
        {",", "<", "Comma", SDLK_COMMA},
        {"'", "\"", "Quote", SDLK_QUOTE},
    };
    static const char* const kFunctionKeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                                "F7", "F8", "F9", "F10", "F11", "F12"};
    for (int i = 0; i < 12; ++i) {
        keys.push_back({kFunctionKeys[i], kFunctionKeys[i], kFunctionKeys[i], SDLK_F1 + i});
    }
    static const char kShiftedDigits[] = ")!@#$%^&*(";
    for (int d = 0; d < 10; ++d) {
        const std::string digit(1, static_cast<char>('0' + d));
        keys.push_back({digit, std::string(1, kShiftedDigits[d]), "Digit" + digit, SDLK_0 + d});
    }
    for (int l = 0; l < 26; ++l) {
        const std::string upper(1, static_cast<char>('A' + l));
        keys.push_back(
            {std::string(1, static_cast<char>('a' + l)), upper, "Key" + upper, SDLK_a + l});
    }
    return keys;
}

BrowserKeyUse Press(const std::string& key, const std::string& code, bool shift = false,
                    bool ctrl = false, bool alt = false, bool meta = false, bool altGraph = false) {
    BrowserKeyPress press;
    press.key = key;
    press.code = code;
    press.shift = shift;
    press.ctrl = ctrl;
    press.alt = alt;
    press.meta = meta;
    press.altGraph = altGraph;
    return TranslateBrowserKey(press);
}

}  // namespace

TEST(WebKeys, GiveTheWindowsBiosWordsForEveryKeyAndShiftState) {
    for (const KeyNames& k : AllKeys()) {
        for (int shifts = 0; shifts < 8; ++shifts) {
            const bool shift = shifts & 1;
            const bool ctrl = shifts & 2;
            const bool alt = shifts & 4;
            const uint16_t mod = k.sdlMod | (shift ? KMOD_LSHIFT : 0) | (ctrl ? KMOD_LCTRL : 0) |
                                 (alt ? KMOD_LALT : 0);
            const std::string& key = shift ? k.shiftedKey : k.key;
            const BrowserKeyUse web = Press(key, k.code, shift, ctrl, alt);
            const std::string what = k.code + " shift " + std::to_string(shift) + " ctrl " +
                                     std::to_string(ctrl) + " alt " + std::to_string(alt);
            uint16_t word = 0;
            if (hosts::IsFullScreenToggle(k.sym, mod)) {
                EXPECT_TRUE(web.fullScreen && web.taken && !web.makesWord) << what;
            } else if (k.sym == SDLK_v && ctrl && !alt) {
                // Ctrl+V is the browser's paste, whose text arrives as keys.
                EXPECT_FALSE(web.makesWord || web.taken) << what;
            } else if (hosts::TranslateKey(k.sym, mod, &word)) {
                EXPECT_TRUE(web.makesWord && web.taken) << what;
                EXPECT_EQ(web.word, word) << what;
            } else if (!ctrl && !alt && key.size() == 1) {
                // The window leaves the key to its text input: the character.
                EXPECT_TRUE(web.makesWord && web.taken) << what;
                EXPECT_EQ(web.word, CharKey(static_cast<uint8_t>(key[0]))) << what;
            } else {
                EXPECT_FALSE(web.makesWord) << what;
            }
        }
    }
}

TEST(WebKeys, TheBrowsersOwnCases) {
    struct Case {
        const char* what;
        BrowserKeyUse use;
        bool makesWord;
        uint16_t word;
        bool taken;
    };
    const Case cases[] = {
        // AltGr types a character, on systems that report it as Ctrl+Alt too.
        {"AltGr+Q", Press("@", "KeyQ", false, true, true, false, true), true, CharKey('@'), true},
        {"AltGr+E", Press("\xE2\x82\xAC", "KeyE", false, false, false, false, true), false, 0,
         true},
        {"AltGr+F1", Press("F1", "F1", false, false, false, false, true), true, 0x3B00, true},
        // Characters of code page 437; one it lacks is still the page's key.
        {"é", Press("\xC3\xA9", "Digit2"), true, 0x0082, true},
        {"€", Press("\xE2\x82\xAC", "KeyE"), false, 0, true},
        // Layouts whose letters are not Latin, and Option on a Mac, keep the
        // combinations of the key's place.
        {"Ctrl+ф", Press("\xD1\x84", "KeyA", false, true), true, 0x1E01, true},
        {"ф", Press("\xD1\x84", "KeyA"), false, 0, true},
        {"Option+a", Press("\xC3\xA5", "KeyA", false, false, true), true, 0x1E00, true},
        // Left to the browser: dead keys, shift keys alone, the system's
        // shortcuts, keys the PC keyboard lacks, nothing at all.
        {"dead key", Press("Dead", "BracketLeft"), false, 0, false},
        {"Shift alone", Press("Shift", "ShiftLeft", true), false, 0, false},
        {"AltGr alone", Press("AltGraph", "AltRight", false, false, false, false, true), false, 0,
         false},
        {"Meta+R", Press("r", "KeyR", false, false, false, true), false, 0, false},
        {"Ctrl+,", Press(",", "Comma", false, true), false, 0, false},
        {"volume key", Press("AudioVolumeUp", "AudioVolumeUp"), false, 0, false},
        {"F13", Press("F13", "F13"), false, 0, false},
        {"empty", Press("", ""), false, 0, false},
        // Ctrl+Break as some systems name it.
        {"Ctrl+Cancel", Press("Cancel", "Pause", false, true), true, 0x0000, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.use.makesWord, c.makesWord) << c.what;
        EXPECT_EQ(c.use.taken, c.taken) << c.what;
        if (c.makesWord) {
            EXPECT_EQ(c.use.word, c.word) << c.what;
        }
        EXPECT_FALSE(c.use.fullScreen) << c.what;
    }
}

TEST(WebKeys, PastedTextIsTypedKeyByKey) {
    const uint16_t enter = BiosKey(28, machine::kKeyEnter);
    const uint16_t tab = BiosKey(15, machine::kKeyTab);
    // Line ends of every kind are one Enter each; a tab is Tab; a control
    // character and one that code page 437 lacks are left out.
    const std::vector<uint16_t> expected = {CharKey('d'), CharKey('e'), CharKey('l'),  enter,
                                            CharKey('C'), tab,          CharKey(0x82), enter,
                                            enter,        CharKey('x')};
    EXPECT_EQ(hosts::PastedKeys("del\r\nC\t\xE2\x82\xAC\xC3\xA9\n\r\x01x"), expected);
    EXPECT_TRUE(hosts::PastedKeys("").empty());
    EXPECT_TRUE(hosts::PastedKeys("\xFF\xFE").empty());  // not UTF-8 at all
    // Cut to the field's room: the first keys only, however long the text.
    const std::vector<uint16_t> cut = hosts::PastedKeys(std::string(10000000, 'U'), 3);
    EXPECT_EQ(cut, std::vector<uint16_t>(3, machine::CharKey('U')));
    EXPECT_EQ(hosts::PastedKeys("del\r\nC", 3), hosts::PastedKeys("del\r"))
        << "the answer and its Enter";
    EXPECT_EQ(hosts::PastedKeys("dela\r\nC", 3), hosts::PastedKeys("del")) << "cut: no Enter";
    EXPECT_EQ(hosts::PastedKeys(std::string(10000000, '\n'), 3).size(), 1u);
    EXPECT_EQ(hosts::PastedKeys("d\xC3\xA9l", 2), hosts::PastedKeys("d\xC3\xA9"));
}

// What an on-screen keyboard types without key codes: the page's text input
// before and after each input event.
TEST(WebKeys, EditsOfTheTextInputAreTypedAndTakenBackAsKeys) {
    const uint16_t bs = BiosKey(14, machine::kKeyBackspace);
    const uint16_t enter = BiosKey(28, machine::kKeyEnter);
    struct Case {
        const char* what;
        const char* before;
        const char* after;
        std::vector<uint16_t> keys;
    };
    const Case cases[] = {
        {"a letter", "Sir", "Siri", {CharKey('i')}},
        {"a word at once", "", "UMa", {CharKey('U'), CharKey('M'), CharKey('a')}},
        {"a letter taken away", "Siri", "Sir", {bs}},
        {"nothing changed", "Vega", "Vega", {}},
        // Autocorrect replaces the word: back to where it differs, then the rest.
        {"an autocorrected word",
         "Srius ",
         "Sirius ",
         {bs, bs, bs, bs, bs, CharKey('i'), CharKey('r'), CharKey('i'), CharKey('u'), CharKey('s'),
          CharKey(' ')}},
        // A composed character replaces the mark typed first; a mark that
        // code page 437 lacks was never typed.
        {"a composition", "pi~", "pi\xC3\xB1", {bs, CharKey(0xA4)}},
        {"a composition of a mark the PC lacks", "Den\xC2\xB4", "Den\xC3\xA9", {CharKey(0x82)}},
        {"the whole text cleared", "M31", "", {bs, bs, bs}},
        // A character code page 437 lacks was never typed, so is not taken back.
        {"a character the PC lacks", "a\xE2\x82\xAC", "a", {}},
        {"a line end typed", "del", "del\n", {enter}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hosts::EditedTextKeys(c.before, c.after), c.keys) << c.what;
    }
}

TEST(WebKeys, InputEventsWithoutTextAreTheirKeys) {
    struct Case {
        const char* type;
        bool known;
        uint16_t word;
    };
    const Case cases[] = {
        {"insertLineBreak", true, BiosKey(28, machine::kKeyEnter)},
        {"insertParagraph", true, BiosKey(28, machine::kKeyEnter)},
        {"deleteContentBackward", true, BiosKey(14, machine::kKeyBackspace)},
        {"deleteContentForward", true, Press("Delete", "Delete").word},
        {"insertText", false, 0},
        {"historyUndo", false, 0},
    };
    for (const Case& c : cases) {
        uint16_t word = 0;
        EXPECT_EQ(hosts::InputActionKey(c.type, &word), c.known) << c.type;
        if (c.known) {
            EXPECT_EQ(word, c.word) << c.type;
        }
    }
}
