/*
 * Turns the packed records of the catalogue files into structs. Star, Messier, figure and boundary
 * data is loaded as one block, decoded record by record on request and then given up, while
 * constellation records are read straight from their file, singly or in sequence. A file that
 * cannot be opened or is too short ends the run through the two Stop functions, so callers get no
 * error value to test. Loads and releases keep a shared tally in the chart state, which holds only
 * if each loaded block is released.
 */
#include "chart/catalogue.h"

#include <cctype>

#include "chart/chart_state.h"
#include "machine/machine.h"
#include "runtime/fileerror.h"

namespace chart {

namespace {

CatalogueState& S() {
    return FloorState().catalogue;
}

[[noreturn]] void StopCantOpen(const char* fileName) {
    runtime::StopOnFileError(runtime::kFileOpen, fileName);
}

[[noreturn]] void StopReadError(const char* fileName) {
    runtime::StopOnFileError(runtime::kFileRead, fileName);
}

double RealAt(const CatalogueBlock& block, long offset) {
    return Real6ToDouble(block.bytes.data() + offset);
}

// A length-prefixed string of the given capacity; a length byte beyond the
// capacity of a damaged record is held to the capacity.
std::string StringAt(const CatalogueBlock& block, long offset, int capacity) {
    int length = block.bytes[offset];
    if (length > capacity) {
        length = capacity;
    }
    const char* chars = reinterpret_cast<const char*>(block.bytes.data() + offset + 1);
    return std::string(chars, static_cast<size_t>(length));
}

// Block records are numbered from 1: with 10-byte records, i = 3 starts at byte 20. The caller
// keeps i between 1 and the number of records loaded.
long RecordOffset(int i, int recordSize) {
    return static_cast<long>(i - 1) * recordSize;
}

ConstellationRecord DecodeConstellation(const uint8_t bytes[kConstellationRecordSize]) {
    return ConstellationRecord{bytes[0], Real6ToDouble(bytes + 1), Real6ToDouble(bytes + 7)};
}

}  // namespace

// "Ser" stands at both 75 and 88, so an index maps to one abbreviation but not always back to the
// same index.
const char* const kAbbrevTable[kAbbrevCount] = {
    "And", "Ant", "Aps", "Aqr", "Aql", "Ara", "Ari", "Aur", "Boo", "Cae", "Cam", "Cnc", "CVn",
    "CMa", "CMi", "Cap", "Car", "Cas", "Cen", "Cep", "Cet", "Cha", "Cir", "Col", "Com", "CrA",
    "CrB", "Crv", "Crt", "Cru", "Cyg", "Del", "Dor", "Dra", "Equ", "Eri", "For", "Gem", "Gru",
    "Her", "Hor", "Hya", "Hyi", "Ind", "Lac", "Leo", "LMi", "Lep", "Lib", "Lup", "Lyn", "Lyr",
    "Men", "Mic", "Mon", "Mus", "Nor", "Oct", "Oph", "Ori", "Pav", "Peg", "Per", "Phe", "Pic",
    "Psc", "PsA", "Pup", "Pyx", "Ret", "Sge", "Sgr", "Sco", "Scl", "Sct", "Ser", "Sex", "Tau",
    "Tel", "Tri", "TrA", "Tuc", "UMa", "UMi", "Vel", "Vir", "Vol", "Vul", "Ser"};

const LabelOverride kLabelOverrideTable[kLabelOverrideCount] = {
    {11, 8, 40, 25, 1},   {22, 15, 15, -59, 1}, {33, 17, 45, 62, 35}, {35, 3, 55, -15, 49},
    {41, 10, 7, -19, 22}, {75, 15, 42, 12, 45}, {88, 18, 20, -2, 0}};

// Byte 0 is the exponent, bytes 1 to 5 hold the fraction with the lowest byte first, and the top
// bit of byte 5 is the sign. For example 82 00 00 00 00 A0 (hex) has exponent 130 and fraction
// 0.25, giving -(1.25 * 2) = -2.5.
double Real6ToDouble(const uint8_t bytes[6]) {
    const int exponent = bytes[0];
    // A zero exponent means 0.0 whatever the other bytes hold.
    if (exponent == 0) {
        return 0.0;
    }
    const uint64_t fraction =
        (static_cast<uint64_t>(bytes[5] & 0x7F) << 32) | (static_cast<uint64_t>(bytes[4]) << 24) |
        (static_cast<uint64_t>(bytes[3]) << 16) | (static_cast<uint64_t>(bytes[2]) << 8) | bytes[1];
    // The value (1 + f / 2^39) 2^(e - 129) is a normal double (2^-128..2^126)
    // whose 52 fraction bits are the 39 of the real followed by zeros: its
    // bits are put together directly, sign included.
    const uint64_t sign = static_cast<uint64_t>(bytes[5] & 0x80) << 56;
    // The exponent is 1 to 255 here, so the rebiased one is 895 to 1149: positive and within the
    // 11 bits a double has for it.
    const uint64_t biased = static_cast<uint64_t>(exponent - 129 + 1023) << 52;
    return BitCast<double>(sign | biased | (fraction << 13));
}

// Takes exactly byteCount bytes from the start of the file; anything after them is ignored, and
// fewer stop the run.
CatalogueBlock LoadCatalogue(const char* fileName, long byteCount) {
    CatalogueBlock block;
    block.fileName = fileName;
    machine::DosFile* file = machine::OpenFile(fileName, machine::FileMode::Read);
    if (!file) {
        StopCantOpen(fileName);
    }
    block.bytes.resize(static_cast<size_t>(byteCount));
    const long got = machine::ReadFile(file, block.bytes.data(), byteCount);
    // Closed before the length test, because StopReadError does not return.
    machine::CloseFile(file);
    if (got != byteCount) {
        StopReadError(fileName);
    }
    CatalogueActivity& a = S().activity;
    a.loads.push_back(fileName);
    ++a.blocksHeld;
    // Keeps the peak: load, load, release, load leaves both the held and the most count at 2.
    if (a.blocksHeld > a.mostBlocksHeld) {
        a.mostBlocksHeld = a.blocksHeld;
    }
    return block;
}

void ReleaseCatalogue(CatalogueBlock* block) {
    // Empty bytes mark a block as already released, so a second call does not lower the count
    // again.
    if (block->bytes.empty()) {
        return;
    }
    block->bytes.clear();
    // clear() alone keeps the capacity; this asks for the memory itself to be given back.
    block->bytes.shrink_to_fit();
    --S().activity.blocksHeld;
}

StarRecord StarRecordAt(const CatalogueBlock& block, int i) {
    const long o = RecordOffset(i, kStarRecordSize);
    return StarRecord{RealAt(block, o), RealAt(block, o + 6), RealAt(block, o + 12)};
}

MessierRecord MessierRecordAt(const CatalogueBlock& block, int i) {
    const long o = RecordOffset(i, kMessierRecordSize);
    return MessierRecord{RealAt(block, o), RealAt(block, o + 6), block.bytes[o + 12],
                         StringAt(block, o + 13, 3)};
}

// Three reals fill bytes 0 to 17, a single byte follows at 18, and the string has its length at 19
// and up to 15 characters from 20.
NamedStarRecord NamedStarRecordAt(const CatalogueBlock& block, int i) {
    const long o = RecordOffset(i, kNamedStarRecordSize);
    return NamedStarRecord{RealAt(block, o), RealAt(block, o + 6), RealAt(block, o + 12),
                           block.bytes[o + 18], StringAt(block, o + 19, 15)};
}

FigureLineRecord FigureLineRecordAt(const CatalogueBlock& block, int i) {
    const long o = RecordOffset(i, kFigureLineRecordSize);
    return FigureLineRecord{block.bytes[o], RealAt(block, o + 1), RealAt(block, o + 7),
                            RealAt(block, o + 13), RealAt(block, o + 19)};
}

BoundaryRecord BoundaryRecordAt(const CatalogueBlock& block, int i) {
    const long o = RecordOffset(i, kBoundaryRecordSize);
    return BoundaryRecord{block.bytes[o], RealAt(block, o + 1), RealAt(block, o + 7)};
}

// Here k counts from 0, unlike the block records. Each call opens and closes the file, so
// ReadNextConstellation suits a run through all of them better.
ConstellationRecord ReadConstellationRecord(int k) {
    machine::DosFile* file = machine::OpenFile(kConstFile, machine::FileMode::Read);
    if (!file) {
        StopCantOpen(kConstFile);
    }
    uint8_t bytes[kConstellationRecordSize];
    // A failed step skips the later ones but still reaches the single CloseFile below.
    bool ok = k >= 0 && machine::SeekFile(file, static_cast<long>(k) * kConstellationRecordSize);
    ok = ok && machine::ReadFile(file, bytes, kConstellationRecordSize) == kConstellationRecordSize;
    machine::CloseFile(file);
    if (!ok) {
        StopReadError(kConstFile);
    }
    return DecodeConstellation(bytes);
}

ConstellationFile OpenConstellationFile() {
    ConstellationFile f;
    f.file = machine::OpenFile(kConstFile, machine::FileMode::Read);
    if (!f.file) {
        StopCantOpen(kConstFile);
    }
    // A file that ends inside a record, or before the last constellation, is
    // damaged: stop before anything is drawn from it.
    const long size = machine::FileSize(f.file);
    // Whole records beyond the last constellation are accepted, and recordsLeft then counts them
    // too.
    if (size % kConstellationRecordSize != 0 ||
        size < static_cast<long>(kConstellationCount) * kConstellationRecordSize) {
        machine::CloseFile(f.file);
        f.file = nullptr;
        StopReadError(kConstFile);
    }
    f.recordsLeft = size / kConstellationRecordSize;
    return f;
}

// False means the records are used up or the file is closed, and leaves *record untouched.
bool ReadNextConstellation(ConstellationFile* f, ConstellationRecord* record) {
    if (!f->file || f->recordsLeft <= 0) {
        return false;
    }
    uint8_t bytes[kConstellationRecordSize];
    if (machine::ReadFile(f->file, bytes, kConstellationRecordSize) != kConstellationRecordSize) {
        CloseConstellationFile(f);
        StopReadError(kConstFile);
    }
    --f->recordsLeft;
    *record = DecodeConstellation(bytes);
    return true;
}

// Can be called again on a closed file; the cleared fields also make ReadNextConstellation return
// false.
void CloseConstellationFile(ConstellationFile* f) {
    if (f->file) {
        machine::CloseFile(f->file);
    }
    f->file = nullptr;
    f->recordsLeft = 0;
}

std::string AbbrevFor(int index) {
    if (index < 0 || index >= kAbbrevCount) {
        return "";
    }
    return kAbbrevTable[index];
}

// Ignores case, so "and" and "AND" both give 0. The first match wins: "ser" gives 75, never 88.
int ConstellationIndexOf(const std::string& abbrev) {
    if (abbrev.size() != 3) {
        return -1;
    }
    for (int k = 0; k < kConstellationCount; ++k) {
        bool same = true;
        for (int c = 0; c < 3; ++c) {
            // std::tolower is undefined for negative values other than EOF, which a plain char may
            // hold, hence the unsigned char.
            const unsigned char a = static_cast<unsigned char>(abbrev[c]);
            const unsigned char b = static_cast<unsigned char>(kAbbrevTable[k][c]);
            if (std::tolower(a) != std::tolower(b)) {
                same = false;
            }
        }
        if (same) {
            return k;
        }
    }
    return -1;
}

double OverrideRa(const LabelOverride& entry) {
    return entry.raHours + entry.raMinutes / 60.0;
}

// The minutes carry no sign of their own and must move away from zero: -15 and 49 give about
// -15.82, where adding would give -14.18.
double OverrideDec(const LabelOverride& entry) {
    if (entry.decDegrees >= 0) {
        return entry.decDegrees + entry.decMinutes / 60.0;
    }
    return entry.decDegrees - entry.decMinutes / 60.0;
}

// Refers to the live tally, so later loads and releases show through it.
const CatalogueActivity& CatalogueActivityLog() {
    return S().activity;
}

}  // namespace chart
