/*
 * Edits one line of text by changing only its string, cursor and flags; drawing and key reading
 * are left to the caller. TypeCharacter puts a character in under the caller's policy, while
 * EditWithKey turns the common key codes into the cursor and deletion steps. Both end a fresh
 * text's freshness when they succeed; the single steps leave that flag alone when called directly.
 */
#include "textkit/line_edit.h"

#include <algorithm>

#include "textkit/keys.h"

namespace tk {

namespace {

int Length(const LineEdit& line) {
    return static_cast<int>(line.text.size());
}

// The cells up to the cursor hold the text, or spaces after it.
void FillToCursor(LineEdit* line) {
    if (line->cursor > Length(*line)) {
        line->text.resize(static_cast<size_t>(line->cursor), ' ');
    }
}

bool IsSpace(const LineEdit& line, int cursor) {
    return CharAt(line, cursor) == ' ';
}

}  // namespace

char CharAt(const LineEdit& line, int cursor) {
    return cursor >= 0 && cursor < Length(line) ? line.text[static_cast<size_t>(cursor)] : ' ';
}

Typed TypeCharacter(LineEdit* line, char ch, const LinePolicy& policy) {
    // All changes go to a copy that is stored only at the end, so a refusal keeps even a fresh
    // text that was cleared here.
    LineEdit next = *line;
    if (next.fresh) {
        next.text.clear();
        next.cursor = 0;
    }
    if (policy.takes && !policy.takes(next, &ch)) {
        return Typed::Refused;
    }
    // A width below 1 counts as 1, which keeps the index width - 1 below valid.
    const int width = std::max(policy.width, 1);
    const int length = Length(next);
    Typed typed = Typed::InPlace;
    if (next.insert && next.cursor < length) {
        // A full line refuses the insertion rather than pushing its last character out.
        if (length >= width) {
            return Typed::Refused;
        }
        next.text.insert(static_cast<size_t>(next.cursor), 1, ch);
        ++next.cursor;
        typed = Typed::Shifted;
    } else if (next.cursor < length) {
        next.text[static_cast<size_t>(next.cursor)] = ch;
        ++next.cursor;
    } else if (length < width) {
        // With "ab" and the cursor at 4, two spaces are added first, so the character lands at
        // index 4.
        FillToCursor(&next);
        next.text.push_back(ch);
        ++next.cursor;
    } else if (!next.insert && policy.overwriteLastWhenFull) {
        next.text[static_cast<size_t>(width - 1)] = ch;
    } else {
        return Typed::Refused;
    }
    next.fresh = false;
    *line = next;
    return typed;
}

void CursorLeft(LineEdit* line) {
    if (line->cursor > 0) {
        --line->cursor;
    }
}

void CursorRight(LineEdit* line) {
    if (line->cursor < Length(*line)) {
        ++line->cursor;
    }
}

void CursorHome(LineEdit* line) {
    line->cursor = 0;
}

void CursorEnd(LineEdit* line) {
    line->cursor = Length(*line);
}

Removed DeleteAt(LineEdit* line) {
    const int length = Length(*line);
    if (line->cursor < 0 || line->cursor >= length) {
        return Removed::Nothing;
    }
    line->text.erase(static_cast<size_t>(line->cursor), 1);
    // The length was taken before the erase: in "abc", cursor 2 gives Last and cursor 1 gives
    // Inside.
    return line->cursor == length - 1 ? Removed::Last : Removed::Inside;
}

Removed DeleteBefore(LineEdit* line) {
    if (line->cursor <= 0) {
        return Removed::Nothing;
    }
    --line->cursor;
    return DeleteAt(line);
}

void ToggleInsert(LineEdit* line) {
    line->insert = !line->insert;
}

void WordLeft(LineEdit* line) {
    if (line->cursor <= 0) {
        return;
    }
    // Starting one cell back lets a repeated step leave a word's first character: in "ab cd",
    // cursor 4 goes to 3, then 3 goes to 0.
    int p = line->cursor - 1;
    while (p >= 0 && IsSpace(*line, p)) {
        --p;
    }
    while (p >= 0 && !IsSpace(*line, p)) {
        --p;
    }
    line->cursor = p + 1;
}

void WordRight(LineEdit* line) {
    const int length = Length(*line);
    if (line->cursor >= length) {
        return;
    }
    int p = line->cursor + 1;
    while (p < length && !IsSpace(*line, p)) {
        ++p;
    }
    while (p < length && IsSpace(*line, p)) {
        ++p;
    }
    line->cursor = p;
}

bool DeleteWordRight(LineEdit* line) {
    const int length = Length(*line);
    if (line->cursor < 0 || line->cursor >= length) {
        return false;
    }
    // The scan starts on the cursor's own cell, so on a space only the spaces go. In "ab cd" with
    // the cursor at 1, end reaches 3 and "acd" remains.
    int end = line->cursor;
    while (end < length && !IsSpace(*line, end)) {
        ++end;
    }
    while (end < length && IsSpace(*line, end)) {
        ++end;
    }
    line->text.erase(static_cast<size_t>(line->cursor), static_cast<size_t>(end - line->cursor));
    return true;
}

void DeleteToEnd(LineEdit* line) {
    // Without this test, resize would lengthen the text when the cursor is past its end.
    if (line->cursor >= 0 && line->cursor < Length(*line)) {
        line->text.resize(static_cast<size_t>(line->cursor));
    }
}

void DeleteToCursor(LineEdit* line) {
    const int count = std::clamp(line->cursor, 0, Length(*line));
    line->text.erase(0, static_cast<size_t>(count));
    line->cursor = 0;
}

bool EditWithKey(LineEdit* line, int key) {
    switch (key) {
        case kKeyLeft:
            CursorLeft(line);
            break;
        case kKeyRight:
            CursorRight(line);
            break;
        case kKeyHome:
            CursorHome(line);
            break;
        case kKeyEnd:
            CursorEnd(line);
            break;
        case kKeyBackspace:
            DeleteBefore(line);
            break;
        case kKeyDel:
            DeleteAt(line);
            break;
        case kKeyIns:
            ToggleInsert(line);
            break;
        default:
            return false;
    }
    // Reached even when the key changed nothing, such as Left at 0, so the next character typed
    // joins the text instead of clearing it.
    line->fresh = false;
    return true;
}

}  // namespace tk
