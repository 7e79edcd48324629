// The program's entry: start-up, the title picture, the main menu, the end.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

constexpr const char* kTitleFile = "TITLE.DAT";  // the title picture shown at start

// Runs the tutor from start-up to End Program. firstParameter is the command
// line's first parameter ("" when there is none); seed, when not null,
// replaces the seed taken from the time of day. Ends through machine::Exit.
[[noreturn]] void RunTutor(const std::string& firstParameter, const uint32_t* seed);

}  // namespace shell
