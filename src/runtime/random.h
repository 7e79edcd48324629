// The program's random generator: seeded once at start-up, then Random(n)
// draws whole numbers uniformly from 0 to n - 1.
#pragma once

#include <cstdint>

namespace runtime {

void Randomize(uint32_t seed);
uint32_t SeedFromTimeOfDay(int hours, int minutes, int seconds, int hundredths);
int Random(int n);  // 0 when n <= 0

}  // namespace runtime
