// The main menu as the user sees it: rows 7-18 of the screen, the keys, and
// the menu coming back with item 1 after every mode.
#include "shell/mainmenu.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "shell_fixture.h"

namespace {

using namespace shelltest;

class MainMenuTest : public TutorRun {
   protected:
    // Runs MainMenu alone on a text screen; returns whether it returned.
    bool RunMenu(std::function<std::vector<int>(int wait)> atWait) {
        int wait = 0;
        backend.SetStarved([&] {
            for (int k : atWait(wait++)) {
                zentest::PressKey(k);
            }
        });
        bool returned = false;
        try {
            tk::SetTextMode();
            shell::MainMenu();
            returned = true;
        } catch (const machine::ProgramEnd&) {
        }
        backend.SetStarved(nullptr);
        waits = wait;
        return returned;
    }
};

TEST_F(MainMenuTest, RowsSevenToEighteenShowTheCentredDoubleBox) {
    std::vector<std::string> rows;
    std::vector<std::string> colours;
    std::string otherRows;
    ASSERT_TRUE(RunMenu([&](int) -> std::vector<int> {
        rows = MenuRows();
        colours = MenuColours();
        for (int row : {1, 6, 19, 25}) {
            otherRows += tk::RowText(row);
            EXPECT_EQ(tk::CellAttr(1, row), 0x0E);
            EXPECT_EQ(tk::CellAttr(80, row), 0x0E);
        }
        return {'6'};
    }));
    const std::string h(28, '\xCD');
    const std::string v = "\xBA";
    auto line = [&](const std::string& inside) {
        std::string padded = inside;
        padded.resize(28, ' ');
        return " " + v + padded + v + " ";
    };
    const std::vector<std::string> expectedRows = {
        std::string(32, ' '),
        " \xC9" + h + "\xBB ",
        line("    The Kelvane Zenthora"),
        line("         MAIN MENU"),
        line(""),
        line(" \x10 1 Constellation Quiz"),
        line("   2 Star Quiz"),
        line("   3 Messier Quiz"),
        line("   4 Constellation Charts"),
        line("   5 Configuration"),
        line("   6 End Program"),
        line(""),
        " \xC8" + h + "\xBC ",
        std::string(32, ' '),
    };
    EXPECT_EQ(rows, expectedRows);
    const std::string outside(32, 'y');
    const std::string inside = "yy" + std::string(28, 'r') + "yy";
    const std::vector<std::string> expectedColours = {
        outside, outside, inside, inside, inside, "yyrM" + std::string(24, 'W') + "rryy",
        inside,  inside,  inside, inside, inside, inside,
        outside, outside,
    };
    EXPECT_EQ(colours, expectedColours);
    EXPECT_EQ(otherRows, std::string(320, ' '));
}

TEST_F(MainMenuTest, KeysOfTheMainMenu) {
    struct Case {
        const char* name;
        std::vector<int> keys;  // given at the first wait
        bool ended;             // the menu returned on these keys alone
        int marked;             // else the item marked at the next wait
    } cases[] = {
        {"6 ends at once", {'6'}, true, 0},
        {"Escape highlights End Program", {tk::kKeyEscape}, false, 6},
        {"Escape then Enter ends", {tk::kKeyEscape, tk::kKeyEnter}, true, 0},
        {"End then Enter ends", {tk::kKeyEnd, tk::kKeyEnter}, true, 0},
        {"0, 7, 8 and 9 do nothing", {'0', '7', '8', '9'}, false, 1},
        {"Up on item 1 wraps to 6", {tk::kKeyUp}, false, 6},
        {"Down on item 6 wraps to 1", {tk::kKeyEnd, tk::kKeyDown}, false, 1},
        {"Home after Down", {tk::kKeyDown, tk::kKeyDown, tk::kKeyHome}, false, 1},
        {"Ctrl-Break is ignored", {tk::kKeyCtrlBreak, tk::kKeyDown}, false, 2},
    };
    for (const Case& c : cases) {
        SetUp();
        tk::SetBreakCheck(false);
        int marked = 0;
        const bool returned = RunMenu([&](int wait) -> std::vector<int> {
            if (wait == 0) {
                return c.keys;
            }
            if (wait == 1) {
                marked = MarkedItem();
                return {'6'};
            }
            return {};
        });
        EXPECT_TRUE(returned) << c.name;
        EXPECT_EQ(waits, c.ended ? 1 : 2) << c.name;
        if (!c.ended) {
            EXPECT_EQ(marked, c.marked) << c.name;
        }
        TearDown();
    }
}

TEST_F(MainMenuTest, EveryModeComesBackToItemOne) {
    // The modes chart the real sky: they need every catalogue and list file.
    for (const auto& entry : std::filesystem::directory_iterator(ZEN_DATA_DIR)) {
        const std::filesystem::path target = folder + "/" + entry.path().filename().string();
        if (entry.path().extension() == ".DAT" && !std::filesystem::exists(target)) {
            std::filesystem::copy_file(entry.path(), target);
        }
    }
    std::vector<int> marked;
    ASSERT_TRUE(RunMenu([&](int wait) -> std::vector<int> {
        const bool mainMenu = tk::RowText(9, 25, 54).find("MAIN MENU") != std::string::npos;
        marked.push_back(mainMenu ? MarkedItem() : 0);
        // Each mode is given the keys of one short run: an empty answer,
        // Escape at the pause, a key for the score window.
        switch (wait) {
            case 0:  // the Messier quiz, both questions: Escape after the number ends it
                return {tk::kKeyDown,  tk::kKeyDown,   tk::kKeyEnter, tk::kKeyEnter,
                        tk::kKeyEnter, tk::kKeyEscape, tk::kKeyEnter};
            case 1:  // the chart browser: an empty entry, then Escape at the pause
                return {'4', tk::kKeyEnter, tk::kKeyEscape};
            case 2:  // the constellation quiz
                return {'1', tk::kKeyEnter, tk::kKeyEscape, tk::kKeyEnter};
            case 3:  // the star quiz, the magnitude limit accepted as shown
                return {'2', tk::kKeyEnter, tk::kKeyEnter, tk::kKeyEscape, tk::kKeyEnter};
            case 4:
                return {tk::kKeyUp, tk::kKeyUp, tk::kKeyEnter};  // Configuration
            case 5:
                // The configuration menu over the main menu's screen.
                EXPECT_EQ(tk::RowText(10, 25, 54).find("Configuration MENU"), 6u);
                return {'5'};
            default:
                return {'6'};
        }
    }));
    const std::vector<int> expected = {1, 1, 1, 1, 1, 0, 1};
    EXPECT_EQ(marked, expected);
    // The four chart modes really ran, each in graphics mode of its own.
    const auto& events = backend.Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "mode graphics"), 4);
}

}  // namespace
