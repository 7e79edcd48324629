// The form editor on the headless machine: keys are queued, EditForm runs
// until it ends or waits with nothing left (the run is then "unplugged" and
// the form is still open), and the screen, the cursor, the tones and the
// variables are looked at afterwards.
#include "textkit/form.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "common/keys.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "textkit/screen.h"
#include "textkit/textkit_state.h"

namespace {

constexpr int kStillOpen = -1;
const std::string kDots(3, static_cast<char>(tk::kFormFillChar));

using zentest::Press;
using zentest::Type;

// Keys the hook saw, with the field it was told; and what it should do.
struct HookLog {
    std::vector<int> keys, fields;
    int dropKey = -1;  // this key becomes 0 with refresh 1
    int mapFrom = -1, mapTo = -1;
    int jumpOnKey = -1, jumpTo = 0;
};
HookLog hookLog;

void RecordingHook(int& key, int& field, int& refresh) {
    hookLog.keys.push_back(key);
    hookLog.fields.push_back(field);
    if (key == hookLog.dropKey) {
        key = 0;
        refresh = 1;
    } else if (key == hookLog.mapFrom) {
        key = hookLog.mapTo;
    } else if (key == hookLog.jumpOnKey) {
        field = hookLog.jumpTo;
    }
}

// Three fields as a form of this program uses them: two whole numbers and a
// letter, linked in one cycle 1 -> 2 -> 3 -> 1 for every direction.
class FormTest : public ::testing::Test {
   protected:
    void SetUp() override {
        machine::ResetMachine();
        machine::Install(&backend);
        tk::ResetProgramState();
        hookLog = HookLog{};
        backend.ClearEvents();
        field = 60;
        south = -30;
        letter = "Y";
        tk::ClearScreen(14, 0);
        Build();
    }
    void TearDown() override {
        tk::ResetProgramState();
    }

    void Build(bool withHook = false) {
        tk::CreateTables(1);
        tk::ActivateTable(1);
        tk::CreateFields(3);
        tk::SetFormColours(
            tk::FormColours{.currentFg = 14, .currentBg = 4, .messageFg = 14, .messageBg = 4});
        tk::SetFormBehaviour(tk::FormBehaviour{.firstKeyReplaces = true, .advanceWhenFull = true});
        tk::SetFinishKey(tk::kKeyEscape);
        tk::SetAbandonOnEscape(false);
        tk::SetFormKeyHook(withHook ? RecordingHook : nullptr);
        tk::AddField(1, 3, 2, 3, 2, 10, 5);
        tk::AddField(2, 1, 3, 1, 3, 20, 7);
        tk::AddField(3, 2, 1, 2, 1, 30, 9);
        tk::DefineIntegerField(1, &field, "###", 15, 180);
        tk::DefineIntegerField(2, &south, "###", -90, 45);
        tk::DefineTextField(3, &letter, "!");
        tk::DisplayAllFields();
    }

    // Runs the form on the keys queued; kStillOpen when it was left waiting
    // for more. Each pause runs when the form next waits with nothing queued
    // (the form is still open then) and may queue further keys.
    int Run(int start = 1, std::vector<std::function<void()>> pauses = {}) {
        size_t next = 0;
        backend.SetStarved([&] {
            if (next < pauses.size()) {
                pauses[next++]();
            }
        });
        int result = kStillOpen;
        try {
            result = tk::EditForm(start);
        } catch (const machine::ProgramEnd& end) {
            EXPECT_TRUE(end.unplugged);
        }
        backend.SetStarved(nullptr);
        EXPECT_EQ(next, pauses.size()) << "the form ended before every pause";
        return result;
    }
    std::vector<std::string> Tones() {
        std::vector<std::string> tones;
        for (const std::string& e : backend.Events()) {
            if (e.rfind("tone", 0) == 0) {
                tones.push_back(e);
            }
        }
        return tones;
    }
    // The field the cursor sits in, by the cursor's row.
    int CursorField() {
        switch (tk::CursorRow()) {
            case 5:
                return 1;
            case 7:
                return 2;
            case 9:
                return 3;
            default:
                return 0;
        }
    }
    std::string Field1() {
        return tk::RowText(5, 10, 12);
    }
    std::string Field2() {
        return tk::RowText(7, 20, 22);
    }

