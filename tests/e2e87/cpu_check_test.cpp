// The processor check's decision on processors described by a fake cpuid.
#include "app/cpu_check.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>

namespace {

// The fake processor: registers by leaf, and XCR0.
struct FakeCpu {
    std::map<uint32_t, std::array<uint32_t, 4>> leaves;
    uint64_t xcr0 = 0;
    bool xcr0Read = false;
};
FakeCpu fake;

void FakeCpuid(uint32_t leaf, uint32_t subleaf, uint32_t regs[4]) {
    const auto it = fake.leaves.find(leaf);
    for (int i = 0; i < 4; ++i) {
        regs[i] = it == fake.leaves.end() || subleaf != 0 ? 0 : it->second[i];
    }
}

uint64_t FakeXcr0() {
    fake.xcr0Read = true;
    return fake.xcr0;
}

// A Haswell-like processor with an operating system that saves AVX state.
FakeCpu NewCpu() {
    FakeCpu cpu;
    cpu.leaves[0] = {13, 0, 0, 0};
    cpu.leaves[1] = {0, 0, (1u << 12) | (1u << 22) | (1u << 27) | (1u << 28) | (1u << 29), 0};
    cpu.leaves[7] = {0, (1u << 3) | (1u << 5) | (1u << 8), 0, 0};
    cpu.leaves[0x80000000u] = {0x80000008u, 0, 0, 0};
    cpu.leaves[0x80000001u] = {0, 0, 1u << 5, 0};
    cpu.xcr0 = 0x7;
    return cpu;
}

// The decision is about x86-64 processors; elsewhere the check always passes.
class CpuCheck : public ::testing::Test {
   protected:
    void SetUp() override {
#if !defined(__x86_64__)
        GTEST_SKIP() << "not an x86-64 build: the check always passes";
#endif
    }
};

bool Decide() {
    return cpucheck::HasV3Features(cpucheck::CpuQuery{FakeCpuid, FakeXcr0});
}

TEST_F(CpuCheck, ANewProcessorPasses) {
    fake = NewCpu();
    EXPECT_TRUE(Decide());
}

TEST_F(CpuCheck, EachMissingFeatureRefuses) {
    struct Case {
        std::string name;
        uint32_t leaf;
        int reg;
        uint32_t bit;
    };
    const Case cases[] = {
        {"FMA", 1, 2, 1u << 12}, {"MOVBE", 1, 2, 1u << 22},
        {"AVX", 1, 2, 1u << 28}, {"F16C", 1, 2, 1u << 29},
        {"BMI1", 7, 1, 1u << 3}, {"AVX2", 7, 1, 1u << 5},
        {"BMI2", 7, 1, 1u << 8}, {"LZCNT", 0x80000001u, 2, 1u << 5},
    };
    for (const Case& c : cases) {
        fake = NewCpu();
        fake.leaves[c.leaf][c.reg] &= ~c.bit;
        EXPECT_FALSE(Decide()) << "without " << c.name;
    }
}

TEST_F(CpuCheck, TheOperatingSystemMustSaveTheAvxRegisters) {
    fake = NewCpu();
    fake.leaves[1][2] &= ~(1u << 27);  // no OSXSAVE: xgetbv may not even be run
    EXPECT_FALSE(Decide());
    EXPECT_FALSE(fake.xcr0Read);
    for (uint64_t xcr0 : {0x1ull, 0x3ull, 0x5ull}) {
        fake = NewCpu();
        fake.xcr0 = xcr0;
        EXPECT_FALSE(Decide()) << "XCR0 " << xcr0;
    }
}

TEST_F(CpuCheck, OldProcessorsWithoutTheLeavesRefuse) {
    fake = NewCpu();
    fake.leaves[0][0] = 6;  // no leaf 7
    EXPECT_FALSE(Decide());
    fake = NewCpu();
    fake.leaves[0x80000000u][0] = 0x80000000u;  // no extended feature leaf
    EXPECT_FALSE(Decide());
}

}  // namespace
