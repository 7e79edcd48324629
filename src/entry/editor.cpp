// EditLine works on a 1-based copy of the caller's text. Positions after the
// text's length up to the field's cell count always hold spaces, so the
// character just after the text reads as a space. Typing over one cell and
// deleting at the end of the text redraw that one cell; anything that shifts
// characters redraws the whole field.
#include "entry/editor.h"

#include <algorithm>
#include <cstring>

#include "entry/field.h"
#include "entry/picklist.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/screen_text.h"
#include "runtime/graphics.h"
#include "runtime/keys.h"

namespace entry {

namespace {

constexpr int kMaxText = 255;
constexpr int kClickHz = 2000;
constexpr int kClickMs = 25;
constexpr uint16_t kOverwriteCursor = 1;  // lower quarter of the cell
constexpr uint16_t kInsertCursor = 3;     // whole cell

constexpr EditKey kCtrlA = 1;
constexpr EditKey kCtrlD = 4;
constexpr EditKey kCtrlF = 6;
constexpr EditKey kCtrlG = 7;
constexpr EditKey kBackspace = 8;
constexpr EditKey kEnter = 13;
constexpr EditKey kCtrlR = 18;
constexpr EditKey kCtrlS = 19;
constexpr EditKey kCtrlT = 20;
constexpr EditKey kCtrlY = 25;
constexpr EditKey kEscape = 27;
constexpr EditKey kCtrlBackspace = 127;

struct EditorState {
    char pickListKind = 'C';
    bool insertAtStart = true;
};

EditorState& S() {
    static EditorState state;
    return state;
}

// The state of one EditLine call.
struct Edit {
    FieldRect rect;
    FieldStyle style;
    int16_t maxLength = 0;
    int startPos = 1;
    bool editable = true;
    std::string original;     // the caller's text, for Ctrl+R
    char text[kMaxText + 2];  // positions 1..255, and one spare just past a full text
    int length = 0;
    int position = 1;
    int cells = 0;
    bool insert = false;
    bool firstKey = true;
};

// The field's cell count, never more than the answer may hold nor than the text can.
int UsableCells(int16_t located, int16_t maxLength) {
    return std::min<int>({located, maxLength, kMaxText});
}

std::string WorkText(const Edit& e) {
    return std::string(e.text + 1, static_cast<size_t>(e.length));
}

void RestoreStep(Edit* e) {
    const int keep =
        std::min<int>({static_cast<int>(e->original.size()), kMaxText, std::max(e->cells, 0)});
    std::memcpy(e->text + 1, e->original.data(), static_cast<size_t>(keep));
    e->length = keep;
    e->position = e->startPos;
}

void ModeStep(Edit* e) {
    if (e->editable) {
        e->insert = !e->insert;
        SetCursorType(e->insert ? kInsertCursor : kOverwriteCursor);
    } else {
        SetCursorType(0);
    }
}

void Redraw(Edit* e) {
    for (int p = e->length + 1; p <= e->cells; ++p) {
        e->text[p] = ' ';
    }
    DrawFieldText(WorkText(*e), e->rect, e->style);
}

void DrawCell(const Edit& e, int position) {
    DrawFieldChar(e.text[position], e.rect, e.style, static_cast<uint16_t>(position),
                  static_cast<uint16_t>(e.maxLength));
}

// Removes count characters from position on, as far as the text goes.
void DeleteChars(Edit* e, int position, int count) {
    if (position < 1 || position > e->length || count <= 0) {
        return;
    }
    count = std::min(count, e->length - position + 1);
    std::memmove(e->text + position, e->text + position + count,
                 static_cast<size_t>(e->length - position - count + 1));
    e->length -= count;
}

// Puts the position's character out of the text when it is the last one.
void BlankLastChar(Edit* e) {
    e->text[e->position] = ' ';
    DrawCell(*e, e->position);
    e->length = e->position - 1;
}

void TypeChar(Edit* e, char ch) {
    if (!e->insert || e->position > e->length) {
        if (e->position > e->length) {
            e->length = e->position;
        }
        e->text[e->position] = ch;
        DrawCell(*e, e->position);
        ++e->position;
    } else if (e->length < e->cells) {
        std::memmove(e->text + e->position + 1, e->text + e->position,
                     static_cast<size_t>(e->length - e->position + 1));
        e->text[e->position] = ch;
        ++e->length;
        Redraw(e);
        ++e->position;
    }
}

bool IsSpace(const Edit& e, int position) {
    return e.text[position] == ' ';
}

// To the first character of the word at or before the cursor.
void WordLeft(Edit* e) {
    if (e->position <= 1) {
        return;
    }
    int p = e->position - 1;
    while (p >= 1 && (p > e->length || IsSpace(*e, p))) {
        --p;
    }
    while (p >= 1 && !IsSpace(*e, p)) {
        --p;
    }
    e->position = p + 1;
}

// To the first character of the next word, or just after the text.
void WordRight(Edit* e) {
    if (e->position > e->length) {
        return;
    }
    int p = e->position + 1;
    while (p <= e->length && !IsSpace(*e, p)) {
        ++p;
    }
    while (p <= e->length && IsSpace(*e, p)) {
        ++p;
    }
    e->position = p;
}

// The rest of the current word and the spaces after it.
void DeleteWordRight(Edit* e) {
    if (e->position > e->length) {
        return;
    }
    int j = e->position;
    while (j <= e->length && !IsSpace(*e, j)) {
        ++j;
    }
    while (j <= e->length && IsSpace(*e, j)) {
        ++j;
    }
    DeleteChars(e, e->position, j - e->position);
    Redraw(e);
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
    const bool editable = e->editable;
    if (key >= 32 && key <= 126) {
        if (editable) {
            TypeChar(e, static_cast<char>(key));
        }
        return false;
    }
    switch (key) {
        case kEnter:
            return true;
        case kEscape:
            runtime::SetLastKey(kEscape);
            return true;
        case kEditF1:
            ShowPickList();
            break;
        case kEditHome:
            e->position = 1;
            break;
        case kEditEnd:
            e->position = e->length + 1;
            break;
        case kEditCtrlEnd:
            if (editable) {
                DeleteChars(e, e->position, kMaxText);
                Redraw(e);
            }
            break;
        case kEditCtrlHome:
            if (editable) {
                DeleteChars(e, 1, e->position - 1);
                e->position = 1;
                Redraw(e);
            }
            break;
        case kCtrlY:
            if (editable) {
                e->length = 0;
                e->position = 1;
                Redraw(e);
            }
            break;
        case kCtrlR:
            RestoreStep(e);
            Redraw(e);
            break;
        case kCtrlS:
        case kEditLeft:
            if (e->position > 1) {
                --e->position;
            }
            break;
        case kCtrlD:
        case kEditRight:
            if (e->position <= e->length) {
                ++e->position;
            }
            break;
        case kCtrlA:
        case kEditCtrlLeft:
            WordLeft(e);
            break;
        case kCtrlF:
        case kEditCtrlRight:
            WordRight(e);
            break;
        case kCtrlG:
        case kEditDel:
            if (editable) {
                if (e->position < e->length) {
                    DeleteChars(e, e->position, 1);
                    Redraw(e);
                } else if (e->position == e->length) {
                    BlankLastChar(e);
                }
            }
            break;
        case kBackspace:
        case kCtrlBackspace:
            if (e->position > 1) {
                --e->position;
                if (editable) {
                    if (e->position == e->length) {
                        BlankLastChar(e);
                    } else {
                        DeleteChars(e, e->position, 1);
                        Redraw(e);
                    }
                }
            }
            break;
        case kCtrlT:
            if (editable) {
                DeleteWordRight(e);
            }
            break;
        case kEditIns:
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
                                    WorkText(e),
                                    e.position - 1,
                                    e.insert,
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

EditKey EditLine(int16_t x, int16_t y, int16_t maxLength, uint16_t startPos, bool editable,
                 FieldStyle style, std::string* text) {
    Edit e;
    const int roomBefore = machine::PasteRoom();
    machine::SetPasteRoom(maxLength);  // a paste types no more than the field holds
    e.style = style;
    e.maxLength = maxLength;
    e.startPos = startPos & 0xFF;
    e.editable = editable;
    e.original = *text;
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
    e.insert = !S().insertAtStart;
    ModeStep(&e);
    Redraw(&e);
    for (;;) {
        if (e.position > e.cells) {
            e.position = e.cells;
        }
        if (e.position < 1) {
            e.position = 1;
        }
        e.cells = UsableCells(LocateCursor(e.rect, static_cast<uint16_t>(maxLength),
                                           static_cast<uint16_t>(e.position), style),
                              maxLength);
        ShowEdited(e);
        EditKey key = 0;
        ReadEditKey(&key);
        result = key;
        if (e.firstKey && e.editable) {
            e.firstKey = false;
            if (key >= 32 && key <= 126) {
                e.length = 0;
                e.position = 1;
                Redraw(&e);
            }
        }
        if (HandleKey(&e, key)) {
            break;
        }
    }
    Redraw(&e);
    *text = WorkText(e);
    machine::SetPasteRoom(roomBefore);
    return result;
}

void ResetEditor() {
    S() = EditorState{};
}

}  // namespace entry
