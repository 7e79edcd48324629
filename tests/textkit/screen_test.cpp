// The text screen primitives on the headless machine: cells are read back
// through the machine's own text memory, so a wrong 0/1-based conversion or
// a missed clip shows as a wrong cell.
#include "textkit/screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "textkit/textkit_state.h"

namespace {

// Drawing goes through the toolkit's 1-based calls, while Raw reads the machine's memory with
// 0-based indexes, so an error made alike in the toolkit's writing and reading still shows.
class ScreenTest : public ::testing::Test {
   protected:
    void SetUp() override {
        machine::ResetMachine();
        machine::Install(&backend);
        tk::ResetProgramState();
    }
    // The machine's cell at 0-based col, row: what the display shows.
    static machine::TextCell Raw(int col0, int row0) {
        // Cells lie row after row, kTextCols to a row. Raw(1, 2) is therefore the cell the toolkit
        // calls column 2, row 3.
        return machine::TextCells()[row0 * machine::kTextCols + col0];
    }
    hosts::HeadlessBackend backend;
};

TEST_F(ScreenTest, FillRecolourAndWriteUseOneBasedCells) {
    // The arguments are left, top, right and bottom, with both ends included. The checks look at
    // two opposite corners and at neighbours one step outside.
    tk::FillArea(2, 3, 4, 5, '*', 14, 1);
    EXPECT_EQ(Raw(1, 2).ch, '*');
    EXPECT_EQ(Raw(1, 2).attr, 0x1E);
    EXPECT_EQ(Raw(3, 4).ch, '*');
    EXPECT_EQ(Raw(0, 2).ch, ' ');  // column 1 untouched
    EXPECT_EQ(Raw(4, 4).ch, ' ');  // column 5 untouched
    EXPECT_EQ(Raw(1, 5).ch, ' ');  // row 6 untouched

    // Colours one cell black on light grey and must keep its '*'. The cell to its left shows that
    // the change does not spread.
    tk::RecolourArea(3, 3, 3, 3, 0, 7);
    EXPECT_EQ(tk::CellChar(3, 3), '*');
    EXPECT_EQ(tk::CellAttr(3, 3), 0x70);
    EXPECT_EQ(tk::CellAttr(2, 3), 0x1E);

    tk::WriteAt(10, 1, "Zen", 15, 4);
    // RowText takes the row first and then the columns, while CellChar and CellAttr take the
    // column first.
    EXPECT_EQ(tk::RowText(1, 9, 13), " Zen ");
    EXPECT_EQ(tk::CellAttr(10, 1), 0x4F);

    // Replaces the characters but keeps the colours already in the cells, here still 0x1E from the
    // fill.
    tk::WriteInScreenColours(2, 3, "ab");
    EXPECT_EQ(tk::RowText(3, 2, 4), "ab*");
    EXPECT_EQ(tk::CellAttr(2, 3), 0x1E);
}

TEST_F(ScreenTest, DrawingClipsAtTheScreenEdges) {
    tk::WriteAt(78, 1, "ABCDE", 7, 0);
    EXPECT_EQ(tk::RowText(1, 78, 80), "ABC");
    // Memory runs on from column 80 to column 1 of the next row, so without clipping the D would
    // land exactly in this cell.
    EXPECT_EQ(Raw(0, 1).ch, ' ');  // nothing wrapped onto row 2
    // Columns 0 to 3 and rows 24 to 30 are cut down to columns 1 to 3 and rows 24 to 25.
    tk::FillArea(0, 24, 3, 30, '#', 7, 0);
    EXPECT_EQ(tk::RowText(25, 1, 4), "### ");
    // Reading outside the screen gives 0, which differs from the blank (32) that an empty cell
    // holds.
    EXPECT_EQ(tk::CellChar(0, 1), 0);
    EXPECT_EQ(tk::CellChar(81, 1), 0);
    EXPECT_EQ(tk::CellChar(1, 26), 0);
}

// The start is (80 - length) / 2 + 1 with the half dropped. 40 characters start at 21 and 2 at 40.
// For 3 characters, 77 / 2 gives 38 and the start is 39, so the odd blank falls on the right.
TEST_F(ScreenTest, CentredTextsStartWhereTheRowIsBalanced) {
    struct Case {
        std::string text;
        int start;
    } cases[] = {{"Invalid number - press any key to resume", 21}, {"ab", 40}, {"abc", 39}};
    for (const Case& c : cases) {
        // The texts are all written on row 11, so without clearing, the remains of a longer one
        // would spoil the check of the cell before a shorter one.
        tk::ClearScreen(7, 0);
        tk::WriteCentred(11, c.text, 12, 0);
        EXPECT_EQ(tk::RowText(11, c.start, c.start + static_cast<int>(c.text.size()) - 1), c.text);
        EXPECT_EQ(tk::CellChar(c.start - 1, 11), ' ') << c.text;
        EXPECT_EQ(tk::CellAttr(c.start, 11), 0x0C);
    }
    tk::ClearScreen(7, 0);
    // Columns 25 to 54 make 30 cells. Nine letters leave 21, half of which is 10, so the text
    // starts at 25 + 10 = 35.
    tk::WriteCentredBetween(25, 54, 2, "MAIN MENU", 12, 0);
    EXPECT_EQ(tk::RowText(2, 35, 43), "MAIN MENU");
}

TEST_F(ScreenTest, BorderStylesDrawTheirFrameCharacters) {
    // Borders 5 to 8 use the same characters as 1 to 4 but add a shadow. Border 9 is drawn with
    // the solid block 219 throughout and has a shadow too.
    struct Case {
        int border;
        uint8_t topLeft, topRight, bottomLeft, bottomRight, horizontal, vertical;
    } cases[] = {
        {1, 218, 191, 192, 217, 196, 179}, {2, 201, 187, 200, 188, 205, 186},
        {3, 214, 183, 211, 189, 196, 186}, {4, 213, 184, 212, 190, 205, 179},
        {5, 218, 191, 192, 217, 196, 179}, {6, 201, 187, 200, 188, 205, 186},
        {7, 214, 183, 211, 189, 196, 186}, {8, 213, 184, 212, 190, 205, 179},
        {9, 219, 219, 219, 219, 219, 219},
    };
    for (const Case& c : cases) {
        tk::ClearScreen(7, 0);
        tk::DrawBox(10, 5, 20, 9, c.border, 14, 1);
        EXPECT_EQ(tk::CellChar(10, 5), c.topLeft) << "border " << c.border;
        EXPECT_EQ(tk::CellChar(20, 5), c.topRight) << "border " << c.border;
        EXPECT_EQ(tk::CellChar(10, 9), c.bottomLeft) << "border " << c.border;
        EXPECT_EQ(tk::CellChar(20, 9), c.bottomRight) << "border " << c.border;
        EXPECT_EQ(tk::CellChar(15, 5), c.horizontal) << "border " << c.border;
        EXPECT_EQ(tk::CellChar(15, 9), c.horizontal) << "border " << c.border;
        EXPECT_EQ(tk::CellChar(10, 7), c.vertical) << "border " << c.border;
        EXPECT_EQ(tk::CellChar(20, 7), c.vertical) << "border " << c.border;
        EXPECT_EQ(tk::CellAttr(10, 5), 0x1E);
        EXPECT_EQ(tk::CellAttr(15, 7), 0x07) << "the inside is left as it was";
        // The shadow: the row below shifted right by two, the two columns to
        // the right shifted down by one.
        const uint8_t expectedShadow = c.border >= 5 ? tk::kShadowAttr : 0x07;
        EXPECT_EQ(tk::CellAttr(12, 10), expectedShadow) << "border " << c.border;
        EXPECT_EQ(tk::CellAttr(22, 10), expectedShadow) << "border " << c.border;
        EXPECT_EQ(tk::CellAttr(21, 6), expectedShadow) << "border " << c.border;
        EXPECT_EQ(tk::CellAttr(22, 9), expectedShadow) << "border " << c.border;
        // The last three cells lie just off the shadow: left of its bottom row, above its
        // right-hand columns, and one column beyond it.
        EXPECT_EQ(tk::CellAttr(11, 10), 0x07) << "border " << c.border;
        EXPECT_EQ(tk::CellAttr(21, 5), 0x07) << "border " << c.border;
        EXPECT_EQ(tk::CellAttr(23, 10), 0x07) << "border " << c.border;
    }
}

TEST_F(ScreenTest, BorderNoneDrawsNothingAndLinesUseTheStyle) {
    tk::DrawBox(10, 5, 20, 9, 0, 14, 1);
    for (int col = 9; col <= 21; ++col) {
        EXPECT_EQ(tk::CellAttr(col, 5), 0x07);
    }
    // Unlike DrawBox, which leaves the inside alone, this one blanks the inside and gives it the
    // box's colours.
    tk::DrawFilledBox(30, 5, 34, 7, 2, 14, 0);
    EXPECT_EQ(tk::RowText(6, 30, 34), "\xBA   \xBA");
    EXPECT_EQ(tk::CellAttr(31, 6), 0x0E);
    // A horizontal line takes its two columns and then the row, a vertical one its column and then
    // the two rows. The style number follows in both and picks the same characters as for a box.
    tk::DrawHorizontalLine(26, 55, 6, 2, 14, 0);
    EXPECT_EQ(tk::RowText(6, 26, 55), std::string(30, '\xCD'));
    EXPECT_EQ(tk::CellChar(25, 6), ' ');
    EXPECT_EQ(tk::CellChar(56, 6), ' ');
    tk::DrawVerticalLine(5, 1, 3, 1, 7, 0);
    EXPECT_EQ(tk::CellChar(5, 3), 179);
    EXPECT_EQ(tk::CellChar(5, 4), ' ');
}

TEST_F(ScreenTest, WindowsPutBackWhatWasUnderThemIncludingShadowAndCursor) {
    for (int row = 1; row <= 25; ++row) {
        // Each row gets a letter of its own, from 'b' in row 1 to 'z' in row 25, and a colour by
        // row % 16, so text put back in the wrong row cannot pass unnoticed.
        tk::FillArea(1, row, 80, row, static_cast<uint8_t>('a' + row % 26), row % 16, 0);
    }
    std::string before[25];
    for (int row = 1; row <= 25; ++row) {
        before[row - 1] = tk::RowText(row);
    }
    tk::MoveCursor(3, 4);
    tk::SetCursorShape(machine::CursorShape::Block);

    ASSERT_TRUE(tk::OpenWindow(22, 8, 57, 12, 6, 14, 4));
    EXPECT_EQ(tk::RowText(10, 22, 57), "\xBA" + std::string(34, ' ') + "\xBA");
    EXPECT_EQ(tk::CellAttr(30, 10), 0x4E);
    // Border 6 throws a shadow two columns to the right and one row down, so the window ending at
    // 57, 12 also changes cells as far as 59, 13.
    EXPECT_EQ(tk::CellAttr(59, 13), tk::kShadowAttr);
    // The cursor is hidden and moved between the two openings, so each window has a different
    // cursor to bring back. Windows close in the reverse order: the first close must give the
    // hidden cursor at 40, 10, the second the block at 3, 4.
    tk::HideCursor();
    tk::MoveCursor(40, 10);
    ASSERT_TRUE(tk::OpenWindow(1, 1, 5, 3, 1, 15, 1));
    EXPECT_EQ(tk::OpenWindowCount(), 2);
    tk::CloseWindow();
    EXPECT_EQ(tk::CursorCol(), 40);
    EXPECT_EQ(tk::CursorShape(), machine::CursorShape::Hidden);
    EXPECT_EQ(tk::RowText(1, 1, 5), before[0].substr(0, 5));
    tk::CloseWindow();
    EXPECT_EQ(tk::OpenWindowCount(), 0);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(tk::RowText(row), before[row - 1]) << "row " << row;
        // Column 59 was covered by the shadow alone in rows 9 to 13, so this check fails if just
        // the window's own area is put back.
        EXPECT_EQ(tk::CellAttr(59, row), row % 16) << "row " << row;
    }
    EXPECT_EQ(tk::CursorCol(), 3);
    EXPECT_EQ(tk::CursorRow(), 4);
    EXPECT_EQ(tk::CursorShape(), machine::CursorShape::Block);
    tk::CloseWindow();  // closing with none open changes nothing
    EXPECT_EQ(tk::RowText(10), before[9]);
}

