// The number prompt and the choice prompt on the headless machine, under the
// settings the tutor puts in force at start-up (yellow on red fields, yellow
// on blue prompts, Escape kept in the prompt, first key replacing the value).
#include "textkit/prompt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/keys.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "textkit/screen.h"
#include "textkit/textkit_state.h"

namespace {

// Keys written as text: characters are typed, names in angle brackets are
// the named keys, and '|' starts the group used at the next wait.
int NamedKey(const std::string& name) {
    struct Named {
        const char* name;
        int key;
    } named[] = {{"Enter", tk::kKeyEnter}, {"Esc", tk::kKeyEscape},    {"Bksp", tk::kKeyBackspace},
                 {"Tab", tk::kKeyTab},     {"STab", tk::kKeyShiftTab}, {"Left", tk::kKeyLeft},
                 {"Right", tk::kKeyRight}, {"Up", tk::kKeyUp},         {"Down", tk::kKeyDown},
                 {"Home", tk::kKeyHome},   {"End", tk::kKeyEnd},       {"Ins", tk::kKeyIns},
                 {"Del", tk::kKeyDel}};
    // The names are compared exactly, case included, so a script must write <Bksp> or <STab> just
    // as the table does.
    for (const Named& n : named) {
        if (name == n.name) {
            return n.key;
        }
    }
    // ADD_FAILURE marks the test as failed but lets it run on. The fatal FAIL cannot be used here,
    // since it needs a function that returns void. The 0 below merely fills the place of the key.
    ADD_FAILURE() << "no key named " << name;
    return 0;
}

// Turns a script into one list of key codes per wait. "9<Enter>|q" gives two groups, {'9', Enter}
// and {'q'}. The list starts with one empty group, so an empty script still has a group 0, which
// Keys relies on. The characters '|' and '<' cannot be typed from a script, as they are read as
// marks.
std::vector<std::vector<int>> KeyGroups(const std::string& script) {
    std::vector<std::vector<int>> groups(1);
    for (size_t i = 0; i < script.size(); ++i) {
        const char c = script[i];
        if (c == '|') {
            groups.emplace_back();
        } else if (c == '<') {
            // A '<' must have its '>' later in the script. For "<Esc>" at i = 0, close is 4 and
            // the name is the 3 characters from 1. Setting i to close lets the loop's own step
            // move past the bracket.
            const size_t close = script.find('>', i);
            groups.back().push_back(NamedKey(script.substr(i + 1, close - i - 1)));
            i = close;
        } else {
            // Plain char may be signed, so the cast keeps codes above 127 positive instead of
            // turning them into negative key codes.
            groups.back().push_back(static_cast<unsigned char>(c));
        }
    }
    return groups;
}

// For scripts queued before the prompt starts: it takes the first group, and whatever follows a
// '|' is dropped.
std::vector<int> Keys(const std::string& script) {
    return KeyGroups(script)[0];
}

const std::string kDot = "\xFA";  // the fill character 250
const std::string kRangeLine =
    "Error value must be in the range 1.00 to 5.00 - press any key to resume";
const std::string kInvalidLine = "Invalid number - press any key to resume";
// The magnitude prompt's box is 22 columns wide: 17 for "Magnitude limit: ", 3 for the field and
// one border on each side. It therefore covers columns 30 to 51, with the field in 48 to 50.
const std::string kBottom = "\xC8" + std::string(20, '\xCD') + "\xBC";  // the box's last row

// Tests that loop over a table call SetUp themselves before each case, so it has to bring back
// everything a case can change: the machine, the recorded events, the toolkit's state and the
// prompt settings.
class PromptTest : public ::testing::Test {
   protected:
    void SetUp() override {
        machine::ResetMachine();
        machine::Install(&backend);
        // RunMagnitude counts beeps over the whole event list, and the backend lives on through
        // all cases of one test. Without this, the beeps of earlier cases would be counted again.
        backend.ClearEvents();
        tk::ResetProgramState();
        tk::PromptSettings& s = tk::Prompts();
        s.escapeLeaves = false;
        s.firstKeyReplaces = true;
        // An attribute holds the background times 16 plus the foreground. Fields and highlights
        // are thus 4 * 16 + 14 = 0x4E, and prompts, options and boxes are 1 * 16 + 14 = 0x1E, the
        // values the tests look for.
        s.fieldFg = 14;
        s.fieldBg = 4;
        s.highlightFg = 14;
        s.highlightBg = 4;
        s.optionFg = 14;
        s.optionBg = 1;
        s.promptFg = 14;
        s.promptBg = 1;
        s.boxFg = 14;
        s.boxBg = 1;
        // Leaves each cell at 0x0E, which differs from both 0x1E and 0x4E, so a test can tell
        // cells the prompt has drawn from cells it has left alone.
        tk::ClearScreen(14, 0);
    }

