// The title picture goes to the screen without the graphics layer: the BIOS
// mode set, then each decoded scan line plane by plane through the map mask,
// as a VGA takes it. The file is read through a 4096-byte buffer; a file that
// ends early is not an error, the rows after its end show what the buffer
// still holds.
//
// Headers that would write past the line buffer are refused as a read error:
// more than four planes, or a scan line that cannot take a run running past
// its end. Rows outside the screen are clipped: they are decoded (so the rows
// after them stay in step) but never written, and decoding stops after the
// last screen row.
#include "shell/title.h"

#include <algorithm>
#include <cstring>

#include "machine/machine.h"
#include "runtime/fileerror.h"
#include "runtime/graphics.h"
#include "shell/shell_state.h"

namespace shell {

namespace {

constexpr int kMaxRunOverhang = 62;  // a run of 63 that starts on a line's last byte
constexpr int kMaxPlanes = 4;
constexpr int kBytesPerScreenRow = 80;
constexpr int kDacLoadCount = 255;
constexpr int kPictureColours = 16;
// DOS result codes the file checks see.
constexpr int kResultFileNotFound = 2;
constexpr int kResultReadError = 100;
constexpr int kResultCloseError = 103;

// Offsets in the PCX header.
constexpr int kVersionOffset = 1;
constexpr int kXminOffset = 4;
constexpr int kYminOffset = 6;
constexpr int kXmaxOffset = 8;
constexpr int kYmaxOffset = 10;
constexpr int kPaletteOffset = 16;
constexpr int kPlanesOffset = 65;
constexpr int kBytesPerLineOffset = 66;
constexpr int kPaletteVersion = 5;

TitleState& S() {
    return FloorState().title;
}

int HeaderWord(int offset) {
    const uint8_t* h = S().header;
    return h[offset] | (h[offset + 1] << 8);
}

int Planes() {
    return S().header[kPlanesOffset];
}

int BytesPerLine() {
    return HeaderWord(kBytesPerLineOffset);
}

// True when every scan line, with a run running past its end, fits the line buffer.
bool HeaderFits() {
    return Planes() <= kMaxPlanes && Planes() * BytesPerLine() + kMaxRunOverhang <= kLineBufferSize;
}

// Closes the picture when a stop ends the run while it is open; the picture's
// own end closes it first and checks the close.
struct OpenPicture {
    OpenPicture() = default;
    OpenPicture(const OpenPicture&) = delete;
    OpenPicture& operator=(const OpenPicture&) = delete;
    ~OpenPicture() {
        S().file.reset();
    }
};

}  // namespace

void ShowTitlePicture(const std::string& name) {
    TitleState& s = S();
    const OpenPicture open;
    runtime::SetCurrentFileName(name);
    s.file.reset(machine::OpenFile(runtime::CurrentFileName().c_str(), machine::FileMode::Read));
    runtime::SetFileResult(s.file ? 0 : kResultFileNotFound);
    runtime::CheckFileError(runtime::kFileOpen);

    const long got = machine::ReadFile(s.file.get(), s.header, kHeaderSize);
    runtime::SetFileResult(got == kHeaderSize && HeaderFits() ? 0 : kResultReadError);
    runtime::CheckFileError(runtime::kFileRead);

    s.videoMode = kVideoMode;
    s.rowLimit = kRowLimit;
    s.pendingRun = 0;
    s.readPosition = kReadBufferSize;

    // With a window for a screen this is the first moment the display is needed.
    if (!machine::SetVideoMode(s.videoMode)) {
        machine::WriteStandardOutput("Graphics error:" + machine::DisplayError());
        runtime::FatalError(2);
    }
    if (s.header[kVersionOffset] == kPaletteVersion) {
        SetPicturePalette();
    }

    const int firstRow = HeaderWord(kYminOffset);
    const int lastRow = std::min(firstRow + s.rowLimit, HeaderWord(kYmaxOffset));
    for (int y = firstRow; y <= lastRow && y <= s.rowLimit; ++y) {
        DecodeLine();
        BlitLine(y);
    }

    const bool closed = machine::CloseFile(s.file.release());
    runtime::SetFileResult(closed ? 0 : kResultCloseError);
    runtime::CheckFileError(runtime::kFileClose);
}

uint8_t NextPictureByte() {
    TitleState& s = S();
    if (s.readPosition == kReadBufferSize) {
        // A short read keeps the rest of the buffer as it was.
        machine::ReadFile(s.file.get(), s.readBuffer, kReadBufferSize);
        s.readPosition = 0;
    }
    s.lastByte = s.readBuffer[s.readPosition];
    ++s.readPosition;
    return s.lastByte;
}

void DecodeLine() {
    TitleState& s = S();
    const int total = Planes() * BytesPerLine();
    if (s.pendingRun > 0) {
        std::memset(s.lineBuffer, s.lastByte, static_cast<size_t>(s.pendingRun));
    }
    int pos = s.pendingRun;
    while (pos < total) {
        const uint8_t b = NextPictureByte();
        if (b >= 192) {
            const int count = b - 192;
            const uint8_t v = NextPictureByte();
            std::memset(s.lineBuffer + pos, v, static_cast<size_t>(count));
            pos += count;
        } else {
            s.lineBuffer[pos] = b;
            ++pos;
        }
    }
    runtime::SetFileResult(0);  // buffer reads report no error: a short file is allowed
    runtime::CheckFileError(runtime::kFileRead);
    s.pendingRun = pos - total;
}

void BlitLine(int y) {
    TitleState& s = S();
    if (y < 0 || y > kRowLimit) {
        return;
    }
    const int width = HeaderWord(kXmaxOffset) - HeaderWord(kXminOffset) + 1;
    int n = (width + 7) / 8;
    int bits = width % 8;
    if (n >= kBytesPerScreenRow) {
        n = kBytesPerScreenRow;
        bits = 0;
    }
    if (n <= 0) {
        return;  // an empty or reversed picture has nothing to copy
    }
    const uint8_t mask = bits > 0 ? static_cast<uint8_t>(0xFF << (8 - bits)) : 0xFF;
    for (int p = 0; p < Planes(); ++p) {
        uint8_t* plane = s.lineBuffer + p * BytesPerLine();
        plane[n - 1] &= mask;
        machine::WritePlanes(static_cast<uint8_t>(1 << p), kBytesPerScreenRow * y, plane, n);
    }
}

void SetPicturePalette() {
    TitleState& s = S();
    for (int i = 0; i < kPictureColours; ++i) {
        s.paletteRegisters[i] = static_cast<uint8_t>(i);
    }
    s.paletteRegisters[16] = 0;
    machine::SetPaletteRegisters(s.paletteRegisters);
    for (int i = 0; i < kPictureColours; ++i) {
        const uint8_t* rgb = s.header + kPaletteOffset + 3 * i;
        s.dacTable[i] =
            machine::Rgb{static_cast<uint8_t>(rgb[0] >> 2), static_cast<uint8_t>(rgb[1] >> 2),
                         static_cast<uint8_t>(rgb[2] >> 2)};
    }
    machine::SetDacBlock(0, kDacLoadCount, s.dacTable);
}

}  // namespace shell
