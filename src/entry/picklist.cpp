// Each list window saves the chart area under it (frame included), draws a
// yellow frame round a black interior and writes the file's lines in light
// blue, one every 10 pixels from the top. Lines are cut to the characters that
// fit inside the interior, and rows that would cross the interior's bottom are
// not written, so putting the saved area back leaves the chart exactly as it
// was. The file is read as text: lines end at a carriage return (a line feed
// after it is skipped), and the file ends at its physical end or at a Ctrl+Z.
// A file that cannot be opened reads as one empty line that is also the last.
#include "entry/picklist.h"

#include <cstdint>
#include <string>

#include "gfx/gfx.h"
#include "machine/machine.h"
#include "runtime/keys.h"

namespace entry {

namespace {

constexpr int kWindowLeft = 410;
constexpr int kWindowTop = 0;
constexpr int kTextLeft = 415;
constexpr int kRowSpacing = 10;
constexpr int kPageRows = 44;
constexpr size_t kLineChars = 53;  // the part of a line that is read; the rest is skipped
constexpr int kFrameColour = 14;
constexpr int kTextColour = 9;
constexpr int kGlyphAbove = 4;  // a vertically centred 8x8 glyph covers y-4 .. y+3
constexpr int kGlyphBelow = 3;
constexpr int kGlyphWidth = 8;
constexpr uint8_t kCarriageReturn = 13;
constexpr uint8_t kLineFeed = 10;
constexpr uint8_t kEndOfText = 26;

struct ListFile {
    const char* name = nullptr;
    machine::DosFile* file = nullptr;
    uint8_t buffer[512] = {};
    long filled = 0;
    long next = 0;
};

void OpenList(ListFile* f, const char* name) {
    f->name = name;
    f->file = machine::OpenFile(name, machine::FileMode::Read);
    f->filled = 0;
    f->next = 0;
}

void CloseList(ListFile* f) {
    if (f->file) {
        machine::CloseFile(f->file);
        f->file = nullptr;
    }
}

void ReopenList(ListFile* f) {
    CloseList(f);
    OpenList(f, f->name);
}

// The next byte without taking it, or -1 at the physical end.
int Peek(ListFile* f) {
    if (f->next == f->filled) {
        f->filled = machine::ReadFile(f->file, f->buffer, sizeof f->buffer);
        f->next = 0;
        if (f->filled <= 0) {
            f->filled = 0;
            return -1;
        }
    }
    return f->buffer[f->next];
}

bool AtEnd(ListFile* f) {
    const int c = Peek(f);
    return c < 0 || c == kEndOfText;
}

std::string ReadLine(ListFile* f) {
    std::string line;
    while (!AtEnd(f)) {
        const int c = Peek(f);
        ++f->next;
        if (c == kCarriageReturn) {
            if (Peek(f) == kLineFeed) {
                ++f->next;
            }
            break;
        }
        if (line.size() < kLineChars) {
            line += static_cast<char>(c);
        }
    }
    return line;
}

// One open window: its frame's bottom-right corner and the chart saved under it.
struct ListWindow {
    int right;
    int bottom;
    gfx::Image saved;
};

// Saves the area and draws the empty window; false when the memory for the
// saved area is not there, and then nothing is drawn.
bool OpenWindow(ListWindow* w) {
    if (machine::MaxAvail() < gfx::ImageSize(kWindowLeft, kWindowTop, w->right, w->bottom)) {
        return false;
    }
    gfx::GetImage(kWindowLeft, kWindowTop, w->right, w->bottom, &w->saved);
    gfx::SetColor(kFrameColour);
    gfx::SetLineStyle(gfx::kSolidLine, 1);
    gfx::SetFillStyle(gfx::kSolidFill, 0);
    gfx::Rectangle(kWindowLeft, kWindowTop, w->right, w->bottom);
    gfx::Bar(kWindowLeft + 1, kWindowTop + 1, w->right - 1, w->bottom - 1);
    gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
    gfx::SetColor(kTextColour);
    return true;
}

void ClearPage(const ListWindow& w) {
    gfx::Bar(kWindowLeft + 1, kWindowTop + 1, w.right - 1, w.bottom - 1);
}

void CloseWindow(ListWindow* w) {
    gfx::PutImage(kWindowLeft, kWindowTop, w->saved, gfx::kCopyPut);
    w->saved = gfx::Image{};
}

// Writes a line on row (1-based), keeping to the interior.
void WriteRow(const ListWindow& w, int row, const std::string& line) {
    const int y = kRowSpacing * row;
    if (y - kGlyphAbove < kWindowTop + 1 || y + kGlyphBelow > w.bottom - 1) {
        return;
    }
    const size_t fits = static_cast<size_t>((w.right - 1 - kTextLeft + 1) / kGlyphWidth);
    gfx::OutTextXY(kTextLeft, y, line.substr(0, fits));
}

// The paged lists. The constellation list runs on from the file's last line
// to its first in the same page; the star list starts each pass on a new page.
void ShowPagedList(const char* fileName, int right, bool newPageEachPass) {
    ListWindow w{right, 450, {}};
    if (!OpenWindow(&w)) {
        return;
    }
    ListFile f;
    OpenList(&f, fileName);
    runtime::SetLastKey(' ');  // no key read yet
    int row = 0;
    do {
        const std::string line = ReadLine(&f);
        ++row;
        if (row > kPageRows) {
            row = 1;
            runtime::WaitKey();
            ClearPage(w);
        }
        WriteRow(w, row, line);
        if (AtEnd(&f)) {
            ReopenList(&f);
            if (newPageEachPass) {
                row = 99;
            }
        }
    } while (runtime::LastKey() != machine::kKeyEscape);
    CloseWindow(&w);
    CloseList(&f);
}

}  // namespace

void ShowConstellationList() {
    ShowPagedList("CONSTLST.DAT", 630, false);
}

void ShowStarList() {
    ShowPagedList("STARLST.DAT", 638, true);
}

void ShowTypeList() {
    ListWindow w{600, 70, {}};
    if (!OpenWindow(&w)) {
        return;
    }
    ListFile f;
    OpenList(&f, "MTYPELST.DAT");
    int row = 0;
    do {
        ++row;
        WriteRow(w, row, ReadLine(&f));
    } while (!AtEnd(&f));
    runtime::WaitKey();
    CloseWindow(&w);
    CloseList(&f);
}

}  // namespace entry