    hosts::HeadlessBackend backend;
    int16_t field = 60;
    int16_t south = -30;
    std::string letter = "Y";
};

TEST_F(FormTest, FieldsShowTheirValuesAndTheCurrentOneIsMarked) {
    // Before editing every field is drawn from its variable in the other colours.
    EXPECT_EQ(Field1(), "60" + kDots.substr(0, 1));
    EXPECT_EQ(Field2(), "-30");
    EXPECT_EQ(tk::RowText(9, 30, 30), "Y");
    EXPECT_EQ(tk::CellAttr(10, 5), 0x70);
    EXPECT_EQ(tk::CellAttr(12, 5), 0x70);
    EXPECT_EQ(tk::CellAttr(13, 5), 0x0E);  // the screen around the field is untouched
    EXPECT_EQ(tk::CellAttr(30, 9), 0x70);

    EXPECT_EQ(Run(2), kStillOpen);
    EXPECT_EQ(tk::CellAttr(20, 7), 0x4E);
    EXPECT_EQ(tk::CellAttr(22, 7), 0x4E);
    EXPECT_EQ(tk::CellAttr(10, 5), 0x70);
    EXPECT_EQ(tk::CursorCol(), 20);
    EXPECT_EQ(tk::CursorRow(), 7);
    EXPECT_EQ(tk::CursorShape(), machine::CursorShape::Underline);

    Press({tk::kKeyTab});
    EXPECT_EQ(Run(2), kStillOpen);
    EXPECT_EQ(CursorField(), 3);
    EXPECT_EQ(tk::CellAttr(20, 7), 0x70);
    EXPECT_EQ(tk::CellAttr(30, 9), 0x4E);
}

TEST_F(FormTest, EveryMovingKeyFollowsItsLink) {
    struct Case {
        int start;
        int key;
        int expected;
    };
    const Case cases[] = {
        {1, tk::kKeyTab, 2},
        {1, tk::kKeyEnter, 2},
        {1, tk::kKeyCtrlRight, 2},
        {3, tk::kKeyTab, 1},
        {1, tk::kKeyShiftTab, 3},
        {1, tk::kKeyCtrlLeft, 3},
        {1, tk::kKeyUp, 3},
        {2, tk::kKeyUp, 1},
        {3, tk::kKeyDown, 1},
        {1, tk::kKeyPgDn, 1},
        // The mouse moves nothing: a pointer would jump fields at the least
        // movement, so only a press on a field goes there.
        {1, tk::kMouseLeftButton, 1},
        {1, tk::kMouseRight, 1},
        {1, tk::kMouseLeft, 1},
        {1, tk::kMouseUp, 1},
        {3, tk::kMouseDown, 3},
        {1, tk::kMouseRightButton, 1},
        {1, tk::kPointerMoved, 1},
        {1, tk::kPointerRightPress, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + " key " + std::to_string(c.key));
        Press({c.key});
        EXPECT_EQ(Run(c.start), kStillOpen);
        EXPECT_EQ(CursorField(), c.expected);
    }
    EXPECT_TRUE(Tones().empty());
    EXPECT_EQ(field, 60);
    EXPECT_EQ(south, -30);
}

TEST_F(FormTest, EachDirectionHasItsOwnLink) {
    // Field 1 links to a different field in each direction; field 2 has no
    // links at all, so nothing leaves it.
    tk::CreateTables(1);
    tk::ActivateTable(1);
    tk::CreateFields(5);
    tk::AddField(1, 2, 3, 4, 5, 10, 5);
    for (int n = 2; n <= 5; ++n) {
        tk::AddField(n, 0, 0, 0, 0, 10, 5 + 2 * n);
    }
    std::string texts[5];
    for (int n = 1; n <= 5; ++n) {
        tk::DefineTextField(n, &texts[n - 1], "!");
    }
    const std::pair<int, int> cases[] = {
        {tk::kKeyUp, 2}, {tk::kKeyDown, 3}, {tk::kKeyShiftTab, 4}, {tk::kKeyTab, 5}};
    for (const auto& [key, target] : cases) {
        Press({key});
        EXPECT_EQ(Run(1), kStillOpen);
        EXPECT_EQ(tk::CursorRow(), 5 + 2 * target) << key;
    }
    Press({tk::kKeyUp, tk::kKeyDown, tk::kKeyTab, tk::kKeyShiftTab});
    EXPECT_EQ(Run(2), kStillOpen);
    EXPECT_EQ(tk::CursorRow(), 9);
    // A press of the pointer goes to the field under it, links or none.
    for (int target = 1; target <= 5; ++target) {
        const int row = target == 1 ? 5 : 5 + 2 * target;
        zentest::PointAt(tk::kPointerLeftPress, 10, row);
        EXPECT_EQ(Run(2), kStillOpen);
        EXPECT_EQ(tk::CursorRow(), row) << "field " << target;
    }
}

// The pointer acts only on a field: a press beside one, above it, outside
// the picture or with the right button, and a move over one, change nothing.
TEST_F(FormTest, PointerPressesOnlyOnAFieldMove) {
    struct Case {
        int code, col, row;
        int expected;
    };
    const Case cases[] = {
        {tk::kPointerLeftPress, 10, 5, 1}, {tk::kPointerLeftPress, 30, 9, 3},
        {tk::kPointerLeftPress, 22, 7, 2}, {tk::kPointerLeftPress, 23, 7, 1},
        {tk::kPointerLeftPress, 19, 7, 1}, {tk::kPointerLeftPress, 21, 6, 1},
        {tk::kPointerLeftPress, 0, 0, 1},  {tk::kPointerRightPress, 21, 7, 1},
        {tk::kPointerMoved, 21, 7, 1},     {tk::kPointerMoved, 30, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.col) + "," +
                     std::to_string(c.row));
        zentest::PointAt(c.code, c.col, c.row);
        EXPECT_EQ(Run(1), kStillOpen);
        EXPECT_EQ(CursorField(), c.expected);
    }
    EXPECT_TRUE(Tones().empty());
}

