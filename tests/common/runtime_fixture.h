// A headless machine with the run-time floor (and the floors under it) as the
// program starts, and the text screen's rows as strings.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/headless.h"
#include "runtime/runtime_state.h"

class RuntimeTest : public ::testing::Test {
   protected:
    void SetUp() override {
        zentest::StartHeadless(backend);
        runtime::ResetProgramState();
    }

    // Row (0-based) of the text screen without its trailing blanks.
    static std::string TextRow(int row) {
        const machine::TextCell* cells = machine::ReadTextCells() + row * machine::kTextCols;
        std::string s;
        for (int c = 0; c < machine::kTextCols; ++c) {
            s += static_cast<char>(cells[c].ch);
        }
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }

    hosts::HeadlessBackend backend;
};

// Runs body, which must end the program, and returns how it ended.
template <typename Body>
machine::ProgramEnd RunToEnd(Body body) {
    try {
        body();
    } catch (const machine::ProgramEnd& end) {
        return end;
    }
    ADD_FAILURE() << "the program did not end";
    return machine::ProgramEnd{-1, false};
}
