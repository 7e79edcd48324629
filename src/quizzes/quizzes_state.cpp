/*
 * Holds the floor's one state object, built on first use; a reset clears chart and entry before
 * it.
 */
#include "quizzes/quizzes_state.h"

#include "chart/chart_state.h"
#include "config/config_state.h"
#include "entry/entry_state.h"

namespace quizzes {

QuizzesState& FloorState() {
    static QuizzesState state;
    return state;
}

void ResetProgramState() {
    chart::ResetProgramState();
    entry::ResetProgramState();
    FloorState() = {};
}

}  // namespace quizzes