    // What was on the screen each time the prompt waited for more keys.
    struct Wait {
        std::string field;    // columns 48-50 of row 10
        std::string message;  // row 11, blanks trimmed
    };
    // What one run of the number prompt gave: its return value, the number it left in the caller's
    // variable, the screen at each wait in order, and how many short beeps sounded.
    struct Outcome {
        bool accepted;
        double value;
        std::vector<Wait> waits;
        int beeps;
    };

    // Strips blanks at both ends. Once a non-blank has been found at a, the search for the last
    // one must succeed too, so the length needs no further check: "  ab " has a = 2 and last = 3,
    // which makes 2 characters.
    static std::string Trim(const std::string& s) {
        const size_t a = s.find_first_not_of(' ');
        if (a == std::string::npos) {
            return "";
        }
        return s.substr(a, s.find_last_not_of(' ') - a + 1);
    }

    // The star quiz's magnitude prompt, fed one group of keys per wait.
    Outcome RunMagnitude(const std::vector<std::vector<int>>& groups, double start = 5.0) {
        // The prompt takes its starting value from out.value and writes its result there, so start
        // must be in place before the call.
        Outcome out{false, start, {}, 0};
        size_t next = 0;
        // Runs when the prompt wants input and the queue is empty. The screen is recorded before
        // new keys go in, so waits[0] shows the untouched prompt and waits[n] shows the effect of
        // group n - 1.
        backend.SetStarved([&] {
            out.waits.push_back(Wait{tk::RowText(10, 48, 50), Trim(tk::RowText(11))});
            // With no group left, nothing is pressed. The machine then ends the program with
            // ProgramEnd, and the catch below turns that into a test failure instead of an endless
            // wait.
            if (next < groups.size()) {
                for (int k : groups[next++]) {
                    zentest::PressKey(k);
                }
            }
        });
        try {
            out.accepted = tk::NumberPrompt(30, 10, 3, 2, "Magnitude limit: ", 1.0, 5.0, out.value);
        } catch (const machine::ProgramEnd&) {
            ADD_FAILURE() << "the prompt was still waiting when the keys ran out";
        }
        // The callback holds references to this function's locals, so it must be taken off before
        // they go out of scope.
        backend.SetStarved(nullptr);
        for (const std::string& e : backend.Events()) {
            out.beeps += e == "tone 500 50" ? 1 : 0;
        }
        return out;
    }

