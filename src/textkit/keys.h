// The program's one vocabulary of keys above the machine: the toolkit's key
// codes, which the menus, prompts and forms read, the answer line's editor
// reads in its 8-bit form, and the tests press. The machine alone speaks in
// BIOS key words (its character and scan codes, machine.h, which the codes
// are made from); tk::KeyCodeOf (screen.h) turns a word into a code.
//
// An ordinary key is its character code (1-255): the printable characters
// are themselves, Ctrl with a letter is 1-26 (CtrlKey). An extended key is
// 128 + its scan code, except that scan codes 128 to 140 give scan code + 6.
// Mouse events are 128 up, 129 down, 130 left, 131 right, 132 right button,
// 133 left button. The host's pointer has codes of its own above the byte
// (256 moved, 257 left press, 258 right press, 259 left release). Ctrl-Break, for which the
// BIOS stores an empty word, is -1.
//
// The answer line's editor keeps only the low byte of 128 + the scan code,
// so its extended keys are the same numbers below 256 (entry/editor.h).
#pragma once

#include "machine/machine.h"  // the keyboard's character and scan codes

namespace tk {

// The code of an extended key's scan code (the second code the BIOS gives).
constexpr int ExtendedKey(int scan) {
    return scan >= 128 && scan <= 140 ? scan + 6 : 128 + scan;
}

enum Key : int {
    kKeyCtrlBreak = -1,  // the BIOS's empty word; a reader with break checking off drops it
    kKeyBackspace = machine::kKeyBackspace,
    kKeyTab = machine::kKeyTab,
    kKeyEnter = machine::kKeyEnter,
    kKeyEscape = machine::kKeyEscape,
    kKeySpace = ' ',
    kKeyCtrlBackspace = machine::kKeyCtrlBackspace,
    kMouseUp = 128,
    kMouseDown = 129,
    kMouseLeft = 130,
    kMouseRight = 131,
    kMouseRightButton = 132,
    kMouseLeftButton = 133,
    kKeyCtrlPgUp = ExtendedKey(machine::kScanCtrlPgUp),  // 138
    kKeyF11 = ExtendedKey(machine::kScanF11),            // 139
    kKeyF12 = ExtendedKey(machine::kScanF12),            // 140
    kKeyShiftTab = ExtendedKey(machine::kScanShiftTab),  // 143
    kKeyF1 = ExtendedKey(machine::kScanF1),              // 187; F1-F10 are 187-196
    kKeyF10 = ExtendedKey(machine::kScanF10),
    kKeyHome = ExtendedKey(machine::kScanHome),  // 199
    kKeyUp = ExtendedKey(machine::kScanUp),
    kKeyPgUp = ExtendedKey(machine::kScanPgUp),
    kKeyLeft = ExtendedKey(machine::kScanLeft),
    kKeyRight = ExtendedKey(machine::kScanRight),
    kKeyEnd = ExtendedKey(machine::kScanEnd),
    kKeyDown = ExtendedKey(machine::kScanDown),
    kKeyPgDn = ExtendedKey(machine::kScanPgDn),
    kKeyIns = ExtendedKey(machine::kScanIns),
    kKeyDel = ExtendedKey(machine::kScanDel),              // 211
    kKeyCtrlPrtSc = ExtendedKey(machine::kScanCtrlPrtSc),  // 242
    kKeyCtrlLeft = ExtendedKey(machine::kScanCtrlLeft),    // 243
    kKeyCtrlRight = ExtendedKey(machine::kScanCtrlRight),  // 244
    kKeyCtrlEnd = ExtendedKey(machine::kScanCtrlEnd),      // 245
    kKeyCtrlPgDn = ExtendedKey(machine::kScanCtrlPgDn),    // 246
    kKeyCtrlHome = ExtendedKey(machine::kScanCtrlHome),    // 247
    kPointerMoved = 256,
    kPointerLeftPress = 257,
    kPointerRightPress = 258,
    kPointerLeftRelease = 259,
};

// Ctrl with a letter 'A'-'Z': its control character, 1-26.
constexpr int CtrlKey(char letter) {
    return letter - 'A' + 1;
}

// The function key Fn, n from 1 to 12.
constexpr int FunctionKey(int n) {
    return n <= 10 ? kKeyF1 + n - 1 : kKeyF11 + n - 11;
}

// The scan code a keyboard sends for an extended key's code. Where two scan
// codes give one code, it is the one a keyboard sends with ch 0: 134-141 come
// from 128-135 (Alt with the top row, Ctrl-PgUp, F11, F12, Shift-F11), 142-146
// from 14-18 (Alt-Backspace, Shift-Tab, Alt-Q, Alt-W, Alt-E).
constexpr int ScanOfExtendedKey(int code) {
    return code >= 134 && code <= 141 ? code - 6 : code - 128;
}

// A character a field may take: the printable ASCII characters, 32-126.
constexpr bool IsTypedCharacter(int code) {
    return code >= 32 && code <= 126;
}

// Follows the left button over the items of a menu or the words of a prompt
// (pointed: the item under the pointer, 0 for none): a press keeps its item
// in *pressed, and a release is a click, true, only on the item it was
// pressed on, so that a press released elsewhere chooses nothing.
constexpr bool ClickedOnPressedItem(int key, int pointed, int* pressed) {
    if (key == kPointerLeftPress) {
        *pressed = pointed;
    }
    if (key != kPointerLeftRelease) {
        return false;
    }
    const bool clicked = pointed != 0 && pointed == *pressed;
    *pressed = 0;
    return clicked;
}

}  // namespace tk