TEST_F(ScreenTest, SaveSlotsKeepTheWholeScreenAndCursor) {
    tk::ClearScreen(14, 0);
    tk::WriteAt(1, 1, "first", 14, 0);
    tk::MoveCursor(33, 7);
    ASSERT_TRUE(tk::SaveScreen(1));
    EXPECT_TRUE(tk::SlotInUse(1));
    // Cells, cursor position and cursor shape are all changed after the save, so that each of them
    // has to come from the slot.
    tk::ClearScreen(7, 1);
    tk::MoveCursor(1, 25);
    tk::HideCursor();
    ASSERT_TRUE(tk::RestoreScreen(1));
    EXPECT_EQ(tk::RowText(1, 1, 6), "first ");
    EXPECT_EQ(tk::CellAttr(80, 25), 0x0E);
    EXPECT_EQ(tk::CursorCol(), 33);
    EXPECT_EQ(tk::CursorRow(), 7);
    // The test never sets a shape before saving, so the underline is the one in force after the
    // reset.
    EXPECT_EQ(tk::CursorShape(), machine::CursorShape::Underline);
    tk::ReleaseScreen(1);
    EXPECT_FALSE(tk::SlotInUse(1));
    // A released slot is empty again and cannot be restored, just like slot 2 below, which was
    // never saved. Valid slots run from 1 to kScreenSlots.
    EXPECT_FALSE(tk::RestoreScreen(1));
    EXPECT_FALSE(tk::SaveScreen(0));
    EXPECT_FALSE(tk::SaveScreen(tk::kScreenSlots + 1));
    EXPECT_FALSE(tk::RestoreScreen(2));
}

