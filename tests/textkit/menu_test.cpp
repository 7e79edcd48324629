// The toolkit menu on the headless machine: key sequences in, the screen and
// the result out. The screen is read back cell by cell from the machine.
#include "textkit/menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/keys.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "textkit/screen.h"
#include "textkit/textkit_state.h"

namespace {

// The text blank-padded to the 28 columns inside the six-item menu's border.
std::string Pad(const std::string& text) {
    std::string padded = text;
    // 28 is the box from column 25 to 54 without its two border columns. A longer text would be
    // cut to that width.
    padded.resize(28, ' ');
    return padded;
}

// A six-item numbered menu in a double box, as the program's menus are.
tk::MenuRecord SixItems() {
    tk::MenuRecord m;
    m.title = "The Kelvane Zenthora";
    m.heading = "MAIN MENU";
    m.items = {"Constellation Quiz",   "Star Quiz",     "Messier Quiz",
               "Constellation Charts", "Configuration", "End Program"};
    // The count is kept apart from the list, so both have to be changed together.
    m.itemCount = 6;
    m.columns = 1;
    m.itemPrefix = tk::kPrefixNumbers;
    // Zero for the left column and the top row asks for a centred box; other values place its
    // corner, as the prefix test does with 3 and 2.
    m.leftColumn = 0;
    m.topRow = 0;
    m.border = tk::kDoubleBorder;
    m.highlightFg = 15;
    m.highlightBg = 4;
    m.itemFg = 12;
    m.itemBg = 0;
    m.borderFg = 14;
    // Two columns on each side of the item bar. The marker stands in the one next to the bar on
    // the left.
    m.margin = 2;
    m.escapeCancels = false;
    return m;
}

// Gives each test a freshly reset machine with a headless backend. Run feeds a menu its keys and
// reports how it ended; Highlighted reads the current item back from the screen, not from the
// menu's own state.
class MenuTest : public ::testing::Test {
   protected:
    // Tests with a table of cases also call this between cases, so that no case sees the screen or
    // state left by the one before. The clear leaves attribute 0x0E everywhere, which later checks
    // expect beside a menu.
    void SetUp() override {
        machine::ResetMachine();
        machine::Install(&backend);
        tk::ResetProgramState();
        tk::ClearScreen(14, 0);
    }

    // A highlighted value of 0 means the menu ended on the keys given, before it had to wait for
    // more. Otherwise item and result come from the Enter that Run adds.
    struct Outcome {
        int item;
        int result;
        int highlighted;  // the item highlighted when the keys were used up
    };

    // Runs menu on keys; when the menu waits for more, the highlighted item
    // is noted and Enter ends the run (or the run ends first by itself).
    Outcome Run(const tk::MenuRecord& menu, const std::vector<int>& keys, int start = 1,
                bool restore = true) {
        for (int k : keys) {
            zentest::PressKey(k);
        }
        // The item goes in as the start and is overwritten by RunMenu with the final one. The
        // result starts at -1, so a menu that never set it would not pass for a chosen one.
        Outcome out{start, -1, 0};
        // Called when the menu waits with nothing queued, the moment at which the screen shows the
        // effect of the keys so far. Reading after RunMenu would be too late when the screen is
        // restored.
        backend.SetStarved([&] {
            out.highlighted = Highlighted(menu);
            // Without this key the menu would be left waiting. It chooses the highlighted item
            // unless a hook intervenes.
            zentest::PressKey(tk::kKeyEnter);
        });
        tk::RunMenu(menu, restore, out.item, out.result);
        // The callback refers to this call's locals, so it must not stay installed after the
        // return.
        backend.SetStarved(nullptr);
        return out;
    }

    // The item whose row carries the marker, 0 when none.
    static int Highlighted(const tk::MenuRecord& menu) {
        // The layout is computed again from the record, so the places searched follow any border,
        // title or column count.
        const tk::MenuLayout layout = tk::LayoutMenu(menu);
        int found = 0;
        for (int item = 1; item <= menu.itemCount; ++item) {
            const int columns = menu.columns;
            // Items run along the rows. With 2 columns, item 4 has (4 - 1) / 2 = 1 and (4 - 1) % 2
            // = 1, the second row and the second bar.
            const int row = layout.firstItemRow + (item - 1) / columns;
            // Bars stand one column apart, and that gap holds the marker of the bar to its right.
            const int bar = layout.firstBarCol + (item - 1) % columns * (layout.barWidth + 1);
            if (tk::CellChar(bar - 1, row) == tk::kMenuMarker) {
                // The check does not stop the scan, so with two markers the test fails and the
                // later item is returned.
                EXPECT_EQ(found, 0) << "two markers";
                found = item;
            }
        }
        return found;
    }

