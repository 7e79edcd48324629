// The toolkit's data-entry form editor. A form is a table of fields placed on
// the text screen (1-based columns and rows); each field edits one variable of
// the caller's, a whole number or a text, through a picture: '#' is one digit
// position (digits, '-', '.', 'E' and 'e'; the number is checked when the field
// is left), '!' one position for any character, upper-cased as it is typed.
// Fields are linked to one another for Up, Down, Shift-Tab and Tab/Enter.
//
// A caller builds the form (CreateTables, ActivateTable, CreateFields, the
// settings, AddField and a Define...Field for each field), draws its frame with
// the screen calls, shows the fields (DisplayAllFields), runs EditForm and
// releases the form with DisposeFields. Keys reach the form as toolkit key
// codes (screen.h), mouse events included; a key hook sees each key first.
// The mouse does not move between fields (a key hook may give its buttons a
// meaning): a left press of the host's pointer on a field goes to that field,
// as leaving the current one by a key would; every other pointer event and
// the mouse's steps and buttons change nothing.
#pragma once

#include <cstdint>
#include <string>

namespace tk {

constexpr int kFormFillChar = 250;   // shown in the empty positions of a field
constexpr int kFormMessageRow = 24;  // the row of the refusal messages
constexpr int kFormBeepHz = 750;     // the refusal beep
constexpr int kFormBeepMs = 150;

// Called with each key before the form acts on it, refresh preset to 0. A key
// set to 0 is ignored; refresh set to 1 redisplays the current field from its
// variable (dropping what was typed since it was stored); a changed field
// number moves the form to that field.
using FormKeyHook = void (*)(int& key, int& field, int& refresh);

// A table's settings start as the defaults below; a caller names the ones it
// changes: FormBehaviour{.firstKeyReplaces = true}.
struct FormColours {
    uint8_t currentFg = 15, currentBg = 1;  // the field being edited
    uint8_t otherFg = 0, otherBg = 7;       // every other field
    uint8_t messageFg = 15, messageBg = 4;  // the refusal messages
};

struct FormBehaviour {
    bool firstKeyReplaces = false;        // the first character typed in a field clears it
    bool advanceWhenFull = false;         // filling a field (in insert mode) moves to its next link
    bool emptyAcceptedUnchecked = false;  // an empty number field passes (as 0)
    bool zeroAsBlank = false;             // a number field holding 0 shows empty
    bool rightAligned = false;            // number fields show their value right-aligned
};

// --- building a form (each call acts on the active table) --------------------
void CreateTables(int count);  // releases any earlier form; tables 1..count with the defaults
void ActivateTable(int table);
void CreateFields(int count);  // fields 1..count of the active table, not yet placed
void SetFormColours(const FormColours& colours);
void SetFormBehaviour(const FormBehaviour& behaviour);
void SetFinishKey(int key);             // the key that checks the field and ends the form
void SetAbandonOnEscape(bool on);       // Escape ends the form at once, unchecked
void SetFormKeyHook(FormKeyHook hook);  // nullptr: the default, which does nothing
// Places field number with its links (field numbers, 0 for none) at column, row.
void AddField(int number, int up, int down, int previous, int next, int column, int row);
void DefineIntegerField(int number, int16_t* variable, const char* picture, long lowest,
                        long highest);
void DefineTextField(int number, std::string* variable, const char* picture);

// --- running it ---------------------------------------------------------------
void DisplayAllFields();  // every field from its variable, in the other fields' colours
// Edits from startField until the finish key passes the check (or Escape
// abandons); returns the key that ended the form.
int EditForm(int startField);
// A message of the caller's on a message row (row 1-25), in the same way as a
// refusal: the active table's message colours and beep, until a key.
void ShowFormMessage(const std::string& message, int row = kFormMessageRow);
void DisposeFields();  // releases every table and field
FormColours DefaultFormColours();
FormBehaviour DefaultFormBehaviour();

}  // namespace tk
