// The UTF-8 decoder keeps to RFC 3629: no overlong forms, no surrogates,
// nothing beyond U+10FFFF; each byte that does not start a whole, valid
// sequence is one U+FFFD.
#include "runtime/safetext.h"

#include <cstdint>

namespace runtime {

namespace {

// The code point of the sequence at bytes[at], its length in *length; -1 (and
// a length of 1) when it is not a whole valid sequence.
int32_t Decode(const std::string& bytes, size_t at, size_t* length) {
    const auto b = [&](size_t i) { return static_cast<uint8_t>(bytes[at + i]); };
    *length = 1;
    const uint8_t lead = b(0);
    if (lead < 0x80) {
        return lead;
    }
    size_t n = 0;
    int32_t cp = 0;
    int32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2, cp = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3, cp = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4, cp = lead & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    if (at + n > bytes.size()) {
        return -1;
    }
    for (size_t i = 1; i < n; ++i) {
        if ((b(i) & 0xC0) != 0x80) {
            return -1;
        }
        cp = (cp << 6) | (b(i) & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return -1;
    }
    *length = n;
    return cp;
}

// Characters shown as U+FFFD: controls, and those that steer the direction
// of the text around them.
bool Unsafe(int32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x061C || cp == 0x200E ||
           cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string SafeText(const std::string& bytes, size_t limit) {
    std::string out;
    size_t characters = 0;
    for (size_t at = 0; at < bytes.size();) {
        size_t length = 1;
        const int32_t cp = Decode(bytes, at, &length);
        if (limit > 0 && characters + 1 == limit && at + length < bytes.size()) {
            out += kEllipsis;  // more follows than the limit leaves room for
            return out;
        }
        if (cp < 0 || Unsafe(cp)) {
            out += kReplacement;
        } else {
            out.append(bytes, at, length);
        }
        ++characters;
        at += length;
    }
    return out;
}

}  // namespace runtime