    hosts::HeadlessBackend backend;
};

TEST_F(MenuTest, ANumberedDoubleBoxIsCentredWithItsRowsInPlace) {
    const tk::MenuRecord menu = SixItems();
    const tk::MenuLayout layout = tk::LayoutMenu(menu);
    // The box is 30 columns by 12 rows. On 80 by 25 that leaves 24 columns to its left and 26 to
    // its right, 6 rows above and 7 below.
    EXPECT_EQ(layout.col1, 25);
    EXPECT_EQ(layout.col2, 54);
    EXPECT_EQ(layout.row1, 7);
    EXPECT_EQ(layout.row2, 18);

    std::vector<std::string> rows;
    std::vector<std::string> attrs;
    // The picture is taken while the menu waits, since the restore flag removes it at the end.
    backend.SetStarved([&] {
        // One row and one column more than the box on every side, to catch drawing outside it.
        for (int row = 6; row <= 19; ++row) {
            rows.push_back(tk::RowText(row, 24, 55));
            std::string a;
            for (int col = 24; col <= 55; ++col) {
                const uint8_t v = tk::CellAttr(col, row);
                // One letter for each colour pair: y is the border colour and also the cleared
                // screen, r the items, W the highlighted bar, M the marker, which has the border's
                // foreground on the highlight's background. Any other attribute becomes '?' and
                // fails the comparison.
                a += v == 0x0E ? 'y' : v == 0x0C ? 'r' : v == 0x4F ? 'W' : v == 0x4E ? 'M' : '?';
            }
            attrs.push_back(a);
        }
        zentest::PressKey(tk::kKeyEnter);
    });
    int item = 1;
    int result = -1;
    tk::RunMenu(menu, true, item, result);

    // Code page 437 characters: 0xBA and 0xCD are the double vertical and horizontal lines, and
    // the corners are written out in the rows below.
    const std::string v = "\xBA";
    const std::string h = std::string(28, '\xCD');
    const std::vector<std::string> expectedRows = {
        std::string(32, ' '),
        " \xC9" + h + "\xBB ",
        " " + v + "    The Kelvane Zenthora    " + v + " ",
        " " + v + "         MAIN MENU          " + v + " ",
        " " + v + std::string(28, ' ') + v + " ",
        " " + v + Pad(" \x10 1 Constellation Quiz") + v + " ",
        " " + v + Pad("   2 Star Quiz") + v + " ",
        " " + v + Pad("   3 Messier Quiz") + v + " ",
        " " + v + Pad("   4 Constellation Charts") + v + " ",
        " " + v + Pad("   5 Configuration") + v + " ",
        " " + v + Pad("   6 End Program") + v + " ",
        " " + v + std::string(28, ' ') + v + " ",
        " \xC8" + h + "\xBC ",
        std::string(32, ' '),
    };
    // Must stop the test on a mismatch, because the loops below index the expected lists by the
    // rows collected.
    ASSERT_EQ(rows.size(), expectedRows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i], expectedRows[i]) << "row " << i + 6;
    }
    const std::string plain = "y" + std::string(30, 'y') + "y";
    // The title, the heading and the blank rows share the items' colours. In the highlighted row
    // the 28 inner columns split into 1 of margin, 1 marker, 24 of bar and 2 of margin.
    const std::string inside = "yy" + std::string(28, 'r') + "yy";
    const std::vector<std::string> expectedAttrs = {
        plain,  plain,  inside, inside, inside, "yyrM" + std::string(24, 'W') + "rryy",
        inside, inside, inside, inside, inside, inside,
        plain,  plain,
    };
    for (size_t i = 0; i < attrs.size(); ++i) {
        EXPECT_EQ(attrs[i], expectedAttrs[i]) << "row " << i + 6;
    }
    EXPECT_EQ(result, tk::kMenuChosen);
    EXPECT_EQ(item, 1);
}

