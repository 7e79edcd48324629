/*
 * Reads a value from the user on the text screen, either a typed real number or one word from a
 * list. NumberPrompt keeps a line of text, redraws it before each key and converts it at Enter; a
 * refused entry shows a message and editing goes on. ChoicePrompt splits the options text into
 * words and moves a highlight among them by key, mouse step or pointer. Both work on local copies
 * and write the caller's variable only on acceptance. Colours and behaviour come from the shared
 * settings in FloorState.
 */
#include "textkit/prompt.h"

#include <algorithm>
#include <vector>

#include "machine/keyboard.h"
#include "machine/textscreen.h"
#include "textkit/line_edit.h"
#include "textkit/screen.h"
#include "textkit/sound.h"
#include "textkit/textkit_state.h"

namespace tk {

namespace {

// Returns a reference into the shared state, so a change made through Prompts() is seen at the
// next read of the setting.
PromptSettings& Settings() {
    return FloorState().prompts;
}

// The number prompt's field: where it stands and the line it edits, whose
// text never passes the width.
struct NumberField {
    int col, row, width;
    LineEdit line;
};

std::string StartText(double value, int width) {
    const PromptSettings& s = Settings();
    // With emptyKeepsValue also on, Enter on this blank field leaves the zero unchanged.
    if (value == 0.0 && s.zeroAsBlank) {
        return "";
    }
    return RealToText(value, s.decimals).substr(0, static_cast<size_t>(width));
}

// The field as it starts, and again after Escape at a refusal.
void StartField(NumberField* f, double value) {
    f->line.text = StartText(value, f->width);
    f->line.cursor = 0;
    f->line.fresh = Settings().firstKeyReplaces;
}

void DrawField(const NumberField& f) {
    const PromptSettings& s = Settings();
    std::string shown = f.line.text;
    shown.resize(static_cast<size_t>(f.width), static_cast<char>(s.fillChar));
    WriteAt(f.col, f.row, shown, s.fieldFg, s.fieldBg);
    // In a full field the cursor may stand one past the last cell; the limit keeps it inside the
    // field.
    MoveCursor(f.col + std::min(f.line.cursor, f.width - 1), f.row);
}

bool IsSign(char c) {
    return c == '+' || c == '-';
}

// Digits, one decimal point, and a sign in the first cell, with nothing in
// front of the sign.
bool TakesForNumber(const LineEdit& line, char* ch) {
    const char c = *ch;
    const std::string& text = line.text;
    const size_t pos = static_cast<size_t>(line.cursor);
    // True when typing overwrites an existing character instead of adding one, which lets a point
    // or a sign take the place of the old one.
    const bool replaces = !line.insert && pos < text.size();
    if (c == '.') {
        const size_t point = text.find('.');
        // In "1.5" another point is taken only in overwrite mode with the cursor on the first one,
        // at position 1.
        return point == std::string::npos || (replaces && point == pos);
    }
    if (IsSign(c)) {
        return pos == 0 && (replaces || text.empty() || !IsSign(text[0]));
    }
    if (c < '0' || c > '9') {
        return false;
    }
    // Refuses a digit inserted before a sign: with the cursor at 0 in "-5", typing 3 would give
    // "3-5".
    return !(pos == 0 && !replaces && !text.empty() && IsSign(text[0]));
}

// Shows message on the row below the prompt until a key is pressed; the row
// comes back afterwards. Returns the key.
int ShowRefusal(int row, const std::string& message) {
    const PromptSettings& s = Settings();
    PromptBeep();
    const bool saved = OpenWindow(1, row, kScreenCols, row, kNoBorder, s.messageFg, s.messageBg);
    WriteCentred(row, message, s.messageFg, s.messageBg);
    const int key = ReadKeyCode();
    // When the window could not be opened there is nothing to close here, and CloseWindow would
    // take away someone else's.
    if (saved) {
        CloseWindow();
    }
    return key;
}

struct Option {
    size_t start;
    std::string word;
};

// Runs of blanks make no empty words. start is the 0-based offset in the options text, blanks
// included: "Yes" and "No" with two blanks between them start at 0 and 5.
std::vector<Option> SplitOptions(const std::string& options) {
    std::vector<Option> words;
    size_t i = 0;
    while (i < options.size()) {
        if (options[i] == ' ') {
            ++i;
            continue;
        }
        const size_t end = options.find(' ', i);
        const size_t stop = end == std::string::npos ? options.size() : end;
        words.push_back(Option{i, options.substr(i, stop - i)});
        i = stop;
    }
    return words;
}

// The option (1-based) whose word, written from optionsCol on row, the
// pointer chose at its last event (under it, or nearest a finger); 0 for none.
int PointedOption(const std::vector<Option>& words, int optionsCol, int row) {
    std::vector<CellSpan> spans;
    for (const Option& w : words) {
        // With optionsCol 10 and start 5, the word "No" covers columns 15 to 16.
        const int first = optionsCol + static_cast<int>(w.start);
        spans.push_back({row, first, first + static_cast<int>(w.word.size()) - 1});
    }
    return PointedTarget(spans);
}

}  // namespace

PromptSettings& Prompts() {
    return Settings();
}

PromptSettings DefaultPromptSettings() {
    return PromptSettings{};
}

std::string InvalidNumberMessage() {
    return "Invalid number - press any key to resume";
}

std::string RangeMessage(double lowest, double highest) {
    const int decimals = Settings().decimals;
    return "Error value must be in the range " + RealToText(lowest, decimals) + " to " +
           RealToText(highest, decimals) + " - press any key to resume";
}

bool NumberPrompt(int col, int row, int width, int border, const std::string& prompt, double lowest,
                  double highest, double& value) {
    const PromptSettings& s = Settings();
    if (width < 1) {
        width = 1;
    }
    const bool framed = border != kNoBorder;
    const int promptCol = framed ? col + 1 : col;
    // Frame, prompt, field and frame follow one another: with col 10, a prompt of 6 characters and
    // width 8, the prompt starts at 11, the field covers 17 to 24 and the right border stands at
    // 25.
    const int fieldCol = promptCol + static_cast<int>(prompt.size());
    if (framed) {
        DrawFilledBox(col, row - 1, fieldCol + width, row + 1, border, s.boxFg, s.boxBg);
    }
    WriteAt(promptCol, row, prompt, s.promptFg, s.promptBg);

    NumberField f{fieldCol, row, width, LineEdit{}};
    StartField(&f, value);
    LinePolicy policy;
    policy.width = width;
    policy.takes = TakesForNumber;
    // A tap on the field's row brings up a phone's keyboard, of digits when
    // no minus sign can be wanted.
    const machine::TypingAreasWhile typing(
        {{0, (row - 1) * machine::kCellHeight, machine::kTextPixelWidth, row * machine::kCellHeight,
          lowest >= 0}});
    for (;;) {
        DrawField(f);
        const int key = ReadKeyCode();
        if (key == kKeyEnter) {
            const std::string& text = f.line.text;
            // With emptyKeepsValue off, empty text goes on to TextToReal, which needs a digit, and
            // is refused as invalid.
            if (text.empty() && s.emptyKeepsValue) {
                return true;
            }
            double typed = 0.0;
            std::string message;
            if (!TextToReal(text, &typed)) {
                message = InvalidNumberMessage();
            } else if (typed < lowest || typed > highest) {
                message = RangeMessage(lowest, highest);
            } else {
                value = typed;
                return true;
            }
            // The key that dismisses the message is not typed into the field. A key other than
            // Escape leaves the text for correction; Escape brings back the starting text, as
            // value still holds the original.
            if (ShowRefusal(row + 1, message) == kKeyEscape) {
                StartField(&f, value);
            }
        } else if (key == kKeyEscape) {
            if (s.escapeLeaves) {
                return false;
            }
            PromptBeep();
        } else if (!EditWithKey(&f.line, key) && IsTypedCharacter(key) &&
                   TypeCharacter(&f.line, static_cast<char>(key), policy) == Typed::Refused) {
            // Reached for a character the policy refused; a key that neither edits nor types
            // passes without a beep.
            PromptBeep();
        }
    }
}

bool ChoicePrompt(int col, int row, const std::string& prompt, const std::string& options,
                  int& choice) {
    const PromptSettings& s = Settings();
    const std::vector<Option> words = SplitOptions(options);
    const int count = static_cast<int>(words.size());
    WriteAt(col, row, prompt, s.promptFg, s.promptBg);
    const int optionsCol = col + static_cast<int>(prompt.size());
    // With no words there is nothing to choose: the prompt reports acceptance with choice
    // unchanged, before the cursor is hidden.
    if (count == 0) {
        return true;
    }
    int current = choice >= 1 && choice <= count ? choice : 1;
    const machine::CursorShape shape = tk::CursorShape();
    HideCursor();
    machine::NewScreen();  // a click made before the prompt was there is not for it
    bool accepted = false;
    int pressed = 0;  // the word the left button went down on
    for (;;) {
        // Rewriting the full options text wipes the previous highlight before the current word is
        // painted over it.
        WriteAt(optionsCol, row, options, s.optionFg, s.optionBg);
        const Option& o = words[static_cast<size_t>(current - 1)];
        WriteAt(optionsCol + static_cast<int>(o.start), row, o.word, s.highlightFg, s.highlightBg);
        const int key = ReadInput();
        if (IsPointerCode(key)) {
            const int pointed =
                key == kPointerRightPress ? 0 : PointedOption(words, optionsCol, row);
            if (pointed != 0) {
                current = pointed;
            }
            if (ClickedOnPressedItem(key, pointed, &pressed)) {
                accepted = true;
                break;
            }
            continue;
        }
        if (key == kKeyEnter || key == kMouseLeftButton) {
            accepted = true;
            break;
        }
        // With escapeLeaves off, Escape matches none of the tests below and the loop just redraws.
        if (key == kKeyEscape && s.escapeLeaves) {
            break;
        }
        if (key == kKeySpace || key == kKeyTab || key == kKeyRight || key == kKeyDown ||
            key == kMouseRight || key == kMouseDown) {
            current = current == count ? 1 : current + 1;
        } else if (key == kKeyShiftTab || key == kKeyLeft || key == kKeyUp || key == kMouseLeft ||
                   key == kMouseUp) {
            current = current == 1 ? count : current - 1;
        }
    }
    tk::SetCursorShape(shape);
    if (accepted) {
        choice = current;
    }
    return accepted;
}

}  // namespace tk
