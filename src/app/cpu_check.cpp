/*
 * Decides whether a processor can run x86-64-v3 code from the answers of cpuid and the XCR0
 * register. HasV3Features reaches the processor only through the two functions in its CpuQuery, so
 * the decision can be fed any answers; HostCpu supplies the real instructions. The questions go in
 * a fixed order, because an earlier answer tells whether a later one may be asked. On other
 * processors the check passes without asking.
 */
#include "app/cpu_check.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace cpucheck {

namespace {

constexpr uint32_t kLeafFeatures = 1;
constexpr uint32_t kLeafExtendedFeatures = 7;
constexpr uint32_t kLeafExtendedMax = 0x80000000u;
constexpr uint32_t kLeafExtendedBits = 0x80000001u;
enum Reg { kEax = 0, kEbx = 1, kEcx = 2, kEdx = 3 };

// Leaf 1, ecx.
constexpr uint32_t kFma = 1u << 12;
constexpr uint32_t kMovbe = 1u << 22;
constexpr uint32_t kOsxsave = 1u << 27;
constexpr uint32_t kAvx = 1u << 28;
constexpr uint32_t kF16c = 1u << 29;
// Leaf 7 subleaf 0, ebx.
constexpr uint32_t kBmi1 = 1u << 3;
constexpr uint32_t kAvx2 = 1u << 5;
constexpr uint32_t kBmi2 = 1u << 8;
// Leaf 80000001h, ecx.
constexpr uint32_t kLzcnt = 1u << 5;
// XCR0: the state the operating system saves on a task switch.
constexpr uint64_t kXcr0Sse = 1u << 1;
constexpr uint64_t kXcr0Avx = 1u << 2;

// Comparing with bits demands all of them; a plain non-zero test would accept just one.
bool AllSet(uint32_t value, uint32_t bits) {
    return (value & bits) == bits;
}

#if defined(__x86_64__)
void HostCpuid(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]) {
    __cpuid_count(leaf, subleaf, regs[kEax], regs[kEbx], regs[kEcx], regs[kEdx]);
}

uint64_t HostXcr0() {
    uint32_t eax;
    uint32_t edx;
    // With ecx 0 the instruction reads XCR0, split over edx (high half) and eax. It faults unless
    // the system has enabled OSXSAVE.
    __asm__ volatile("xgetbv" : "=a"(eax), "=d"(edx) : "c"(0));
    return (static_cast<uint64_t>(edx) << 32) | eax;
}
#endif

}  // namespace

bool HasV3Features(const CpuQuery& query) {
#if !defined(__x86_64__)
    // Built for the host's own floating-point unit: nothing to require.
    (void)query;
    return true;
#else
    uint32_t r[4];
    query.cpuid(0, 0, r);
    // Leaf 0 returns the highest basic leaf; beyond it the answers would not describe the features
    // asked for.
    const uint32_t maxLeaf = r[kEax];
    if (maxLeaf < kLeafExtendedFeatures) {
        return false;
    }
    query.cpuid(kLeafFeatures, 0, r);
    if (!AllSet(r[kEcx], kFma | kMovbe | kOsxsave | kAvx | kF16c)) {
        return false;
    }
    // xgetbv exists only when OSXSAVE is reported.
    const uint64_t xcr0 = query.xcr0();
    // Both states are needed: 7 & 6 is 6 and passes, 3 & 6 is 2 and fails.
    if ((xcr0 & (kXcr0Sse | kXcr0Avx)) != (kXcr0Sse | kXcr0Avx)) {
        return false;
    }
    query.cpuid(kLeafExtendedFeatures, 0, r);
    if (!AllSet(r[kEbx], kAvx2 | kBmi1 | kBmi2)) {
        return false;
    }
    // Extended leaves have a maximum of their own, so it is checked separately.
    query.cpuid(kLeafExtendedMax, 0, r);
    if (r[kEax] < kLeafExtendedBits) {
        return false;
    }
    query.cpuid(kLeafExtendedBits, 0, r);
    return AllSet(r[kEcx], kLzcnt);
#endif
}

CpuQuery HostCpu() {
#if defined(__x86_64__)
    return CpuQuery{HostCpuid, HostXcr0};
#else
    // The null pointers are never called: HasV3Features returns before using them in such a build.
    return CpuQuery{nullptr, nullptr};
#endif
}

}  // namespace cpucheck
