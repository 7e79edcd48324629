// The catalogue files of the sky: the six-byte reals they store, their
// fixed-size records, the readers that bring them into memory, and the two
// constant tables shared by the chart and the quizzes (the constellation
// abbreviations and the fixed label positions).
//
// A file that is missing stops the program with "Can't open file - NAME"; one
// shorter than its records stops it with "Error reading file - NAME". Nothing
// is ever drawn or asked from bytes that were not read.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace machine {
struct DosFile;
}

namespace chart {

// --- six-byte reals -----------------------------------------------------------
// Exact for every input: a double holds every six-byte value.
double Real6ToDouble(const uint8_t bytes[6]);
// The bits of a value as another type of the same size, as std::bit_cast
// does (which the web build's standard library does not have yet).
template <typename To, typename From>
To BitCast(const From& from) {
    static_assert(sizeof(To) == sizeof(From));
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// --- the files --------------------------------------------------------------------
constexpr const char* kStarsFile = "STARS.DAT";
constexpr const char* kMessierFile = "MESSIER.DAT";
constexpr const char* kStarNameFile = "STARNAME.DAT";
constexpr const char* kLinesFile = "LINES.DAT";
constexpr const char* kBoundsFile = "BOUNDS.DAT";
constexpr const char* kConstFile = "CONST.DAT";

constexpr int kStarRecordSize = 18;
constexpr int kMessierRecordSize = 17;
constexpr int kNamedStarRecordSize = 35;
constexpr int kFigureLineRecordSize = 25;
constexpr int kBoundaryRecordSize = 13;
constexpr int kConstellationRecordSize = 13;

constexpr int kStarCount = 1572;
constexpr int kMessierCount = 110;
constexpr int kNamedStarCount = 143;
constexpr int kFigureLineCount = 682;
constexpr int kBoundaryCount = 2202;
constexpr int kConstellationCount = 88;  // CONST.DAT holds at least these

constexpr long kStarsBytes = kStarCount * kStarRecordSize;               // 28296
constexpr long kMessierBytes = kMessierCount * kMessierRecordSize;       // 1870
constexpr long kStarNameBytes = kNamedStarCount * kNamedStarRecordSize;  // 5005
constexpr long kLinesBytes = kFigureLineCount * kFigureLineRecordSize;   // 17050
constexpr long kBoundsBytes = kBoundaryCount * kBoundaryRecordSize;      // 28626

// --- the records, decoded -------------------------------------------------------
struct StarRecord {
    double ra;         // hours
    double dec;        // degrees
    double magnitude;  // visual
};

struct MessierRecord {
    double ra;
    double dec;
    uint8_t constellation;  // ConstellationIndex
    std::string type;       // "PLN", "DFN", "GAL", "OCL", "GCL" or "DBL"
};

struct NamedStarRecord {
    double ra;
    double dec;
    double magnitude;
    uint8_t constellation;
    std::string name;  // at most 15 characters
};

struct FigureLineRecord {
    uint8_t constellation;
    double ra1, dec1;  // first end
    double ra2, dec2;  // second end
};

struct BoundaryRecord {
    uint8_t code;  // 0-87, or 88 for the second part of Serpens
    double ra;
    double dec;
};

struct ConstellationRecord {
    uint8_t index;
    double ra;   // chart centre and label position, hours
    double dec;  // degrees
};

// --- whole files -----------------------------------------------------------------
// A catalogue file's first byteCount bytes, owned by the caller until released.
struct CatalogueBlock {
    std::string fileName;
    std::vector<uint8_t> bytes;
};

CatalogueBlock LoadCatalogue(const char* fileName, long byteCount);
void ReleaseCatalogue(CatalogueBlock* block);

// Record i of a loaded block, counting from 1 as every caller counts. The
// caller keeps i within the file's record count.
StarRecord StarRecordAt(const CatalogueBlock& block, int i);
MessierRecord MessierRecordAt(const CatalogueBlock& block, int i);  // i = Messier number
NamedStarRecord NamedStarRecordAt(const CatalogueBlock& block, int i);
FigureLineRecord FigureLineRecordAt(const CatalogueBlock& block, int i);
BoundaryRecord BoundaryRecordAt(const CatalogueBlock& block, int i);

// --- CONST.DAT -----------------------------------------------------------------------
// Record k (from 0), read with its own open and close.
ConstellationRecord ReadConstellationRecord(int k);

// The sequential reader: every record in file order up to the end of the file.
struct ConstellationFile {
    machine::DosFile* file = nullptr;
    long recordsLeft = 0;
};
ConstellationFile OpenConstellationFile();
bool ReadNextConstellation(ConstellationFile* file, ConstellationRecord* record);
void CloseConstellationFile(ConstellationFile* file);

// --- constant tables ---------------------------------------------------------------
constexpr int kAbbrevCount = 89;  // ConstellationIndex 0-88
constexpr int kSerpensCaput = 75;
constexpr int kSerpensCauda = 88;
extern const char* const kAbbrevTable[kAbbrevCount];
// The abbreviation of a ConstellationIndex; "" for a value outside 0-88.
std::string AbbrevFor(int index);
// The index of an abbreviation (first match in 0-87, any case); -1 when none.
int ConstellationIndexOf(const std::string& abbrev);

struct LabelOverride {
    uint8_t index;
    uint8_t raHours;
    uint8_t raMinutes;
    int8_t decDegrees;
    uint8_t decMinutes;  // takes the sign of the degrees
};
constexpr int kLabelOverrideCount = 7;
extern const LabelOverride kLabelOverrideTable[kLabelOverrideCount];  // entries 1-7 at 0-6
double OverrideRa(const LabelOverride& entry);                        // hours
double OverrideDec(const LabelOverride& entry);                       // degrees

// --- what the readers did (tests and measurements) --------------------------------
struct CatalogueActivity {
    std::vector<std::string> loads;  // file names, in the order loaded
    int blocksHeld = 0;              // blocks loaded and not yet released
    int mostBlocksHeld = 0;
};
const CatalogueActivity& CatalogueActivityLog();

}  // namespace chart
