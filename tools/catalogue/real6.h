// The six-byte reals of the catalogue files: encoding for the data tool, and a
// decoder the tool uses to check what it wrote.
#pragma once

#include <array>
#include <cstdint>

namespace catalogue {

using Real6Bytes = std::array<uint8_t, 6>;

// The six bytes nearest value: the 39 fraction bits are rounded by the first
// dropped bit alone (a dropped 1 adds one unit of the last place, a carry out
// of the fraction raises the exponent). A biased exponent below 1 gives zero.
// Returns false, leaving *out untouched, when the value overflows the format
// (biased exponent above 255) or is not a finite number.
bool EncodeReal6(double value, Real6Bytes* out);

// The exact value of six bytes (0 whenever byte 0 is 0).
double DecodeReal6(const uint8_t* bytes);

}  // namespace catalogue
