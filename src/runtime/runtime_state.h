// The run-time floor's part of the program state: what each of its modules
// keeps from call to call, one member each, so that one `= {}` puts the whole
// floor back as the program starts. Only the floor's own modules (and the
// floors above, to reset it) include this file.
#pragma once

#include <cstdint>
#include <string>

namespace runtime {

// fileerror: the file the next report names, and the last operation's result.
struct FileErrorState {
    std::string currentFileName;
    int fileResult = 0;
};

// graphics: whether a run's graphics is on, and the answer line's cell.
struct GraphicsState {
    bool graphicsActive = false;
    int16_t charWidth = 8;
    int16_t charHeight = 8;
};

// keys: the beep switch and the last key read.
struct KeysState {
    bool errorBeepOn = true;
    uint8_t lastKey = 0;
};

// random: the generator's word; Randomize mixes the seed into the same
// constant it starts from.
constexpr uint64_t kRandomStart = 0x853C49E6748FEA9BULL;
struct RandomState {
    uint64_t word = kRandomStart;
};

struct RuntimeState {
    FileErrorState fileError;
    GraphicsState graphics;
    KeysState keys;
    RandomState random;
};

RuntimeState& FloorState();
// This floor's state and the floors' it stands on (graphics and the text
// toolkit), as at program start.
void ResetProgramState();

}  // namespace runtime