TEST_F(MenuTest, KeysMoveWrapAndChoose) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int start;
        int item, result, highlighted;  // highlighted 0: the keys ended the menu
    } cases[] = {
        {"Enter chooses the start", {tk::kKeyEnter}, 1, 1, 0, 0},
        {"a start out of range is 1", {tk::kKeyEnter}, 9, 1, 0, 0},
        {"Down then Enter", {tk::kKeyDown, tk::kKeyEnter}, 1, 2, 0, 0},
        {"Down wraps from the last", {tk::kKeyDown}, 6, 1, 0, 1},
        {"Up wraps from the first", {tk::kKeyUp}, 1, 6, 0, 6},
        {"Right and Space step on", {tk::kKeyRight, tk::kKeySpace}, 1, 3, 0, 3},
        {"Left steps back and wraps", {tk::kKeyLeft, tk::kKeyLeft}, 2, 6, 0, 6},
        {"End and Home", {tk::kKeyEnd}, 2, 6, 0, 6},
        {"Home", {tk::kKeyDown, tk::kKeyDown, tk::kKeyHome}, 1, 1, 0, 1},
        {"the digit 6 chooses at once", {'6'}, 1, 6, 0, 0},
        {"the digit 3 chooses at once", {'3'}, 1, 3, 0, 0},
        {"0, 7, 8 and 9 do nothing", {'0', '7', '8', '9'}, 2, 2, 0, 2},
        {"other keys do nothing", {'a', tk::kKeyTab, tk::kKeyF1}, 4, 4, 0, 4},
        {"Escape goes to the last item", {tk::kKeyEscape}, 2, 6, 0, 6},
        {"Escape then Enter chooses the last item", {tk::kKeyEscape, tk::kKeyEnter}, 1, 6, 0, 0},
        {"Escape then Up", {tk::kKeyEscape, tk::kKeyUp}, 1, 5, 0, 5},
    };
    // Where a row names a highlighted item, its item is the same number, chosen by the Enter that
    // Run adds. Down from 6 gives highlighted 1 and then item 1.
    for (const Case& c : cases) {
        SetUp();
        const Outcome out = Run(SixItems(), c.keys, c.start);
        EXPECT_EQ(out.item, c.item) << c.name;
        EXPECT_EQ(out.result, c.result) << c.name;
        EXPECT_EQ(out.highlighted, c.highlighted) << c.name;
    }
}

TEST_F(MenuTest, EscapeCancelsWhenTheRecordSaysSo) {
    tk::MenuRecord menu = SixItems();
    menu.escapeCancels = true;
    Outcome out = Run(menu, {tk::kKeyDown, tk::kKeyEscape});
    EXPECT_EQ(out.result, tk::kMenuCancelled);
    // Cancelling still reports the item that was highlighted, here 2 after one Down.
    EXPECT_EQ(out.item, 2);
    EXPECT_EQ(out.highlighted, 0);
    tk::SetBreakCheck(false);
    out = Run(menu, {tk::kKeyCtrlBreak, tk::kKeyEnter});  // Ctrl-Break is no key of the menu
    EXPECT_EQ(out.result, tk::kMenuChosen);
    EXPECT_EQ(out.item, 1);
}

TEST_F(MenuTest, TheMouseStepsAndItsButtonsChooseOrEscape) {
    // From item 1 these go to 2, 3, back to 2 and, with Right, to 3, where the left button
    // chooses.
    machine::PushMouse(machine::MouseEvent::Down);
    machine::PushMouse(machine::MouseEvent::Down);
    machine::PushMouse(machine::MouseEvent::Up);
    machine::PushMouse(machine::MouseEvent::Right);
    machine::PushMouse(machine::MouseEvent::LeftButton);
    Outcome out = Run(SixItems(), {});
    EXPECT_EQ(out.item, 3);
    EXPECT_EQ(out.result, tk::kMenuChosen);
    EXPECT_EQ(out.highlighted, 0);

    machine::PushMouse(machine::MouseEvent::RightButton);
    out = Run(SixItems(), {});
    EXPECT_EQ(out.highlighted, 6);  // like Escape when Escape does not cancel
    tk::MenuRecord cancelling = SixItems();
    cancelling.escapeCancels = true;
    // Left from item 1 wraps to 6, and the cancelled run reports that item.
    machine::PushMouse(machine::MouseEvent::Left);
    machine::PushMouse(machine::MouseEvent::RightButton);
    out = Run(cancelling, {});
    EXPECT_EQ(out.result, tk::kMenuCancelled);
    EXPECT_EQ(out.item, 6);
}

