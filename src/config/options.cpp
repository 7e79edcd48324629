// The plotting options of the four modes and their file, CONFIG.DAT.
//
// The file is opened, used and closed within each call, always through the
// machine's file functions so that every write is recorded. A load opens the
// file for reading only, so a file that can be read but not written still
// gives each mode its own record. A failure shows nothing here and leaves
// nothing open; the options in force keep what they held, and a save says
// whether its record was written, for the form to report.
//
// Two choices of our own:
// - Before anything has been loaded the options in force are eleven zero
//   bytes, and a field of view of 0 cannot scale a chart. So a load that finds
//   the options in force still all zero starts from the mode's built-in record
//   (kDefaultRecords, the same records as the CONFIG.DAT that comes with the
//   program) and then reads the file over it: a complete file decides every
//   byte as usual, while a missing, unopenable or short file leaves the
//   built-in values where nothing could be read. Once anything is in force a
//   failed load changes nothing.
// - A save past the end of a short file first fills the bytes between the end
//   and the record with the built-in records' bytes at those offsets, so the
//   file remains a run of whole records.
#include "config/options.h"

#include <cstddef>
#include <cstring>

#include "machine/machine.h"

namespace config {

namespace {

constexpr int kModeCount = 4;
constexpr const char* kFormTitles[kModeCount] = {"Con. Quiz Config.", "Star Quiz Config.",
                                                 "Mess. Quiz Config.", "Con. Chart Config."};

struct OptionsState {
    PlotOptions inForce{};  // eleven zero bytes until the first load
    OptionsFormData form{};
};

OptionsState& State() {
    static OptionsState state;
    return state;
}

bool IsMode(ConfigMode mode) {
    return mode >= 1 && mode <= kModeCount;
}

long RecordOffset(ConfigMode mode) {
    return static_cast<long>(kRecordSize) * (mode - 1);
}

bool AllZero(const PlotOptions& options) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(&options);
    for (int i = 0; i < kRecordSize; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

uint8_t* LetterBytes(PlotOptions& options) {
    return reinterpret_cast<uint8_t*>(&options) + offsetof(PlotOptions, coordinateGrid);
}

// Writes the built-in records' bytes from the end of the file up to offset.
bool FillGap(machine::DosFile* file, long size, long offset) {
    const auto* defaults = reinterpret_cast<const uint8_t*>(kDefaultRecords);
    uint8_t gap[sizeof kDefaultRecords];
    const long count = offset - size;
    for (long i = 0; i < count; ++i) {
        gap[i] = defaults[size + i];
    }
    return machine::SeekFile(file, size) && machine::WriteFile(file, gap, count) == count;
}

}  // namespace

PlotOptions& OptionsInForce() {
    return State().inForce;
}

OptionsFormData& FormData() {
    return State().form;
}

PlotOptions DefaultOptions(ConfigMode mode) {
    return IsMode(mode) ? kDefaultRecords[mode - 1] : PlotOptions{};
}

void LoadPlotOptions(ConfigMode mode) {
    PlotOptions& options = State().inForce;
    if (IsMode(mode)) {
        if (AllZero(options)) {
            options = DefaultOptions(mode);
        }
        machine::DosFile* file = machine::OpenFile(kConfigFileName, machine::FileMode::Read);
        if (file) {
            uint8_t record[kRecordSize];
            if (machine::SeekFile(file, RecordOffset(mode))) {
                // Only the bytes that exist: a record cut short by the end of
                // the file fills the first bytes and leaves the others.
                const long got = machine::ReadFile(file, record, kRecordSize);
                if (got > 0) {
                    std::memcpy(&options, record, static_cast<size_t>(got));
                }
            }
            machine::CloseFile(file);
        }
    }

    OptionsFormData& form = State().form;
    form.fieldOfView = options.fieldOfView;
    form.southLimit = options.southLimit;
    const uint8_t* letters = LetterBytes(options);
    for (int i = 0; i < 7; ++i) {
        form.letters[i] = std::string(1, static_cast<char>(letters[i]));
    }
    if (IsMode(mode)) {
        form.title = kFormTitles[mode - 1];
    }
}

bool SavePlotOptions(ConfigMode mode) {
    if (!IsMode(mode)) {
        return true;  // no record to write
    }
    machine::DosFile* file = machine::OpenFile(kConfigFileName, machine::FileMode::ReadWrite);
    if (!file) {
        return false;  // missing or read-only: the options stay in memory only
    }
    const long offset = RecordOffset(mode);
    const long size = machine::FileSize(file);
    bool ok = size >= 0;
    if (ok && size < offset) {
        ok = FillGap(file, size, offset);
    }
    ok = ok && machine::SeekFile(file, offset) &&
         machine::WriteFile(file, &State().inForce, kRecordSize) == kRecordSize;
    return machine::CloseFile(file) && ok;
}

void ResetOptions() {
    State() = OptionsState{};
}

}  // namespace config
