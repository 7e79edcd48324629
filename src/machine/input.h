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
    LeftRelease,   // the left button (or the finger) came up at the pixel
};

// A click acts on the screen it was aimed at. The program says when it shows
// a new screen (NewScreen: a mode set, a menu, a prompt or a form opened, a
// wait for any key begun); it is a new one once the program has taken input
// since the last (screens drawn one after another with no answer between are
// one to the user). From then on the machine drops
// - every event of the pointer queued before it: they were made on the
//   screen that has gone (a click typed ahead with Escape over a chart never
//   lands on the menu that follows);
// - a press made within kDoubleClickMs after it, where the host tells the
//   time of its events: the second half of a double-click, or a hand still
//   moving, is not a choice on a screen the user has not yet seen;
// - a press that a host counts as the second (third ...) of a multi-click
//   whose first press was made on an earlier screen;
// - the release of a press made on an earlier screen or dropped.
// So a double-click does what one click does, wherever it is made.
constexpr int kDoubleClickMs = 500;
void NewScreen();
// What a host knows of a press besides its place: how many presses in a row
// it counts this one (1 a single press, 2 the second of a double-click; 0 when
// the host does not count, and the machine counts presses less than
// kDoubleClickMs apart and a few pixels from each other), and the time it was
// made on the host's clock (Backend::InputClockMs; -1 when the host has none).
struct PressFacts {
    int clicks = 1;
    int64_t ms = -1;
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
// A pointer that covers more than a pixel (a finger) gives how far about its
// place it reaches, in pixels of the picture it names: it may mean what lies
// within reach x, y of that place (0, 0 for a mouse: the pixel alone).
struct PointerReach {
    int x = 0, y = 0;
};
void PushPointer(MouseEvent event, int x, int y, int pictureWidth = 0, int pictureHeight = 0,
                 PressFacts facts = {}, PointerReach reach = {});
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

// power-on: nothing queued, the pointer outside, ticks matter, the first screen
void ResetInput();

}  // namespace machine
