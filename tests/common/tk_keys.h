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

// Characters as they are, the six mouse codes as mouse events, every other
// code as the extended key of its scan code.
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
