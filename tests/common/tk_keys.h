// Toolkit key codes queued on the headless machine as the keyboard and the
// mouse would send them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "textkit/screen.h"

namespace zentest {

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

// Characters as they are, the six mouse codes as mouse events, the pointer's
// codes as its events outside the picture, every other code as the extended
// key of its scan code.
inline void Press(std::initializer_list<int> codes) {
    for (int code : codes) {
        if (code < 128) {
            machine::PushKey(machine::BiosKey(0, static_cast<uint8_t>(code)));
        } else if (tk::IsMouseCode(code)) {
            static constexpr machine::MouseEvent kEvents[] = {
                machine::MouseEvent::Up,          machine::MouseEvent::Down,
                machine::MouseEvent::Left,        machine::MouseEvent::Right,
                machine::MouseEvent::RightButton, machine::MouseEvent::LeftButton};
            machine::PushMouse(kEvents[code - tk::kMouseUp]);
        } else if (tk::IsPointerCode(code)) {
            PointAt(code, 0, 0);
        } else {
            machine::PushKey(machine::BiosKey(static_cast<uint8_t>(code - 128), 0));
        }
    }
}

// Each character of text as its key.
inline void Type(const std::string& text) {
    for (char c : text) {
        Press({static_cast<unsigned char>(c)});
    }
}

}  // namespace zentest
