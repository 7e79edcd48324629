// The form editor keeps its tables in one module record. EditForm runs one
// modal loop: it reads a toolkit key code, hands it to the key hook, and then
// either moves between fields (checking and storing the field it leaves),
// edits the text of the current field, or ends the form. The text being edited
// lives only in the editor until the field is left; the field's variable is
// written only by a successful check, so a refusal or a hook's refresh can
// always go back to the stored value.
#include "textkit/form.h"

#include <algorithm>
#include <vector>

#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/textscreen.h"
#include "textkit/line_edit.h"
#include "textkit/screen.h"
#include "textkit/textkit_state.h"

namespace tk {

namespace {

using FieldKind = FormsState::FieldKind;
using Field = FormsState::Field;
using Table = FormsState::Table;

FormsState& S() {
    return FloorState().forms;
}

Table* ActiveTable() {
    FormsState& s = S();
    if (s.active < 1 || s.active > static_cast<int>(s.tables.size())) {
        return nullptr;
    }
    return &s.tables[static_cast<size_t>(s.active - 1)];
}

Field* FieldOf(Table* table, int number) {
    if (!table || number < 1 || number > static_cast<int>(table->fields.size())) {
        return nullptr;
    }
    return &table->fields[static_cast<size_t>(number - 1)];
}

// A field the editor can stand in: placed and given a variable.
bool Usable(const Field* field) {
    return field && field->placed && field->kind != FieldKind::None && !field->picture.empty();
}

int Width(const Field& field) {
    return static_cast<int>(field.picture.size());
}

// The text a field shows for its variable, left-aligned and cut to its width.
std::string StoredText(const Table& table, const Field& field) {
    std::string text;
    if (field.kind == FieldKind::Integer) {
        if (!(table.behaviour.zeroAsBlank && *field.number == 0)) {
            text = IntToText(*field.number);
        }
    } else if (field.kind == FieldKind::Text) {
        text = *field.text;
    }
    if (static_cast<int>(text.size()) > Width(field)) {
        text.resize(static_cast<size_t>(Width(field)));
    }
    return text;
}

void DrawField(const Field& field, std::string text, bool current, const FormColours& colours,
               bool rightAligned) {
    const int width = Width(field);
    std::string cells = text;
    cells.resize(static_cast<size_t>(width), static_cast<char>(kFormFillChar));
    if (rightAligned) {
        cells = std::string(static_cast<size_t>(width) - text.size(),
                            static_cast<char>(kFormFillChar)) +
                text;
    }
    if (current) {
        WriteAt(field.column, field.row, cells, colours.currentFg, colours.currentBg);
    } else {
        WriteAt(field.column, field.row, cells, colours.otherFg, colours.otherBg);
    }
}

// A field that is not being edited, drawn from its variable.
void DisplayStored(const Table& table, const Field& field) {
    const bool right = table.behaviour.rightAligned && field.kind == FieldKind::Integer;
    DrawField(field, StoredText(table, field), false, table.colours, right);
}

void Beep() {
    machine::Sound(kFormBeepHz);
    machine::Delay(kFormBeepMs);
    machine::NoSound();
}

// The editor's state while EditForm runs: the current field and the line it
// edits (insert mode at the start; fresh while the next character typed
// clears the field first).
struct Editor {
    Table* table = nullptr;
    int number = 0;
    LineEdit line;
};

Field& Current(Editor& e) {
    return *FieldOf(e.table, e.number);
}

void ShowCurrent(Editor& e) {
    Field& field = Current(e);
    DrawField(field, e.line.text, true, e.table->colours, false);
    tk::SetCursorShape(e.line.insert ? machine::CursorShape::Underline
                                     : machine::CursorShape::Half);
    // Past the end of a full field the cursor stays on its last cell.
    MoveCursor(field.column + std::min(e.line.cursor, Width(field) - 1), field.row);
}

void LoadStored(Editor& e) {
    e.line.text = StoredText(*e.table, Current(e));
    e.line.cursor = std::min(e.line.cursor, static_cast<int>(e.line.text.size()));
}

void EnterField(Editor& e, int number) {
    e.number = number;
    e.line.cursor = 0;
    LoadStored(e);
    e.line.fresh = e.table->behaviour.firstKeyReplaces;
}

// Shows message centred on the message row in the table's message colours
// with the beep until a key (or a mouse button) is pressed, then puts the row
// back; returns the key.
int ShowMessage(const Table& table, const std::string& message, int row = kFormMessageRow) {
    std::vector<uint8_t> chars, attrs;
    for (int col = 1; col <= kScreenCols; ++col) {
        chars.push_back(CellChar(col, row));
        attrs.push_back(CellAttr(col, row));
    }
    WriteCentred(row, message, table.colours.messageFg, table.colours.messageBg);
    Beep();
    int key = ReadInput();
    while ((key >= kMouseUp && key <= kMouseRight) || key == kPointerMoved ||
           key == kPointerLeftRelease) {
        key = ReadInput();
    }
    for (int col = 1; col <= kScreenCols; ++col) {
        FillArea(col, row, col, row, chars[static_cast<size_t>(col - 1)],
                 attrs[static_cast<size_t>(col - 1)] & 0x0F,
                 attrs[static_cast<size_t>(col - 1)] >> 4);
    }
    return key;
}

// A refusal: the message until a key; Escape puts the stored value back into
// the field.
void Refuse(Editor& e, const std::string& message) {
    if (ShowMessage(*e.table, message) == kKeyEscape) {
        LoadStored(e);
        e.line.fresh = e.table->behaviour.firstKeyReplaces;
    }
}

// The check made whenever the current field is left: a whole-number field must
// hold a whole number within its range. A text passing the check is stored.
bool CheckAndStore(Editor& e) {
    Field& field = Current(e);
    const std::string& text = e.line.text;
    if (field.kind == FieldKind::Text) {
        *field.text = text;
        return true;
    }
    if (text.empty() && e.table->behaviour.emptyAcceptedUnchecked) {
        *field.number = 0;
        return true;
    }
    long value = 0;
    bool whole =
        !text.empty() && text.find('$') == std::string::npos && TextToInteger(text, &value);
    if (!whole) {
        Refuse(e, "Invalid number - press any key ... and make correction!");
        return false;
    }
    if (value < field.lowest || value > field.highest || value < INT16_MIN || value > INT16_MAX) {
        Refuse(e, "Error value must be in the range " + IntToText(field.lowest) + " to " +
                      IntToText(field.highest) + " - press any key & correct");
        return false;
    }
    *field.number = static_cast<int16_t>(value);
    return true;
}

// Leaves the current field for another one; a link to no usable field does nothing.
void MoveTo(Editor& e, int target) {
    if (!Usable(FieldOf(e.table, target))) {
        return;
    }
    if (!CheckAndStore(e)) {
        return;
    }
    DisplayStored(*e.table, Current(e));
    EnterField(e, target);
}

// What the picture takes at the cell a character goes to, the cursor's (past
// a full text, the last cell): a '#' a digit, '-', '.', 'E' or 'e'; a '!' any
// character, upper-cased.
bool TakesForPicture(const std::string& picture, const LineEdit& line, char* ch) {
    const int last = static_cast<int>(picture.size()) - 1;
    const char pictureChar = picture[static_cast<size_t>(std::min(line.cursor, last))];
    const char c = *ch;
    if (pictureChar == '#') {
        return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == 'E' || c == 'e';
    }
    if (pictureChar == '!' && c >= 'a' && c <= 'z') {
        *ch = static_cast<char>(c - 'a' + 'A');
    }
    return true;
}

void Type(Editor& e, int key) {
    Field& field = Current(e);
    const int width = Width(field);
    LinePolicy policy;
    policy.width = width;
    policy.overwriteLastWhenFull = true;  // the cell the cursor is shown on
    policy.takes = [&field](const LineEdit& line, char* ch) {
        return TakesForPicture(field.picture, line, ch);
    };
    if (TypeCharacter(&e.line, static_cast<char>(key), policy) == Typed::Refused) {
        return;
    }
    // Typed into the last position in insert mode: the field is full.
    if (e.line.insert && e.line.cursor == width && e.table->behaviour.advanceWhenFull) {
        MoveTo(e, field.next);
    }
}

// The cells of the usable fields, where a tap goes to a field and brings up
// a phone's keyboard.
std::vector<machine::TypingArea> FieldAreas(const Table& table) {
    std::vector<machine::TypingArea> areas;
    for (const Field& field : table.fields) {
        if (Usable(&field)) {
            const int x = (field.column - 1) * machine::kCellWidth;
            const int y = (field.row - 1) * machine::kCellHeight;
            // A number of no sign: a phone may show its keyboard of digits.
            const bool number = field.kind == FieldKind::Integer && field.lowest >= 0;
            areas.push_back(
                {x, y, x + Width(field) * machine::kCellWidth, y + machine::kCellHeight, number});
        }
    }
    return areas;
}

// The usable field (1-based) the pointer chose: under it, or nearest a
// finger; 0 for none.
int PointedField(const Table& table) {
    std::vector<CellSpan> spans;
    std::vector<int> numbers;
    for (size_t i = 0; i < table.fields.size(); ++i) {
        const Field& field = table.fields[i];
        if (Usable(&field)) {
            spans.push_back({field.row, field.column, field.column + Width(field) - 1});
            numbers.push_back(static_cast<int>(i) + 1);
        }
    }
    const int pointed = PointedTarget(spans);
    return pointed == 0 ? 0 : numbers[static_cast<size_t>(pointed - 1)];
}

// The link a moving key follows, -1 for a key that moves nowhere. The mouse
// moves nothing here: with the host's pointer a small movement would jump
// from field to field, so only a press on a field goes to it.
int LinkOf(const Field& field, int key) {
    switch (key) {
        case kKeyTab:
        case kKeyEnter:
        case kKeyCtrlRight:
            return field.next;
        case kKeyShiftTab:
        case kKeyCtrlLeft:
            return field.previous;
        case kKeyUp:
            return field.up;
        case kKeyDown:
            return field.down;
        default:
            return -1;
    }
}

}  // namespace

FormColours DefaultFormColours() {
    return FormColours{};
}

FormBehaviour DefaultFormBehaviour() {
    return FormBehaviour{};
}

void CreateTables(int count) {
    FormsState& s = S();
    s.tables.assign(static_cast<size_t>(count > 0 ? count : 0), Table{});
    s.active = 0;
}

void ActivateTable(int table) {
    FormsState& s = S();
    if (table >= 1 && table <= static_cast<int>(s.tables.size())) {
        s.active = table;
    }
}

void CreateFields(int count) {
    if (Table* table = ActiveTable()) {
        table->fields.assign(static_cast<size_t>(count > 0 ? count : 0), Field{});
    }
}

void SetFormColours(const FormColours& colours) {
    if (Table* table = ActiveTable()) {
        table->colours = colours;
    }
}

void SetFormBehaviour(const FormBehaviour& behaviour) {
    if (Table* table = ActiveTable()) {
        table->behaviour = behaviour;
    }
}

void SetFinishKey(int key) {
    if (Table* table = ActiveTable()) {
        table->finishKey = key;
    }
}

void SetAbandonOnEscape(bool on) {
    if (Table* table = ActiveTable()) {
        table->abandonOnEscape = on;
    }
}

void SetFormKeyHook(FormKeyHook hook) {
    if (Table* table = ActiveTable()) {
        table->hook = hook;
    }
}

void AddField(int number, int up, int down, int previous, int next, int column, int row) {
    if (Field* field = FieldOf(ActiveTable(), number)) {
        field->placed = true;
        field->up = up;
        field->down = down;
        field->previous = previous;
        field->next = next;
        field->column = column;
        field->row = row;
    }
}

void DefineIntegerField(int number, int16_t* variable, const char* picture, long lowest,
                        long highest) {
    Field* field = FieldOf(ActiveTable(), number);
    if (field && variable && picture) {
        field->kind = FieldKind::Integer;
        field->number = variable;
        field->picture = picture;
        field->lowest = lowest;
        field->highest = highest;
    }
}

void DefineTextField(int number, std::string* variable, const char* picture) {
    Field* field = FieldOf(ActiveTable(), number);
    if (field && variable && picture) {
        field->kind = FieldKind::Text;
        field->text = variable;
        field->picture = picture;
    }
}

void DisplayAllFields() {
    Table* table = ActiveTable();
    if (!table) {
        return;
    }
    for (const Field& field : table->fields) {
        if (Usable(&field)) {
            DisplayStored(*table, field);
        }
    }
}

void ShowFormMessage(const std::string& message, int row) {
    const Table* table = ActiveTable();
    if (table) {
        ShowMessage(*table, message, row);
    }
}

int EditForm(int startField) {
    Editor e;
    e.table = ActiveTable();
    if (!e.table) {
        return 0;
    }
    int start = startField;
    for (int n = 1; !Usable(FieldOf(e.table, start)); ++n) {
        if (n > static_cast<int>(e.table->fields.size())) {
            return 0;  // a form without a usable field cannot be edited
        }
        start = n;
    }
    const machine::TypingAreasWhile typing(FieldAreas(*e.table));
    machine::NewScreen();  // a click made before the form was there is not for it
    EnterField(e, start);
    for (;;) {
        ShowCurrent(e);
        int key = ReadInput();
        int number = e.number;
        int refresh = 0;
        if (e.table->hook) {
            e.table->hook(key, number, refresh);
        }
        if (refresh == 1) {
            LoadStored(e);
        }
        if (number != e.number && Usable(FieldOf(e.table, number))) {
            MoveTo(e, number);
            continue;
        }
        if (key == 0) {
            continue;
        }
        if (key == kKeyEscape && e.table->abandonOnEscape) {
            DisplayStored(*e.table, Current(e));
            return key;
        }
        if (key == e.table->finishKey) {
            if (CheckAndStore(e)) {
                DisplayStored(*e.table, Current(e));
                return key;
            }
            continue;
        }
        if (IsPointerCode(key)) {
            const int pointed = key == kPointerLeftPress ? PointedField(*e.table) : 0;
            if (pointed != 0 && pointed != e.number) {
                MoveTo(e, pointed);
            }
            continue;
        }
        const int link = LinkOf(Current(e), key);
        if (link >= 0) {
            MoveTo(e, link);
        } else if (!EditWithKey(&e.line, key) && IsTypedCharacter(key)) {
            Type(e, key);
        }
    }
}

void DisposeFields() {
    S() = {};
}

}  // namespace tk
