// The configuration menu of the four modes and the Plotting Options form that
// edits one mode's options: the field of view, the south limit and the seven
// layer letters, written back to the options in force and to CONFIG.DAT.
#pragma once

#include <array>

#include "textkit/keys.h"

namespace config {

// The toolkit key codes a letter field always lets through: the editing and
// moving keys, Enter, Escape, Tab and every mouse event.
constexpr std::array<int, 28> FormPassKeys = {
    tk::kKeyBackspace,     tk::kKeyTab,          tk::kKeyEnter,     tk::kKeyEscape,
    tk::kMouseUp,          tk::kMouseDown,       tk::kMouseLeft,    tk::kMouseRight,
    tk::kMouseRightButton, tk::kMouseLeftButton, tk::kKeyCtrlPgUp,  tk::kKeyShiftTab,
    tk::kKeyHome,          tk::kKeyUp,           tk::kKeyPgUp,      tk::kKeyLeft,
    tk::kKeyRight,         tk::kKeyEnd,          tk::kKeyDown,      tk::kKeyPgDn,
    tk::kKeyIns,           tk::kKeyDel,          tk::kKeyCtrlPrtSc, tk::kKeyCtrlLeft,
    tk::kKeyCtrlRight,     tk::kKeyCtrlEnd,      tk::kKeyCtrlPgDn,  tk::kKeyCtrlHome};

bool IsFormPassKey(int key);  // true for a key of FormPassKeys
void ConfigurationMenu();     // the menu of the four modes; returns on "Return To Main Menu"
// The form on FormData(), written back to the options in force and saved as
// mode's record before it closes; a record that cannot be written is said on
// the form's message line until a key is pressed.
void PlottingOptionsForm(int mode);
// The form's key hook: the right button (the mouse's or the pointer's)
// finishes like Escape; a letter field refuses (with the error beep) any key
// but its own letters, the pass keys and the pointer's events.
void OptionKeyFilter(int& key, int& field, int& refresh);

}  // namespace config
