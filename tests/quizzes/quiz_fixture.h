// A headless machine in text mode, as the main menu leaves it, working in a
// scratch copy of the data folder. Each time the program waits with no key
// queued, the next step of the test runs: it looks at the screen and queues
// the keys of its answer. A run that waits when no step is left ends as
// unplugged, which the helpers report as a failure.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "common/headless.h"
#include "common/keys.h"
#include "common/scratch.h"
#include "config/options.h"
#include "entry/editor.h"
#include "entry/field.h"
#include "gfx/gfx.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "quizzes/browser.h"
#include "quizzes/messierquiz.h"
#include "quizzes/quizframe.h"
#include "quizzes/quizzes_state.h"
#include "quizzes/starquiz.h"
#include "runtime/fileerror.h"
#include "runtime/graphics.h"
#include "runtime/keys.h"
#include "runtime/promptsettings.h"
#include "runtime/random.h"
#include "textkit/prompt.h"
#include "textkit/screen.h"

namespace quiztest {

inline const std::string kBeepHigh = "tone 800 150";  // the error beep's two tones
inline const std::string kBeepLow = "tone 600 100";

// The texts drawn since the screen was last cleared that equal text.
inline std::vector<gfx::TextRecord> TextsEqual(const std::string& text) {
    std::vector<gfx::TextRecord> found;
    for (const gfx::TextRecord& r : gfx::TextLog()) {
        if (r.text == text) {
            found.push_back(r);
        }
    }
    return found;
}

// The lines of the answer area (prompts, results, continuation lines) drawn
// since the chart, in order; the answer fields' own texts are left out.
inline std::vector<gfx::TextRecord> AnswerAreaLines() {
    std::vector<gfx::TextRecord> found;
    for (const gfx::TextRecord& r : gfx::TextLog()) {
        if (r.y >= 446 && r.x <= 5) {
            found.push_back(r);
        }
    }
    return found;
}

inline std::vector<uint8_t> ChartPixels() {  // the screen above the answer area
    const uint8_t* px = machine::Pixels();
    return std::vector<uint8_t>(px, px + machine::kScreenWidth * 445);
}

class QuizTest : public ::testing::Test {
   protected:
    void SetUp() override {
        zentest::StartHeadless(backend);
        quizzes::ResetProgramState();
        runtime::Randomize(12345);
        // The prompt settings start-up fixes.
        tk::Prompts() = runtime::ProgramPromptSettings();

        ASSERT_TRUE(scratch_.Enter("zen-quizzes"));
        ASSERT_TRUE(zentest::CopyDataFiles(scratch_.Path()));
        backend.SetStarved([this] { NextStep(); });
    }

    void TearDown() override {
        machine::Install(nullptr);
        // Nothing the test did (practice turned on, a record's path in the
        // scratch folder) is left for the plain tests after it.
        quizzes::ResetProgramState();
        scratch_.Leave();
    }

    // The next wait of the program runs this step.
    void OnWait(std::function<void()> step) {
        steps_.push_back(std::move(step));
    }
    // A step that only answers.
    void Answer(const std::string& typed, int last = 13) {
        OnWait([typed, last] { Type(typed, last); });
    }

    static void Type(const std::string& typed, int last = 13) {
        for (char c : typed) {
            zentest::PressKey(static_cast<unsigned char>(c));
        }
        if (last == 13) {
            zentest::PressKey(tk::kKeyEnter);
        } else if (last != 0) {
            zentest::PressKey(last);
        }
    }
    static void Key(int key) {
        zentest::PressKey(key);
    }

    // Runs a mode to its end; false (with a failure) when it waited for more
    // than the steps gave or stopped the program.
    bool Run(void (*mode)()) {
        try {
            mode();
        } catch (const machine::ProgramEnd& end) {
            ADD_FAILURE() << (end.unplugged
                                  ? "the run waited after the last step"
                                  : "the program ended with code " + std::to_string(end.code));
            return false;
        }
        EXPECT_TRUE(steps_.empty()) << steps_.size() << " steps were not reached";
        return true;
    }

    int Count(const std::string& event) const {
        return zentest::CountEvents(backend, event);
    }
    int ErrorBeeps() const {
        EXPECT_EQ(Count(kBeepHigh), Count(kBeepLow));
        return Count(kBeepHigh);
    }
    int FileWrites() const {
        int n = 0;
        for (const std::string& e : backend.Events()) {
            n += e.rfind("write ", 0) == 0 ? 1 : 0;
        }
        return n;
    }

    // CONFIG.DAT with the shipped records, record mode changed by change.
    void WriteConfig(config::ConfigMode mode, std::function<void(config::PlotOptions*)> change) {
        config::PlotOptions records[4];
        std::memcpy(records, config::kDefaultRecords, sizeof records);
        change(&records[mode - 1]);
        std::ofstream out("CONFIG.DAT", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(records), sizeof records);
    }

    hosts::HeadlessBackend backend;

   private:
    void NextStep() {
        if (steps_.empty()) {
            return;
        }
        std::function<void()> step = std::move(steps_.front());
        steps_.pop_front();
        step();
    }

    std::deque<std::function<void()>> steps_;
    zentest::ScratchFolder scratch_;
};

}  // namespace quiztest
