/*
 * Draws a box of items from a MenuRecord, moves a highlight among them and reports the chosen or
 * current item. RunMenu takes the geometry from LayoutMenu once, paints the whole box, then loops
 * over input codes and repaints just the two items whose highlight changes. DrawItem and
 * PointedItem place an item with the same arithmetic, so what is drawn and what the pointer hits
 * stay in step. Item numbers are 1-based and 0 stands for no item, while the record's array is
 * 0-based.
 */
#include "textkit/menu.h"

#include <algorithm>
#include <vector>

#include "textkit/screen.h"

namespace tk {

namespace {

// The limits keep indexes derived from the count inside the items array.
int Count(const MenuRecord& menu) {
    return std::clamp<int>(menu.itemCount, 0, kMaxMenuItems);
}

// The result is at least 1 because it is used as a divisor. The upper bound is raised to 1 for an
// empty menu, since std::clamp needs its lower bound not to exceed the upper.
int Columns(const MenuRecord& menu) {
    return std::clamp<int>(menu.columns, 1, std::max(Count(menu), 1));
}

std::string Clip(const std::string& text) {
    return text.substr(0, kMaxMenuText);
}

int Digits(int n) {
    return n >= 10 ? 2 : 1;
}

// The text in front of item (1-based), blank-padded to the same width for all.
std::string Prefix(const MenuRecord& menu, int item) {
    const int count = Count(menu);
    switch (menu.itemPrefix) {
        case kPrefixNumbers:
            return IntToText(item, Digits(count)) + " ";
        case kPrefixLetters:
            return std::string(1, static_cast<char>('A' + item - 1)) + " ";
        case kPrefixFunctionKeys: {
            std::string text = IntToText(item);
            text.insert(text.begin(), 'F');
            // The padding follows the number here: with 12 items the width is 1 + 2 = 3, so item 1
            // gives "F1" and two blanks in all, item 12 gives "F12" and one, and the texts line
            // up.
            text.resize(static_cast<size_t>(1 + Digits(count)), ' ');
            return text + " ";
        }
        default:
            return "";
    }
}

// Position of the hot key in item's text, or -1 when the item has no capital.
int HotKeyIndex(const MenuRecord& menu, int item) {
    const std::string text = Clip(menu.items[static_cast<size_t>(item - 1)]);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] >= 'A' && text[i] <= 'Z') {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int UpperCase(int key) {
    return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

// The item that key chooses at once, or 0.
int ItemOfKey(const MenuRecord& menu, int key) {
    const int count = Count(menu);
    int item = 0;
    switch (menu.itemPrefix) {
        case kPrefixNumbers:
            if (key >= '1' && key <= '9') {
                item = key - '0';
            }
            break;
        case kPrefixLetters:
            if (UpperCase(key) >= 'A' && UpperCase(key) <= 'Z') {
                item = UpperCase(key) - 'A' + 1;
            }
            break;
        case kPrefixFunctionKeys:
            if (key >= kKeyF1 && key <= kKeyF10) {
                item = key - kKeyF1 + 1;
            } else if (key == kKeyF11 || key == kKeyF12) {
                item = key - kKeyF11 + 11;
            }
            break;
        case kPrefixHotKey:
            // The first item with a matching capital wins, so when two items share a hot key the
            // later one is not reached by it. Codes from 128 up skip the search.
            for (int i = 1; i <= count && key < 128; ++i) {
                const int at = HotKeyIndex(menu, i);
                if (at >= 0 && menu.items[static_cast<size_t>(i - 1)][static_cast<size_t>(at)] ==
                                   UpperCase(key)) {
                    return i;
                }
            }
            break;
        default:
            break;
    }
    // A key past the last item chooses nothing: '7' in a menu of 5 gives 0.
    return item <= count ? item : 0;
}

// Paints one bar and the marker column left of it. With 2 columns item 5 has index 4, so it lands
// 4 / 2 = 2 rows below the first item row, in column 4 % 2 = 0. The extra 1 in the bar step leaves
// the gap that holds the next bar's marker.
void DrawItem(const MenuRecord& menu, const MenuLayout& layout, int item, bool current) {
    const int columns = Columns(menu);
    const int index = item - 1;
    const int row = layout.firstItemRow + index / columns;
    const int bar = layout.firstBarCol + (index % columns) * (layout.barWidth + 1);
    const int fg = current ? menu.highlightFg : menu.itemFg;
    const int bg = current ? menu.highlightBg : menu.itemBg;
    std::string text(1, ' ');
    text += Prefix(menu, item);
    text += Clip(menu.items[static_cast<size_t>(index)]);
    text.resize(static_cast<size_t>(layout.barWidth), ' ');
    WriteAt(bar, row, text, fg, bg);
    if (menu.itemPrefix == kPrefixHotKey) {
        const int at = HotKeyIndex(menu, item);
        if (at >= 0) {
            // The bar opens with one blank and this prefix kind adds no text, so the capital
            // stands at bar + 1 + at.
            RecolourArea(bar + 1 + at, row, bar + 1 + at, row, menu.borderFg, bg);
        }
    }
    if (current) {
        WriteAt(bar - 1, row, std::string(1, static_cast<char>(kMenuMarker)), menu.borderFg,
                menu.highlightBg);
    } else {
        // The blank removes the marker when the highlight moves away.
        WriteAt(bar - 1, row, " ", menu.itemFg, menu.itemBg);
    }
}

void DrawMenu(const MenuRecord& menu, const MenuLayout& layout, int current) {
    const bool framed = menu.border != kNoBorder;
    const int inside1 = framed ? layout.col1 + 1 : layout.col1;
    const int inside2 = framed ? layout.col2 - 1 : layout.col2;
    int row = framed ? layout.row1 + 1 : layout.row1;
    if (!menu.title.empty()) {
        WriteCentredBetween(inside1, inside2, row++, Clip(menu.title), menu.itemFg, menu.itemBg);
    }
    if (!menu.heading.empty()) {
        WriteCentredBetween(inside1, inside2, row, Clip(menu.heading), menu.itemFg, menu.itemBg);
    }
    for (int item = 1; item <= Count(menu); ++item) {
        DrawItem(menu, layout, item, item == current);
    }
}

// The item after a step: linear for Left and Right, a row at a time within
// the column for Up and Down; every step wraps.
int Step(const MenuRecord& menu, int item, int key) {
    const int count = Count(menu);
    const int columns = Columns(menu);
    switch (key) {
        case kKeyRight:
        case kKeySpace:
        case kMouseRight:
            return item == count ? 1 : item + 1;
        case kKeyLeft:
        case kMouseLeft:
            return item == 1 ? count : item - 1;
        case kKeyDown:
        case kMouseDown:
            if (item + columns <= count) {
                return item + columns;
            }
            // Down from the last row returns to the top of the same column. With 5 items in 2
            // columns, item 4 gives (4 - 1) % 2 + 1 = 2.
            return columns == 1 ? 1 : (item - 1) % columns + 1;
        case kKeyUp:
        case kMouseUp: {
            if (item - columns >= 1) {
                return item - columns;
            }
            if (columns == 1) {
                return count;
            }
            // Up from the first row walks down the column to the last item in it: with 5 items in
            // 2 columns, item 2 goes to 4 and item 1 goes to 5.
            int last = item;
            while (last + columns <= count) {
                last += columns;
            }
            return last;
        }
        default:
            return item;
    }
}

// The item a pointer event acts on: the one under the pointer (or, for a
// finger, the one nearest it), or 0.
int PointedItem(const MenuRecord& menu, const MenuLayout& layout) {
    const int columns = Columns(menu);
    std::vector<CellSpan> bars;
    for (int index = 0; index < Count(menu); ++index) {
        const int bar = layout.firstBarCol + (index % columns) * (layout.barWidth + 1);
        // Spans are pushed in item order, so the position PointedTarget returns is the item
        // number. The marker column is outside the span.
        bars.push_back({layout.firstItemRow + index / columns, bar, bar + layout.barWidth - 1});
    }
    return PointedTarget(bars);
}

}  // namespace

MenuLayout LayoutMenu(const MenuRecord& menu) {
    const int count = Count(menu);
    const int columns = Columns(menu);
    int longest = 0;
    for (int i = 0; i < count; ++i) {
        longest =
            std::max(longest, static_cast<int>(Clip(menu.items[static_cast<size_t>(i)]).size()));
    }
    const int prefixWidth = count > 0 ? static_cast<int>(Prefix(menu, 1).size()) : 0;
    const int barWidth = prefixWidth + longest + 2;
    const int leftPad = std::max<int>(menu.margin, 1);
    const int itemsWidth = leftPad + columns * barWidth + (columns - 1) + menu.margin;
    int inside = itemsWidth;
    inside = std::max(inside, static_cast<int>(Clip(menu.title).size()) + 2);
    inside = std::max(inside, static_cast<int>(Clip(menu.heading).size()) + 2);
    // Rounded up, so a part-filled last row counts: 5 items in 2 columns give (5 + 2 - 1) / 2 = 3.
    const int itemRows = (count + columns - 1) / columns;
    const bool framed = menu.border != kNoBorder;
    const int frame = framed ? 2 : 0;
    const int width = inside + frame;
    const int height =
        frame + (menu.title.empty() ? 0 : 1) + (menu.heading.empty() ? 0 : 1) + 1 + itemRows + 1;

    MenuLayout layout;
    // A box of width 25 on an 80-column screen starts at 40 - 12 = 28 and ends at 52.
    layout.col1 = menu.leftColumn != 0 ? menu.leftColumn : (kScreenCols + 1) / 2 - width / 2;
    layout.row1 = menu.topRow != 0 ? menu.topRow : (ScreenRows() + 1) / 2 - height / 2;
    layout.col2 = layout.col1 + width - 1;
    layout.row2 = layout.row1 + height - 1;
    layout.firstItemRow = layout.row1 + (framed ? 1 : 0) + (menu.title.empty() ? 0 : 1) +
                          (menu.heading.empty() ? 0 : 1) + 1;
    // When the title or heading makes the box wider than the items need, half the surplus goes
    // left of the bars.
    layout.firstBarCol = layout.col1 + (framed ? 1 : 0) + (inside - itemsWidth) / 2 + leftPad;
    layout.barWidth = barWidth;
    layout.itemRows = itemRows;
    return layout;
}

// item is updated as the highlight moves, so on cancel it holds the last current item, not the
// starting one.
void RunMenu(const MenuRecord& menu, bool restore, int& item, int& result) {
    const int count = Count(menu);
    // An empty menu draws nothing and leaves item alone.
    if (count == 0) {
        result = kMenuCancelled;
        return;
    }
    if (item < 1 || item > count) {
        item = 1;
    }
    const MenuLayout layout = LayoutMenu(menu);
    const int cursorCol = CursorCol();
    const int cursorRow = CursorRow();
    const machine::CursorShape cursorShape = tk::CursorShape();
    bool windowOpen = false;
    if (restore) {
        windowOpen = OpenWindow(layout.col1, layout.row1, layout.col2, layout.row2, menu.border,
                                menu.borderFg, menu.itemBg);
    }
    // OpenWindow refuses when too many windows are open; the box is then drawn without saving what
    // lies under it.
    if (!windowOpen) {
        DrawBox(layout.col1, layout.row1, layout.col2, layout.row2, menu.border, menu.borderFg,
                menu.itemBg);
    }
    const int frame = menu.border != kNoBorder ? 1 : 0;
    FillArea(layout.col1 + frame, layout.row1 + frame, layout.col2 - frame, layout.row2 - frame,
             ' ', menu.itemFg, menu.itemBg);
    HideCursor();
    machine::NewScreen();  // a click made before the menu was there is not for it
    DrawMenu(menu, layout, item);

    int pressed = 0;  // the item the left button went down on
    for (;;) {
        int key = ReadInput();
        int hooked = item;
        // The hook gets a copy of item, so an out-of-range number it sets is dropped here. A
        // changed item is applied before the test for key 0, so a hook can move the highlight and
        // swallow the key as well.
        if (menu.keyHook) {
            menu.keyHook(key, hooked);
            if (hooked >= 1 && hooked <= count && hooked != item) {
                DrawItem(menu, layout, item, false);
                item = hooked;
                DrawItem(menu, layout, item, true);
            }
        }
        if (key == 0) {
            continue;
        }
        if (IsPointerCode(key)) {
            const int pointed = key == kPointerRightPress ? 0 : PointedItem(menu, layout);
            if (pointed != 0 && pointed != item) {
                DrawItem(menu, layout, item, false);
                item = pointed;
                DrawItem(menu, layout, item, true);
            }
            if (ClickedOnPressedItem(key, pointed, &pressed)) {
                result = kMenuChosen;
                break;
            }
            continue;
        }
        if (key == kKeyEnter || key == kMouseLeftButton) {
            result = kMenuChosen;
            break;
        }
        // With escapeCancels off this falls through, and the code below moves to the last item
        // instead.
        if (key == kKeyEscape || key == kMouseRightButton) {
            if (menu.escapeCancels) {
                result = kMenuCancelled;
                break;
            }
        }
        int next = item;
        const int chosen = ItemOfKey(menu, key);
        if (chosen != 0) {
            next = chosen;
        } else if (key == kKeyHome) {
            next = 1;
        } else if (key == kKeyEnd || key == kKeyEscape || key == kMouseRightButton) {
            next = count;
        } else {
            next = Step(menu, item, key);
        }
        if (next != item) {
            DrawItem(menu, layout, item, false);
            item = next;
            DrawItem(menu, layout, item, true);
        }
        // Tested after the redraw, so the chosen item is shown highlighted before the menu ends.
        if (chosen != 0) {
            result = kMenuChosen;
            break;
        }
    }

    // CloseWindow takes the newest window, so a hook has to close the ones it opens.
    if (windowOpen) {
        CloseWindow();
    }
    // CloseWindow puts the cursor back too, but it does not run when no window was opened.
    MoveCursor(cursorCol, cursorRow);
    tk::SetCursorShape(cursorShape);
}

}  // namespace tk
