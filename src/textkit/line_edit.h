// The one model of editing a line of text in a field of a few cells, shared
// by the toolkit's number prompt, the form's fields and the answer line under
// a chart. The model holds the text and the cursor and knows what each
// editing step does to them; each editor keeps its own keys, its drawing and
// a small policy: how wide the field is, what it accepts where, and what
// overwriting does at the end of a full field.
//
// The cursor is 0-based and runs from 0 to the text's length, the cell after
// the text; an editor whose cursor must stay on a cell (the answer line) puts
// it back itself. Cells past the text read as spaces.
#pragma once

#include <functional>
#include <string>

namespace tk {

struct LineEdit {
    std::string text;
    int cursor = 0;
    bool insert = true;  // insert, or overwrite
    bool fresh = false;  // the first character typed clears the text before it goes in
};

struct LinePolicy {
    int width = 1;  // the field's cells; the text never grows past them
    // Overwrite with the cursor after a full text: the last cell takes the
    // character (the cursor stays), or the character is refused.
    bool overwriteLastWhenFull = false;
    // Whether the field takes ch with the line as it will be when ch goes in
    // (a fresh text already cleared); it may change ch (to upper case). None:
    // every character.
    std::function<bool(const LineEdit& line, char* ch)> takes;
};

// How a character went in.
enum class Typed {
    Refused,  // nothing changed
    InPlace,  // on the cursor's cell, replacing it or after the text: that cell changed
    Shifted,  // inserted inside the text: the cells from the cursor on moved right
};
Typed TypeCharacter(LineEdit* line, char ch, const LinePolicy& policy);

// What a deletion removed.
enum class Removed {
    Nothing,
    Last,    // the text's last character: one cell became blank
    Inside,  // a character inside the text: the cells after it moved left
};

char CharAt(const LineEdit& line, int cursor);  // a space past the text
void CursorLeft(LineEdit* line);
void CursorRight(LineEdit* line);  // as far as the cell after the text
void CursorHome(LineEdit* line);
void CursorEnd(LineEdit* line);        // the cell after the text
Removed DeleteBefore(LineEdit* line);  // Backspace: the cursor steps left and takes that character
Removed DeleteAt(LineEdit* line);      // Del
void ToggleInsert(LineEdit* line);

// The steps of the answer line beyond the common keys.
void WordLeft(LineEdit* line);   // to the first character of the word at or before the cursor
void WordRight(LineEdit* line);  // to the first character of the next word, or after the text
// The rest of the word and the spaces after it; false, with nothing done,
// when the cursor is after the text.
bool DeleteWordRight(LineEdit* line);
void DeleteToEnd(LineEdit* line);
void DeleteToCursor(LineEdit* line);  // the characters before the cursor; the cursor to 0

// The keys every editor edits with alike: Left, Right, Home, End, Backspace,
// Del and Ins (toolkit codes). Each ends a fresh text's freshness. False for
// any other key, which changes nothing.
bool EditWithKey(LineEdit* line, int key);

}  // namespace tk