TEST_F(ScreenTest, KeyWordsBecomeToolkitCodes) {
    // A word holds a scan code and a character. Ordinary keys give the character. With character
    // 0, or 0xE0 on the grey keys, the code comes from the scan: Home is 71 + 128 = 199. From 132
    // to 140 only 6 is added, so 140 gives 146, while 141 gives 141 + 128 = 269.
    struct Case {
        uint16_t word;
        int code;
    } cases[] = {
        {machine::BiosKey(30, 'a'), 'a'},
        {machine::BiosKey(28, 13), tk::kKeyEnter},
        {machine::BiosKey(1, 27), tk::kKeyEscape},
        {machine::BiosKey(machine::kScanHome, 0), 199},
        {machine::BiosKey(machine::kScanUp, 0xE0), 200},  // grey arrow keys
        {machine::BiosKey(machine::kScanShiftTab, 0), 143},
        {machine::BiosKey(machine::kScanF1, 0), 187},
        {machine::BiosKey(machine::kScanF10, 0), 196},
        {machine::BiosKey(machine::kScanCtrlPrtSc, 0), 242},
        {machine::BiosKey(machine::kScanCtrlHome, 0), 247},
        {machine::BiosKey(machine::kScanCtrlPgUp, 0), 138},  // scan 132 gives 132 + 6
        {machine::BiosKey(machine::kScanF11, 0), 139},
        {machine::BiosKey(machine::kScanF12, 0), 140},
        {machine::BiosKey(140, 0), 146},
        {machine::BiosKey(141, 0), 269},
        {0, -1},  // Ctrl-Break
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tk::KeyCodeOf(c.word), c.code) << "word " << c.word;
        // Word 0 is checked through KeyCodeOf alone. It is not queued, because ReadInput does not
        // hand Ctrl-Break out as a code.
        if (c.code >= 0) {
            machine::PushKey(c.word);
            EXPECT_EQ(tk::ReadInput(), c.code) << "word " << c.word;
        }
    }
}

