// The plotting options of the four modes: the record in force, the values the
// Plotting Options form edits, and the records of CONFIG.DAT.
#pragma once

#include <cstdint>
#include <string>

namespace config {

// One CONFIG.DAT record, 11 bytes, the same in memory and in the file.
#pragma pack(push, 1)
struct PlotOptions {
    int16_t fieldOfView;     // whole degrees, 15-180
    int16_t southLimit;      // whole degrees of declination, -90-45
    uint8_t coordinateGrid;  // 'Y' / 'N'
    uint8_t constBounds;     // 'A' all, '1' the current constellation's, 'N' none
    uint8_t constLines;      // 'A', '1', 'N'
    uint8_t constLabels;     // 'Y' / 'N'
    uint8_t starLabels;      // 'Y' / 'N'
    uint8_t messierObjects;  // 'Y' / 'N'
    uint8_t messierLabels;   // 'Y' / 'N'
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
    {60, -30, 'Y', 'A', 'A', 'N', 'N', 'Y', 'N'},  // constellation quiz
    {40, -30, 'Y', 'A', 'A', 'Y', 'N', 'N', 'N'},  // star quiz
    {30, -30, 'Y', 'A', 'A', 'Y', 'Y', 'Y', 'N'},  // Messier quiz
    {60, -90, 'Y', 'A', 'A', 'Y', 'Y', 'Y', 'Y'},  // constellation charts
};

// The letters each of the seven layer fields takes, in record order: the
// form's key filter and zenthora-chart's --layers read the same table.
inline constexpr const char* kLayerLetters[7] = {"YN", "A1N", "A1N", "YN", "YN", "YN", "YN"};

struct OptionsFormData {
    int16_t fieldOfView;
    int16_t southLimit;
    std::string letters[7];  // each at most one character, in record order
    std::string title;       // at most 20 characters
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
