// What the shell's tests share: a run of the tutor on the headless machine
// in a folder of its own (a small title picture and the shipped CONFIG.DAT),
// keys by name, and the main menu's rows as text and colour letters.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/headless.h"
#include "common/keys.h"
#include "common/scratch.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "shell/shell_state.h"
#include "shell/startup.h"
#include "textkit/screen.h"

namespace shelltest {

// A 640x480 16-colour PCX picture, every pixel colour 1: plane 0 set on each line.
inline std::vector<uint8_t> TitlePicture() {
    std::vector<uint8_t> pcx(128, 0);
    pcx[0] = 10;
    pcx[1] = 5;
    pcx[2] = 1;
    pcx[3] = 1;
    pcx[8] = 639 & 0xFF;
    pcx[9] = 639 >> 8;
    pcx[10] = 479 & 0xFF;
    pcx[11] = 479 >> 8;
    for (int i = 0; i < 16; ++i) {
        const machine::Rgb c = machine::DefaultColour(i);
        pcx[16 + 3 * i] = c.r;
        pcx[17 + 3 * i] = c.g;
        pcx[18 + 3 * i] = c.b;
    }
    pcx[65] = 4;
    pcx[66] = 80;
    pcx[68] = 1;
    for (int line = 0; line < 480; ++line) {
        const uint8_t runs[] = {0xFF, 0xFF, 0xC0 | 17, 0xFF, 0xFF,      0,
                                0xFF, 0,    0xFF,      0,    0xC0 | 51, 0};
        pcx.insert(pcx.end(), runs, runs + sizeof runs);
    }
    return pcx;
}

// The tutor run in a folder of its own, with the machine reset around it.
class TutorRun : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Enter("zen-shell"));
        folder = scratch.Path().string();
        std::filesystem::copy_file(std::string(ZEN_DATA_DIR) + "/CONFIG.DAT",
                                   folder + "/CONFIG.DAT");
        WriteTitle(TitlePicture());
        zentest::StartHeadless(backend);
        backend.ClearEvents();
        shell::ResetProgramState();
    }
    void TearDown() override {
        scratch.Leave();
        machine::Install(nullptr);
    }
    void WriteTitle(const std::vector<uint8_t>& bytes) {
        std::ofstream out(folder + "/TITLE.DAT", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }

    // Runs the tutor; at each wait `atWait` sees the machine (wait 0 first)
    // and returns the keys to queue. The run's end comes back.
    machine::ProgramEnd Run(const std::string& parameter, const uint32_t* seed,
                            std::function<std::vector<int>(int wait)> atWait) {
        int wait = 0;
        backend.SetStarved([&] {
            for (int k : atWait(wait++)) {
                zentest::PressKey(k);
            }
        });
        machine::ProgramEnd end{-1, false};
        try {
            shell::RunTutor(parameter, seed);
        } catch (const machine::ProgramEnd& e) {
            end = e;
        }
        backend.SetStarved(nullptr);
        waits = wait;
        return end;
    }

    int Count(const std::string& event) const {
        return zentest::CountEvents(backend, event);
    }

    hosts::HeadlessBackend backend;
    zentest::ScratchFolder scratch;
    std::string folder;  // the scratch folder's path
    int waits = 0;
};

// Rows 6-19, columns 24-55 of the screen (the main menu's box and one cell
// round it) as text, and as colour letters: y yellow on black, r light red on
// black, W white on red, M yellow on red, ? anything else.
inline std::vector<std::string> MenuRows() {
    std::vector<std::string> rows;
    for (int row = 6; row <= 19; ++row) {
        rows.push_back(tk::RowText(row, 24, 55));
    }
    return rows;
}

inline std::vector<std::string> MenuColours() {
    std::vector<std::string> rows;
    for (int row = 6; row <= 19; ++row) {
        std::string letters;
        for (int col = 24; col <= 55; ++col) {
            const uint8_t a = tk::CellAttr(col, row);
            letters += a == 0x0E ? 'y' : a == 0x0C ? 'r' : a == 0x4F ? 'W' : a == 0x4E ? 'M' : '?';
        }
        rows.push_back(letters);
    }
    return rows;
}

// The main menu item whose row shows the marker, 0 for none.
inline int MarkedItem() {
    int found = 0;
    for (int item = 1; item <= 6; ++item) {
        if (tk::CellChar(27, 10 + item) == 16) {
            found = found == 0 ? item : -1;
        }
    }
    return found;
}

}  // namespace shelltest
