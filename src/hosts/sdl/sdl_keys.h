// From SDL's key presses to the BIOS key words a PC keyboard puts in its
// buffer. Keys that type a printable character arrive as SDL text input
// instead (any layout, converted to code page 437), so they are not
// translated here unless Ctrl or Alt changes them.
#pragma once

#include <SDL_keyboard.h>

#include <cstdint>

namespace hosts {

// The BIOS key word of a key press, true when the press makes one itself;
// false when the key types text (left to text input) or makes nothing.
bool TranslateKey(SDL_Keycode sym, uint16_t mod, uint16_t* key);

// True when SDL's modifier state means Alt+Enter, the full-screen switch.
bool IsFullScreenToggle(SDL_Keycode sym, uint16_t mod);

}  // namespace hosts