TEST_F(FormTest, FirstKeyReplacesAndAFullFieldMovesOn) {
    Type("180");
    const auto movedOn = [&] {
        EXPECT_EQ(field, 180);  // stored when the form moved on by itself
        EXPECT_EQ(CursorField(), 2);
        EXPECT_EQ(Field1(), "180");
        EXPECT_EQ(tk::CellAttr(10, 5), 0x70);
        Press({tk::kKeyTab});
        Type("n");  // upper-cased, and it fills the one-letter field
    };
    EXPECT_EQ(Run(1, {movedOn}), kStillOpen);
    EXPECT_EQ(letter, "N");
    EXPECT_EQ(CursorField(), 1);
    EXPECT_EQ(tk::RowText(9, 30, 30), "N");
    EXPECT_EQ(Field1(), "180");
}

TEST_F(FormTest, TwoDigitsDoNotFillThreePositions) {
    Press({tk::kKeyTab});
    Type("90");
    EXPECT_EQ(Run(), kStillOpen);
    EXPECT_EQ(CursorField(), 2);
    EXPECT_EQ(Field2(), "90" + kDots.substr(0, 1));
    EXPECT_EQ(tk::CursorCol(), 22);
    EXPECT_EQ(south, -30);  // not stored before the field is left
}

TEST_F(FormTest, ValuesOutsideTheRangeAreRefusedWithTheMessage) {
    struct Case {
        int fieldNumber;
        std::string typed;
        bool accepted;
        std::string message;
    };
    const std::string range1 =
        "Error value must be in the range 15 to 180 - press any key & correct";
    const std::string range2 =
        "Error value must be in the range -90 to 45 - press any key & correct";
    const std::string invalid = "Invalid number - press any key ... and make correction!";
    const Case cases[] = {
        {1, "15", true, ""},        {1, "180", true, ""},       {1, "181", false, range1},
        {1, "14", false, range1},   {1, "1e2", false, invalid}, {1, "1.5", false, invalid},
        {1, "--1", false, invalid}, {2, "-90", true, ""},       {2, "45", true, ""},
        {2, "-91", false, range2},  {2, "46", false, range2},   {2, "90", false, range2},
        {2, "-0", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        Type(c.typed);
        if (c.typed.size() < 3) {
            Press({tk::kKeyTab});  // a full field is left by itself
        }
        EXPECT_EQ(Run(c.fieldNumber), kStillOpen);
        if (c.accepted) {
            EXPECT_EQ(CursorField(), c.fieldNumber % 3 + 1);
            EXPECT_EQ(c.fieldNumber == 1 ? field : south, std::stoi(c.typed));
            EXPECT_TRUE(Tones().empty());
            continue;
        }
        // The message stands centred on row 24 in the message colours while
        // the form waits for a key; the field keeps the cursor and its text.
        const int col = (80 - static_cast<int>(c.message.size())) / 2 + 1;
        EXPECT_EQ(tk::RowText(24, col, col + static_cast<int>(c.message.size()) - 1), c.message);
        EXPECT_EQ(tk::CellAttr(col, 24), 0x4E);
        EXPECT_EQ(CursorField(), c.fieldNumber);
        EXPECT_EQ(Tones(), std::vector<std::string>{"tone 750 150"});
        EXPECT_EQ(field, 60);
        EXPECT_EQ(south, -30);
    }
}

TEST_F(FormTest, TheKeyAfterARefusalPutsTheRowBackAndEscapeTheValue) {
    tk::WriteAt(1, 24, "bottom row", 3, 1);
    Type("181");   // moves on by itself and is refused
    Press({'x'});  // dismisses the message; the text stays for correction
    const auto dismissed = [&] {
        EXPECT_EQ(tk::RowText(24, 1, 12), "bottom row  ");
        EXPECT_EQ(tk::CellAttr(1, 24), 0x13);
        EXPECT_EQ(tk::CellAttr(40, 24), 0x0E);
        EXPECT_EQ(Field1(), "181");
        EXPECT_EQ(CursorField(), 1);
        EXPECT_EQ(tk::CursorCol(), 12);
        Press({tk::kKeyTab, tk::kKeyEscape});  // refused again; Escape brings back 60
    };
    const auto restored = [&] {
        EXPECT_EQ(Field1(), "60" + kDots.substr(0, 1));
        EXPECT_EQ(tk::RowText(24, 1, 10), "bottom row");
        EXPECT_EQ(CursorField(), 1);
        Press({tk::kKeyTab});
    };
    EXPECT_EQ(Run(1, {dismissed, restored}), kStillOpen);
    EXPECT_EQ(CursorField(), 2);
    EXPECT_EQ(field, 60);
    EXPECT_EQ(Tones(), (std::vector<std::string>{"tone 750 150", "tone 750 150"}));
}

TEST_F(FormTest, EscapeFinishesOnlyThroughTheCheck) {
    // An emptied number field cannot be finished; after the message it can be corrected.
    Press({tk::kKeyDel, tk::kKeyDel, tk::kKeyEscape});
    const auto refused = [&] {
        EXPECT_EQ(Field1(), kDots);
        EXPECT_NE(tk::RowText(24).find("Invalid number - press any key ... and make correction!"),
                  std::string::npos);
        EXPECT_EQ(field, 60);
        Press({' '});
        Type("45");
        Press({tk::kKeyEscape});
    };
    EXPECT_EQ(Run(1, {refused}), tk::kKeyEscape);
    EXPECT_EQ(field, 45);
    EXPECT_EQ(tk::CellAttr(10, 5), 0x70);  // the last field is drawn as not current
    EXPECT_EQ(Field1(), "45" + kDots.substr(0, 1));
}

TEST_F(FormTest, AbandonAndOtherFinishKeys) {
    tk::SetAbandonOnEscape(true);
    Type("20");
    Press({tk::kKeyEscape});
    EXPECT_EQ(Run(), tk::kKeyEscape);
    EXPECT_EQ(field, 60);  // abandoned unchecked and unstored
    EXPECT_EQ(Field1(), "60" + kDots.substr(0, 1));

    tk::SetAbandonOnEscape(false);
    tk::SetFinishKey(tk::kKeyF10);
    Press({tk::kKeyEscape});  // not the finish key any more: ignored
    Type("20");
    Press({tk::kKeyF10});
    EXPECT_EQ(Run(), tk::kKeyF10);
    EXPECT_EQ(field, 20);
}

TEST_F(FormTest, EditingKeysInsideAField) {
    struct Case {
        std::vector<int> keys;
        std::string shown;
        int cursorCol;
    };
    const int ins = tk::kKeyIns, del = tk::kKeyDel, bs = tk::kKeyBackspace;
    const int home = tk::kKeyHome, end = tk::kKeyEnd, left = tk::kKeyLeft, right = tk::kKeyRight;
    const std::string dot = kDots.substr(0, 1);
    const Case cases[] = {
        {{end, bs, '5'}, "65" + dot, 12},     // no replacing after an editing key
        {{home, '1'}, "160", 11},             // insert in front
        {{right, ins, '7'}, "67" + dot, 12},  // overwrite
        {{home, del}, "0" + dot + dot, 10},
        {{end, bs}, "6" + dot + dot, 11},
        {{right, right, right, left}, "60" + dot, 11},
        {{'a', 'Z', ' '}, "60" + dot, 10},  // not a digit position's character: nothing
        {{'-', 'E'}, "-E" + dot, 12},       // accepted here, checked when left
        {{'.', 'e'}, ".e" + dot, 12},
        {{home, '1', '2'}, "160", 11},               // a full field in insert mode takes no more
        {{ins, '1', '2', '3', bs}, "12" + dot, 12},  // Backspace after filling takes the last
        {{ins, '1', '2', '3', '4'}, "124", 12},      // overwriting at the end: the last cell
        {{ins, '1', '0', '0', 'x'}, "100", 12},      // which follows the picture as any other
        {{ins, '1', '2', '3', end, ' ', 'Q'}, "123", 12},
    };
    for (const Case& c : cases) {
        SetUp();
        for (int k : c.keys) {
            Press({k});
        }
        EXPECT_EQ(Run(), kStillOpen);
        EXPECT_EQ(Field1(), c.shown);
        EXPECT_EQ(tk::CursorCol(), c.cursorCol) << c.shown;
        EXPECT_EQ(CursorField(), 1);
    }
    // The cursor shows the mode.
    SetUp();
    Press({ins});
    EXPECT_EQ(Run(), kStillOpen);
    EXPECT_EQ(tk::CursorShape(), machine::CursorShape::Half);
}

TEST_F(FormTest, OverwriteDoesNotMoveOnWhenTheFieldFills) {
    Press({tk::kKeyIns});
    Press({tk::kKeyTab, tk::kKeyTab});
    Type("n");
    EXPECT_EQ(Run(), kStillOpen);
    EXPECT_EQ(CursorField(), 3);
    EXPECT_EQ(tk::RowText(9, 30, 30), "N");
    EXPECT_EQ(letter, "Y");
}

TEST_F(FormTest, TheHookSeesEveryKeyAndCanDropOrChangeIt) {
    tk::DisposeFields();
    Build(true);
    hookLog.dropKey = 'x';
    hookLog.mapFrom = tk::kMouseRightButton;
    hookLog.mapTo = tk::kKeyEscape;
    Press({tk::kKeyTab, tk::kKeyTab, tk::kKeyDel});
    Press({'x'});  // dropped, and the field is drawn again from its variable
    Press({tk::kKeyTab, tk::kMouseRightButton});
    EXPECT_EQ(Run(), tk::kKeyEscape);
    EXPECT_EQ(hookLog.keys, (std::vector<int>{tk::kKeyTab, tk::kKeyTab, tk::kKeyDel, 'x',
                                              tk::kKeyTab, tk::kMouseRightButton}));
    EXPECT_EQ(hookLog.fields, (std::vector<int>{1, 2, 3, 3, 3, 1}));
    EXPECT_EQ(letter, "Y");  // the deletion was dropped by the refresh

    // A field number changed by the hook moves the form there.
    tk::DisposeFields();
    Build(true);
    hookLog = HookLog{};
    hookLog.jumpOnKey = tk::kKeyF1;
    hookLog.jumpTo = 3;
    Press({tk::kKeyF1});
    EXPECT_EQ(Run(), kStillOpen);
    EXPECT_EQ(CursorField(), 3);
}

TEST_F(FormTest, ZeroBlankAndRightAlignedDisplay) {
    field = 0;
    tk::SetFormBehaviour(tk::FormBehaviour{
        .emptyAcceptedUnchecked = true, .zeroAsBlank = true, .rightAligned = true});
    tk::DisplayAllFields();
    EXPECT_EQ(Field1(), kDots);
    EXPECT_EQ(Field2(), "-30");
    south = 5;
    tk::DisplayAllFields();
    EXPECT_EQ(Field2(), kDots.substr(0, 2) + "5");
    // An empty field passes unchecked when the table says so, as zero.
    Press({tk::kKeyTab, tk::kKeyDel, tk::kKeyDel, tk::kKeyDel, tk::kKeyEscape});
    EXPECT_EQ(Run(), tk::kKeyEscape);
    EXPECT_EQ(south, 0);
    EXPECT_TRUE(Tones().empty());
}

TEST_F(FormTest, AReleasedFormCanBeBuiltAgain) {
    for (int round = 0; round < 3; ++round) {
        tk::DisposeFields();
        EXPECT_EQ(tk::EditForm(1), 0);  // nothing to edit
        Build();
        Type("20");
        Press({tk::kKeyEscape});
        EXPECT_EQ(Run(), tk::kKeyEscape);
        EXPECT_EQ(field, 20);
        field = 60;
    }
}

}  // namespace
