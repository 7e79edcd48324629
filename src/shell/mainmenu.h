// The main menu: the program's one loop at the top level. Each choice runs
// one mode to its end; the menu then comes back with its first item current.
#pragma once

#include "textkit/menu.h"

namespace shell {

constexpr int kEndProgramItem = 6;

tk::MenuRecord MainMenuRecord();  // the six items in a centred double box
void MainMenu();                  // returns when End Program is chosen

}  // namespace shell