TEST_F(ScreenTest, MouseEventsHaveTheirCodesAndComeInTheOrderTheyCame) {
    const machine::MouseEvent events[] = {
        machine::MouseEvent::Up,          machine::MouseEvent::Down,
        machine::MouseEvent::Left,        machine::MouseEvent::Right,
        machine::MouseEvent::RightButton, machine::MouseEvent::LeftButton};
    // The array must stay in this order, since the expected code is worked out from the index: Up
    // is 128 and LeftButton 133.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tk::MouseCodeOf(events[i]), 128 + i);
    }
    machine::PushMouse(machine::MouseEvent::LeftButton);
    machine::PushKey(machine::BiosKey(57, ' '));
    machine::PushMouse(machine::MouseEvent::Down);
    EXPECT_TRUE(tk::InputWaiting());
    EXPECT_EQ(tk::ReadInput(), tk::kMouseLeftButton);
    EXPECT_EQ(tk::ReadInput(), ' ');
    EXPECT_EQ(tk::ReadInput(), tk::kMouseDown);
    EXPECT_FALSE(tk::InputWaiting());

    // A reader of keys alone drops the mouse events before its key, and
    // leaves those after it for the next reader.
    machine::PushMouse(machine::MouseEvent::Down);
    machine::PushKey(machine::BiosKey(30, 'a'));
    machine::PushMouse(machine::MouseEvent::Up);
    machine::PushKey(machine::BiosKey(28, 13));
    EXPECT_EQ(tk::ReadKeyCode(), 'a');
    EXPECT_EQ(tk::ReadInput(), tk::kMouseUp);
    EXPECT_EQ(tk::ReadInput(), tk::kKeyEnter);
    EXPECT_FALSE(tk::InputWaiting());
    // Mouse events that come while it waits, before any key, are dropped.
    machine::PushMouse(machine::MouseEvent::Up);
    // The queued Up is used up first. That leaves the queue empty, so the callback runs and
    // supplies the b that ends the wait.
    backend.SetStarved([] { machine::PushKey(machine::BiosKey(48, 'b')); });
    EXPECT_EQ(tk::ReadKeyCode(), 'b');
    EXPECT_FALSE(tk::InputWaiting());
}

