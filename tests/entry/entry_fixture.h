// A headless machine in graphics mode with the answer-line modules reset, run
// inside a scratch folder of its own so list files can be written for it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "common/headless.h"
#include "common/scratch.h"
#include "entry/editor.h"
#include "entry/entry_state.h"
#include "entry/field.h"
#include "gfx/gfx.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "runtime/graphics.h"
#include "runtime/keys.h"

namespace entrytest {

// Keys as the keyboard sends them.
inline uint16_t Char(char c) {
    return machine::BiosKey(machine::LetterScan(c), static_cast<uint8_t>(c));
}
inline uint16_t Ext(uint8_t scan) {
    return machine::BiosKey(scan, 0);
}
inline uint16_t Ctrl(char letter) {
    return machine::BiosKey(machine::LetterScan(letter), static_cast<uint8_t>(letter - 'A' + 1));
}
inline const uint16_t kEnter = machine::BiosKey(28, 13);
inline const uint16_t kEscape = machine::BiosKey(1, 27);
inline const uint16_t kBackspace = machine::BiosKey(14, 8);
inline const uint16_t kCtrlBackspace = machine::BiosKey(14, 127);
inline const uint16_t kTab = machine::BiosKey(15, 9);
inline const uint16_t kF1 = Ext(machine::kScanF1);
inline const uint16_t kF2 = Ext(machine::kScanF1 + 1);
inline const uint16_t kHome = Ext(machine::kScanHome);
inline const uint16_t kEnd = Ext(machine::kScanEnd);
inline const uint16_t kLeft = Ext(machine::kScanLeft);
inline const uint16_t kRight = Ext(machine::kScanRight);
inline const uint16_t kUp = Ext(machine::kScanUp);
inline const uint16_t kIns = Ext(machine::kScanIns);
inline const uint16_t kDel = Ext(machine::kScanDel);
inline const uint16_t kCtrlLeft = Ext(machine::kScanCtrlLeft);
inline const uint16_t kCtrlRight = Ext(machine::kScanCtrlRight);
inline const uint16_t kCtrlEnd = Ext(machine::kScanCtrlEnd);
inline const uint16_t kCtrlHome = Ext(machine::kScanCtrlHome);

using Picture = std::vector<uint8_t>;

inline Picture Screen() {
    const uint8_t* px = machine::Pixels();
    return Picture(px, px + machine::kScreenWidth * machine::kScreenHeight);
}

// "" when the screen shows exactly the picture, else the first difference.
inline std::string FirstDifference(const Picture& expected) {
    const uint8_t* px = machine::Pixels();
    for (int y = 0; y < machine::kScreenHeight; ++y) {
        for (int x = 0; x < machine::kScreenWidth; ++x) {
            const int i = y * machine::kScreenWidth + x;
            if (expected[i] != px[i]) {
                std::ostringstream out;
                out << "pixel (" << x << ", " << y << "): expected colour " << int{expected[i]}
                    << ", got " << int{px[i]};
                return out.str();
            }
        }
    }
    return "";
}

// A busy chart: every pixel of the screen gets a colour from its position.
inline void DrawPattern() {
    for (int y = 0; y < machine::kScreenHeight; ++y) {
        for (int x = 0; x < machine::kScreenWidth; ++x) {
            gfx::PutPixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
        }
    }
}

class EntryTest : public ::testing::Test {
   protected:
    void SetUp() override {
        zentest::StartHeadless(backend);
        entry::ResetProgramState();
        ASSERT_TRUE(runtime::StartGraphics());
        ASSERT_TRUE(scratch_.Enter("zen-entry"));
    }

    void TearDown() override {
        scratch_.Leave();
    }

    void Keys(std::initializer_list<uint16_t> keys) {
        for (uint16_t k : keys) {
            machine::PushKey(k);
        }
    }

    void WriteFile(const std::string& name, const std::string& bytes) {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    int Clicks() const {
        return zentest::CountEvents(backend, "tone 2000 25");
    }

    hosts::HeadlessBackend backend;
    zentest::ScratchFolder scratch_;
};

}  // namespace entrytest
