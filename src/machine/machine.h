// The PC the program believes it runs on: the text screen of mode 3, the
// 16-colour graphics screen of mode 12h with its palette registers and DAC,
// the BIOS keyboard buffer, a mouse, the speaker, the BIOS tick clock, the
// files of the current directory (or where a launcher placed them,
// fileplaces.h) and the size of the free heap.
//
// The memory of the machine (screens, palette) lives here, one copy; the
// keyboard and mouse queue is input.h's.
// What differs between a real window and a run in memory sits behind the one
// virtual seam, Backend: opening the display, waiting for events, presenting
// the screen, the clock and the sound. The hosts fill it: the SDL backend
// (hosts/sdl) shows a window, the web backend (hosts/web) a canvas on a page,
// and the headless backend (hosts/headless) is driven by scripts, tests and
// tools.
//
// Coordinates of the machine are 0-based: text column 0-79, row 0-24; pixel
// x 0-639, y 0-479. The toolkit above converts its 1-based cells.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "machine/fileplaces.h"
#include "machine/input.h"  // the keyboard and the mouse belong to the machine

namespace machine {

constexpr int kTextCols = 80;
constexpr int kTextRows = 25;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kModeText = 3;                             // 80x25 colour text
constexpr int kModeGraphics = 0x12;                      // 640x480 16 colours
constexpr double kTicksPerSecond = 1193180.0 / 65536.0;  // about 18.2065

// --- keys: BIOS key words are (scan code << 8) | character ----------------
// Second codes of extended keys (the character byte is 0).
constexpr uint8_t kScanShiftTab = 15;
constexpr uint8_t kScanF1 = 59;  // F1..F10 are 59..68
constexpr uint8_t kScanF10 = 68;
constexpr uint8_t kScanHome = 71;
constexpr uint8_t kScanUp = 72;
constexpr uint8_t kScanPgUp = 73;
constexpr uint8_t kScanLeft = 75;
constexpr uint8_t kScanRight = 77;
constexpr uint8_t kScanEnd = 79;
constexpr uint8_t kScanDown = 80;
constexpr uint8_t kScanPgDn = 81;
constexpr uint8_t kScanIns = 82;
constexpr uint8_t kScanDel = 83;
constexpr uint8_t kScanCtrlPrtSc = 114;
constexpr uint8_t kScanCtrlLeft = 115;
constexpr uint8_t kScanCtrlRight = 116;
constexpr uint8_t kScanCtrlEnd = 117;
constexpr uint8_t kScanCtrlPgDn = 118;
constexpr uint8_t kScanCtrlHome = 119;
constexpr uint8_t kScanCtrlPgUp = 132;
constexpr uint8_t kScanF11 = 133;
constexpr uint8_t kScanF12 = 134;
// Character codes of ordinary keys that have names.
constexpr uint8_t kKeyBackspace = 8;
constexpr uint8_t kKeyTab = 9;
constexpr uint8_t kKeyEnter = 13;
constexpr uint8_t kKeyEscape = 27;
constexpr uint8_t kKeyCtrlBackspace = 127;

constexpr uint16_t BiosKey(uint8_t scan, uint8_t ch) {
    return static_cast<uint16_t>((scan << 8) | ch);
}
uint8_t LetterScan(char letter);  // scan code of the letter's key (also with Alt), 0 if none

enum class CursorShape : uint8_t { Hidden, Underline, Half, Block };

struct TextCell {
    uint8_t ch;
    uint8_t attr;  // background in the high nibble, foreground in the low one
};
struct Rgb {
    uint8_t r, g, b;
};
struct TimeOfDay {
    int hours, minutes, seconds, hundredths;
};

// --- the seam ---------------------------------------------------------------
class Backend {
   public:
    virtual ~Backend() = default;
    // Makes the display ready (a window); false with a message when it cannot.
    virtual bool OpenDisplay(std::string* error) = 0;
    // Moves pending platform events into the key and mouse queues; never blocks.
    virtual void PollEvents() = 0;
    // Blocks until a key or mouse event is queued or the next clock tick is due.
    // May end the run (the headless backend when its script is used up).
    virtual void WaitForEvent() = 0;
    // BIOS ticks since midnight.
    virtual uint32_t Ticks() = 0;
    virtual TimeOfDay Now() = 0;
    // The date and time in UTC, seconds since 1970-01-01T00:00:00Z, for the
    // learner's record: the system's clock, unless a backend keeps its own.
    virtual int64_t UtcSeconds();
    // The clock of the host's input events, in milliseconds (the times it
    // gives its presses, PressFacts); -1 for a host that tells no times.
    virtual int64_t InputClockMs() {
        return -1;
    }
    // The speaker: a square wave of hz, or silence (hz = 0).
    virtual void SetTone(int hz) = 0;
    // Blocks the program for ms milliseconds, as the run-time's delay does.
    virtual void Delay(int ms) = 0;
    // One line of the event record (tones, modes, file writes, the exit).
    virtual void RecordEvent(const std::string& line) = 0;
    // A write to the file of that name has reached it; a backend that keeps
    // a copy of the file elsewhere (the web page's stored settings) updates it.
    virtual void FileWritten(const std::string& /*name*/) {}
    // The program ends; the backend closes its window and sound.
    virtual void Shutdown() = 0;
};

// How a run ends: thrown by Exit() at the platform edge and caught by the
// program's main (or the headless driver, or a test), never inside the program.
struct ProgramEnd {
    int code;
    bool unplugged;  // the headless script ran out while the program waited
};

// --- set-up -----------------------------------------------------------------
void Install(Backend* backend);  // the backend in use (not owned)
Backend* InstalledBackend();     // nullptr before Install
void ResetMachine();  // power-on state: text mode 3, empty queues, default palette, files here

// --- display ----------------------------------------------------------------
// Sets a video mode as the BIOS does: clears the screen, loads the default
// palette and DAC, homes the cursor. The first call opens the display; false
// when it cannot be opened (DisplayError() says why).
bool SetVideoMode(int mode);
int VideoMode();
const std::string& DisplayError();
bool DisplayOpen();

TextCell* TextCells();            // kTextCols * kTextRows, row by row
const TextCell* ReadTextCells();  // the same cells for reading; the screen stays unchanged
void SetCursorPosition(int col, int row);
int CursorColumn();
int CursorRow();
void SetCursorShape(CursorShape shape);
CursorShape GetCursorShape();
// BIOS teletype output at the cursor in light grey, with line feeds and scrolling.
void WriteTeletype(const std::string& text);

uint8_t* Pixels();            // kScreenWidth * kScreenHeight colour numbers 0-15
const uint8_t* ReadPixels();  // the same pixels for reading; the screen stays unchanged
// Write mode 0 through the map mask: each set bit of mask selects a plane that
// takes the bits of bytes (one byte = 8 pixels, most significant bit leftmost)
// at byte offset (80 bytes a row) onward.
void WritePlanes(uint8_t mapMask, int offset, const uint8_t* bytes, int count);

void SetPaletteRegisters(const uint8_t regs[17]);  // 16 registers and overscan
uint8_t PaletteRegister(int index);
void SetDacBlock(int first, int count, const Rgb* colours);  // 6-bit components
Rgb DacEntry(int index);
Rgb ShownColour(int colourNumber);    // colour number 0-15 as shown, 8-bit components
Rgb DefaultColour(int colourNumber);  // the standard 16-colour palette, 8-bit components
bool TakeChanged();                   // true once after each change

// --- speaker and clock ----------------------------------------------------------
void Sound(int hz);
void NoSound();
void Delay(int ms);
uint16_t BiosTicks();  // low 16 bits of the tick count
TimeOfDay Now();
int64_t UtcNow();  // the backend's UtcSeconds(); the system's clock without one

// --- the run-time's files (all writes are recorded as events) ----------------
enum class FileMode : uint8_t { Read, ReadWrite };
struct DosFile;
// nullptr when it cannot, with *problem (may be null) saying why; only plain
// files open, and the open never waits (fileplaces.h).
DosFile* OpenFile(const char* name, FileMode mode, FileProblem* problem = nullptr);
DosFile* CreateFile(const char* name);                          // truncates or creates
long ReadFile(DosFile* file, void* buffer, long count);         // bytes read
long WriteFile(DosFile* file, const void* buffer, long count);  // bytes written
bool SeekFile(DosFile* file, long offset);
long FileSize(DosFile* file);
bool CloseFile(DosFile* file);

// --- the heap and the end ---------------------------------------------------------
long MaxAvail();               // the largest free heap block, in bytes
void SetMaxAvail(long bytes);  // tests: a machine short of memory
[[noreturn]] void Exit(int code);
// The exit code when the user closes the window: 0, except while a failure
// report waits to be read, which must not end as success.
void SetCloseExitCode(int code);
int CloseExitCode();
void WriteStandardOutput(const std::string& line);  // one line, to stdout and the text screen
void WriteStandardError(const std::string& line);   // one line, to stderr
// A tool that reports failures in its own one-line form keeps the lines meant
// for stderr in *lines instead (nullptr: to stderr again; the reset clears it).
void KeepStandardError(std::vector<std::string>* lines);

}  // namespace machine
