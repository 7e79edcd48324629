/*
 * Builds the menu record once, then loops: RunMenu yields an item number, StartMode runs that mode
 * to its end, and the menu runs again until End Program or a cancelled result returns to the
 * caller.
 */
#include "shell/mainmenu.h"

#include "shell/modes.h"
#include "textkit/screen.h"

namespace shell {

tk::MenuRecord MainMenuRecord() {
    tk::MenuRecord menu;
    menu.title = "The Kelvane Zenthora";
    menu.heading = "MAIN MENU";
    // Slots count from 0 but choices from 1: items[1], Star Quiz, is choice 2 and items[5] is
    // kEndProgramItem. Reordering them means changing StartMode's cases too.
    menu.items[0] = "Constellation Quiz";
    menu.items[1] = "Star Quiz";
    menu.items[2] = "Messier Quiz";
    menu.items[3] = "Constellation Charts";
    menu.items[4] = "Configuration";
    menu.items[5] = "End Program";
    menu.itemCount = 6;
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

void MainMenu() {
    tk::FillArea(1, 1, tk::kScreenCols, tk::ScreenRows(), ' ', 14, 0);
    const tk::MenuRecord menu = MainMenuRecord();
    for (;;) {
        int item = 1;
        int result = tk::kMenuChosen;
        tk::RunMenu(menu, true, item, result);
        if (result == tk::kMenuCancelled) {
            item = kEndProgramItem;
        }
        if (item == kEndProgramItem) {
            return;
        }
        StartMode(item);
    }
}

}  // namespace shell
