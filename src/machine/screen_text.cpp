// The texts of the answer lines, the edited field and the reading windows.
// A noted text is kept until it is no longer whole on the screen: a bar that
// clears the area, another text drawn over it or a picture put back over it
// change the pixels of its glyphs, and a host then no longer sees it. So the
// record needs no word from whatever draws over it, and holds no more than
// the area's few lines (a text drawn where one was drawn takes its place).
#include "machine/screen_text.h"

#include <algorithm>
#include <optional>

#include "machine/fonts.h"
#include "machine/machine.h"

namespace machine {

namespace {

constexpr int kGlyph = 8;
// The answer lines hold a few texts; more than this are the oldest, long
// drawn over.
constexpr size_t kNotedBound = 64;

struct State {
    std::optional<ScreenBox> answerLines;
    std::vector<ShownText> noted;
    std::optional<EditedText> edited;
    std::vector<ScreenBox> windows;
};

State& S() {
    static State state;
    return state;
}

bool Overlaps(const ScreenBox& a, int x0, int y0, int x1, int y1) {
    return x0 < a.x1 && a.x0 < x1 && y0 < a.y1 && a.y0 < y1;
}

// Every set bit of the text's glyphs that lies on the screen shows its colour.
bool StillWhole(const ShownText& t) {
    const uint8_t* pixels = ReadPixels();
    for (size_t i = 0; i < t.text.size(); ++i) {
        const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(t.text[i])];
        const int gx = t.x + static_cast<int>(i) * kGlyph;
        for (int row = 0; row < kGlyph; ++row) {
            const int y = t.y + row;
            for (int col = 0; col < kGlyph; ++col) {
                const int x = gx + col;
                if (!(glyph[row] & (0x80 >> col)) || x < 0 || y < 0 || x >= kScreenWidth ||
                    y >= kScreenHeight) {
                    continue;
                }
                if ((pixels[y * kScreenWidth + x] & 15) != t.colour) {
                    return false;
                }
            }
        }
    }
    return true;
}

// The colour under the first glyph with a cell where it sets no bit.
int BackgroundOf(const ShownText& t) {
    const uint8_t* pixels = ReadPixels();
    for (size_t i = 0; i < t.text.size(); ++i) {
        const uint8_t* glyph = kFont8x8[static_cast<uint8_t>(t.text[i])];
        const int gx = t.x + static_cast<int>(i) * kGlyph;
        for (int row = 0; row < kGlyph; ++row) {
            for (int col = 0; col < kGlyph; ++col) {
                const int x = gx + col;
                const int y = t.y + row;
                if (!(glyph[row] & (0x80 >> col)) && x >= 0 && y >= 0 && x < kScreenWidth &&
                    y < kScreenHeight) {
                    return pixels[y * kScreenWidth + x] & 15;
                }
            }
        }
    }
    return -1;
}

}  // namespace

void SetAnswerLines(const ScreenBox& box) {
    S().answerLines = box;
}

bool AnswerLines(ScreenBox* box) {
    if (!S().answerLines) {
        return false;
    }
    *box = *S().answerLines;
    return true;
}

void NoteDrawnText(int left, int top, const std::string& text, int colour) {
    State& s = S();
    const int right = left + static_cast<int>(text.size()) * kGlyph;
    if (!s.answerLines || text.empty() ||
        !Overlaps(*s.answerLines, left, top, right, top + kGlyph)) {
        return;
    }
    std::erase_if(
        s.noted, [&](const ShownText& t) { return (t.x == left && t.y == top) || !StillWhole(t); });
    if (s.noted.size() >= kNotedBound) {
        s.noted.erase(s.noted.begin());
    }
    ShownText t{left, top, colour & 15, -1, text};
    t.background = BackgroundOf(t);
    s.noted.push_back(std::move(t));
}

std::vector<ShownText> ShownAnswerTexts() {
    std::vector<ShownText> shown;
    for (const ShownText& t : S().noted) {
        if (StillWhole(t)) {
            shown.push_back(t);
        }
    }
    std::stable_sort(shown.begin(), shown.end(), [](const ShownText& a, const ShownText& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    return shown;
}

void SetEditedText(const EditedText* field) {
    if (field) {
        S().edited = *field;
    } else {
        S().edited.reset();
    }
}

const EditedText* CurrentEditedText() {
    return S().edited ? &*S().edited : nullptr;
}

ReadingWindowWhile::ReadingWindowWhile(const ScreenBox& box) : before_(S().windows) {
    S().windows.push_back(box);
}

ReadingWindowWhile::~ReadingWindowWhile() {
    S().windows = std::move(before_);
}

bool ReadingWindow(ScreenBox* box) {
    if (S().windows.empty()) {
        return false;
    }
    *box = S().windows.back();
    return true;
}

void ResetScreenText() {
    S() = State{};
}

}  // namespace machine
