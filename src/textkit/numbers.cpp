/*
 * Converts numbers to text, padded on the left to a minimum width, and text back to numbers under
 * a strict syntax. Both parsers report failure by returning false and write the caller's value
 * only on success, so an earlier value survives bad input.
 */
#include "textkit/numbers.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace tk {

std::string IntToText(long value) {
    return std::to_string(value);
}

// The width is a minimum: 7 in width 3 gives two blanks and "7", while 123 in width 2 stays whole.
std::string IntToText(long value, int width) {
    std::string text = std::to_string(value);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string RealToText(double value, int decimals) {
    return RealToText(value, 0, decimals);
}

std::string RealToText(double value, int width, int decimals) {
    if (decimals < 0) {
        decimals = 0;
    }
    if (decimals > 11) {
        decimals = 11;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    std::string text = buffer;
    // A small negative value rounds to "-0.00"; the sign means nothing then.
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
        text.erase(0, 1);
    }
    // Padding comes after the sign is dropped, so -0.001 with 2 decimals in width 6 still fills
    // six places.
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    }
    return text;
}

// Accepts an optional sign, then decimal digits or '$' with hex digits, as in "-$1F" for -31.
// Blanks, an empty text and a lone sign or '$' are refused.
bool TextToInteger(const std::string& text, long* value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    }
    if (i >= text.size()) {
        return false;
    }
    long long magnitude = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return false;
        }
        magnitude = magnitude * base + digit;
        // Testing after each digit keeps the sum far from overflowing, however long the text. The
        // limit is one above the positive maximum, to let -2147483648 through.
        if (magnitude > 2147483648LL) {
            return false;
        }
    }
    if (!negative && magnitude > 2147483647LL) {
        return false;
    }
    *value = static_cast<long>(negative ? -magnitude : magnitude);
    return true;
}

// Checks the whole text before strtod sees it, because strtod alone would also take leading
// blanks, "inf" or a number followed by junk. ".5" and "5." pass; "." and "1e" don't.
bool TextToReal(const std::string& text, double* value) {
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    int digits = 0;
    while (i < n && text[i] >= '0' && text[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        int expDigits = 0;
        while (i < n && text[i] >= '0' && text[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) {
            return false;
        }
    }
    if (i != n) {
        return false;
    }
    // strtod doesn't clear errno on success, so a stale ERANGE would refuse a good number. A value
    // too large for a double, such as "1e999", is refused.
    errno = 0;
    const double result = std::strtod(text.c_str(), nullptr);
    if (errno == ERANGE) {
        return false;
    }
    *value = result;
    return true;
}

}  // namespace tk
