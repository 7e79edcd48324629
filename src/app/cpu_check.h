// The processor check of the build for the newer floating-point unit: the
// program's own code is compiled for x86-64-v3 (AVX2, FMA, BMI1/2, F16C,
// LZCNT, MOVBE), so before any of it runs the processor and the operating
// system must be seen to support those instructions. This file and its .cpp
// are compiled for the baseline processor.
#pragma once

#include <cstdint>

namespace cpucheck {

// The processor's answers: cpuid of a leaf and subleaf into eax, ebx, ecx,
// edx, and the XCR0 register (read only when cpuid reports OSXSAVE).
struct CpuQuery {
    void (*cpuid)(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]);
    uint64_t (*xcr0)();
};

// True when the processor has every x86-64-v3 feature and the operating
// system saves the SSE and AVX registers.
bool HasV3Features(const CpuQuery& query);

// The query of the processor the program runs on.
CpuQuery HostCpu();

constexpr char kMissingMessage[] = "Numeric co-processor required";
constexpr int kMissingExitCode = 255;

}  // namespace cpucheck
