/*
 * Converts between code page 437 and UTF-8 through one table, kCp437Unicode, indexed by code to
 * write UTF-8 and searched for a code point to read it. The strict decoder stops at the first
 * failure; the lenient one calls it on one small piece at a time, so that a failure costs only
 * that piece.
 */
#include "machine/codepage.h"

#include "machine/fonts.h"

namespace machine {

void AppendUtf8(std::string* out, uint8_t cp437) {
    const uint32_t u = kCp437Unicode[cp437];
    if (u < 0x80) {
        out->push_back(static_cast<char>(u));
    } else if (u < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (u >> 6)));
        out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
    } else {
        // Table entries are 16 bits wide, so three bytes are enough: U+2592 becomes E2 96 92.
        out->push_back(static_cast<char>(0xE0 | (u >> 12)));
        out->push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (u & 0x3F)));
    }
}

int UnicodeToCp437(uint32_t codePoint) {
    // Typed control characters keep their codes; only the screen shows them as
    // the PC's graphic characters.
    if (codePoint < 0x80) {
        return static_cast<int>(codePoint);
    }
    for (int code = 128; code < 256; ++code) {
        if (kCp437Unicode[code] == codePoint) {
            return code;
        }
    }
    for (int code = 1; code < 32; ++code) {
        if (kCp437Unicode[code] == codePoint) {
            return code;
        }
    }
    // Code 0x7F has a graphic character too but lies outside both loops.
    return kCp437Unicode[0x7F] == codePoint ? 0x7F : -1;
}

bool Utf8ToCp437(const std::string& text, std::string* out) {
    size_t i = 0;
    while (i < text.size()) {
        const uint8_t lead = static_cast<uint8_t>(text[i]);
        int extra = 0;
        uint32_t u = 0;
        if (lead < 0x80) {
            u = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            u = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            u = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            u = lead & 0x07;
        } else {
            return false;
        }
        // i + extra is the sequence's last byte, so the loop below stays inside the text.
        if (i + extra >= text.size()) {
            return false;  // the sequence is cut off
        }
        for (int k = 1; k <= extra; ++k) {
            const uint8_t cont = static_cast<uint8_t>(text[i + k]);
            if ((cont & 0xC0) != 0x80) {
                return false;
            }
            u = (u << 6) | (cont & 0x3F);
        }
        const int code = UnicodeToCp437(u);
        if (code < 0) {
            return false;
        }
        out->push_back(static_cast<char>(code));
        i += extra + 1;
    }
    return true;
}

std::string Utf8ToCp437Lenient(const std::string& text) {
    std::string codes;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        // n starts at 1, so even a stray continuation byte moves i on.
        while (i + n < text.size() && (static_cast<uint8_t>(text[i + n]) & 0xC0) == 0x80) {
            ++n;
        }
        // The result can be ignored: a code is appended only once its character is decoded, so a
        // bad piece adds nothing.
        Utf8ToCp437(text.substr(i, n), &codes);
        i += n;
    }
    return codes;
}

}  // namespace machine
