// The one-line answer editor of the graphics screen: a filled field with a
// blinking cursor, cursor and word movement, insert and overwrite modes,
// deletion keys, and F1 for the reference list that PickListKind selects.
#pragma once

#include <cstdint>
#include <string>

#include "entry/field.h"
#include "textkit/keys.h"

namespace entry {

// A key as the editor reads it: an ordinary key's code, or the low byte of
// 128 + the second code of an extended key. Below 256 these are the numbers
// of the toolkit's key codes (tk::kKeyHome, ...); an extended key whose
// second code is 128 or more wraps onto a low code (Ctrl-Up reads as Enter),
// as it always has on this keyboard reading.
using EditKey = uint8_t;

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
// What ended an edit: the text as edited and the key, Enter or Escape.
struct EditResult {
    std::string text;
    EditKey key = tk::kKeyEnter;
    bool Escaped() const {
        return key == tk::kKeyEscape;
    }
};
// Edits text in the field at (x, y) until Enter or Escape; Escape keeps the
// edits made so far.
EditResult EditLine(int16_t x, int16_t y, int16_t maxLength, uint16_t startPos, bool editable,
                    FieldStyle style, const std::string& text);

}  // namespace entry
