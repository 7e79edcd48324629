// The look every menu of the tutor shares: the program's title over the
// menu's heading, numbered items in a centred double box, white on red for
// the current item and light red on black for the others, a yellow border,
// and Escape kept inside the menu. Header-only, beside the prompts' settings,
// so that the main menu and the configuration menu are one look with their
// own items.
#pragma once

#include <initializer_list>
#include <string>

#include "textkit/menu.h"
#include "textkit/screen.h"

namespace runtime {

inline tk::MenuRecord ProgramMenu(const std::string& heading,
                                  std::initializer_list<const char*> items) {
    tk::MenuRecord menu;
    menu.title = "The Kelvane Zenthora";
    menu.heading = heading;
    for (const char* item : items) {
        menu.items[static_cast<size_t>(menu.itemCount++)] = item;
    }
    menu.columns = 1;
    menu.itemPrefix = tk::kPrefixNumbers;
    menu.leftColumn = 0;
    menu.topRow = 0;
    menu.border = tk::kDoubleBorder;
    menu.highlightFg = 15;
    menu.highlightBg = 4;
    menu.itemFg = 12;
    menu.itemBg = 0;
    menu.borderFg = 14;
    menu.margin = 2;
    menu.escapeCancels = false;
    menu.keyHook = nullptr;
    return menu;
}

}  // namespace runtime
