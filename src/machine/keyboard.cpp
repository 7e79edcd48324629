/*
 * Translates characters, key names and key presses with their modifiers into BIOS key words, the
 * scan code in the high byte and the character in the low one. The lookups share one set of scan
 * code tables and only hand the word back; nothing is put into the input queue here. The rest
 * keeps what a host needs to know about typing: how many keys a paste may bring, which rectangles
 * of the picture take typing, and whether they take numbers. That state lives in function-local
 * statics, and the two scope classes change part of it and put the former value back when they
 * end.
 */
#include "machine/keyboard.h"

#include <utility>

#include "machine/codepage.h"
#include "machine/machine.h"
#include "machine/textscreen.h"

namespace machine {

namespace {

// CtrlBreak's word is 0, so a lookup reports success by its bool and never by a nonzero word.
struct NamedKey {
    const char* name;
    uint16_t key;
};

// F11 and F12 stand here because their scan codes do not follow F10's; KeyByName computes F1 to
// F10 by counting up.
constexpr NamedKey kNamedKeys[] = {
    {"Enter", BiosKey(28, kKeyEnter)},
    {"Esc", BiosKey(1, kKeyEscape)},
    {"Tab", BiosKey(15, kKeyTab)},
    {"ShiftTab", BiosKey(kScanShiftTab, 0)},
    {"Backspace", BiosKey(14, kKeyBackspace)},
    {"CtrlBackspace", BiosKey(14, kKeyCtrlBackspace)},
    {"Space", BiosKey(57, ' ')},
    {"Del", BiosKey(kScanDel, 0)},
    {"Ins", BiosKey(kScanIns, 0)},
    {"Home", BiosKey(kScanHome, 0)},
    {"End", BiosKey(kScanEnd, 0)},
    {"PgUp", BiosKey(kScanPgUp, 0)},
    {"PgDn", BiosKey(kScanPgDn, 0)},
    {"Up", BiosKey(kScanUp, 0)},
    {"Down", BiosKey(kScanDown, 0)},
    {"Left", BiosKey(kScanLeft, 0)},
    {"Right", BiosKey(kScanRight, 0)},
    {"CtrlLeft", BiosKey(kScanCtrlLeft, 0)},
    {"CtrlRight", BiosKey(kScanCtrlRight, 0)},
    {"CtrlHome", BiosKey(kScanCtrlHome, 0)},
    {"CtrlEnd", BiosKey(kScanCtrlEnd, 0)},
    {"CtrlPgUp", BiosKey(kScanCtrlPgUp, 0)},
    {"CtrlPgDn", BiosKey(kScanCtrlPgDn, 0)},
    {"CtrlPrtSc", BiosKey(kScanCtrlPrtSc, 0)},
    // The BIOS stores an empty word for Ctrl-Break; with break checking off
    // it is just another key.
    {"CtrlBreak", 0x0000},
    {"F11", BiosKey(kScanF11, 0)},
    {"F12", BiosKey(kScanF12, 0)},
};

// Scan codes of the US keyboard for the printable ASCII characters 32-126.
constexpr uint8_t kAsciiScans[95] = {
    57, 2,  40, 4,  5,  6,  8,  40, 10, 11, 9,  13, 51, 12, 52, 53,  //  !"#$%&'()*+,-./
    11, 2,  3,  4,  5,  6,  7,  8,  9,  10, 39, 39, 51, 13, 52, 53,  // 0-9 :;<=>?
    3,  30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // @A-O
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 7,  12,  // P-Z [\]^_
    41, 30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50, 49, 24,  // `a-o
    25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44, 26, 43, 27, 41,      // p-z {|}~
};

// Scan codes of a navigation key, plain and with Ctrl and Alt as the BIOS
// reports them.
struct NavKey {
    int key;
    uint8_t plain, ctrl, alt;
};

// The low byte of these words is 0, so ReadKey hands them out as 0 and then the scan code.
constexpr NavKey kNavKeys[] = {
    {kPcHome, kScanHome, kScanCtrlHome, 151},
    {kPcUp, kScanUp, 141, 152},
    {kPcPgUp, kScanPgUp, kScanCtrlPgUp, 153},
    {kPcLeft, kScanLeft, kScanCtrlLeft, 155},
    {kPcRight, kScanRight, kScanCtrlRight, 157},
    {kPcEnd, kScanEnd, kScanCtrlEnd, 159},
    {kPcDown, kScanDown, 145, 160},
    {kPcPgDn, kScanPgDn, kScanCtrlPgDn, 161},
    {kPcIns, kScanIns, 146, 162},
    {kPcDel, kScanDel, 147, 163},
};

// Function keys: F1-F10 plain 59-68, Shift 84-93, Ctrl 94-103, Alt 104-113;
// F11 and F12 133/134, Shift 135/136, Ctrl 137/138, Alt 139/140.
uint16_t FunctionKeyWord(int n, bool shift, bool ctrl, bool alt) {
    int scan = 0;
    if (n <= 10) {
        // With several modifiers held, Alt wins over Ctrl and Ctrl over Shift. Ctrl with F3 gives
        // 94 + 2 = 96.
        scan = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
        scan += n - 1;
    } else {
        scan = alt ? 139 : ctrl ? 137 : shift ? 135 : 133;
        scan += n - 11;
    }
    return BiosKey(static_cast<uint8_t>(scan), 0);
}

// Alt with a digit or - or = gives scan codes 120-131 and no character.
uint8_t AltTopRowScan(int key) {
    // The codes follow the order of the top row, where 0 comes after 9: '1' is 120, '9' is 128 and
    // '0' is 129.
    if (key >= '1' && key <= '9') {
        return static_cast<uint8_t>(120 + (key - '1'));
    }
    switch (key) {
        case '0':
            return 129;
        case '-':
            return 130;
        case '=':
            return 131;
        default:
            // 0 tells PcKeyWord that the key is not one of this row.
            return 0;
    }
}

// Ctrl with punctuation gives the remaining control characters.
bool CtrlPunctuation(int key, uint16_t* word) {
    // key is the unshifted key, so '6' stands for Ctrl+^ and '-' for Ctrl+_. *word is written only
    // when the result is true.
    switch (key) {
        case '[':
            *word = BiosKey(26, 27);
            return true;
        case '\\':
            *word = BiosKey(43, 28);
            return true;
        case ']':
            *word = BiosKey(27, 29);
            return true;
        case '6':
            *word = BiosKey(7, 30);
            return true;
        case '-':
            *word = BiosKey(12, 31);
            return true;
        case '2':
            *word = BiosKey(3, 0);  // Ctrl+@ is the NUL character, scan code 3
            return true;
        default:
            return false;
    }
}

}  // namespace

uint8_t CharScan(uint8_t ch) {
    if (ch >= 32 && ch <= 126) {
        return kAsciiScans[ch - 32];
    }
    // These come before the Ctrl+letter range because they overlap it: code 8 is both Backspace
    // and Ctrl+H, and must get scan code 14, not that of H.
    switch (ch) {
        case kKeyBackspace:
        case kKeyCtrlBackspace:
            return 14;
        case kKeyTab:
            return 15;
        case kKeyEnter:
            return 28;
        case kKeyEscape:
            return 1;
        default:
            break;
    }
    if (ch >= 1 && ch <= 26) {
        return LetterScan(static_cast<char>('A' + ch - 1));  // Ctrl+letter
    }
    // No key of the table types this character, as with the codes from 128 up.
    return 0;
}

// A character without a key still gets a word, with scan code 0. 'A' gives scan code 30 and
// character 65, the word 0x1E41.
uint16_t CharKey(uint8_t ch) {
    return BiosKey(CharScan(ch), ch);
}

// Names are matched exactly, case included. *key is left alone when the result is false.
bool KeyByName(const std::string& name, uint16_t* key) {
    for (const NamedKey& k : kNamedKeys) {
        if (name == k.name) {
            *key = k.key;
            return true;
        }
    }
    // The digits are compared as text, so "F01" is no key, and a lone "F" goes on to be read as
    // the letter.
    for (int n = 1; n <= 10; ++n) {
        if (name.size() > 1 && name[0] == 'F' &&
            name.compare(1, std::string::npos, std::to_string(n)) == 0) {
            *key = BiosKey(static_cast<uint8_t>(kScanF1 + n - 1), 0);
            return true;
        }
    }
    if (name.size() == 6 && name.compare(0, 5, "Ctrl-") == 0 && name[5] >= 'A' && name[5] <= 'Z') {
        // Ctrl-C gives 'C' - 'A' + 1 = 3.
        const uint8_t code = static_cast<uint8_t>(name[5] - 'A' + 1);
        *key = BiosKey(LetterScan(name[5]), code);
        return true;
    }
    if (name.size() == 5 && name.compare(0, 4, "Alt-") == 0 && name[4] >= 'A' && name[4] <= 'Z') {
        *key = BiosKey(LetterScan(name[4]), 0);
        return true;
    }
    // What is left must be UTF-8 for a single code page 437 character. Control codes and 127 are
    // refused, as they are reached by the names above.
    std::string code;
    if (Utf8ToCp437(name, &code) && code.size() == 1) {
        const uint8_t ch = static_cast<uint8_t>(code[0]);
        if (ch >= 32 && ch != 127) {
            *key = CharKey(ch);
            return true;
        }
    }
    return false;
}

// False leaves *word untouched and means the key has no word here, as for a letter without Ctrl or
// Alt. Letters are expected as 'a' to 'z', whatever Shift does.
bool PcKeyWord(int key, bool shift, bool ctrl, bool alt, uint16_t* word) {
    if (key >= kPcF1 && key < kPcF1 + 12) {
        *word = FunctionKeyWord(key - kPcF1 + 1, shift, ctrl, alt);
        return true;
    }
    // Alt wins over Ctrl, and Shift makes no difference to these keys.
    for (const NavKey& k : kNavKeys) {
        if (key == k.key) {
            *word = BiosKey(alt ? k.alt : ctrl ? k.ctrl : k.plain, 0);
            return true;
        }
    }
    switch (key) {
        case kPcEnter:
            *word = ctrl ? BiosKey(28, 10) : alt ? BiosKey(28, 0) : BiosKey(28, kKeyEnter);
            return true;
        case kPcEscape:
            *word = BiosKey(1, kKeyEscape);
            return true;
        case kPcBackspace:
            *word = alt ? BiosKey(14, 0) : BiosKey(14, ctrl ? kKeyCtrlBackspace : kKeyBackspace);
            return true;
        case kPcTab:
            *word = ctrl    ? BiosKey(148, 0)
                    : shift ? BiosKey(kScanShiftTab, 0)
                            : BiosKey(15, kKeyTab);
            return true;
        case kPcPrintScreen:
            if (ctrl) {
                *word = BiosKey(kScanCtrlPrtSc, 0);
                return true;
            }
            return false;  // the BIOS prints the screen and buffers nothing
        case kPcPause:
            if (ctrl) {
                *word = 0x0000;  // Ctrl-Break: an empty word, and nothing more
                return true;
            }
            return false;
        default:
            break;
    }
    if (key >= 'a' && key <= 'z') {
        const char letter = static_cast<char>('A' + (key - 'a'));
        if (alt) {
            *word = BiosKey(LetterScan(letter), 0);
            return true;
        }
        if (ctrl) {
            *word = BiosKey(LetterScan(letter), static_cast<uint8_t>(letter - 'A' + 1));
            return true;
        }
        return false;
    }
    if (alt && AltTopRowScan(key) != 0) {
        *word = BiosKey(AltTopRowScan(key), 0);
        return true;
    }
    // Ctrl and Alt together make no control character: with both held, '[' ends in false.
    if (ctrl && !alt) {
        if (CtrlPunctuation(key, word)) {
            return true;
        }
        if (key == ' ') {
            *word = CharKey(' ');
            return true;
        }
    }
    return false;
}

namespace {

int& Room() {
    static int room = kPasteRoomOutsideFields;
    return room;
}

}  // namespace

void SetPasteRoom(int keys) {
    // Zero or less brings back the room that holds outside fields.
    Room() = keys > 0 ? keys : kPasteRoomOutsideFields;
}

int PasteRoom() {
    return Room();
}

namespace {

std::vector<TypingArea>& Areas() {
    static std::vector<TypingArea> areas;
    return areas;
}

// While true, this overrides the areas' own number flags; false leaves each area to its flag.
bool& NumbersRead() {
    static bool numbers = false;
    return numbers;
}

}  // namespace

// The result is a copy, so it stays as it was when the areas are replaced later.
std::vector<TypingArea> TypingAreas() {
    return Areas();
}

void SetTypingAreas(std::vector<TypingArea> areas) {
    Areas() = std::move(areas);
}

bool InTypingArea(int x, int y, int pictureWidth, int pictureHeight) {
    return TypingAt(x, y, pictureWidth, pictureHeight) != Typing::None;
}

Typing TypingAt(int x, int y, int pictureWidth, int pictureHeight) {
    if (x < 0 || y < 0 || pictureWidth <= 0 || pictureHeight <= 0) {
        return Typing::None;
    }
    // The host's picture may still be the one of the mode before.
    const bool text = VideoMode() == kModeText;
    // Multiplying first keeps the fraction, and long long keeps the product from overflowing. In
    // text mode, x 320 of a picture 640 wide becomes 320 * 720 / 640 = 360.
    const long long px =
        static_cast<long long>(x) * (text ? kTextPixelWidth : kScreenWidth) / pictureWidth;
    const long long py =
        static_cast<long long>(y) * (text ? kTextPixelHeight : kScreenHeight) / pictureHeight;
    for (const TypingArea& a : Areas()) {
        // The right and bottom edges lie outside the area, so neighbours that share an edge share
        // no pixel. Where areas overlap, the first in the list decides.
        if (px >= a.x0 && px < a.x1 && py >= a.y0 && py < a.y1) {
            return a.number || NumbersRead() ? Typing::Number : Typing::Text;
        }
    }
    return Typing::None;
}

// One area that takes text is enough for Text; Number needs every area to take numbers.
Typing TypingNow() {
    if (Areas().empty()) {
        return Typing::None;
    }
    for (const TypingArea& a : Areas()) {
        if (!a.number && !NumbersRead()) {
            return Typing::Text;
        }
    }
    return Typing::Number;
}

// before_ is read before the body changes the flag, so nested scopes unwind to the value each one
// found.
NumberTypingWhile::NumberTypingWhile(bool number) : before_(NumbersRead()) {
    NumbersRead() = number;
}

NumberTypingWhile::~NumberTypingWhile() {
    NumbersRead() = before_;
}

// The old areas are copied before the new ones replace them.
TypingAreasWhile::TypingAreasWhile(std::vector<TypingArea> areas) : before_(TypingAreas()) {
    SetTypingAreas(std::move(areas));
}

// Areas set by other calls during the scope are discarded here too.
TypingAreasWhile::~TypingAreasWhile() {
    SetTypingAreas(std::move(before_));
}

}  // namespace machine
