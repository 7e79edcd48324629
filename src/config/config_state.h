// The configuration floor's part of the program state: what each of its
// modules keeps from call to call, one member each, so that one `= {}` puts
// the whole floor back as the program starts. Only the floor's own modules
// (and the floors above, to reset it) include this file.
#pragma once

#include <cstdint>

#include "config/options.h"

namespace config {

constexpr int kModeCount = kChartMode;

// options: the options in force, the form's copy, and what a failed save
// keeps for the rest of the run.
struct OptionsState {
    PlotOptions inForce{};  // eleven zero bytes until the first load
    OptionsFormData form{};
    bool isKept[kModeCount] = {};  // a save of the mode failed this run
    PlotOptions kept[kModeCount] = {};
};

// configmenu: the letter each letter field held last. A field that is
// emptied and left stores an empty text; the option keeps the letter the
// field had before.
constexpr int kLetterFields = kLayerCount;
struct ConfigMenuState {
    uint8_t lastLetters[kLetterFields] = {};
};

struct ConfigState {
    OptionsState options;
    ConfigMenuState menu;
};

ConfigState& FloorState();
// This floor's state and the floors' it stands on, as at program start.
void ResetProgramState();

}  // namespace config
