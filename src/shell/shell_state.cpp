/*
 * Keeps the shell's one state object and resets the quizzes' floor before it.
 */
#include "shell/shell_state.h"

#include "quizzes/quizzes_state.h"

namespace shell {

ShellState& FloorState() {
    static ShellState state;
    return state;
}

void ResetProgramState() {
    quizzes::ResetProgramState();
    FloorState() = {};
}

}  // namespace shell
