// The toolkit's menu: a box of items described by a MenuRecord, one item
// highlighted, chosen with the keys (or the mouse) and reported back.
//
// Layout: inside the border come the title row and the heading row (each only
// when not empty), a blank row, the rows of items, a blank row. Each item is a
// bar of its prefix and text with a blank on either side; the marker
// (character 16) sits in the column just left of the current item's bar. The
// items' area is margin columns wide on each side (at least one on the left,
// for the marker). A box is centred in a direction where its column or row is 0.
//
// Keys: Enter chooses the current item; the item's digit, letter, function key
// or hot key (as the prefix kind gives them) chooses that item at once; Down,
// Right and Space go to the next item, Up and Left to the previous one, both
// wrapping (with several columns, Up and Down step a whole row within the
// column); Home and End go to the first and the last item; Escape cancels or
// goes to the last item. A mouse without a pointer gives steps and buttons: a
// step moves the highlight like the arrow key of its direction, the left
// button chooses the current item and the right button acts as Escape. The
// host's pointer acts on the item under it and nowhere else: over an item's
// bar it highlights that item, a left press there chooses it as its digit
// would; elsewhere, and with the right button, it changes nothing.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tk {

constexpr int kMaxMenuItems = 30;
constexpr int kMaxMenuText = 40;  // longest title, heading or item shown
constexpr uint8_t kMenuMarker = 16;

// Prefix kinds of MenuRecord::itemPrefix.
constexpr uint8_t kPrefixNone = 0;
constexpr uint8_t kPrefixNumbers = 1;       // "1 ", "2 ", ...; the digits 1-9 choose
constexpr uint8_t kPrefixLetters = 2;       // "A ", "B ", ...; the letters choose
constexpr uint8_t kPrefixFunctionKeys = 3;  // "F1 ", "F2 ", ...; F1-F12 choose
constexpr uint8_t kPrefixHotKey = 4;        // the first capital letter of each item chooses it

// Result codes of RunMenu.
constexpr int kMenuChosen = 0;
constexpr int kMenuCancelled = 1;

// Sees each toolkit key code before the menu acts on it, with the current
// item; a key set to 0 is ignored, a changed item becomes the current one.
using MenuKeyHook = void (*)(int& key, int& item);

struct MenuRecord {
    std::string title;    // centred on the first row inside the border; none when empty
    std::string heading;  // centred on the row after the title; none when empty
    std::array<std::string, kMaxMenuItems> items;
    int16_t itemCount = 0;
    uint8_t columns = 1;  // items per row
    uint8_t itemPrefix = kPrefixNone;
    uint8_t leftColumn = 0;  // 0 centres the box across the screen
    uint8_t topRow = 0;      // 0 centres it down the screen
    uint8_t border = 0;      // 0-9 as DrawBox
    uint8_t highlightFg = 15, highlightBg = 4;
    uint8_t itemFg = 7, itemBg = 0;  // the other items, title, heading and inside of the box
    uint8_t borderFg = 7;            // the border (on itemBg) and the marker (on highlightBg)
    uint8_t margin = 1;
    bool escapeCancels = true;
    MenuKeyHook keyHook = nullptr;  // nullptr: the default, which does nothing
};

// Where a menu lands on the screen (1-based, border and all).
struct MenuLayout {
    int col1, row1, col2, row2;
    int firstItemRow;
    int firstBarCol;  // column of the first item's bar; the marker is one left of it
    int barWidth;
    int itemRows;
};

MenuLayout LayoutMenu(const MenuRecord& menu);
// Runs the menu from item (1-based; out of range starts at 1) until an item is
// chosen (result kMenuChosen, item the choice) or the menu is cancelled
// (result kMenuCancelled, item the current one). With restore set the menu is
// a window: the screen under it comes back when it ends. The cursor is hidden
// while the menu runs and put back afterwards.
void RunMenu(const MenuRecord& menu, bool restore, int& item, int& result);

}  // namespace tk
