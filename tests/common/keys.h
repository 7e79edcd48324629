// Keys for the tests, in the program's one vocabulary: the toolkit's key
// codes (textkit/keys.h), characters as themselves. A test presses codes;
// this header turns each into what the keyboard or the mouse would send, so
// that BIOS words appear only in the tests of the machine that reads them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "hosts/headless/headless.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "textkit/keys.h"
#include "textkit/screen.h"

namespace zentest {

// The BIOS word a US keyboard sends for a key code: an ordinary key's code
// with its key's scan code, an extended key's scan code with no character,
// Ctrl-Break the empty word. Mouse and pointer codes are no keys.
inline uint16_t KeyWord(int code) {
    if (code == tk::kKeyCtrlBreak) {
        return 0;
    }
    if (code < 128) {
        return machine::CharKey(static_cast<uint8_t>(code));
    }
    return machine::BiosKey(static_cast<uint8_t>(tk::ScanOfExtendedKey(code)), 0);
}

inline void PressKey(int code) {
    machine::PushKey(KeyWord(code));
}

// The pixel at the middle of text cell col, row (1-based).
inline int CellX(int col) {
    return (col - 1) * 9 + 4;
}
inline int CellY(int row) {
    return (row - 1) * 16 + 8;
}

// A pointer event (tk::kPointerMoved, ...) over text cell col, row; 0, 0 is
// outside the picture. It is made on the screen the next reader shows: the
// screen before it is over (machine::NewScreen), so that it is not typed
// ahead on that one.
inline void PointAt(int code, int col, int row) {
    const machine::MouseEvent event =
        code == tk::kPointerLeftPress     ? machine::MouseEvent::LeftPress
        : code == tk::kPointerRightPress  ? machine::MouseEvent::RightPress
        : code == tk::kPointerLeftRelease ? machine::MouseEvent::LeftRelease
                                          : machine::MouseEvent::PointerMoved;
    if (code != tk::kPointerLeftRelease) {
        machine::NewScreen();
    }
    const bool outside = col == 0 && row == 0;
    machine::PushPointer(event, outside ? -1 : CellX(col), outside ? -1 : CellY(row));
}

// A click of the left button: pressed and released over col, row.
inline void ClickAt(int col, int row) {
    PointAt(tk::kPointerLeftPress, col, row);
    PointAt(tk::kPointerLeftRelease, col, row);
}

// Keys as KeyWord sends them, the six mouse codes as mouse events, the
// pointer's codes as its events outside the picture.
inline void Press(int code) {
    if (tk::IsMouseCode(code)) {
        static constexpr machine::MouseEvent kEvents[] = {
            machine::MouseEvent::Up,          machine::MouseEvent::Down,
            machine::MouseEvent::Left,        machine::MouseEvent::Right,
            machine::MouseEvent::RightButton, machine::MouseEvent::LeftButton};
        machine::PushMouse(kEvents[code - tk::kMouseUp]);
    } else if (tk::IsPointerCode(code)) {
        PointAt(code, 0, 0);
    } else {
        PressKey(code);
    }
}

inline void Press(std::initializer_list<int> codes) {
    for (int code : codes) {
        Press(code);
    }
}

inline void Press(const std::vector<int>& codes) {
    for (int code : codes) {
        Press(code);
    }
}

// Each character of text as its key.
inline void Type(const std::string& text) {
    for (char c : text) {
        PressKey(static_cast<unsigned char>(c));
    }
}

}  // namespace zentest
