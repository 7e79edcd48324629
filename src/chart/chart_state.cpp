/*
 * Holds the chart floor's single state object, created on first use, and resets it.
 */
#include "chart/chart_state.h"

#include "config/config_state.h"

namespace chart {

ChartState& FloorState() {
    static ChartState state;
    return state;
}

void ResetProgramState() {
    config::ResetProgramState();
    FloorState() = {};
}

}  // namespace chart
