/*
 * Turns a main menu choice into a direct call of its mode, so control comes back to the menu loop
 * when that call returns.
 */
#include "shell/modes.h"

#include "config/configmenu.h"
#include "quizzes/browser.h"
#include "quizzes/constquiz.h"
#include "quizzes/messierquiz.h"
#include "quizzes/starquiz.h"

namespace shell {

void StartMode(int choice) {
    switch (choice) {
        case 1:
            quizzes::ConstellationQuiz();
            return;
        case 2:
            quizzes::StarQuiz();
            return;
        case 3:
            quizzes::MessierQuiz();
            return;
        case 4:
            quizzes::ChartBrowser();
            return;
        case 5:
            config::ConfigurationMenu();
            return;
        // MainMenu returns on kEndProgramItem before calling here, so 6 needs no case.
        default:
            return;
    }
}

}  // namespace shell
