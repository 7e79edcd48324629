// EditLine edits a copy of the caller's text with the toolkit's line model;
// its position, 1-based as the field's cells are, is the model's cursor + 1.
// Cells after the text read as spaces. Typing over one cell and deleting at
// the end of the text redraw that one cell; anything that shifts characters
// redraws the whole field.
#include "entry/editor.h"

#include <algorithm>

#include "entry/entry_state.h"
#include "entry/field.h"
#include "entry/picklist.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/screen_text.h"
#include "runtime/graphics.h"
#include "textkit/line_edit.h"

namespace entry {

namespace {

constexpr int kMaxText = 255;
constexpr int kClickHz = 2000;
constexpr int kClickMs = 25;
constexpr uint16_t kOverwriteCursor = 1;  // lower quarter of the cell
constexpr uint16_t kInsertCursor = 3;     // whole cell

EditorState& S() {
    return FloorState().editor;
}

// The state of one EditLine call.
struct Edit {
    FieldRect rect;
    FieldStyle style;
    int16_t maxLength = 0;
    int startPos = 1;
    bool editable = true;
    std::string original;  // the caller's text, for Ctrl+R
    tk::LineEdit line;
    int cells = 0;
    bool firstKey = true;
};

// The field's cell count, never more than the answer may hold nor than the text can.
int UsableCells(int16_t located, int16_t maxLength) {
    return std::min<int>({located, maxLength, kMaxText});
}

void RestoreStep(Edit* e) {
    const int keep =
        std::min<int>({static_cast<int>(e->original.size()), kMaxText, std::max(e->cells, 0)});
    e->line.text = e->original.substr(0, static_cast<size_t>(keep));
    e->line.cursor = e->startPos - 1;
}

void ModeStep(Edit* e) {
    if (e->editable) {
        tk::ToggleInsert(&e->line);
        SetCursorType(e->line.insert ? kInsertCursor : kOverwriteCursor);
    } else {
        SetCursorType(0);
    }
}

void Redraw(const Edit& e) {
    DrawFieldText(e.line.text, e.rect, e.style);
}

// The cell at cursor (0-based), a space after the text.
void DrawCell(const Edit& e, int cursor) {
    DrawFieldChar(tk::CharAt(e.line, cursor), e.rect, e.style, static_cast<uint16_t>(cursor + 1),
                  static_cast<uint16_t>(e.maxLength));
}

// Draws what a deletion changed: the one blanked cell, or the whole field.
void DrawRemoved(const Edit& e, tk::Removed removed) {
    if (removed == tk::Removed::Last) {
        DrawCell(e, e.line.cursor);
    } else if (removed == tk::Removed::Inside) {
        Redraw(e);
    }
}

void TypeChar(Edit* e, char ch) {
    tk::LinePolicy policy;
    policy.width = e->cells;
    const int at = e->line.cursor;
    switch (tk::TypeCharacter(&e->line, ch, policy)) {
        case tk::Typed::InPlace:
            DrawCell(*e, at);
            break;
        case tk::Typed::Shifted:
            Redraw(*e);
            break;
        case tk::Typed::Refused:
            break;  // a full field in insert mode takes nothing, without a click
    }
}

void ShowPickList() {
    switch (S().pickListKind) {
        case 'S':
            ShowStarList();
            break;
        case 'C':
            ShowConstellationList();
            break;
        case 'M':
            ShowTypeList();
            break;
        default:
            break;
    }
}

// Acts on one key; true when it ends editing.
bool HandleKey(Edit* e, EditKey key) {
    tk::LineEdit& line = e->line;
    const bool editable = e->editable;
    if (tk::IsTypedCharacter(key)) {
        if (editable) {
            TypeChar(e, static_cast<char>(key));
        }
        return false;
    }
    switch (key) {
        case tk::kKeyEnter:
        case tk::kKeyEscape:
            return true;
        case tk::kKeyF1:
            ShowPickList();
            break;
        case tk::kKeyHome:
            tk::CursorHome(&line);
            break;
        case tk::kKeyEnd:
            tk::CursorEnd(&line);  // the next key's clamp keeps it on the last cell
            break;
        case tk::kKeyCtrlEnd:
            if (editable) {
                tk::DeleteToEnd(&line);
                Redraw(*e);
            }
            break;
        case tk::kKeyCtrlHome:
            if (editable) {
                tk::DeleteToCursor(&line);
                Redraw(*e);
            }
            break;
        case tk::CtrlKey('Y'):
            if (editable) {
                line.text.clear();
                line.cursor = 0;
                Redraw(*e);
            }
            break;
        case tk::CtrlKey('R'):
            RestoreStep(e);
            Redraw(*e);
            break;
        case tk::CtrlKey('S'):
        case tk::kKeyLeft:
            tk::CursorLeft(&line);
            break;
        case tk::CtrlKey('D'):
        case tk::kKeyRight:
            tk::CursorRight(&line);
            break;
        case tk::CtrlKey('A'):
        case tk::kKeyCtrlLeft:
            tk::WordLeft(&line);
            break;
        case tk::CtrlKey('F'):
        case tk::kKeyCtrlRight:
            tk::WordRight(&line);
            break;
        case tk::CtrlKey('G'):
        case tk::kKeyDel:
            if (editable) {
                DrawRemoved(*e, tk::DeleteAt(&line));
            }
            break;
        case tk::kKeyBackspace:
        case tk::kKeyCtrlBackspace:
            if (!editable) {
                tk::CursorLeft(&line);
            } else if (line.cursor > 0) {
                // A step back past the text removes nothing but redraws.
                const tk::Removed removed = tk::DeleteBefore(&line);
                DrawRemoved(*e, removed == tk::Removed::Last ? removed : tk::Removed::Inside);
            }
            break;
        case tk::CtrlKey('T'):
            if (editable && tk::DeleteWordRight(&line)) {
                Redraw(*e);
            }
            break;
        case tk::kKeyIns:
            if (editable) {
                ModeStep(e);
            }
            break;
        default:
            Click();
            break;
    }
    return false;
}

// The field a host may show another way (screen_text.h), while it is edited.
void ShowEdited(const Edit& e) {
    const machine::EditedText field{{e.rect.x1, e.rect.y1, e.rect.x2 + 1, e.rect.y2 + 1},
                                    e.line.text,
                                    e.line.cursor,
                                    e.line.insert,
                                    e.style.textColour,
                                    e.style.fillColour};
    machine::SetEditedText(&field);
}

class EditedWhile {
   public:
    EditedWhile() = default;
    ~EditedWhile() {
        machine::SetEditedText(nullptr);
    }
    EditedWhile(const EditedWhile&) = delete;
    EditedWhile& operator=(const EditedWhile&) = delete;
};

}  // namespace

char PickListKind() {
    return S().pickListKind;
}

void SetPickListKind(char kind) {
    S().pickListKind = kind;
}

bool InsertAtStart() {
    return S().insertAtStart;
}

void SetInsertAtStart(bool insert) {
    S().insertAtStart = insert;
}

void ReadEditKey(EditKey* key) {
    while (!machine::KeyPressed()) {
        // Each wake-up is a tick or a key. The first poll steps the phase on the
        // new tick; the second shows or hides for the new phase at once, as
        // polling without pause would, before the wait for the next tick.
        CursorTick();
        CursorTick();
        if (!machine::KeyPressed()) {
            machine::WaitForKeyOrTick();
        }
    }
    machine::DropMouseEvents();  // the answer line reads the keyboard alone
    HideCursor();
    uint8_t code = machine::ReadKey();
    if (code == 0 && machine::KeyPressed()) {
        code = static_cast<uint8_t>(machine::ReadKey() + 128);
    }
    *key = code;
}

void Click() {
    machine::Sound(kClickHz);
    machine::Delay(kClickMs);
    machine::NoSound();
}

EditResult EditLine(int16_t x, int16_t y, int16_t maxLength, uint16_t startPos, bool editable,
                    FieldStyle style, const std::string& text) {
    Edit e;
    const int roomBefore = machine::PasteRoom();
    machine::SetPasteRoom(maxLength);  // a paste types no more than the field holds
    e.style = style;
    e.maxLength = maxLength;
    e.startPos = startPos & 0xFF;
    e.editable = editable;
    e.original = text;
    MakeFieldRect(&e.rect, x, y, static_cast<int16_t>(x + maxLength * runtime::CharWidth()),
                  static_cast<int16_t>(y + runtime::CharHeight()));
    // A tap brings up a phone's keyboard anywhere on the field's line and a
    // line's height above and below it: a finger covers more than the field.
    const machine::TypingAreasWhile typing(
        {{0, e.rect.y1 - runtime::CharHeight(), machine::kScreenWidth,
          e.rect.y2 + runtime::CharHeight()}});
    e.cells =
        UsableCells(LocateCursor(e.rect, static_cast<uint16_t>(maxLength), 1, style), maxLength);
    RestoreStep(&e);
    EditKey result = 0;
    const EditedWhile edited;
    e.firstKey = true;
    e.line.insert = !S().insertAtStart;
    ModeStep(&e);
    Redraw(e);
    for (;;) {
        e.line.cursor = std::max(std::min(e.line.cursor, e.cells - 1), 0);
        const int position = e.line.cursor + 1;
        e.cells = UsableCells(LocateCursor(e.rect, static_cast<uint16_t>(maxLength),
                                           static_cast<uint16_t>(position), style),
                              maxLength);
        ShowEdited(e);
        EditKey key = 0;
        ReadEditKey(&key);
        result = key;
        if (e.firstKey && e.editable) {
            e.firstKey = false;
            if (tk::IsTypedCharacter(key)) {
                e.line.text.clear();
                e.line.cursor = 0;
                Redraw(e);
            }
        }
        if (HandleKey(&e, key)) {
            break;
        }
    }
    Redraw(e);
    machine::SetPasteRoom(roomBefore);
    return EditResult{e.line.text, result};
}

}  // namespace entry
