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
#include "common/keys.h"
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

using Picture = std::vector<uint8_t>;

// Returns a copy, so later drawing leaves it alone. Pixel (x, y) is at y * kScreenWidth + x, one
// byte each.
inline Picture Screen() {
    const uint8_t* px = machine::Pixels();
    return Picture(px, px + machine::kScreenWidth * machine::kScreenHeight);
}

// "" when the screen shows exactly the picture, else the first difference.
inline std::string FirstDifference(const Picture& expected) {
    // The picture must cover the whole screen, since it is indexed without a size check.
    const uint8_t* px = machine::Pixels();
    for (int y = 0; y < machine::kScreenHeight; ++y) {
        for (int x = 0; x < machine::kScreenWidth; ++x) {
            const int i = y * machine::kScreenWidth + x;
            if (expected[i] != px[i]) {
                std::ostringstream out;
                // The braces turn the byte into an int; a uint8_t would be streamed as a
                // character.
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
            // A step to the right changes the colour by 7 or 8 and a step down by 3, modulo 16, so
            // neighbours always differ and a block put back one pixel off shows up.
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

    void Keys(std::initializer_list<int> keys) {
        for (int k : keys) {
            zentest::PressKey(k);
        }
    }

    // Binary mode keeps line ends and control bytes as given. A relative name lands in the scratch
    // folder. The ASSERT leaves only this helper, so the calling test runs on after a failed open.
    void WriteFile(const std::string& name, const std::string& bytes) {
        std::FILE* f = std::fopen(name.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    int Clicks() const {
        return zentest::CountEvents(backend, "tone 2000 25");
    }

    // GoogleTest builds a new fixture for each test, so recorded events and wait counts start
    // afresh.
    hosts::HeadlessBackend backend;
    zentest::ScratchFolder scratch_;
};

}  // namespace entrytest
