#include "real6.h"

#include <cmath>

namespace catalogue {

namespace {
constexpr int kBias = 129;
constexpr double kTwo40 = 1099511627776.0;  // 2^40
constexpr uint64_t kHiddenBit = uint64_t{1} << 39;
}  // namespace

bool EncodeReal6(double value, Real6Bytes* out) {
    if (!std::isfinite(value)) {
        return false;
    }
    Real6Bytes bytes{};
    if (value == 0.0) {
        *out = bytes;
        return true;
    }
    const bool negative = value < 0.0;
    int exponent2 = 0;
    // |value| = m * 2^exponent2 with m in [0.5, 1), so the format's mantissa
    // 1.f is 2m and its biased exponent is exponent2 - 1 + 129.
    const double m = std::frexp(std::fabs(value), &exponent2);
    int biased = exponent2 + kBias - 1;
    // m * 2^40 is exact in a double; its whole part holds the hidden bit and
    // the 39 fraction bits, and its first bit below the point is the first
    // dropped bit.
    const double scaled = m * kTwo40;
    uint64_t mantissa = static_cast<uint64_t>(scaled);
    if (scaled - static_cast<double>(mantissa) >= 0.5) {
        ++mantissa;
        if (mantissa == 2 * kHiddenBit) {
            mantissa = kHiddenBit;
            ++biased;
        }
    }
    if (biased > 255) {
        return false;
    }
    if (biased < 1) {
        *out = bytes;
        return true;
    }
    const uint64_t fraction = mantissa - kHiddenBit;
    bytes[0] = static_cast<uint8_t>(biased);
    for (int i = 0; i < 5; ++i) {
        bytes[1 + i] = static_cast<uint8_t>((fraction >> (8 * i)) & 0xFF);
    }
    if (negative) {
        bytes[5] |= 0x80;
    }
    *out = bytes;
    return true;
}

double DecodeReal6(const uint8_t* bytes) {
    if (bytes[0] == 0) {
        return 0.0;
    }
    uint64_t fraction = bytes[5] & 0x7F;
    for (int i = 4; i >= 1; --i) {
        fraction = (fraction << 8) | bytes[i];
    }
    const double mantissa = 1.0 + static_cast<double>(fraction) / (kTwo40 / 2.0);
    const double value = std::ldexp(mantissa, bytes[0] - kBias);
    return (bytes[5] & 0x80) ? -value : value;
}

}  // namespace catalogue
