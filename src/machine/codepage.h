// Code page 437, the PC's character set, and UTF-8: the text screen is kept in
// code page 437; snapshots write it as UTF-8 and typed text arrives as UTF-8.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

void AppendUtf8(std::string* out, uint8_t cp437);  // the character a cell shows
int UnicodeToCp437(uint32_t codePoint);            // -1 when code page 437 has no such character
// Decodes UTF-8 text to code page 437; false (out incomplete) when a sequence
// is malformed or a character has no code page 437 code.
bool Utf8ToCp437(const std::string& text, std::string* out);
// The characters of UTF-8 text in code page 437, one by one: a character that
// code page 437 does not have, or a malformed sequence, is left out alone.
std::string Utf8ToCp437Lenient(const std::string& text);

}  // namespace machine