    // Each test gets its own backend, but the cases inside one test share it.
    hosts::HeadlessBackend backend;
};

TEST_F(PromptTest, NumberPromptDrawsItsBoxPromptAndField) {
    std::vector<std::string> rows;
    // The checks sit inside the callback because the cursor's place matters while the prompt is
    // waiting. The Enter at the end accepts the value and lets NumberPrompt return.
    backend.SetStarved([&] {
        for (int row = 9; row <= 11; ++row) {
            rows.push_back(tk::RowText(row, 29, 52));
        }
        EXPECT_EQ(tk::CellAttr(30, 9), 0x1E);
        EXPECT_EQ(tk::CellAttr(51, 11), 0x1E);
        EXPECT_EQ(tk::CellAttr(31, 10), 0x1E);
        EXPECT_EQ(tk::CellAttr(47, 10), 0x1E);
        EXPECT_EQ(tk::CellAttr(48, 10), 0x4E);
        EXPECT_EQ(tk::CellAttr(50, 10), 0x4E);
        // Columns 29 and 52 lie just outside the box and must keep the colours of the cleared
        // screen.
        EXPECT_EQ(tk::CellAttr(29, 10), 0x0E);
        EXPECT_EQ(tk::CellAttr(52, 10), 0x0E);
        EXPECT_EQ(tk::CursorRow(), 10);
        EXPECT_EQ(tk::CursorCol(), 48);
        zentest::PressKey(tk::kKeyEnter);
    });
    double value = 5.0;
    EXPECT_TRUE(tk::NumberPrompt(30, 10, 3, 2, "Magnitude limit: ", 1.0, 5.0, value));
    // Three rows are added per wait, so exactly 3 also proves that the prompt waited once. ASSERT
    // stops the test here, before rows is indexed.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], " \xC9" + std::string(20, '\xCD') + "\xBB ");
    EXPECT_EQ(rows[1], " \xBAMagnitude limit: 5.0\xBA ");
    EXPECT_EQ(rows[2], " \xC8" + std::string(20, '\xCD') + "\xBC ");
    EXPECT_EQ(value, 5.0);
    // The box stays after the prompt.
    EXPECT_EQ(tk::RowText(10, 30, 51), "\xBAMagnitude limit: 5.0\xBA");
}

TEST_F(PromptTest, StarQuizMagnitudeKeys) {
    // In "0.5<Enter>|x|<Home><Del><Del><Del>2<Enter>" the first group is refused with one beep and
    // the range message, x merely dismisses it, and the third group empties the field and enters
    // 2. Some scripts have a '|' before the last Enter just to make a wait, which shows that a
    // refused key beeps but leaves the box's bottom row in place.
    struct Case {
        const char* name;
        const char* keys;  // groups of keys, one per wait
        double value;
        int beeps;
        std::vector<std::string> messages;  // row 11 at each wait after the first, trimmed
    } cases[] = {
        {"3 then Enter gives 3.0", "3<Enter>", 3.0, 0, {}},
        {"Enter on the untouched field takes 5.0", "<Enter>", 5.0, 0, {}},
        {"1 is in range", "1<Enter>", 1.0, 0, {}},
        {"4.5", "4.5<Enter>", 4.5, 0, {}},
        {"0.5 brings the range message",
         "0.5<Enter>|x|<Home><Del><Del><Del>2<Enter>",
         2.0,
         1,
         {kRangeLine, kBottom}},
        {"6 brings the range message", "6<Enter>|<Esc>|<Enter>", 5.0, 1, {kRangeLine, kBottom}},
        {"a lone plus sign is not a number",
         "+<Enter>| |2<Enter>",
         2.0,
         1,
         {kInvalidLine, kBottom}},
        {"a lone minus sign is not a number",
         "-<Enter>|<Esc>|<Enter>",
         5.0,
         1,
         {kInvalidLine, kBottom}},
        {"a point alone is not a number",
         ".<Enter>|<Esc>|<Enter>",
         5.0,
         1,
         {kInvalidLine, kBottom}},
        {"letters cannot be typed", "ab|<Enter>", 5.0, 2, {kBottom}},
        {"a cleared field keeps the value", "<Del><Del><Del><Enter>", 5.0, 0, {}},
        {"backspacing what replaced the value keeps it", "2<Bksp><Enter>", 5.0, 0, {}},
        {"Escape is refused with the short beep", "<Esc>|<Enter>", 5.0, 1, {kBottom}},
        {"a fourth character does not fit", "2.25|<Enter>", 2.2, 1, {kBottom}},
        {"one decimal point only", "1..5|<Enter>", 1.5, 1, {kBottom}},
        {"a sign only in the first cell", "2-|<Enter>", 2.0, 1, {kBottom}},
        {"nothing goes in front of a sign", "+2<Home>3|<Enter>", 2.0, 1, {kBottom}},
        {"Left, then insert", "12<Left>.<Enter>", 1.2, 0, {}},
        {"Home, Ins and overwrite", "1.5<Home><Ins>3<Enter>", 3.5, 0, {}},
        {"End and Backspace", "3.5<Home><End><Bksp><Bksp><Enter>", 3.0, 0, {}},
        {"an editing key first keeps the shown value", "<End><Bksp><Bksp><Enter>", 5.0, 0, {}},
        {"typing after an editing key inserts", "<Home>4|<Enter>", 5.0, 1, {kBottom}},
        {"Del first, then a digit is typed in", "<Del>3<Enter>", 3.0, 0, {}},
    };
    for (const Case& c : cases) {
        SetUp();
        const Outcome out = RunMagnitude(KeyGroups(c.keys));
        EXPECT_TRUE(out.accepted) << c.name;
        EXPECT_DOUBLE_EQ(out.value, c.value) << c.name;
        EXPECT_EQ(out.beeps, c.beeps) << c.name;
        std::vector<std::string> messages;
        // The first wait comes before any key and is the same in all cases, so the comparison
        // starts at the second. A script without '|' therefore expects no messages.
        for (size_t i = 1; i < out.waits.size(); ++i) {
            messages.push_back(out.waits[i].message);
        }
        EXPECT_EQ(messages, c.messages) << c.name;
    }
}

TEST_F(PromptTest, RefusalMessageCoversRowBelowUntilAKeyThenTheRowComesBack) {
    std::vector<std::string> row11;
    std::vector<std::string> fields;
    std::vector<uint8_t> attrs;
    int step = 0;
    backend.SetStarved([&] {
        row11.push_back(tk::RowText(11));
        fields.push_back(tk::RowText(10, 48, 50));
        // Two attributes are added per wait, so wait n owns attrs[2n] and attrs[2n + 1]. Column 1
        // is blank margin and column 5 holds the first letter of the message, which together show
        // that the colour covers more than the text.
        attrs.push_back(tk::CellAttr(1, 11));
        attrs.push_back(tk::CellAttr(5, 11));
        const auto groups = KeyGroups("9<Enter>|q|<Enter>|<Esc>|<Enter>");
        // Each wait uses up one group, so the script needs exactly as many groups as the prompt
        // has waits, here five.
        for (int k : groups[static_cast<size_t>(step++)]) {
            zentest::PressKey(k);
        }
    });
    double value = 4.0;
    EXPECT_TRUE(tk::NumberPrompt(30, 10, 3, 2, "Magnitude limit: ", 1.0, 5.0, value));
    EXPECT_EQ(value, 4.0);
    ASSERT_EQ(row11.size(), 5u);
    // Waits: the field; the range message; the field again with 9 kept; the
    // message again; the field set back to the value by Escape.
    EXPECT_EQ(fields[0], "4.0");
    // The message has 71 characters, which leaves 9 blanks in a row of 80: 4 go to the left and
    // the odd one to the right.
    EXPECT_EQ(row11[1], "    " + kRangeLine + "     ");
    EXPECT_EQ(attrs[2], 0x0C);  // light red on black, the whole row
    EXPECT_EQ(attrs[3], 0x0C);
    // Index 29 is column 30, so these 22 characters are the columns of the box. They show that the
    // message was taken away and the border put back.
    EXPECT_EQ(row11[2].substr(29, 22), kBottom);
    EXPECT_EQ(fields[2], "9" + kDot + kDot);
    EXPECT_EQ(tk::Prompts().messageFg, 12);
    // Escape both dismisses the message and drops the refused 9, while q at the earlier message
    // left the 9 standing.
    EXPECT_EQ(fields[4], "4.0");
    EXPECT_EQ(row11[4].substr(29, 22), kBottom);
    EXPECT_EQ(attrs[8], 0x0E);  // the row as it was before the message
}

TEST_F(PromptTest, RangeMessageWritesBothBoundsWithTwoDecimals) {
    EXPECT_EQ(tk::RangeMessage(1.0, 5.0), kRangeLine);
    EXPECT_EQ(tk::RangeMessage(-2.5, 10.0),
              "Error value must be in the range -2.50 to 10.00 - press any key to resume");
    EXPECT_EQ(tk::InvalidNumberMessage(), kInvalidLine);
}

TEST_F(PromptTest, ToolkitDefaultsLetEscapeLeaveAndShowZeroAsBlank) {
    tk::Prompts() = tk::DefaultPromptSettings();
    std::string field;
    backend.SetStarved([&] {
        field = tk::RowText(3, 7, 12);
        zentest::PressKey(tk::kKeyEscape);
    });
    double value = 0.0;
    EXPECT_FALSE(tk::NumberPrompt(1, 3, 5, 0, "Value: ", -1.0, 1.0, value));
    EXPECT_EQ(value, 0.0);
    EXPECT_EQ(tk::RowText(3, 1, 7), "Value: ");
    // Column 7 is the blank that ends "Value: ", and the field fills columns 8 to 12. All five are
    // fill characters, so the starting 0.0 is not written out.
    EXPECT_EQ(field, " " + std::string(5, '\xFA'));
    EXPECT_EQ(tk::CellChar(1, 2), ' ');  // border 0: no box
    EXPECT_EQ(tk::CellAttr(8, 3), 0x70);
}

TEST_F(PromptTest, ToolkitDefaultsTypeAtTheCursorWithoutReplacing) {
    tk::Prompts() = tk::DefaultPromptSettings();
    // The keys are queued before the call, so the prompt finds them waiting and needs no callback.
    for (int k : Keys("5<Enter>")) {
        zentest::PressKey(k);
    }
    double value = 0.25;
    EXPECT_TRUE(tk::NumberPrompt(1, 3, 5, 0, "Value: ", -100.0, 100.0, value));
    EXPECT_DOUBLE_EQ(value, 50.25);  // "0.25" with 5 typed in front
}

// Uses the same settings as the number prompt. The prompt text takes columns 5 to 44 of row 5,
// then come Numbers in 45-51, Types in 53-57 and Both in 59-62. Choices count from 1.
class ChoiceTest : public PromptTest {
   protected:
    struct Choice {
        bool accepted;
        int choice;
        std::string shown;  // what each wait showed: the current option's word
    };
    // Queues all the keys first. If they end the prompt, the callback does not run and shown stays
    // empty. If they run out, the callback notes the highlighted word and presses Enter, so
    // accepted is true either way.
    Choice RunMessier(const std::vector<int>& keys, int start = 3) {
        for (int k : keys) {
            zentest::PressKey(k);
        }
        Choice out{false, start, ""};
        backend.SetStarved([&] {
            // The current word is found by its colour alone: the characters at 0x4E are joined in
            // column order, so a highlight that is too wide or too narrow also shows up.
            for (int col = 45; col <= 62; ++col) {
                if (tk::CellAttr(col, 5) == 0x4E) {
                    out.shown.push_back(static_cast<char>(tk::CellChar(col, 5)));
                }
            }
            zentest::PressKey(tk::kKeyEnter);
        });
        out.accepted = tk::ChoicePrompt(5, 5, "Quiz on Messier numbers, types or both? ",
                                        "Numbers Types Both", out.choice);
        backend.SetStarved(nullptr);
        return out;
    }
};

TEST_F(ChoiceTest, OptionsFollowThePromptWithTheCurrentOneHighlighted) {
    const Choice out = RunMessier({});
    EXPECT_TRUE(out.accepted);
    EXPECT_EQ(out.choice, 3);
    EXPECT_EQ(out.shown, "Both");
    EXPECT_EQ(tk::RowText(5, 5, 62), "Quiz on Messier numbers, types or both? Numbers Types Both");
    EXPECT_EQ(tk::CellAttr(5, 5), 0x1E);
    EXPECT_EQ(tk::CellAttr(44, 5), 0x1E);
    EXPECT_EQ(tk::CellAttr(45, 5), 0x1E);  // Numbers
    EXPECT_EQ(tk::CellAttr(52, 5), 0x1E);  // the blank before Types
    EXPECT_EQ(tk::CellAttr(59, 5), 0x4E);  // Both
    EXPECT_EQ(tk::CellAttr(63, 5), 0x0E);
}

TEST_F(ChoiceTest, KeysStepWrapAndAccept) {
    // The choice wraps at both ends: three Spaces from 3 go to 1, 2 and 3 again, and Shift-Tab
    // from 1 goes to 3. A case without Enter is finished by the one RunMessier presses, so choice
    // then equals the highlighted option.
    struct Case {
        const char* name;
        const char* keys;
        int start, choice;
        std::string shown;  // the option highlighted when the keys ran out ("" if ended)
    } cases[] = {
        {"Enter at once gives Both", "<Enter>", 3, 3, ""},
        {"Left once from Both gives Types", "<Left><Enter>", 3, 2, ""},
        {"Space three times comes back to Both", "   ", 3, 3, "Both"},
        {"Tab after Both is Numbers", "<Tab>", 3, 1, "Numbers"},
        {"Right and Down step on", "<Right><Down>", 1, 3, "Both"},
        {"Shift-Tab before Numbers is Both", "<STab>", 1, 3, "Both"},
        {"Up steps back", "<Up>", 3, 2, "Types"},
        {"Escape is ignored", "<Esc>", 2, 2, "Types"},
        {"other keys are ignored", "n2<Home><Bksp>", 1, 1, "Numbers"},
        {"a start out of range is the first", "", 7, 1, "Numbers"},
    };
    for (const Case& c : cases) {
        SetUp();
        const Choice out = RunMessier(Keys(c.keys), c.start);
        EXPECT_TRUE(out.accepted) << c.name;
        EXPECT_EQ(out.choice, c.choice) << c.name;
        EXPECT_EQ(out.shown, c.shown) << c.name;
    }
}

// From the default start of 3, Left goes to 2, Up to 1 and Down back to 2, where the button
// accepts. The empty shown proves that no Enter was needed.
TEST_F(ChoiceTest, MouseStepsAndTheLeftButtonAccepts) {
    machine::PushMouse(machine::MouseEvent::Left);
    machine::PushMouse(machine::MouseEvent::Up);
    machine::PushMouse(machine::MouseEvent::Down);
    machine::PushMouse(machine::MouseEvent::LeftButton);
    const Choice out = RunMessier({});
    EXPECT_EQ(out.choice, 2);
    EXPECT_EQ(out.shown, "");
}

// The pointer over a word makes it current, a click on it accepts it; a
// click on the blank between words, on the prompt, on another row, with the
// right button, or a press on a word released on another, changes nothing.
TEST_F(ChoiceTest, ThePointerActsOnlyOnTheWordUnderIt) {
    // For the release code, col and row give the place of the press, and the button always comes
    // up on Types at column 55. That makes Types current without accepting it.
    struct Case {
        const char* name;
        int code, col, row;
        bool accepted;  // at once, by the pointer
        int choice;
        std::string shown;
    };
    const Case cases[] = {
        {"a press on Numbers", tk::kPointerLeftPress, 45, 5, true, 1, ""},
        {"a press on the end of Types", tk::kPointerLeftPress, 57, 5, true, 2, ""},
        {"a press on Both", tk::kPointerLeftPress, 62, 5, true, 3, ""},
        {"moved over Types", tk::kPointerMoved, 53, 5, false, 2, "Types"},
        {"moved over Numbers", tk::kPointerMoved, 51, 5, false, 1, "Numbers"},
        {"a press on the blank", tk::kPointerLeftPress, 52, 5, false, 3, "Both"},
        {"a press after Both", tk::kPointerLeftPress, 63, 5, false, 3, "Both"},
        {"a press on the prompt", tk::kPointerLeftPress, 20, 5, false, 3, "Both"},
        {"a press below Numbers", tk::kPointerLeftPress, 45, 6, false, 3, "Both"},
        {"the right button on Numbers", tk::kPointerRightPress, 45, 5, false, 3, "Both"},
        {"pressed on Numbers, released on Types", tk::kPointerLeftRelease, 45, 5, false, 2,
         "Types"},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.code == tk::kPointerLeftRelease) {
            zentest::PointAt(tk::kPointerLeftPress, c.col, c.row);
            zentest::PointAt(tk::kPointerLeftRelease, 55, 5);
        } else {
            zentest::PointAt(c.code, c.col, c.row);
        }
        // A click needs the press and the release on the same word, so a press case gets its
        // release in the same cell. Moves and the right button get none.
        if (c.code == tk::kPointerLeftPress) {
            zentest::PointAt(tk::kPointerLeftRelease, c.col, c.row);
        }
        const Choice out = RunMessier({});
        // This holds for all cases, since the callback's Enter accepts where the pointer did not.
        // Whether the pointer itself accepted is told by shown being empty.
        EXPECT_TRUE(out.accepted) << c.name;
        EXPECT_EQ(out.choice, c.choice) << c.name;
        EXPECT_EQ(out.shown, c.accepted ? "" : c.shown) << c.name;
    }
}

// Right moves the highlight on from b, but the caller's variable is still 2 after Escape: the new
// choice is written on acceptance, not at each step.
TEST_F(ChoiceTest, WithTheToolkitDefaultsEscapeLeavesTheChoiceAsItWas) {
    tk::Prompts() = tk::DefaultPromptSettings();
    zentest::PressKey(tk::kKeyRight);
    zentest::PressKey(tk::kKeyEscape);
    int choice = 2;
    EXPECT_FALSE(tk::ChoicePrompt(1, 1, "? ", "a b c", choice));
    EXPECT_EQ(choice, 2);
}

}  // namespace
