// The machine's keyboard and mouse: one queue of BIOS key words and mouse
// events that the backends fill and the program reads, and where the host's
// pointer was at the last pointer event read. Part of the machine (machine.h
// includes it); its waits go through the backend installed there.
#pragma once

#include <cstdint>

namespace machine {

// Mouse events. The first six are the steps and buttons of a mouse with no
// pointer on the screen, as the toolkit reads them; the last three carry the
// picture pixel under the host's own pointer (see PushPointer).
enum class MouseEvent : uint8_t {
    Up,
    Down,
    Left,
    Right,
    LeftButton,
    RightButton,
    PointerMoved,  // the pointer is now over the pixel
    LeftPress,     // the left button (or a tap) went down at the pixel
    RightPress,    // the right button went down at the pixel
};

// Keys and mouse events wait in one queue, in the order they came. A reader
// of the keyboard alone drops the mouse events queued before the key it takes
// and never those after it, so that input typed ahead reaches the next reader
// as it was made; a wait for a key drops the mouse events queued meanwhile,
// since nothing will read them (a wait would otherwise end at once, for ever).
void PushKey(uint16_t biosKey);  // backends: a key into the BIOS buffer
void PushMouse(MouseEvent event);
// An event of the host's pointer at pixel x, y of the picture the host
// shows, pictureWidth x pictureHeight (0, 0: the picture of the mode in force,
// 640 x 480 in graphics mode, 720 x 400 in text mode with its 9-pixel cells);
// -1, -1 when the pointer is outside the picture (on a black bar). An event
// read after the mode has changed names the same place of the new picture.
void PushPointer(MouseEvent event, int x, int y, int pictureWidth = 0, int pictureHeight = 0);
// The same event of a pointer that covers more than a pixel (a finger): it
// may mean what lies within reachX, reachY pixels of that picture about x, y.
struct PointerReach {
    int x, y;
};
void PushPointer(MouseEvent event, int x, int y, int pictureWidth, int pictureHeight,
                 PointerReach reach);
bool KeyPressed();  // a key is queued (polls, never blocks)
// Waits for and takes a whole key word, dropping the mouse events before it.
uint16_t ReadBiosKey();
// The run-time's ReadKey: a character code, or 0 and then the second code.
uint8_t ReadKey();
// The run-time's ReadKey for a wait on any key that a person with only a
// pointer can end too: a press of a button (a click or a tap) reads as a
// Space; the other mouse events before it are dropped.
uint8_t ReadKeyOrClick();
bool MouseEventPending();     // a mouse event is queued
bool MouseEventIsNext();      // the next input in the queue is a mouse event
MouseEvent ReadMouseEvent();  // the first mouse event; only when MouseEventPending()
// Where the pointer was at the last pointer event read, in the picture of
// the mode in force when it was read (x -1 when outside).
int PointerX();
int PointerY();
// How far about it the pointer reached (0, 0 for a mouse), in the same picture.
PointerReach PointerReachNow();
void DropMouseEvents();  // the mouse events queued before the first key (all, with none)
// Blocks until input is waiting or the next tick is due (one step of a wait loop).
void WaitForInputOrTick();
// The same step for a reader of the keyboard alone: drops the mouse events
// before the first key and blocks until a key is waiting or the next tick is due.
void WaitForKeyOrTick();
// The same steps for a reader that counts no ticks while it waits: they block
// until a key (any input, pointer events too, for WaitForInput) is waiting,
// and a host may sleep through the ticks meanwhile (see TicksMatter).
// ReadBiosKey and ReadKeyOrClick wait this way too.
void WaitForKey();
void WaitForInput();
// False while the program waits through WaitForKey, WaitForInput or a read
// of a key: no tick changes what it shows, so a host's wait need not wake for
// each one.
bool TicksMatter();

void ResetInput();  // power-on: nothing queued, the pointer outside, ticks matter

}  // namespace machine
