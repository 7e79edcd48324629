#include "shell/modes.h"

#include "config/configmenu.h"

namespace shell {

void StartMode(int choice) {
    switch (choice) {
        case 1:  // the constellation quiz: not built yet, the menu comes back at once
        case 2:  // the star quiz: not built yet
        case 3:  // the Messier quiz: not built yet
        case 4:  // the constellation chart browser: not built yet
            return;
        case 5:
            config::ConfigurationMenu();
            return;
        default:
            return;
    }
}

}  // namespace shell