// The pointer acts on the item under it and nowhere else: over an item's bar
// it highlights that item, a click there chooses it; on the title, the
// border, a blank row, the marker's column, outside the picture or with the
// right button it changes nothing. Several columns find their item too.
TEST_F(MenuTest, ThePointerActsOnlyOnTheItemUnderIt) {
    const tk::MenuRecord menu = SixItems();
    const tk::MenuLayout layout = tk::LayoutMenu(menu);
    const int first = layout.firstBarCol;
    // The bar's last column. The move is tried at this end and the click at the other, so both
    // edges of the bar are covered.
    const int last = layout.firstBarCol + layout.barWidth - 1;
    const int row1 = layout.firstItemRow;
    for (int item = 1; item <= 6; ++item) {
        SCOPED_TRACE("item " + std::to_string(item));
        zentest::PointAt(tk::kPointerMoved, last, row1 + item - 1);
        Outcome out = Run(menu, {});
        EXPECT_EQ(out.highlighted, item);
        zentest::ClickAt(first, row1 + item - 1);
        out = Run(menu, {});
        EXPECT_EQ(out.result, tk::kMenuChosen);
        EXPECT_EQ(out.item, item);
        EXPECT_EQ(out.highlighted, 0) << "chosen at once";
        // Pressed there and released on the next item (or off the picture),
        // the button chooses nothing.
        zentest::PointAt(tk::kPointerLeftPress, first, row1 + item - 1);
        // Item 6 has no item below it, so its release goes to 0, 0, off the picture.
        zentest::PointAt(tk::kPointerLeftRelease, item < 6 ? first : 0, item < 6 ? row1 + item : 0);
        out = Run(menu, {});
        // A value other than 0 shows that the menu was still waiting after the release and ended
        // only on the added Enter.
        EXPECT_NE(out.highlighted, 0) << "chosen though released elsewhere";
    }
    const struct {
        int code, col, row;
    } nowhere[] = {
        {tk::kPointerLeftPress, 40, layout.row1 + 1},    // the title
        {tk::kPointerLeftPress, layout.col1, row1 + 5},  // the border beside End Program
        {tk::kPointerLeftPress, 40, row1 - 1},           // the blank row above the items
        {tk::kPointerLeftPress, 40, row1 + 6},           // the blank row below them
        {tk::kPointerLeftPress, first - 1, row1 + 5},    // the marker's column
        {tk::kPointerLeftPress, last + 1, row1 + 5},     // just right of the bar
        {tk::kPointerLeftPress, 0, 0},                   // off the picture
        {tk::kPointerRightPress, 40, row1 + 5},          // the right button on End Program
        {tk::kPointerMoved, 40, 2},
    };
    for (const auto& n : nowhere) {
        SCOPED_TRACE(std::to_string(n.code) + " at " + std::to_string(n.col) + "," +
                     std::to_string(n.row));
        zentest::PointAt(n.code, n.col, n.row);
        // A left press gets its release at the same place, making a whole click; a menu that
        // chooses on release would otherwise pass without being tested.
        if (n.code == tk::kPointerLeftPress) {
            zentest::PointAt(tk::kPointerLeftRelease, n.col, n.row);
        }
        // Starting on 2 makes a wrong reaction visible, as most of these places are in the row of
        // item 6.
        const Outcome out = Run(menu, {}, 2);
        EXPECT_EQ(out.highlighted, 2);
        EXPECT_EQ(out.item, 2);
    }

    tk::MenuRecord grid = SixItems();
    grid.columns = 3;
    const tk::MenuLayout gridLayout = tk::LayoutMenu(grid);
    // With 3 columns item 6 is the third bar of the second row: two steps of a bar and its gap to
    // the right, one row down.
    zentest::ClickAt(gridLayout.firstBarCol + 2 * (gridLayout.barWidth + 1),
                     gridLayout.firstItemRow + 1);
    const Outcome out = Run(grid, {});
    EXPECT_EQ(out.item, 6);
    EXPECT_EQ(out.result, tk::kMenuChosen);
}

