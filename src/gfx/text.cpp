// Text of the graphics layer, and the record of the texts drawn since
// graphics started or the screen was last cleared.
//
// The record holds what the screen shows, within a fixed bound, however long
// one screen stays up: a text drawn where an earlier one was drawn (the same
// point and justification, as an answer field redrawn on every key) takes
// the earlier one's place, and past kTextLogBound texts the oldest go.
//
// Text in the 8x8 font: horizontally the reference x is the left edge
// (left), the text starts at x - width / 2 (centre, so one character spans
// x - 4 .. x + 3) or ends on x (right: its last column is x). Vertically
// the glyph rows are y .. y + 7 (top), y - 4 .. y + 3 (centre) or
// y - 7 .. y (bottom). Only the set bits of a glyph are drawn.
#include "gfx/text.h"

#include <array>
#include <bit>
#include <cstring>
#include <iterator>
#include <vector>

#include "gfx/gfx_state.h"
#include "gfx/pixel_screen.h"
#include "machine/fonts.h"
#include "machine/machine.h"
#include "machine/screen_text.h"

namespace gfx {

namespace {

TextLogState& S() {
    return FloorState().textLog;
}

// For each glyph row, eight bytes in screen order holding 0xFF where the row
// has a bit set (the leftmost column is bit 0x80).
constexpr std::array<uint64_t, 256> MakeRowMasks() {
    std::array<uint64_t, 256> masks{};
    for (unsigned bits = 0; bits < 256; ++bits) {
        for (int col = 0; col < kGlyphSize; ++col) {
            if (bits & (0x80u >> col)) {
                const int byte = std::endian::native == std::endian::little ? col : 7 - col;
                masks[bits] |= uint64_t{0xFF} << (8 * byte);
            }
        }
    }
    return masks;
}
constexpr std::array<uint64_t, 256> kRowMasks = MakeRowMasks();

// A glyph whose 8x8 box lies on the screen, from its top left pixel: each
// row's eight pixels are read, merged with the colour where the glyph has a
// bit, and written back at once.
void DrawWholeGlyph(uint8_t* topLeft, const uint8_t* glyph, int colour) {
    const uint64_t fill = uint64_t{0x0101010101010101} * static_cast<uint8_t>(colour & 15);
    for (int row = 0; row < kGlyphSize; ++row) {
        uint8_t* line = topLeft + row * kWidth;
        const uint64_t mask = kRowMasks[glyph[row]];
        uint64_t eight;
        std::memcpy(&eight, line, sizeof eight);
        eight = (eight & ~mask) | (fill & mask);
        std::memcpy(line, &eight, sizeof eight);
    }
}

}  // namespace

void DrawText(int64_t x, int64_t y, const std::string& text, int colour, TextJustify justify) {
    const int64_t width = static_cast<int64_t>(text.size()) * kGlyphSize;
    int64_t left = x;
    if (justify.horiz == kCentreText) {
        left = x - width / 2;
    } else if (justify.horiz == kRightText) {
        left = x - width + 1;
    }
    int64_t top = y;
    if (justify.vert == kVCentreText) {
        top = y - kGlyphSize / 2;
    } else if (justify.vert == kBottomText) {
        top = y - (kGlyphSize - 1);
    }
    if (top > kMaxY || top + kGlyphSize - 1 < 0 || left > kMaxX || left + width - 1 < 0) {
        return;
    }
    // Whatever lies on the screen is in int range; a host may repeat the
    // answer lines as text (screen_text.h).
    machine::NoteDrawnText(static_cast<int>(left), static_cast<int>(top), text, colour);
    uint8_t* pixels = machine::Pixels();
    const size_t firstChar = left < 0 ? static_cast<size_t>(-left / kGlyphSize) : 0;
    for (size_t i = firstChar; i < text.size(); ++i) {
        const int64_t gx = left + static_cast<int64_t>(i) * kGlyphSize;
        if (gx > kMaxX) {
            break;
        }
        const uint8_t* glyph = machine::kFont8x8[static_cast<uint8_t>(text[i])];
        if (gx >= 0 && gx + kGlyphSize - 1 <= kMaxX && top >= 0 && top + kGlyphSize - 1 <= kMaxY) {
            DrawWholeGlyph(pixels + top * kWidth + gx, glyph, colour);
            continue;
        }
        for (int row = 0; row < kGlyphSize; ++row) {
            for (int col = 0; col < kGlyphSize; ++col) {
                if (glyph[row] & (0x80 >> col)) {
                    Plot(pixels, gx + col, top + row, colour);
                }
            }
        }
    }
}

// --- the record of texts ----------------------------------------------------

void RecordText(const TextRecord& record) {
    std::vector<TextRecord>& log = S().log;
    for (auto earlier = log.rbegin(); earlier != log.rend(); ++earlier) {
        if (earlier->x == record.x && earlier->y == record.y && earlier->horiz == record.horiz &&
            earlier->vert == record.vert) {
            log.erase(std::next(earlier).base());
            break;  // there is never more than one: each took the place of the one before
        }
    }
    if (log.size() >= kTextLogBound) {
        log.erase(log.begin());
    }
    log.push_back(record);
}

void ClearTextLog() {
    S().log.clear();
}

const std::vector<TextRecord>& TextLog() {
    return S().log;
}

}  // namespace gfx
