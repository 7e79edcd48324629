// The machine's memory and the operations the program calls on it. The
// backend behind the seam only opens the display, waits, keeps time and sounds.
#include "machine/machine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstring>
#include <ctime>
#include <iostream>

#include "machine/fileplaces.h"
#include "machine/keyboard.h"
#include "machine/screen_text.h"

namespace machine {

// An open stream and the name the program gave for it. The struct owns the stream: CloseFile
// closes it and frees the struct, so the pointer is dead afterwards. WriteFile needs the name for
// its event lines.
struct DosFile {
    std::FILE* handle;
    std::string name;
};

namespace {

// The standard 16-colour palette as a VGA's DAC holds it after a mode set.
constexpr Rgb kDefaultDac16[16] = {{0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},
                                   {42, 0, 0},   {42, 0, 42},  {42, 21, 0},  {42, 42, 42},
                                   {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
                                   {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};

// For each byte of a plane, its eight pixels in screen order (the leftmost is
// bit 0x80) as the bytes of a word: 1 where the bit is set, else 0.
constexpr std::array<uint64_t, 256> MakeBitsToPixels() {
    std::array<uint64_t, 256> table{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (int x = 0; x < 8; ++x) {
            if (bits & (0x80u >> x)) {
                // WritePlanes copies the word straight over eight pixels, so the byte at memory
                // position x must be screen pixel x. A little-endian host stores its lowest byte
                // first; a big-endian one needs the order turned round. On a little-endian host
                // 0x81 becomes 0x0100000000000001: the first and last pixels.
                const int byte = std::endian::native == std::endian::little ? x : 7 - x;
                table[bits] |= uint64_t{1} << (8 * byte);
            }
        }
    }
    return table;
}
constexpr std::array<uint64_t, 256> kBitsToPixels = MakeBitsToPixels();
// Multiplying by this repeats a small value in each of the eight bytes: times 5 gives
// 0x0505050505050505.
constexpr uint64_t kEveryPixel = 0x0101010101010101;

// The one copy of the machine's memory, reached through S(). As a static object it starts zeroed
// where no initializer is given, so the registers and DAC are all 0 until LoadDefaultPalette runs.
struct State {
    Backend* backend = nullptr;
    int videoMode = kModeText;
    bool displayOpen = false;
    std::string displayError;
    TextCell text[kTextCols * kTextRows];
    // Column and row stay inside the grid between calls; WriteTeletype indexes the cells with them
    // unchecked.
    int cursorCol = 0;
    int cursorRow = 0;
    CursorShape cursorShape = CursorShape::Underline;
    // One byte a pixel, holding its colour number; bits 0 to 3 are the four planes.
    uint8_t pixels[kScreenWidth * kScreenHeight];
    uint8_t paletteRegs[17];
    Rgb dac[256];
    bool changed = true;
    int toneHz = 0;   // the tone sounding now, 0 for silence
    long toneMs = 0;  // how long it has sounded, in delays
    long maxAvail = 600000;
    int closeExitCode = 0;
    std::vector<std::string>* keptErrors = nullptr;  // a tool's own report takes them
};

State& S() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialization.
    static State state;
    return state;
}

void LoadDefaultPalette() {
    State& s = S();
    for (int i = 0; i < 16; ++i) {
        // The default register values point colours 0-15 at their own DAC
        // entries; we keep the DAC entries in the same order, so each register
        // is its own number and the DAC holds the colours directly.
        s.paletteRegs[i] = static_cast<uint8_t>(i);
        s.dac[i] = kDefaultDac16[i];
    }
    // The last entry is the overscan register, which points at black.
    s.paletteRegs[16] = 0;
    for (int i = 16; i < 256; ++i) {
        s.dac[i] = Rgb{0, 0, 0};
    }
}

// Blanks the cells and homes the cursor but leaves the changed flag to the caller.
void ClearText() {
    State& s = S();
    for (TextCell& c : s.text) {
        c = TextCell{' ', 0x07};
    }
    s.cursorCol = 0;
    s.cursorRow = 0;
}

// Ends the tone in progress and records it with the time it has sounded.
void FinishTone() {
    State& s = S();
    // A tone is recorded when it ends, because its length is known only then: Sound(440),
    // Delay(100), Delay(50), NoSound() gives "tone 440 150". Silence records nothing.
    if (s.toneHz > 0 && s.backend) {
        s.backend->RecordEvent("tone " + std::to_string(s.toneHz) + " " + std::to_string(s.toneMs));
    }
    s.toneHz = 0;
    s.toneMs = 0;
}

void ScrollText() {
    State& s = S();
    // Source and destination overlap, which memmove allows and memcpy does not. The cursor is the
    // caller's to move.
    std::memmove(s.text, s.text + kTextCols, sizeof(TextCell) * kTextCols * (kTextRows - 1));
    for (int c = 0; c < kTextCols; ++c) {
        s.text[(kTextRows - 1) * kTextCols + c] = TextCell{' ', 0x07};
    }
}

}  // namespace

// --- set-up -----------------------------------------------------------------

void Install(Backend* backend) {
    S().backend = backend;
}

Backend* InstalledBackend() {
    return S().backend;
}

// The installed backend stays in place. Clearing displayOpen makes the next SetVideoMode open the
// display again, and the tone fields are cleared directly, without FinishTone's event.
void ResetMachine() {
    State& s = S();
    ResetInput();
    s.toneHz = 0;
    s.toneMs = 0;
    s.videoMode = kModeText;
    s.displayOpen = false;
    s.displayError.clear();
    s.cursorShape = CursorShape::Underline;
    s.maxAvail = 600000;
    s.closeExitCode = 0;
    s.keptErrors = nullptr;
    ResetFilePlaces();
    SetPasteRoom(0);
    SetTypingAreas({});
    ResetScreenText();
    ClearText();
    std::memset(s.pixels, 0, sizeof s.pixels);
    LoadDefaultPalette();
    s.changed = true;
}

// --- display ----------------------------------------------------------------

bool SetVideoMode(int mode) {
    State& s = S();
    // The display is opened once. A failure returns before the mode or the screen memory is
    // touched, and the next call tries again.
    if (!s.displayOpen) {
        std::string error;
        if (!s.backend || !s.backend->OpenDisplay(&error)) {
            s.displayError = s.backend ? error : "no display";
            return false;
        }
        s.displayOpen = true;
    }
    s.videoMode = mode;
    ResetScreenText();
    ClearText();
    std::memset(s.pixels, 0, sizeof s.pixels);
    LoadDefaultPalette();
    s.cursorShape = mode == kModeText ? CursorShape::Underline : CursorShape::Hidden;
    s.changed = true;
    s.backend->RecordEvent(mode == kModeText ? "mode text" : "mode graphics");
    NewScreen();  // a click made on the screen before is not for this one
    return true;
}

int VideoMode() {
    return S().videoMode;
}

const std::string& DisplayError() {
    return S().displayError;
}

bool DisplayOpen() {
    return S().displayOpen;
}

// The change is noted when the pointer is handed out, not when cells are written. A caller that
// keeps the pointer past a TakeChanged must ask again, or its later writes go unnoticed; Pixels
// works the same way.
TextCell* TextCells() {
    State& s = S();
    s.changed = true;
    return s.text;
}

const TextCell* ReadTextCells() {
    return S().text;
}

void SetCursorPosition(int col, int row) {
    State& s = S();
    // Positions outside the grid are pulled to its edge: column 95 becomes 79, column -3 becomes
    // 0.
    s.cursorCol = col < 0 ? 0 : (col >= kTextCols ? kTextCols - 1 : col);
    s.cursorRow = row < 0 ? 0 : (row >= kTextRows ? kTextRows - 1 : row);
    s.changed = true;
}

int CursorColumn() {
    return S().cursorCol;
}

int CursorRow() {
    return S().cursorRow;
}

void SetCursorShape(CursorShape shape) {
    S().cursorShape = shape;
    S().changed = true;
}

CursorShape GetCursorShape() {
    return S().cursorShape;
}

void WriteTeletype(const std::string& text) {
    State& s = S();
    if (s.videoMode != kModeText) {
        return;  // the program only writes lines while the text screen is up
    }
    for (char ch : text) {
        if (ch == '\r') {
            s.cursorCol = 0;
        } else if (ch == '\n') {
            s.cursorCol = 0;
            ++s.cursorRow;
        } else {
            s.text[s.cursorRow * kTextCols + s.cursorCol] =
                TextCell{static_cast<uint8_t>(ch), 0x07};
            // The wrap comes right after column 79 is filled, so a line of exactly 80 characters
            // followed by "\r\n" leaves an empty row below it.
            if (++s.cursorCol == kTextCols) {
                s.cursorCol = 0;
                ++s.cursorRow;
            }
        }
        // One character moves the cursor down by at most one row, so testing for equality after
        // each is enough to bring it back before the next cell is written.
        if (s.cursorRow == kTextRows) {
            ScrollText();
            s.cursorRow = kTextRows - 1;
        }
    }
    s.changed = true;
}

uint8_t* Pixels() {
    State& s = S();
    s.changed = true;
    return s.pixels;
}

const uint8_t* ReadPixels() {
    return S().pixels;
}

void WritePlanes(uint8_t mapMask, int offset, const uint8_t* bytes, int count) {
    State& s = S();
    const uint64_t planes = kEveryPixel * (mapMask & 15);
    for (int i = 0; i < count; ++i) {
        const int byteIndex = offset + i;
        // Bytes outside the 38400 of the screen are dropped one by one, so a run that crosses an
        // edge still draws its inside part.
        if (byteIndex < 0 || byteIndex >= kScreenWidth * kScreenHeight / 8) {
            continue;
        }
        // The byte's eight pixels at once: the masked planes take its bits,
        // the others keep theirs. No pixel exceeds 15, so nothing carries.
        uint8_t* px = s.pixels + byteIndex * 8;
        uint64_t eight;
        std::memcpy(&eight, px, sizeof eight);
        // With mask 2, a pixel of 5 becomes 7 where the bit is set, and a pixel of 7 becomes 5
        // where it is clear.
        eight = (eight & ~planes) | (kBitsToPixels[bytes[i]] * (mapMask & 15));
        std::memcpy(px, &eight, sizeof eight);
    }
    s.changed = true;
}

void SetPaletteRegisters(const uint8_t regs[17]) {
    std::memcpy(S().paletteRegs, regs, 17);
    S().changed = true;
}

uint8_t PaletteRegister(int index) {
    // The index wraps within the 16 colour registers, so 16 reads register 0 and not the overscan.
    return S().paletteRegs[index & 15];
}

void SetDacBlock(int first, int count, const Rgb* colours) {
    // Entries past 255 are ignored rather than wrapped to the start.
    for (int i = 0; i < count && first + i < 256; ++i) {
        const Rgb c = colours[i];
        S().dac[first + i] = Rgb{static_cast<uint8_t>(c.r & 63), static_cast<uint8_t>(c.g & 63),
                                 static_cast<uint8_t>(c.b & 63)};
    }
    S().changed = true;
}

Rgb DacEntry(int index) {
    return S().dac[index & 255];
}

Rgb ShownColour(int colourNumber) {
    // Two steps: the colour number picks a register, and the register's value picks the DAC entry.
    // Changing either one recolours pixels already drawn.
    const Rgb c = S().dac[S().paletteRegs[colourNumber & 15]];
    // 6-bit DAC values to 8 bits as a VGA's output reaches full scale.
    auto widen = [](uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
    // Copying the top bits into the low ones makes 63 reach 255, where a plain shift would stop at
    // 252; 42 gives 170 and 21 gives 85.
    return Rgb{widen(c.r), widen(c.g), widen(c.b)};
}

// Reads the fixed table, so palette and DAC changes do not affect it.
Rgb DefaultColour(int colourNumber) {
    const Rgb c = kDefaultDac16[colourNumber & 15];
    auto widen = [](uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
    return Rgb{widen(c.r), widen(c.g), widen(c.b)};
}

// Reading clears the flag, so of two callers only the first sees a given change.
bool TakeChanged() {
    const bool was = S().changed;
    S().changed = false;
    return was;
}

uint8_t LetterScan(char letter) {
    // Indexed by alphabet position; the codes follow the keyboard's rows, so they are not in
    // rising order. 'q' is index 16, code 16.
    static constexpr uint8_t kScans[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                           49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
    if (letter >= 'a' && letter <= 'z') {
        letter = static_cast<char>(letter - 'a' + 'A');
    }
    if (letter < 'A' || letter > 'Z') {
        return 0;
    }
    return kScans[letter - 'A'];
}

// --- speaker and clock ----------------------------------------------------------

void Sound(int hz) {
    // Must come before toneHz is overwritten, or the old tone would be lost from the record.
    FinishTone();
    State& s = S();
    s.toneHz = hz > 0 ? hz : 0;
    if (s.backend) {
        s.backend->SetTone(s.toneHz);
    }
}

void NoSound() {
    FinishTone();
    if (S().backend) {
        S().backend->SetTone(0);
    }
}

void Delay(int ms) {
    State& s = S();
    if (ms <= 0) {
        return;
    }
    // Time counts towards the tone even without a backend.
    if (s.toneHz > 0) {
        s.toneMs += ms;
    }
    if (s.backend) {
        s.backend->Delay(ms);
    }
}

uint16_t BiosTicks() {
    // The low 16 bits wrap about once an hour, so differences between two readings must be taken
    // modulo 65536.
    return static_cast<uint16_t>(S().backend ? S().backend->Ticks() & 0xFFFF : 0);
}

int64_t Backend::UtcSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

int64_t UtcNow() {
    return S().backend ? S().backend->UtcSeconds() : static_cast<int64_t>(std::time(nullptr));
}

TimeOfDay Now() {
    return S().backend ? S().backend->Now() : TimeOfDay{0, 0, 0, 0};
}

// --- files ----------------------------------------------------------------------

DosFile* OpenFile(const char* name, FileMode mode, FileProblem* problem) {
    const bool writing = mode == FileMode::ReadWrite;
    const int fd = OpenPlacedFile(name, writing, problem);
    // "r+b" opens for update without truncating. On success the stream owns the descriptor, and
    // fclose closes it.
    std::FILE* f = fd < 0 ? nullptr : fdopen(fd, writing ? "r+b" : "rb");
    if (!f) {
        // The descriptor opened but no stream could be made for it, so it is still ours to close.
        if (fd >= 0) {
            close(fd);
            if (problem) {
                *problem = FileProblem::Failed;
            }
        }
        return nullptr;
    }
    return new DosFile{f, name};
}

DosFile* CreateFile(const char* name) {
    const std::string path = FileLocation(name, true);
    std::FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "w+b");
    if (!f) {
        return nullptr;
    }
    // Keeps the program's name, not the resolved path, so that is what events show.
    return new DosFile{f, name};
}

long ReadFile(DosFile* file, void* buffer, long count) {
    if (!file || count <= 0) {
        return 0;
    }
    // A short count means the end of the file or an error; the caller cannot tell which from it.
    return static_cast<long>(std::fread(buffer, 1, static_cast<size_t>(count), file->handle));
}

long WriteFile(DosFile* file, const void* buffer, long count) {
    if (!file || count <= 0) {
        return 0;
    }
    // Taken before the write, which moves the position; the event gives where the bytes went.
    const long offset = std::ftell(file->handle);
    const long written =
        static_cast<long>(std::fwrite(buffer, 1, static_cast<size_t>(count), file->handle));
    // Flushing here lets FileSize trust fstat, and the backend hear of the write only once it has
    // left the stream's buffer.
    if (std::fflush(file->handle) != 0) {
        return 0;
    }
    if (written > 0 && S().backend) {
        S().backend->RecordEvent("write " + file->name + " " + std::to_string(offset) + " " +
                                 std::to_string(written));
        S().backend->FileWritten(file->name);
    }
    return written;
}

bool SeekFile(DosFile* file, long offset) {
    // Seeking past the end succeeds; the size does not change until something is written there.
    return file && offset >= 0 && std::fseek(file->handle, offset, SEEK_SET) == 0;
}

long FileSize(DosFile* file) {
    if (!file) {
        return -1;
    }
    // Writes are flushed as they are made, so the file's own size is current;
    // asking for it costs one call where seeking to the end and back costs
    // several.
    struct stat info;
    if (fstat(fileno(file->handle), &info) == 0) {
        return static_cast<long>(info.st_size);
    }
    // Fallback when fstat fails: measure by seeking, then put the position back so the next read
    // or write is undisturbed.
    const long here = std::ftell(file->handle);
    std::fseek(file->handle, 0, SEEK_END);
    const long size = std::ftell(file->handle);
    std::fseek(file->handle, here, SEEK_SET);
    return size;
}

bool CloseFile(DosFile* file) {
    if (!file) {
        return false;
    }
    // The struct is freed even when fclose fails, so a false result cannot be retried.
    const bool ok = std::fclose(file->handle) == 0;
    delete file;
    return ok;
}

// --- the heap and the end ---------------------------------------------------------

long MaxAvail() {
    return S().maxAvail;
}

void SetMaxAvail(long bytes) {
    S().maxAvail = bytes;
}

void SetCloseExitCode(int code) {
    S().closeExitCode = code;
}

int CloseExitCode() {
    return S().closeExitCode;
}

void Exit(int code) {
    // Silencing first puts the last tone's event ahead of the exit event; both must be recorded
    // before Shutdown. The throw then unwinds the stack, so destructors on the way still run.
    NoSound();
    State& s = S();
    if (s.backend) {
        s.backend->RecordEvent("exit " + std::to_string(code));
        s.backend->Shutdown();
    }
    throw ProgramEnd{code, false};
}

void WriteStandardOutput(const std::string& line) {
    std::cout << line << '\n' << std::flush;
    // In graphics mode WriteTeletype ignores the line, and it reaches standard output alone.
    WriteTeletype(line + "\r\n");
}

void WriteStandardError(const std::string& line) {
    if (S().keptErrors) {
        S().keptErrors->push_back(line);
        return;
    }
    std::cerr << line << '\n' << std::flush;
}

void KeepStandardError(std::vector<std::string>* lines) {
    // The vector is borrowed: it must outlive its use here, until this is called with nullptr or
    // the machine is reset.
    S().keptErrors = lines;
}

}  // namespace machine