TEST_F(MenuTest, RestoreFlagDecidesWhetherTheMenuStaysOnScreen) {
    // Every cell gets an 'x' in attribute 0x13, so whatever the menu fails to put back shows up in
    // the loop below.
    tk::FillArea(1, 1, 80, 25, 'x', 3, 1);
    tk::MoveCursor(5, 6);
    tk::MenuRecord menu = SixItems();
    menu.border = 6;  // double line with a shadow
    const tk::MenuLayout layout = tk::LayoutMenu(menu);
    Outcome out = Run(menu, {'2'}, 1, true);
    EXPECT_EQ(out.item, 2);
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(tk::RowText(row), std::string(80, 'x')) << "row " << row;
        // This column lies under the shadow, outside the box itself, so the shadow has to be
        // restored too.
        EXPECT_EQ(tk::CellAttr(layout.col2 + 2, row), 0x13) << "row " << row;
    }
    // The cursor must come back with its place and its shape, and the window opened for the menu
    // must be closed again.
    EXPECT_EQ(tk::CursorCol(), 5);
    EXPECT_EQ(tk::CursorRow(), 6);
    EXPECT_EQ(tk::CursorShape(), machine::CursorShape::Underline);
    EXPECT_EQ(tk::OpenWindowCount(), 0);

    out = Run(menu, {tk::kKeyDown, tk::kKeyEnter}, 1, false);
    // From the marker's column, 13 cells: the marker and then the start of the bar of item 2. The
    // blank after \x10 also ends the hex escape, which would otherwise swallow the digit.
    EXPECT_EQ(tk::RowText(layout.firstItemRow + 1, layout.firstBarCol - 1, layout.firstBarCol + 11),
              "\x10 2 Star Quiz");
    EXPECT_EQ(tk::CellAttr(layout.col2 + 2, layout.row2), tk::kShadowAttr);
    // The shadow is two columns wide, so the third column right of the box keeps the background.
    EXPECT_EQ(tk::CellAttr(layout.col2 + 3, layout.row2), 0x13);
}

TEST_F(MenuTest, CursorIsHiddenWhileTheMenuRuns) {
    // Block is neither of the shapes expected, so the test fails if the menu never waits and the
    // callback never runs.
    machine::CursorShape during = machine::CursorShape::Block;
    backend.SetStarved([&] {
        during = tk::CursorShape();
        zentest::PressKey(tk::kKeyEnter);
    });
    int item = 1;
    int result = -1;
    tk::RunMenu(SixItems(), true, item, result);
    EXPECT_EQ(during, machine::CursorShape::Hidden);
    EXPECT_EQ(tk::CursorShape(), machine::CursorShape::Underline);
}

// Shows two uses of a hook: turning one key into another, and swallowing a key by setting it to 0,
// depending on the highlighted item.
void DownOnX(int& key, int& item) {
    (void)item;
    if (key == 'x') {
        key = tk::kKeyDown;
    }
    if (key == tk::kKeyEnter && item == 2) {
        key = 0;  // item 2 cannot be chosen with Enter
    }
}

// Writing the item moves the highlight. The key is set to 0 so that the menu does not act on it as
// well.
void JumpToFive(int& key, int& item) {
    if (key == 'j') {
        item = 5;
        key = 0;
    }
}

TEST_F(MenuTest, KeyHookSeesEachKeyFirst) {
    tk::MenuRecord menu = SixItems();
    menu.keyHook = DownOnX;
    // The first 'x' moves to 2, where Enter is swallowed; the second moves to 3, where Enter
    // passes and chooses.
    Outcome out = Run(menu, {'x', tk::kKeyEnter, 'x', tk::kKeyEnter});
    EXPECT_EQ(out.item, 3);
    menu.keyHook = JumpToFive;
    out = Run(menu, {'j'});
    EXPECT_EQ(out.highlighted, 5);
    EXPECT_EQ(out.item, 5);
}

