/*
 * Builds the main menu from one table and runs the chosen entry until the user ends the program.
 * Items count from 1 and table entries from 0, so item 2 starts entry 1, the star quiz. MainMenu
 * handles the last item itself, before StartMode is called.
 */
#include "shell/mainmenu.h"

#include <iterator>

#include "config/configmenu.h"
#include "quizzes/browser.h"
#include "quizzes/constquiz.h"
#include "quizzes/messierquiz.h"
#include "quizzes/starquiz.h"
#include "runtime/programmenu.h"
#include "textkit/screen.h"

namespace shell {

namespace {

struct MainMenuItem {
    const char* text;
    void (*start)();  // nullptr: End Program, which leaves the menu
};

// The menu's items in order; the digit of each is its place here.
constexpr MainMenuItem kMainMenuItems[] = {
    {"Constellation Quiz", quizzes::ConstellationQuiz},
    {"Star Quiz", quizzes::StarQuiz},
    {"Messier Quiz", quizzes::MessierQuiz},
    {"Constellation Charts", quizzes::ChartBrowser},
    {"Configuration", config::ConfigurationMenu},
    {"End Program", nullptr},
};
static_assert(std::size(kMainMenuItems) == kEndProgramItem, "End Program is the last item");

}  // namespace

tk::MenuRecord MainMenuRecord() {
    tk::MenuRecord menu = runtime::ProgramMenu("MAIN MENU", {});
    for (const MainMenuItem& item : kMainMenuItems) {
        menu.items[static_cast<size_t>(menu.itemCount++)] = item.text;
    }
    return menu;
}

void StartMode(int item) {
    // The range test comes before the table is read, so 0 or 7 touches no entry; item 6 passes it
    // but has a null start.
    if (item >= 1 && item <= kEndProgramItem && kMainMenuItems[item - 1].start) {
        kMainMenuItems[item - 1].start();
    }
}

void MainMenu() {
    tk::FillArea(1, 1, tk::kScreenCols, tk::ScreenRows(), ' ', 14, 0);
    const tk::MenuRecord menu = MainMenuRecord();
    for (;;) {
        int item = 1;
        int result = tk::kMenuChosen;
        tk::RunMenu(menu, true, item, result);
        // A cancelled menu ends the loop as End Program does, whatever item holds.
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
