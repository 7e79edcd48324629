// A 64-bit linear congruential generator whose top 32 bits are scaled onto
// 0..n-1 by a multiply: the same sequence on every machine for a given seed.
#include "runtime/random.h"

#include "runtime/runtime_state.h"

namespace runtime {

namespace {

uint64_t& StateWord() {
    return FloorState().random.word;
}

uint32_t Next() {
    uint64_t& s = StateWord();
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(s >> 32);
}

}  // namespace

void Randomize(uint32_t seed) {
    StateWord() = (static_cast<uint64_t>(seed) << 16) ^ kRandomStart;
    Next();
}

uint32_t SeedFromTimeOfDay(int hours, int minutes, int seconds, int hundredths) {
    return static_cast<uint32_t>(((hours * 60 + minutes) * 60 + seconds) * 100 + hundredths);
}

int Random(int n) {
    if (n <= 0) {
        return 0;
    }
    return static_cast<int>((static_cast<uint64_t>(Next()) * static_cast<uint64_t>(n)) >> 32);
}

}  // namespace runtime
