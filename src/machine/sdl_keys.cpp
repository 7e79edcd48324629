#include "machine/sdl_keys.h"

#include "machine/keyboard.h"
#include "machine/machine.h"

namespace machine {

namespace {

// Scan codes of a navigation key, plain and with Ctrl and Alt as the BIOS
// reports them (0: the BIOS makes no key of that combination).
struct NavKey {
    SDL_Keycode sym;
    SDL_Keycode keypad;  // the keypad key that acts the same with Num Lock off
    uint8_t plain, ctrl, alt;
};

constexpr NavKey kNavKeys[] = {
    {SDLK_HOME, SDLK_KP_7, kScanHome, kScanCtrlHome, 151},
    {SDLK_UP, SDLK_KP_8, kScanUp, 141, 152},
    {SDLK_PAGEUP, SDLK_KP_9, kScanPgUp, kScanCtrlPgUp, 153},
    {SDLK_LEFT, SDLK_KP_4, kScanLeft, kScanCtrlLeft, 155},
    {SDLK_RIGHT, SDLK_KP_6, kScanRight, kScanCtrlRight, 157},
    {SDLK_END, SDLK_KP_1, kScanEnd, kScanCtrlEnd, 159},
    {SDLK_DOWN, SDLK_KP_2, kScanDown, 145, 160},
    {SDLK_PAGEDOWN, SDLK_KP_3, kScanPgDn, kScanCtrlPgDn, 161},
    {SDLK_INSERT, SDLK_KP_0, kScanIns, 146, 162},
    {SDLK_DELETE, SDLK_KP_PERIOD, kScanDel, 147, 163},
};

// Function keys: F1-F10 plain 59-68, Shift 84-93, Ctrl 94-103, Alt 104-113;
// F11 and F12 133/134, Shift 135/136, Ctrl 137/138, Alt 139/140.
bool FunctionKey(SDL_Keycode sym, bool shift, bool ctrl, bool alt, uint16_t* key) {
    int n = 0;
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        n = static_cast<int>(sym - SDLK_F1) + 1;
    } else {
        return false;
    }
    int scan = 0;
    if (n <= 10) {
        scan = alt ? 104 : ctrl ? 94 : shift ? 84 : 59;
        scan += n - 1;
    } else {
        scan = alt ? 139 : ctrl ? 137 : shift ? 135 : 133;
        scan += n - 11;
    }
    *key = BiosKey(static_cast<uint8_t>(scan), 0);
    return true;
}

// Alt with a digit or - or = gives scan codes 120-131 and no character.
uint8_t AltTopRowScan(SDL_Keycode sym) {
    if (sym >= SDLK_1 && sym <= SDLK_9) {
        return static_cast<uint8_t>(120 + (sym - SDLK_1));
    }
    switch (sym) {
        case SDLK_0:
            return 129;
        case SDLK_MINUS:
            return 130;
        case SDLK_EQUALS:
            return 131;
        default:
            return 0;
    }
}

// Ctrl with punctuation gives the remaining control characters.
bool CtrlPunctuation(SDL_Keycode sym, uint16_t* key) {
    switch (sym) {
        case SDLK_LEFTBRACKET:
            *key = BiosKey(26, 27);
            return true;
        case SDLK_BACKSLASH:
            *key = BiosKey(43, 28);
            return true;
        case SDLK_RIGHTBRACKET:
            *key = BiosKey(27, 29);
            return true;
        case SDLK_6:
            *key = BiosKey(7, 30);
            return true;
        case SDLK_MINUS:
            *key = BiosKey(12, 31);
            return true;
        case SDLK_2:
            *key = BiosKey(3, 0);  // Ctrl+@ is the NUL character, scan code 3
            return true;
        default:
            return false;
    }
}

}  // namespace

bool IsFullScreenToggle(SDL_Keycode sym, uint16_t mod) {
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) &&
           !(mod & (KMOD_CTRL | KMOD_SHIFT));
}

bool TranslateKey(SDL_Keycode sym, uint16_t mod, uint16_t* key) {
    const bool shift = mod & KMOD_SHIFT;
    const bool ctrl = mod & KMOD_CTRL;
    // AltGr (Mode) types characters on many layouts; only a plain Alt is Alt.
    const bool alt = (mod & KMOD_ALT) && !(mod & KMOD_MODE);
    const bool numLock = mod & KMOD_NUM;

    if (FunctionKey(sym, shift, ctrl, alt, key)) {
        return true;
    }
    for (const NavKey& k : kNavKeys) {
        if (sym == k.sym || (sym == k.keypad && !numLock)) {
            const uint8_t scan = alt ? k.alt : ctrl ? k.ctrl : k.plain;
            *key = BiosKey(scan, 0);
            return true;
        }
    }
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            *key = ctrl ? BiosKey(28, 10) : alt ? BiosKey(28, 0) : BiosKey(28, kKeyEnter);
            return true;
        case SDLK_ESCAPE:
            *key = BiosKey(1, kKeyEscape);
            return true;
        case SDLK_BACKSPACE:
            *key = alt ? BiosKey(14, 0) : BiosKey(14, ctrl ? kKeyCtrlBackspace : kKeyBackspace);
            return true;
        case SDLK_TAB:
            *key = ctrl    ? BiosKey(148, 0)
                   : shift ? BiosKey(kScanShiftTab, 0)
                           : BiosKey(15, kKeyTab);
            return true;
        case SDLK_PRINTSCREEN:
            if (ctrl) {
                *key = BiosKey(kScanCtrlPrtSc, 0);
                return true;
            }
            return false;  // the BIOS prints the screen and buffers nothing
        case SDLK_PAUSE:
            if (ctrl) {
                *key = 0x0000;  // Ctrl-Break: an empty word, and nothing more
                return true;
            }
            return false;
        default:
            break;
    }
    if (sym >= SDLK_a && sym <= SDLK_z) {
        const char letter = static_cast<char>('A' + (sym - SDLK_a));
        if (alt) {
            *key = BiosKey(LetterScan(letter), 0);
            return true;
        }
        if (ctrl) {
            *key = BiosKey(LetterScan(letter), static_cast<uint8_t>(letter - 'A' + 1));
            return true;
        }
        return false;
    }
    if (alt && AltTopRowScan(sym) != 0) {
        *key = BiosKey(AltTopRowScan(sym), 0);
        return true;
    }
    if (ctrl && !alt) {
        if (CtrlPunctuation(sym, key)) {
            return true;
        }
        if (sym == SDLK_SPACE) {
            *key = CharKey(' ');
            return true;
        }
    }
    return false;
}

}  // namespace machine