TEST_F(MenuTest, PrefixKindsShowAndChoose) {
    struct Case {
        uint8_t prefix;
        std::string firstBar;  // the first item's bar as shown
        int key;               // chooses item 3
    } cases[] = {
        {tk::kPrefixNone, " Alpha ", 0},
        {tk::kPrefixLetters, " A Alpha ", 'c'},
        {tk::kPrefixFunctionKeys, " F1 Alpha ", tk::FunctionKey(3)},
        {tk::kPrefixHotKey, " Alpha ", 'g'},  // "gAmma" has the hot key A, "Gone" G
    };
    // This pass presses each prefix's own key, which must choose item 3 without Enter. The kind
    // without a prefix has no such key, so there the bar is read instead.
    for (const Case& c : cases) {
        SetUp();
        tk::MenuRecord menu;
        menu.items = {"Alpha", "Beta", "Gone", "gAmma"};
        menu.itemCount = 4;
        menu.itemPrefix = c.prefix;
        menu.border = tk::kSingleBorder;
        // A given corner places the box there instead of centring it.
        menu.leftColumn = 3;
        menu.topRow = 2;
        const tk::MenuLayout layout = tk::LayoutMenu(menu);
        EXPECT_EQ(layout.col1, 3);
        EXPECT_EQ(layout.row1, 2);
        EXPECT_EQ(layout.firstItemRow, 4);  // no title, no heading: border, blank row, items
        std::string bar;
        backend.SetStarved([&] {
            bar = tk::RowText(layout.firstItemRow, layout.firstBarCol,
                              layout.firstBarCol + static_cast<int>(c.firstBar.size()) - 1);
            // Ends a menu that still waits. For a prefix key that failed to choose, the run would
            // come back cancelled and the checks below would fail.
            zentest::PressKey(tk::kKeyEscape);
        });
        std::vector<int> keys;
        if (c.key != 0) {
            zentest::PressKey(c.key);
        } else {
            zentest::PressKey(tk::kKeyHome);
        }
        int item = 1;
        int result = -1;
        tk::RunMenu(menu, true, item, result);
        backend.SetStarved(nullptr);
        if (c.key != 0) {
            EXPECT_EQ(result, tk::kMenuChosen) << int(c.prefix);
            EXPECT_EQ(item, 3) << int(c.prefix);
        } else {
            EXPECT_EQ(bar, c.firstBar);
            EXPECT_EQ(result, tk::kMenuCancelled);
        }
    }
    // The shown prefixes, read while the menu waits.
    for (const Case& c : cases) {
        // Its bar was already compared in the first pass.
        if (c.key == 0) {
            continue;
        }
        // The first pass chose before the menu had to wait, so its callback never read the bar.
        // Here no key is queued, and the callback reads it and then presses Enter.
        SetUp();
        tk::MenuRecord menu;
        menu.items = {"Alpha", "Beta", "Gone", "gAmma"};
        menu.itemCount = 4;
        menu.itemPrefix = c.prefix;
        const tk::MenuLayout layout = tk::LayoutMenu(menu);
        std::string bar;
        backend.SetStarved([&] {
            bar = tk::RowText(layout.firstItemRow, layout.firstBarCol,
                              layout.firstBarCol + static_cast<int>(c.firstBar.size()) - 1);
            zentest::PressKey(tk::kKeyEnter);
        });
        int item = 1;
        int result = -1;
        tk::RunMenu(menu, true, item, result);
        EXPECT_EQ(bar, c.firstBar) << int(c.prefix);
    }
}

TEST_F(MenuTest, HotKeysAreCaseBlindAndStandOut) {
    tk::MenuRecord menu;
    menu.items = {"Load", "eXit"};
    menu.itemCount = 2;
    menu.itemPrefix = tk::kPrefixHotKey;
    menu.itemFg = 7;
    menu.borderFg = 14;
    const tk::MenuLayout layout = tk::LayoutMenu(menu);
    uint8_t hotAttr = 0;
    backend.SetStarved([&] {
        // The bar starts with a blank, then "e", so the X is at offset 2. Item 2 is not
        // highlighted, which leaves the hot key in its normal colour: the border's foreground, not
        // the items' 7.
        hotAttr = tk::CellAttr(layout.firstBarCol + 2, layout.firstItemRow + 1);  // the X
        // The lower-case letter has to match the capital in "eXit".
        zentest::PressKey('x');
    });
    int item = 1;
    int result = -1;
    tk::RunMenu(menu, true, item, result);
    EXPECT_EQ(item, 2);
    EXPECT_EQ(hotAttr, tk::Attr(14, 0));
}

