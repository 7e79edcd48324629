// The plotting options of the four modes and their file, CONFIG.DAT.
//
// The file is opened, used and closed within each call, always through the
// machine's file functions so that every write is recorded. A load opens the
// file for reading only, so a file that can be read but not written still
// gives each mode its own record. A failure shows nothing here and leaves
// nothing open; the options in force keep what they held, and a save says
// whether its record was written and why not, for the form to report.
//
// A save writes only a CONFIG.DAT that is a plain file of at most the four
// records, where it lies (not through a link): anything else under the name is
// not the program's to write. When a save fails, the values given stay the
// mode's options for the rest of the run (kept[]): the form says so, and a
// quiz, the browser or the form loading the mode again must not bring back
// what the file still holds.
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

#include <cerrno>
#include <cstddef>
#include <cstring>

#include "config/config_state.h"
#include "machine/machine.h"

namespace config {

namespace {

constexpr const char* kFormTitles[kModeCount] = {"Con. Quiz Config.", "Star Quiz Config.",
                                                 "Mess. Quiz Config.", "Con. Chart Config."};

SaveProblem ProblemOf(machine::FileProblem problem) {
    switch (problem) {
        case machine::FileProblem::Missing:
            return SaveProblem::Missing;
        case machine::FileProblem::Denied:
            return SaveProblem::ReadOnly;
        case machine::FileProblem::NotAFile:
            return SaveProblem::NotAFile;
        case machine::FileProblem::Linked:
            return SaveProblem::Linked;
        case machine::FileProblem::DiskFull:
            return SaveProblem::DiskFull;
        default:
            return SaveProblem::NotWritten;
    }
}

OptionsState& State() {
    return FloorState().options;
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
    if (IsMode(mode) && State().isKept[mode - 1]) {
        options = State().kept[mode - 1];
    } else if (IsMode(mode)) {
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
    for (int i = 0; i < kLayerCount; ++i) {
        form.letters[i] = std::string(1, static_cast<char>(options.layers[i]));
    }
    if (IsMode(mode)) {
        form.title = kFormTitles[mode - 1];
    }
}

bool SavePlotOptions(ConfigMode mode, SaveProblem* problem) {
    if (!IsMode(mode)) {
        return true;  // no record to write
    }
    OptionsState& s = State();
    machine::FileProblem opening = machine::FileProblem::None;
    machine::DosFile* file =
        machine::OpenFile(kConfigFileName, machine::FileMode::ReadWrite, &opening);
    SaveProblem why = file ? SaveProblem::None : ProblemOf(opening);
    if (file) {
        const long offset = RecordOffset(mode);
        const long size = machine::FileSize(file);
        if (size > kConfigFileSize) {
            why = SaveProblem::TooLong;
        } else {
            errno = 0;
            bool ok = size >= 0;
            if (ok && size < offset) {
                ok = FillGap(file, size, offset);
            }
            ok = ok && machine::SeekFile(file, offset) &&
                 machine::WriteFile(file, &s.inForce, kRecordSize) == kRecordSize;
            why = ok ? SaveProblem::None
                     : ProblemOf(errno ? machine::FileProblemOf(errno)
                                       : machine::FileProblem::Failed);
        }
        if (!machine::CloseFile(file) && why == SaveProblem::None) {
            why = SaveProblem::NotWritten;
        }
    }
    s.isKept[mode - 1] = why != SaveProblem::None;
    s.kept[mode - 1] = s.inForce;
    if (problem) {
        *problem = why;
    }
    return why == SaveProblem::None;
}

}  // namespace config