// The pointer's events carry the cell under it, in text mode only.
TEST_F(ScreenTest, PointerEventsTellTheCellUnderThePointer) {
    // Text cells are 9 pixels wide and 16 high on a 720 by 400 picture. The second event is the
    // last pixel of its cell: 9 * 44 + 8 = 404 is still column 45, and 16 * 4 + 15 = 79 still row
    // 5. The two after 719, 399 lie outside the picture.
    machine::PushPointer(machine::MouseEvent::PointerMoved, 0, 0);
    machine::PushPointer(machine::MouseEvent::LeftPress, 9 * 44 + 8, 16 * 4 + 15);
    machine::PushPointer(machine::MouseEvent::RightPress, 719, 399);
    machine::PushPointer(machine::MouseEvent::LeftPress, 720, 10);
    machine::PushPointer(machine::MouseEvent::LeftPress, -1, -1);
    struct Expected {
        int code;
        bool inside;
        int col, row;
    };
    const Expected expected[] = {{tk::kPointerMoved, true, 1, 1},
                                 {tk::kPointerLeftPress, true, 45, 5},
                                 {tk::kPointerRightPress, true, 80, 25},
                                 {tk::kPointerLeftPress, false, 0, 0},
                                 {tk::kPointerLeftPress, false, 0, 0}};
    for (const Expected& e : expected) {
        // PointerCell tells about the event read last, so the read has to come first. An event
        // outside the picture still arrives with its code.
        EXPECT_EQ(tk::ReadInput(), e.code);
        // Starting from -1 proves that PointerCell writes 0 to both even when it returns false.
        int col = -1;
        int row = -1;
        EXPECT_EQ(tk::PointerCell(&col, &row), e.inside);
        EXPECT_EQ(col, e.col);
        EXPECT_EQ(row, e.row);
    }
    // Made over another picture (the graphics screen, shown a moment ago),
    // an event names the same place of the text screen.
    machine::PushPointer(machine::MouseEvent::LeftPress, 320, 240, 640, 480);
    // Positions are scaled from 640 by 480 to 720 by 400: 320 becomes 360 and 240 becomes 200. 639
    // * 720 / 640 is 718.875, and the fraction is dropped.
    machine::PushPointer(machine::MouseEvent::LeftPress, 639, 0, 640, 480);
    EXPECT_EQ(tk::ReadInput(), tk::kPointerLeftPress);
    EXPECT_EQ(machine::PointerX(), 360);
    EXPECT_EQ(machine::PointerY(), 200);
    EXPECT_EQ(tk::ReadInput(), tk::kPointerLeftPress);
    EXPECT_EQ(machine::PointerX(), 718);
    EXPECT_EQ(machine::PointerY(), 0);
    // A reader of keys alone takes none of them.
    machine::PushPointer(machine::MouseEvent::LeftPress, 10, 10);
    machine::PushKey(machine::BiosKey(30, 'a'));
    EXPECT_EQ(tk::ReadKeyCode(), 'a');
    EXPECT_FALSE(tk::InputWaiting());
}