TEST_F(MenuTest, SeveralColumnsStepByRowWithinAColumn) {
    tk::MenuRecord menu;
    menu.items = {"one", "two", "three", "four", "five"};
    menu.itemCount = 5;
    menu.columns = 2;
    menu.border = tk::kSingleBorder;
    const tk::MenuLayout layout = tk::LayoutMenu(menu);
    // Five items in two columns take three rows: 1 2, then 3 4, then 5 alone.
    EXPECT_EQ(layout.itemRows, 3);
    struct Case {
        std::vector<int> keys;
        int start, highlighted;
    } cases[] = {
        {{tk::kKeyDown}, 1, 3},  {{tk::kKeyDown}, 5, 1}, {{tk::kKeyDown}, 4, 2},
        {{tk::kKeyUp}, 2, 4},    {{tk::kKeyUp}, 1, 5},   {{tk::kKeyRight}, 2, 3},
        {{tk::kKeyRight}, 5, 1}, {{tk::kKeyLeft}, 1, 5},
    };
    // Down from 4 finds no item 6 and wraps to 2, the top of its own column. Left and Right
    // instead follow the item numbers, so Right from 2 goes to 3 in the next row.
    for (const Case& c : cases) {
        SetUp();
        const Outcome out = Run(menu, c.keys, c.start);
        EXPECT_EQ(out.highlighted, c.highlighted) << "from " << c.start;
    }
    // Item 4 sits in the second column of the second row.
    SetUp();
    backend.SetStarved([&] {
        // The gap after the first bar is the marker's column for the second.
        EXPECT_EQ(tk::CellChar(layout.firstBarCol + layout.barWidth, layout.firstItemRow + 1),
                  tk::kMenuMarker);
        EXPECT_EQ(tk::RowText(layout.firstItemRow + 1, layout.firstBarCol + layout.barWidth + 1,
                              layout.firstBarCol + layout.barWidth + 5),
                  " four");
        zentest::PressKey(tk::kKeyEnter);
    });
    int item = 4;
    int result = -1;
    tk::RunMenu(menu, true, item, result);
    EXPECT_EQ(item, 4);
}

TEST_F(MenuTest, NoBorderAndLongTitlesWidenTheBox) {
    tk::MenuRecord menu;
    menu.title = "A title much longer than the items";
    menu.items = {"a", "b"};
    menu.itemCount = 2;
    menu.border = tk::kNoBorder;
    menu.itemBg = 1;
    const tk::MenuLayout layout = tk::LayoutMenu(menu);
    // The title has 34 characters and gets a blank on each side, which makes 36 and sets the width
    // in place of the short items.
    EXPECT_EQ(layout.col2 - layout.col1 + 1, 36);
    EXPECT_EQ(layout.row2 - layout.row1 + 1, 5);  // title, blank, two items, blank
    backend.SetStarved([&] {
        EXPECT_EQ(tk::RowText(layout.row1, layout.col1, layout.col2), " " + menu.title + " ");
        // Foreground 7, the record's default, on the item background 1. The cell left of the box
        // keeps the cleared screen's 0x0E.
        EXPECT_EQ(tk::CellAttr(layout.col1, layout.row1), 0x17);
        EXPECT_EQ(tk::CellAttr(layout.col1 - 1, layout.row1), 0x0E);
        zentest::PressKey(tk::kKeyEnter);
    });
    int item = 1;
    int result = -1;
    tk::RunMenu(menu, true, item, result);
    EXPECT_EQ(result, tk::kMenuChosen);
}

TEST_F(MenuTest, AnEmptyMenuIsCancelledAtOnce) {
    tk::MenuRecord menu;
    int item = 3;
    int result = -1;
    tk::RunMenu(menu, true, item, result);
    EXPECT_EQ(result, tk::kMenuCancelled);
    // The menu must return without ever waiting for a key, since no key could choose anything.
    EXPECT_EQ(backend.WaitCount(), 0);
}

}  // namespace
