// Key words of the PC keyboard by name and by character: what a BIOS puts in
// its buffer for each key the program knows (US layout scan codes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace machine {

// Scan code of the key that types an ASCII character on a US keyboard
// (shifted characters share their key's code); 0 for other characters.
uint8_t CharScan(uint8_t ch);
// The BIOS key word of a printable or control character as typed.
uint16_t CharKey(uint8_t ch);
// A key by its name: Enter Esc Tab ShiftTab Backspace CtrlBackspace Space Del
// Ins Home End PgUp PgDn Up Down Left Right CtrlLeft CtrlRight CtrlHome CtrlEnd
// CtrlPgUp CtrlPgDn CtrlPrtSc CtrlBreak F1..F12 Ctrl-A..Ctrl-Z Alt-A..Alt-Z, or
// a single printable character (UTF-8, code page 437). False for other names.
bool KeyByName(const std::string& name, uint16_t* key);

// A key of the PC keyboard as a backend names a press of it: a key that types
// an ASCII character is that character unshifted ('a'-'z', '0'-'9', '-', '=',
// '[', '\\', ']', ' ', ...); the other keys have the numbers below.
enum PcKey : int {
    kPcF1 = 256,  // F2-F12 follow
    kPcHome = kPcF1 + 12,
    kPcUp,
    kPcPgUp,
    kPcLeft,
    kPcRight,
    kPcEnd,
    kPcDown,
    kPcPgDn,
    kPcIns,
    kPcDel,
    kPcEnter,
    kPcEscape,
    kPcBackspace,
    kPcTab,
    kPcPrintScreen,
    kPcPause,
};
// The BIOS key word of a press of key with the shift keys held, true when the
// press makes one by itself; false when it types text (left to the backend's
// text input) or makes nothing.
bool PcKeyWord(int key, bool shift, bool ctrl, bool alt, uint16_t* word);

// --- pasted text ---------------------------------------------------------------
// A host types pasted text as keys, but never more than the field being
// edited can hold: a paste of millions of characters would otherwise queue
// them all, to be typed and redrawn one by one. The editor of a field says how
// much it holds while it edits; elsewhere a paste is cut to one screen row.
constexpr int kPasteRoomOutsideFields = 80;
void SetPasteRoom(int keys);  // keys <= 0: the room outside fields
int PasteRoom();              // the most keys a paste may type now

// --- where text is typed -------------------------------------------------------
// The places of the picture where the program reads typed text now (an answer
// line, a form's fields), in pixels of the picture of the mode in force. A
// host whose keyboard shows only when asked for (a phone's) brings it up for a
// tap on one of them; a tap elsewhere (a menu, the title) is the program's alone.
struct TypingArea {
    int x0, y0;           // inclusive
    int x1, y1;           // exclusive
    bool number = false;  // a number is read there (a host may show a keyboard of digits)
};
std::vector<TypingArea> TypingAreas();
void SetTypingAreas(std::vector<TypingArea> areas);  // empty: no text is read
// Pixel x, y of a picture of pictureWidth x pictureHeight (the picture a host
// shows) lies in a typing area.
bool InTypingArea(int x, int y, int pictureWidth, int pictureHeight);
// What is typed where: nothing, text, or a number (no minus sign needed).
enum class Typing : uint8_t { None, Text, Number };
Typing TypingAt(int x, int y, int pictureWidth, int pictureHeight);
// What is typed now anywhere: a number when every area reads one.
Typing TypingNow();
// While one lives, every area the program sets reads a number (a prompt for
// a number sets it about the field whose reader knows no kinds).
class NumberTypingWhile {
   public:
    explicit NumberTypingWhile(bool number);
    ~NumberTypingWhile();
    NumberTypingWhile(const NumberTypingWhile&) = delete;
    NumberTypingWhile& operator=(const NumberTypingWhile&) = delete;

   private:
    bool before_;
};
// The typing areas for as long as a reader of text reads (and the ones before
// it again after it, however it ends).
class TypingAreasWhile {
   public:
    explicit TypingAreasWhile(std::vector<TypingArea> areas);
    ~TypingAreasWhile();
    TypingAreasWhile(const TypingAreasWhile&) = delete;
    TypingAreasWhile& operator=(const TypingAreasWhile&) = delete;

   private:
    std::vector<TypingArea> before_;
};

}  // namespace machine
