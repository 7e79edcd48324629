// Text from outside (the targets of a learner's record, a file's name) made
// safe to draw: valid UTF-8, invalid bytes shown as U+FFFD; control
// characters and the characters that steer bidirectional text (overrides,
// embeddings, isolates, marks), which would reorder what follows them, shown
// as U+FFFD too; and a text longer than a limit cut, with "…" as its last
// character. What comes back can be drawn by cairo and set as the text of an
// HTML element, and isolating it there (a <bdi>) keeps its direction its own.
#pragma once

#include <cstddef>
#include <string>

namespace runtime {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr const char* kEllipsis = "\xE2\x80\xA6";     // U+2026

// bytes as such text, of at most limit characters (code points; 0: no limit).
std::string SafeText(const std::string& bytes, size_t limit = 0);

}  // namespace runtime
