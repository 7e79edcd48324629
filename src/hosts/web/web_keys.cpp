#include "hosts/web/web_keys.h"

#include <cstdlib>

#include "machine/codepage.h"
#include "machine/keyboard.h"
#include "machine/machine.h"

namespace hosts {

// A host is written in the machine's own vocabulary (keys, screens, events).
using namespace machine;

namespace {

struct NamedBrowserKey {
    const char* name;  // KeyboardEvent.key
    int key;
};

// The keypad's keys with Num Lock off report these names too.
constexpr NamedBrowserKey kNamedKeys[] = {
    {"Home", kPcHome},           {"ArrowUp", kPcUp},       {"PageUp", kPcPgUp},
    {"ArrowLeft", kPcLeft},      {"ArrowRight", kPcRight}, {"End", kPcEnd},
    {"ArrowDown", kPcDown},      {"PageDown", kPcPgDn},    {"Insert", kPcIns},
    {"Delete", kPcDel},          {"Enter", kPcEnter},      {"Escape", kPcEscape},
    {"Backspace", kPcBackspace}, {"Tab", kPcTab},          {"PrintScreen", kPcPrintScreen},
    {"Pause", kPcPause},         {"Cancel", kPcPause},  // Ctrl+Pause, as some systems name it
};

// Input events that act as one key, as the on-screen keyboards send them.
constexpr NamedBrowserKey kInputActions[] = {
    {"insertLineBreak", kPcEnter},
    {"insertParagraph", kPcEnter},
    {"deleteContentBackward", kPcBackspace},
    {"deleteContentForward", kPcDel},
};

// A character of code page 437 that the answer line takes as a key.
bool IsTypable(uint8_t ch) {
    return ch >= 0x20 && ch != 0x7F;
}

// The keys whose Ctrl and Alt combinations the BIOS knows by their place on
// the keyboard, named by the character they type unshifted.
struct PlacedKey {
    const char* code;  // KeyboardEvent.code
    char ch;
};

constexpr PlacedKey kPlacedKeys[] = {
    {"Minus", '-'},      {"Equal", '='},        {"BracketLeft", '['},
    {"Backslash", '\\'}, {"BracketRight", ']'}, {"Space", ' '},
};

// True when a key name is one typed character (a single UTF-8 sequence)
// rather than the name of a key such as "Enter" or "Dead".
bool IsOneCharacter(const std::string& s) {
    if (s.empty() || (static_cast<uint8_t>(s[0]) & 0xC0) == 0x80) {
        return false;
    }
    if (static_cast<uint8_t>(s[0]) < 0x80) {
        return s.size() == 1;
    }
    for (size_t i = 1; i < s.size(); ++i) {
        if ((static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) {
            return false;
        }
    }
    return s.size() > 1;
}

// The PC key of a press, or 0 when it is none of the named or placed keys.
int PcKeyOf(const BrowserKeyPress& press) {
    const std::string& key = press.key;
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        const int n = std::atoi(key.c_str() + 1);
        if (n >= 1 && n <= 12 && key == "F" + std::to_string(n)) {
            return kPcF1 + n - 1;
        }
    }
    for (const NamedBrowserKey& k : kNamedKeys) {
        if (key == k.name) {
            return k.key;
        }
    }
    // A letter is the letter the layout types, as the window's keys are; a
    // layout that types no Latin letter there still has the key's place.
    if (key.size() == 1 && ((key[0] >= 'a' && key[0] <= 'z') || (key[0] >= 'A' && key[0] <= 'Z'))) {
        return key[0] | 0x20;
    }
    const std::string& code = press.code;
    if (code.size() == 4 && code.compare(0, 3, "Key") == 0 && code[3] >= 'A' && code[3] <= 'Z') {
        return code[3] | 0x20;
    }
    if (code.size() == 6 && code.compare(0, 5, "Digit") == 0 && code[5] >= '0' && code[5] <= '9') {
        return code[5];
    }
    for (const PlacedKey& k : kPlacedKeys) {
        if (code == k.code) {
            return k.ch;
        }
    }
    return 0;
}

// The key words of text in code page 437, typed key by key: line ends are
// Enter, tabs Tab, other control characters left out. With a limit (a
// field's room), at most limit characters, and nothing after the first line
// end or tab, which leaves the field.
void AppendTypedKeys(const std::string& cp437, std::vector<uint16_t>* keys,
                     size_t limit = SIZE_MAX) {
    const bool cut = limit != SIZE_MAX;
    size_t typed = 0;
    uint8_t previous = 0;
    for (char c : cp437) {
        const uint8_t ch = static_cast<uint8_t>(c);
        uint16_t word = 0;
        if (ch == '\r' || (ch == '\n' && previous != '\r')) {
            PcKeyWord(kPcEnter, false, false, false, &word);
            keys->push_back(word);
        } else if (ch == '\t') {
            PcKeyWord(kPcTab, false, false, false, &word);
            keys->push_back(word);
        } else if (IsTypable(ch)) {
            if (typed == limit) {
                break;
            }
            keys->push_back(CharKey(ch));
            ++typed;
        }
        if (cut && word != 0) {
            break;  // the line end or tab leaves the field: the rest is not its
        }
        previous = ch;
    }
}

}  // namespace

BrowserKeyUse TranslateBrowserKey(const BrowserKeyPress& press) {
    BrowserKeyUse use;
    if (press.meta) {
        return use;  // the system's and the browser's own shortcuts
    }
    // AltGr types characters; only a plain Alt (and Ctrl) make combinations.
    const bool ctrl = press.ctrl && !press.altGraph;
    const bool alt = press.alt && !press.altGraph;
    const int pcKey = PcKeyOf(press);
    if (pcKey == kPcEnter && alt && !ctrl && !press.shift) {
        use.fullScreen = true;
        use.taken = true;
        return use;
    }
    if (ctrl && !alt && pcKey == 'v') {
        return use;  // Ctrl+V pastes; the pasted text arrives as keys
    }
    if (pcKey != 0 && PcKeyWord(pcKey, press.shift, ctrl, alt, &use.word)) {
        use.makesWord = true;
        use.taken = true;
        return use;
    }
    if (!IsOneCharacter(press.key) || ctrl || alt) {
        return use;  // modifiers, dead keys, and combinations the PC lacks
    }
    // A typed character is the page's even when code page 437 lacks it.
    use.taken = true;
    std::string code;
    if (Utf8ToCp437(press.key, &code) && code.size() == 1) {
        const uint8_t ch = static_cast<uint8_t>(code[0]);
        if (ch >= 0x20 && ch != 0x7F) {
            use.makesWord = true;
            use.word = CharKey(ch);
        }
    }
    return use;
}

std::vector<uint16_t> PastedKeys(const std::string& utf8, size_t limit) {
    const bool cut = limit != SIZE_MAX;
    std::vector<uint16_t> keys;
    // A character takes at most four bytes: the text beyond what the keys can
    // use (the characters and the line end after them) is not converted at all.
    const size_t used = cut && limit < utf8.size() / 4 - 2 ? (limit + 2) * 4 : utf8.size();
    AppendTypedKeys(Utf8ToCp437Lenient(utf8.substr(0, used)), &keys, limit);
    return keys;
}

std::vector<uint16_t> EditedTextKeys(const std::string& before, const std::string& after) {
    const std::string was = Utf8ToCp437Lenient(before);
    const std::string now = Utf8ToCp437Lenient(after);
    size_t same = 0;
    while (same < was.size() && same < now.size() && was[same] == now[same]) {
        ++same;
    }
    std::vector<uint16_t> keys;
    uint16_t backspace = 0;
    PcKeyWord(kPcBackspace, false, false, false, &backspace);
    for (size_t i = same; i < was.size(); ++i) {
        if (IsTypable(static_cast<uint8_t>(was[i]))) {
            keys.push_back(backspace);
        }
    }
    // The new tail is typed as pasted text is: a line end there is Enter.
    AppendTypedKeys(now.substr(same), &keys);
    return keys;
}

bool InputActionKey(const std::string& inputType, uint16_t* word) {
    for (const NamedBrowserKey& k : kInputActions) {
        if (inputType == k.name) {
            return PcKeyWord(k.key, false, false, false, word);
        }
    }
    return false;
}

}  // namespace hosts
