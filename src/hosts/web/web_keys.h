// From a browser's key presses, pasted text and what a device's on-screen
// keyboard types into the page's text input to the BIOS key words a PC
// keyboard puts in its buffer: the same words as the window's keys give. The
// page asks for each press whether it is the program's, so that a key the
// program uses never also acts in the browser (F1 help, Backspace going back,
// Tab moving the focus). Plain C++, so that the native tests check it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hosts {

// A keydown as the browser reports it.
struct BrowserKeyPress {
    std::string key;   // KeyboardEvent.key: "a", "A", "Enter", "F1", "é", "Dead", ...
    std::string code;  // KeyboardEvent.code, the key's place: "KeyA", "Digit1", "Numpad7", ...
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
    bool meta = false;
    bool altGraph = false;  // getModifierState("AltGraph"): the press types a character
};

// What a press means to the program.
struct BrowserKeyUse {
    bool makesWord = false;  // word goes into the BIOS buffer
    uint16_t word = 0;
    bool taken = false;       // the browser must not act on the press
    bool fullScreen = false;  // Alt+Enter: the page switches full screen, as the window does
};

BrowserKeyUse TranslateBrowserKey(const BrowserKeyPress& press);

// The key words of pasted text, typed key by key: line ends are Enter, tabs
// Tab; other control characters and characters code page 437 lacks are left out.
// With a limit (the field's room): the first line only, at most limit
// characters and then its line end or tab; the rest of the text is not looked
// at.
std::vector<uint16_t> PastedKeys(const std::string& utf8, size_t limit = SIZE_MAX);

// The key words of an edit of the page's text input, which a device's own
// keyboard types into without key codes (its input events): the text it held
// before and holds now, caret at the end. A character typed is its key, one
// taken away a Backspace, so a composed character or an autocorrected word
// becomes Backspaces over the changed tail and the new tail typed; characters
// code page 437 lacks were never typed and are not taken back.
std::vector<uint16_t> EditedTextKeys(const std::string& before, const std::string& after);

// The key of an input event that changes no text (an inputType such as
// "insertLineBreak" is Enter, "deleteContentBackward" on an empty input is
// Backspace); false when the type is none of these.
bool InputActionKey(const std::string& inputType, uint16_t* word);

}  // namespace hosts
