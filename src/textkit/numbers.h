// Whole numbers and reals as text and back, as the toolkit shows and reads
// them in its prompts and forms.
#pragma once

#include <string>

namespace tk {

std::string IntToText(long value);                   // decimal, no blanks: -12
std::string IntToText(long value, int width);        // right-aligned in width with blanks
std::string RealToText(double value, int decimals);  // fixed decimals: 5.00
std::string RealToText(double value, int width, int decimals);  // right-aligned in width
// Whole text as a signed decimal number, or '$' and hex digits; false when
// it does not convert or does not fit 32 bits.
bool TextToInteger(const std::string& text, long* value);
// Whole text as sign, digits, one optional point and digits (at least one
// digit), with an optional exponent; false when it does not convert.
bool TextToReal(const std::string& text, double* value);

}  // namespace tk
