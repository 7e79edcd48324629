// The toolkit's two prompts on the text screen: the number prompt, which
// edits a real value in a small boxed field and refuses what is not a number
// in range with a message, and the choice prompt, which picks one word of an
// options text. Both follow the settings in force (Prompts()); a program sets
// them once at start-up.
//
// Number prompt keys: digits, one decimal point and a sign in the first cell
// are typed (any other character gets the short beep); Left, Right, Home,
// End, Backspace, Del and Ins edit; Enter accepts; Escape leaves the prompt
// or, when escapeLeaves is off, gets the short beep. The mouse is not used.
//
// Choice prompt keys: Space, Tab, Right, Down (and a mouse step right or
// down) make the next option current, Shift-Tab, Left, Up (a step left or up)
// the previous one, both wrapping; Enter (or the left button) accepts;
// Escape leaves only when escapeLeaves is on; other keys are ignored. The
// host's pointer over an option word makes it current, and a left press on
// it accepts it; elsewhere, and with the right button, it changes nothing.
#pragma once

#include <cstdint>
#include <string>

namespace tk {

struct PromptSettings {
    bool escapeLeaves = true;                   // Escape ends a prompt, leaving the value as it was
    bool firstKeyReplaces = false;              // the first character typed clears the shown value
    uint8_t fieldFg = 0, fieldBg = 7;           // the number prompt's editable field
    uint8_t highlightFg = 15, highlightBg = 1;  // the current option of the choice prompt
    uint8_t optionFg = 7, optionBg = 0;         // the other options
    uint8_t promptFg = 7, promptBg = 0;         // the prompt text of both prompts
    uint8_t boxFg = 7, boxBg = 0;               // the box about the number prompt
    uint8_t fillChar = 250;                     // shown in the field's empty cells
    bool emptyKeepsValue = true;            // Enter on an empty field accepts and keeps the value
    int decimals = 2;                       // reals are shown, and bounds written, with this many
    bool zeroAsBlank = true;                // a value of zero starts as an empty field
    uint8_t messageFg = 12, messageBg = 0;  // the refusal messages, on the row below the prompt
};

PromptSettings& Prompts();  // the settings in force
PromptSettings DefaultPromptSettings();

// The number prompt at col, row: a box (border 0: none) about the prompt
// text and a field of width cells. The box covers rows row - 1 to row + 1,
// from col to the column after the field; the prompt starts at col + 1 and
// the field follows it. Returns true when Enter accepted: value then holds
// the number typed (lowest <= value <= highest), or is unchanged when the
// field was empty; false when Escape left the prompt (value unchanged). The
// box stays on the screen.
bool NumberPrompt(int col, int row, int width, int border, const std::string& prompt, double lowest,
                  double highest, double& value);

// The choice prompt at col, row: the prompt text, then from the next column
// the options text (words separated by blanks), the current word
// highlighted. choice (1-based, in and out; out of range starts at 1) is the
// accepted word. Returns false when Escape left it (choice unchanged).
bool ChoicePrompt(int col, int row, const std::string& prompt, const std::string& options,
                  int& choice);

// The messages of the number prompt for the given bounds, as shown.
std::string InvalidNumberMessage();
std::string RangeMessage(double lowest, double highest);

}  // namespace tk
