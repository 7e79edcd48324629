// The text toolkit's part of the program state: what each of its modules
// keeps from call to call, one member each, so that one `= {}` puts the whole
// floor back as the program starts. Only the floor's own modules (and the
// floors above, to reset it) include this file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/machine.h"
#include "textkit/form.h"
#include "textkit/prompt.h"
#include "textkit/screen.h"

namespace tk {

// screen: the rows in use, the Ctrl-Break switch, the stack of saved windows
// and the saved screens.
struct ScreenState {
    struct SavedCursor {
        int col = 0;
        int row = 0;
        machine::CursorShape shape = machine::CursorShape::Underline;
    };

    struct SavedWindow {
        int col1, row1, col2, row2;  // the saved rectangle, clipped, 1-based
        std::vector<machine::TextCell> cells;
        SavedCursor cursor;
    };

    struct SavedScreen {
        bool inUse = false;
        std::vector<machine::TextCell> cells;
        SavedCursor cursor;
    };

    int rows = kMaxScreenRows;
    bool breakCheck = true;
    std::vector<SavedWindow> windows;
    SavedScreen slots[kScreenSlots + 1];  // index 0 unused
};

// form: the form's tables and the one the building calls act on.
struct FormsState {
    enum class FieldKind : uint8_t { None, Integer, Text };

    struct Field {
        bool placed = false;
        int up = 0, down = 0, previous = 0, next = 0;
        int column = 0, row = 0;
        FieldKind kind = FieldKind::None;
        int16_t* number = nullptr;
        std::string* text = nullptr;
        std::string picture;
        long lowest = 0, highest = 0;
    };

    struct Table {
        std::vector<Field> fields;  // fields[0] is field 1
        FormColours colours = DefaultFormColours();
        FormBehaviour behaviour = DefaultFormBehaviour();
        int finishKey = kKeyEscape;
        bool abandonOnEscape = false;
        FormKeyHook hook = nullptr;
    };

    std::vector<Table> tables;  // tables[0] is table 1
    int active = 0;             // 1-based, 0 when there is none
};

struct TextkitState {
    ScreenState screen;
    FormsState forms;
    PromptSettings prompts;  // prompt: the settings in force
};

TextkitState& FloorState();
void ResetProgramState();  // the floor's state as at program start

}  // namespace tk
