// The entry floor's part of the program state: what each of its modules
// keeps from call to call, one member each, so that one `= {}` puts the whole
// floor back as the program starts. Only the floor's own modules (and the
// floors above, to reset it) include this file.
#pragma once

#include <cstdint>

#include "gfx/gfx.h"

namespace entry {

// editor: the pick list F1 shows, and whether a field starts in insert mode.
struct EditorState {
    char pickListKind = 'C';
    bool insertAtStart = true;
};

// field: the blinking cursor, the cell it hides while shown, and its clock.
struct CursorState {
    uint16_t type = 0;
    int16_t x = 0;
    int16_t y = 0;
    bool shown = false;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    gfx::Image saved;
    uint16_t phase = 0;
    uint16_t lastTick = 0;
};

struct EntryState {
    EditorState editor;
    CursorState cursor;
};

EntryState& FloorState();
// This floor's state and the floors' it stands on, as at program start.
void ResetProgramState();

}  // namespace entry