// A finger chooses what lies under it, else the one target nearest within
// its reach, and none when two are as near; a mouse only what is under it.
TEST_F(ScreenTest, AFingerChoosesTheNearestTargetWithinItsReach) {
    // Two words on row 5: columns 45-51 and 53-57 (pixels 396-458, 468-512);
    // a third on row 7.
    const std::vector<tk::CellSpan> words = {{5, 45, 51}, {5, 53, 57}, {7, 45, 51}};
    // The reach is given in pixels, across and down, and chosen counts the words from 1, with 0
    // for none. At x = 463 both words on row 5 are 5 pixels away (458 and 468), so neither wins;
    // at 466 the distances are 8 and 2. At y = 88, row 5 ends 9 pixels above and row 7 begins 8
    // below, so the third word wins.
    struct Case {
        int x, y;
        machine::PointerReach reach;
        int chosen;
    };
    const Case cases[] = {
        {400, 70, {0, 0}, 1},    // on the first
        {463, 70, {0, 0}, 0},    // a mouse in the blank between them
        {463, 70, {10, 10}, 0},  // a finger as near both
        {466, 70, {10, 10}, 2},  // nearer the second
        {460, 70, {10, 10}, 1},  // nearer the first
        {480, 82, {10, 10}, 2},  // just below the second
        {480, 95, {10, 10}, 0},  // beyond its reach
        {400, 88, {10, 10}, 3},  // between rows 5 and 7 (row 6 is 80-95), nearer 7
        {400, 87, {10, 10}, 1},  // nearer 5
    };
    for (const Case& c : cases) {
        machine::PushPointer(machine::MouseEvent::LeftPress, c.x, c.y, 0, 0, {}, c.reach);
        // The event has to be read before PointedTarget is asked, as the target is looked up for
        // the event read last.
        EXPECT_EQ(tk::ReadInput(), tk::kPointerLeftPress);
        EXPECT_EQ(tk::PointedTarget(words), c.chosen) << c.x << "," << c.y;
    }
}

TEST_F(ScreenTest, ReadingWaitsThroughTheMachineUntilInputArrives) {
    int calls = 0;
    // Three waits end with a tick and bring no input, so ReadInput must go on waiting. A fourth
    // finds nothing queued and runs the callback, which supplies the key.
    backend.QueueTicks(3);
    backend.SetStarved([&calls] {
        ++calls;
        machine::PushKey(machine::BiosKey(44, 'z'));
    });
    EXPECT_EQ(tk::ReadInput(), 'z');
    EXPECT_EQ(calls, 1);
    EXPECT_GE(backend.WaitCount(), 4);  // three ticks passed, then the key came
}

TEST_F(ScreenTest, CtrlBreakEndsTheProgramOnlyWhileCheckingIsOn) {
    // Word 0 stands for Ctrl-Break. With checking off it is passed over without a code, and the
    // read goes on to the a behind it.
    machine::PushKey(0);
    machine::PushKey(machine::BiosKey(30, 'a'));
    tk::SetBreakCheck(false);
    EXPECT_EQ(tk::ReadInput(), 'a');

    tk::SetBreakCheck(true);
    machine::PushKey(0);
    try {
        tk::ReadInput();
        // Reached only if ReadInput returns normally. The expected way out is the exception, which
        // carries the exit code 255.
        FAIL() << "Ctrl-Break with checking on must end the program";
    } catch (const machine::ProgramEnd& end) {
        EXPECT_EQ(end.code, 255);
        EXPECT_FALSE(end.unplugged);
    }
}

}  // namespace
