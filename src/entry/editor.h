// The one-line answer editor of the graphics screen: a filled field with a
// blinking cursor, cursor and word movement, insert and overwrite modes,
// deletion keys, and F1 for the reference list that PickListKind selects.
#pragma once

#include <cstdint>
#include <string>

#include "entry/field.h"

namespace entry {

// An ordinary key's code, or 128 + the second code of an extended key.
using EditKey = uint8_t;

constexpr EditKey kEditF1 = 128 + 59;
constexpr EditKey kEditHome = 128 + 71;
constexpr EditKey kEditLeft = 128 + 75;
constexpr EditKey kEditRight = 128 + 77;
constexpr EditKey kEditEnd = 128 + 79;
constexpr EditKey kEditIns = 128 + 82;
constexpr EditKey kEditDel = 128 + 83;
constexpr EditKey kEditCtrlLeft = 128 + 115;
constexpr EditKey kEditCtrlRight = 128 + 116;
constexpr EditKey kEditCtrlEnd = 128 + 117;
constexpr EditKey kEditCtrlHome = 128 + 119;

// Which list F1 shows: 'C' constellations, 'S' stars, 'M' object types, else none.
char PickListKind();
void SetPickListKind(char kind);
// EditLine starts in insert mode when true, in overwrite mode when false.
bool InsertAtStart();
void SetInsertAtStart(bool insert);

// One key in the EditKey code, the cursor blinking while it waits.
void ReadEditKey(EditKey* key);
// The sound of a refused key: 2000 Hz for 25 ms, whatever the quiet switch says.
void Click();
// Edits text in the field at (x, y) until Enter (13) or Escape (27, also stored
// in LastKey); text receives the edited text, and the ending key is returned.
EditKey EditLine(int16_t x, int16_t y, int16_t maxLength, uint16_t startPos, bool editable,
                 FieldStyle style, std::string* text);

}  // namespace entry
