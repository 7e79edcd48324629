#include "hosts/sdl/sdl_keys.h"

#include "machine/keyboard.h"
#include "machine/machine.h"

namespace hosts {

// A host is written in the machine's own vocabulary (keys, screens, events).
using namespace machine;

namespace {

// SDL's keys that are named PC keys, with the keypad key that acts the same
// with Num Lock off (SDLK_UNKNOWN: none).
struct NamedSdlKey {
    SDL_Keycode sym;
    SDL_Keycode keypad;
    int key;
};

constexpr NamedSdlKey kNamedKeys[] = {
    {SDLK_HOME, SDLK_KP_7, kPcHome},        {SDLK_UP, SDLK_KP_8, kPcUp},
    {SDLK_PAGEUP, SDLK_KP_9, kPcPgUp},      {SDLK_LEFT, SDLK_KP_4, kPcLeft},
    {SDLK_RIGHT, SDLK_KP_6, kPcRight},      {SDLK_END, SDLK_KP_1, kPcEnd},
    {SDLK_DOWN, SDLK_KP_2, kPcDown},        {SDLK_PAGEDOWN, SDLK_KP_3, kPcPgDn},
    {SDLK_INSERT, SDLK_KP_0, kPcIns},       {SDLK_DELETE, SDLK_KP_PERIOD, kPcDel},
    {SDLK_RETURN, SDLK_UNKNOWN, kPcEnter},  {SDLK_KP_ENTER, SDLK_UNKNOWN, kPcEnter},
    {SDLK_ESCAPE, SDLK_UNKNOWN, kPcEscape}, {SDLK_BACKSPACE, SDLK_UNKNOWN, kPcBackspace},
    {SDLK_TAB, SDLK_UNKNOWN, kPcTab},       {SDLK_PRINTSCREEN, SDLK_UNKNOWN, kPcPrintScreen},
    {SDLK_PAUSE, SDLK_UNKNOWN, kPcPause},
};

// The PC key of an SDL key, or 0 when it is none.
int PcKeyOf(SDL_Keycode sym, bool numLock) {
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        return kPcF1 + static_cast<int>(sym - SDLK_F1);
    }
    for (const NamedSdlKey& k : kNamedKeys) {
        if (sym == k.sym || (k.keypad != SDLK_UNKNOWN && sym == k.keypad && !numLock)) {
            return k.key;
        }
    }
    // SDL names the other keys by the character they type unshifted.
    return sym > 0 && sym < 128 ? static_cast<int>(sym) : 0;
}

}  // namespace

bool IsFullScreenToggle(SDL_Keycode sym, uint16_t mod) {
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) &&
           !(mod & (KMOD_CTRL | KMOD_SHIFT));
}

bool TranslateKey(SDL_Keycode sym, uint16_t mod, uint16_t* key) {
    const int pcKey = PcKeyOf(sym, mod & KMOD_NUM);
    // AltGr (Mode) types characters on many layouts; only a plain Alt is Alt.
    const bool alt = (mod & KMOD_ALT) && !(mod & KMOD_MODE);
    return pcKey != 0 && PcKeyWord(pcKey, mod & KMOD_SHIFT, mod & KMOD_CTRL, alt, key);
}

}  // namespace hosts
