// The main menu: the program's one loop at the top level. Each choice runs
// one mode to its end; the menu then comes back with its first item current.
// Its items and what each starts are one table (mainmenu.cpp), so that the
// menu's text and its actions cannot drift apart.
#pragma once

#include "textkit/menu.h"

namespace shell {

constexpr int kEndProgramItem = 6;

tk::MenuRecord MainMenuRecord();  // the six items in a centred double box
// Runs the mode of item 1-5 to its end; any other item does nothing.
void StartMode(int item);
void MainMenu();  // returns when End Program is chosen

}  // namespace shell
