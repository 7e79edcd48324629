// Each list window saves the chart area under it (frame included), draws a
// yellow frame round a black interior and writes the file's lines in light
// blue, one every 10 pixels from the top. Lines are cut to the characters that
// fit inside the interior, and rows that would cross the interior's bottom are
// not written, so putting the saved area back leaves the chart exactly as it
// was. The file is read as text: lines end at a carriage return (a line feed
// after it is skipped), and the file ends at its physical end or at a Ctrl+Z.
// A file that cannot be opened reads as one empty line that is also the last.
//
// A page costs one read of what it shows: the unshown rest of a long line is
// skipped a buffer at a time, a file no longer than a page is read once and
// its lines kept while the window is open (the constellation list runs
// through such a file several times a page), and the object-type list stops
// reading at its first row below the frame.
#include "entry/picklist.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "machine/machine.h"
#include "machine/screen_text.h"
#include "runtime/keys.h"
#include "textkit/keys.h"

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
constexpr size_t kReadChunk = 16384;

// A list file open for reading. It is closed when the list is done, and also
// when a run ends while the list waits for a key and unwinds through it.
class ListFile {
   public:
    explicit ListFile(const char* name) : name_(name) {
        Open();
    }
    ~ListFile() {
        Close();
    }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;

    void Reopen() {
        Close();
        Open();
    }
    void Close() {
        if (file_) {
            machine::CloseFile(file_);
            file_ = nullptr;
        }
    }

    bool AtEnd() {
        const int c = Peek();
        return c < 0 || c == kEndOfText;
    }

    // The next line, its first kLineChars characters kept; the rest is
    // skipped a buffer at a time, so a long line costs one read of its bytes.
    std::string ReadLine() {
        std::string line;
        while (!AtEnd()) {
            const uint8_t* from = buffer_.data() + next_;
            const uint8_t* to = buffer_.data() + filled_;
            const uint8_t* stop = from;
            while (stop < to && *stop != kCarriageReturn && *stop != kEndOfText) {
                ++stop;
            }
            const size_t room = kLineChars - line.size();
            line.append(from, from + std::min(room, static_cast<size_t>(stop - from)));
            next_ += stop - from;
            if (stop < to && *stop == kCarriageReturn) {
                ++next_;
                if (Peek() == kLineFeed) {
                    ++next_;
                }
                break;
            }
        }
        return line;
    }

   private:
    void Open() {
        file_ = machine::OpenFile(name_, machine::FileMode::Read);
        filled_ = 0;
        next_ = 0;
    }

    // The next byte without taking it, or -1 at the physical end.
    int Peek() {
        if (next_ == filled_) {
            filled_ = machine::ReadFile(file_, buffer_.data(), static_cast<long>(buffer_.size()));
            next_ = 0;
            if (filled_ <= 0) {
                filled_ = 0;
                return -1;
            }
        }
        return buffer_[static_cast<size_t>(next_)];
    }

    const char* name_;
    machine::DosFile* file_ = nullptr;
    std::vector<uint8_t> buffer_ = std::vector<uint8_t>(kReadChunk);
    long filled_ = 0;
    long next_ = 0;
};

// The lines of one pass over a list file, for a file no longer than a page:
// a page that runs through such a file several times reads it once and
// shows the kept lines again.
class ShortFile {
   public:
    // Notes a line read from the file; atEnd when it was the file's last.
    void Keep(const std::string& line, bool atEnd) {
        if (!tooLong_ && lines_.size() < kPageRows) {
            lines_.push_back(line);
            complete_ = atEnd;
        } else {
            tooLong_ = true;
            lines_.clear();
        }
    }
    bool Complete() const {
        return complete_;
    }
    // The next kept line, from the first again after the last; atEnd is set
    // on the last.
    const std::string& Next(bool* atEnd) {
        const std::string& line = lines_[next_];
        next_ = (next_ + 1) % lines_.size();
        *atEnd = next_ == 0;
        return line;
    }

   private:
    std::vector<std::string> lines_;
    size_t next_ = 0;
    bool complete_ = false;
    bool tooLong_ = false;
};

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

// Whether a row (1-based) lies inside the interior.
bool RowFits(const ListWindow& w, int row) {
    const int y = kRowSpacing * row;
    return y - kGlyphAbove >= kWindowTop + 1 && y + kGlyphBelow <= w.bottom - 1;
}

// Writes a line on row (1-based), keeping to the interior.
void WriteRow(const ListWindow& w, int row, const std::string& line) {
    if (!RowFits(w, row)) {
        return;
    }
    const int y = kRowSpacing * row;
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
    // The list is what the person reads while it shows (a host may magnify it).
    const machine::ReadingWindowWhile reading({kWindowLeft, kWindowTop, right + 1, w.bottom + 1});
    ListFile f(fileName);
    ShortFile kept;
    runtime::SetLastKey(' ');  // no key read yet
    int row = 0;
    do {
        bool atEnd = false;
        std::string line;
        if (kept.Complete()) {
            line = kept.Next(&atEnd);
        } else {
            line = f.ReadLine();
            atEnd = f.AtEnd();
            kept.Keep(line, atEnd);
        }
        ++row;
        if (row > kPageRows) {
            row = 1;
            runtime::WaitKey();
            ClearPage(w);
        }
        WriteRow(w, row, line);
        if (atEnd) {
            if (kept.Complete()) {
                f.Close();
            } else {
                f.Reopen();
            }
            if (newPageEachPass) {
                row = 99;
            }
        }
    } while (runtime::LastKey() != tk::kKeyEscape);
    CloseWindow(&w);
}

}  // namespace

void ShowConstellationList() {
    ShowPagedList("CONSTLST.DAT", 630, false);
}

void ShowStarList() {
    ShowPagedList("STARLST.DAT", 638, true);
}

// Rows below the frame are not written, so reading stops at the first of them.
void ShowTypeList() {
    ListWindow w{600, 70, {}};
    if (!OpenWindow(&w)) {
        return;
    }
    ListFile f("MTYPELST.DAT");
    int row = 0;
    do {
        ++row;
        WriteRow(w, row, f.ReadLine());
    } while (!f.AtEnd() && RowFits(w, row + 1));
    runtime::WaitKey();
    CloseWindow(&w);
}

}  // namespace entry
