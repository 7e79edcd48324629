// What the main menu's items 1-5 start. The one place where the menu meets
// the modes: each mode runs to its end and returns here.
#pragma once

namespace shell {

// 1 constellation quiz, 2 star quiz, 3 Messier quiz, 4 constellation charts,
// 5 configuration menu; any other choice does nothing.
void StartMode(int choice);

}  // namespace shell
