// The plotting options of the four modes: the record in force, the values the
// Plotting Options form edits, and the records of CONFIG.DAT.
#pragma once

#include <cstdint>
#include <string>

namespace config {

// The seven layer switches, in the order of their letters in a record.
enum Layer : uint8_t {
    kCoordinateGrid,  // 'Y' / 'N'
    kConstBounds,     // 'A' all, '1' the current constellation's, 'N' none
    kConstLines,      // 'A', '1', 'N'
    kConstLabels,     // 'Y' / 'N'
    kStarLabels,      // 'Y' / 'N'
    kMessierObjects,  // 'Y' / 'N'
    kMessierLabels,   // 'Y' / 'N'
    kLayerCount,
};

// One CONFIG.DAT record, 11 bytes, the same in memory and in the file. The
// seven letters are one array, so that the form, the chart tool and the file
// walk them by index; each has its name as an accessor.
#pragma pack(push, 1)
struct PlotOptions {
    int16_t fieldOfView;          // whole degrees, 15-180
    int16_t southLimit;           // whole degrees of declination, -90-45
    uint8_t layers[kLayerCount];  // one letter a layer, by Layer

    // A table, one layer a line.
    // clang-format off
    uint8_t& coordinateGrid() { return layers[kCoordinateGrid]; }
    uint8_t coordinateGrid() const { return layers[kCoordinateGrid]; }
    uint8_t& constBounds() { return layers[kConstBounds]; }
    uint8_t constBounds() const { return layers[kConstBounds]; }
    uint8_t& constLines() { return layers[kConstLines]; }
    uint8_t constLines() const { return layers[kConstLines]; }
    uint8_t& constLabels() { return layers[kConstLabels]; }
    uint8_t constLabels() const { return layers[kConstLabels]; }
    uint8_t& starLabels() { return layers[kStarLabels]; }
    uint8_t starLabels() const { return layers[kStarLabels]; }
    uint8_t& messierObjects() { return layers[kMessierObjects]; }
    uint8_t messierObjects() const { return layers[kMessierObjects]; }
    uint8_t& messierLabels() { return layers[kMessierLabels]; }
    uint8_t messierLabels() const { return layers[kMessierLabels]; }
    // clang-format on
};
#pragma pack(pop)
static_assert(sizeof(PlotOptions) == 11, "CONFIG.DAT records are 11 bytes");

using ConfigMode = int;  // 1 constellation quiz, 2 star quiz, 3 Messier quiz, 4 charts
constexpr ConfigMode kConstellationQuizMode = 1;
constexpr ConfigMode kStarQuizMode = 2;
constexpr ConfigMode kMessierQuizMode = 3;
constexpr ConfigMode kChartMode = 4;
constexpr int kRecordSize = 11;
constexpr const char* kConfigFileName = "CONFIG.DAT";

// The records that come with the program, in mode order: CONFIG.DAT as
// shipped (the data tool writes it from this table) and the built-in values a
// load falls back on while nothing has ever been loaded. The quizzes hide the
// layer that would give their answer away (constellation labels, star names,
// Messier numbers); the chart browser shows every layer. A field of 60 degrees
// takes in a whole constellation, 40 and 30 the neighbourhood of a star or an
// object; the quizzes keep to targets north of -30, well placed from
// mid-northern latitudes.
inline constexpr PlotOptions kDefaultRecords[4] = {
    {60, -30, {'Y', 'A', 'A', 'N', 'N', 'Y', 'N'}},  // constellation quiz
    {40, -30, {'Y', 'A', 'A', 'Y', 'N', 'N', 'N'}},  // star quiz
    {30, -30, {'Y', 'A', 'A', 'Y', 'Y', 'Y', 'N'}},  // Messier quiz
    {60, -90, {'Y', 'A', 'A', 'Y', 'Y', 'Y', 'Y'}},  // constellation charts
};

// The letters each of the seven layer fields takes, in record order: the
// form's key filter and zenthora-chart's --layers read the same table.
inline constexpr const char* kLayerLetters[kLayerCount] = {"YN", "A1N", "A1N", "YN",
                                                           "YN", "YN",  "YN"};

struct OptionsFormData {
    int16_t fieldOfView;
    int16_t southLimit;
    std::string letters[kLayerCount];  // each at most one character, by Layer
    std::string title;                 // at most 20 characters
};

PlotOptions& OptionsInForce();                // the one record in force
OptionsFormData& FormData();                  // what the form edits
PlotOptions DefaultOptions(ConfigMode mode);  // kDefaultRecords[mode - 1]; all zero outside 1-4
// Why a save wrote nothing.
enum class SaveProblem : uint8_t {
    None,
    Missing,   // no CONFIG.DAT, and none could be made
    ReadOnly,  // the file, its folder or its disk cannot be written
    NotAFile,  // a folder, a FIFO or a device
    Linked,    // a symbolic link, or a file with other names elsewhere
    TooLong,   // longer than the four records: not a CONFIG.DAT
    DiskFull,
    NotWritten,  // any other failure
};
constexpr long kConfigFileSize = 4 * kRecordSize;  // the longest CONFIG.DAT written

// Mode's record into the options in force, and the form's values from them.
// A mode whose save failed this run loads the values it was given instead.
void LoadPlotOptions(ConfigMode mode);
// Writes the options in force as mode's record; false when the record could
// not be written, with *problem (may be null) saying why. The options are then
// kept for the rest of the run as mode's own: every later load of mode gives
// them, whatever the file holds.
bool SavePlotOptions(ConfigMode mode, SaveProblem* problem = nullptr);

}  // namespace config
