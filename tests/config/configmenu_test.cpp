// The configuration menu and the Plotting Options form on the headless
// machine, over a CONFIG.DAT of known records in a scratch folder: the menu
// and the form are compared as screen text and colours, the edits as the
// bytes of the file and the writes recorded.
#include "config/configmenu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "common/headless.h"
#include "common/keys.h"
#include "common/readonly.h"
#include "common/scratch.h"
#include "config/config_state.h"
#include "config/options.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "runtime/keys.h"
#include "textkit/form.h"
#include "textkit/screen.h"

namespace {

namespace fs = std::filesystem;

// Four records that differ in every field; mode 3 holds a lower-case letter
// as a hand-edited file might.
const std::vector<uint8_t> kRecords = {
    60,  0, 0xE2, 0xFF, 'Y', 'A', 'N', 'Y', 'Y', 'N', 'N',  // 60, -30
    40,  0, 0xE2, 0xFF, 'Y', 'A', 'A', 'Y', 'N', 'N', 'N',  // 40, -30
    30,  0, 0xD3, 0xFF, 'y', 'A', '1', 'Y', 'Y', 'Y', 'N',  // 30, -45
    180, 0, 0xA6, 0xFF, 'N', 'N', 'N', 'N', 'N', 'N', 'Y',  // 180, -90
};

using zentest::Press;
using zentest::Type;

// A screen row as plain text: the double-line box as '+', '=' and '|', the
// fill dot as '.', the menu's marker as '>'.
std::string Plain(int row, int col1 = 1, int col2 = 80) {
    std::string text = tk::RowText(row, col1, col2);
    for (char& c : text) {
        switch (static_cast<uint8_t>(c)) {
            case 201:
            case 187:
            case 200:
            case 188:
                c = '+';
                break;
            case 205:
                c = '=';
                break;
            case 186:
                c = '|';
                break;
            case 250:
                c = '.';
                break;
            case 16:
                c = '>';
                break;
            default:
                break;
        }
    }
    return text;
}

std::vector<machine::TextCell> Screen() {
    const machine::TextCell* cells = machine::TextCells();
    return std::vector<machine::TextCell>(cells, cells + machine::kTextCols * machine::kTextRows);
}

bool SameScreen(const std::vector<machine::TextCell>& a, const std::vector<machine::TextCell>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].ch != b[i].ch || a[i].attr != b[i].attr) {
            ADD_FAILURE() << "first difference at column " << i % 80 + 1 << " row " << i / 80 + 1;
            return false;
        }
    }
    return true;
}

class ConfigMenuTest : public ::testing::Test {
   protected:
    void SetUp() override {
        zentest::StartHeadless(backend);
        backend.ClearEvents();
        config::ResetProgramState();
        ASSERT_TRUE(scratch.Enter("configmenu_test"));
        WriteConfig(kRecords);
    }
    void TearDown() override {
        scratch.Leave();
        config::ResetProgramState();
    }
    static void WriteConfig(const std::vector<uint8_t>& bytes) {
        std::ofstream out("CONFIG.DAT", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }
    static std::vector<uint8_t> ReadConfig() {
        std::ifstream in("CONFIG.DAT", std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Runs the configuration menu on the keys queued; false when it was left
    // waiting for more. Each pause runs when the program next waits with
    // nothing queued and may queue further keys.
    bool RunMenu(std::vector<std::function<void()>> pauses = {}) {
        size_t next = 0;
        backend.SetStarved([&] {
            if (next < pauses.size()) {
                pauses[next++]();
            }
        });
        bool returned = true;
        try {
            config::ConfigurationMenu();
        } catch (const machine::ProgramEnd& end) {
            EXPECT_TRUE(end.unplugged);
            returned = false;
        }
        backend.SetStarved(nullptr);
        EXPECT_EQ(next, pauses.size()) << "the menu ended before every pause";
        return returned;
    }
    std::vector<std::string> Events(const char* kind) {
        std::vector<std::string> found;
        for (const std::string& e : backend.Events()) {
            if (e.rfind(kind, 0) == 0) {
                found.push_back(e);
            }
        }
        return found;
    }
    static bool FormShown() {
        return Plain(5, 33, 48) == "Plotting Options";
    }

    hosts::HeadlessBackend backend;
    zentest::ScratchFolder scratch;
};

TEST_F(ConfigMenuTest, TheMenuIsACentredDoubleBoxOverABlankScreen) {
    EXPECT_FALSE(RunMenu());
    const std::vector<std::string> box = {
        "+============================+", "|    The Kelvane Zenthora    |",
        "|     Configuration MENU     |", "|                            |",
        "| > 1 Con. Quiz Config.      |", "|   2 Star Quiz Config.      |",
        "|   3 Messier Quiz Config.   |", "|   4 Con. Charts Config.    |",
        "|   5 Return To Main Menu    |", "|                            |",
        "+============================+"};
    for (int row = 8; row <= 18; ++row) {
        EXPECT_EQ(Plain(row, 25, 54), box[static_cast<size_t>(row - 8)]) << "row " << row;
        EXPECT_EQ(Plain(row, 1, 24), std::string(24, ' '));
        EXPECT_EQ(Plain(row, 55, 80), std::string(26, ' '));
    }
    EXPECT_EQ(tk::CellAttr(29, 12), 0x4F);
    EXPECT_EQ(tk::CellAttr(29, 13), 0x0C);
    EXPECT_EQ(tk::CellAttr(25, 8), 0x0E);
    for (int row : {1, 7, 19, 25}) {
        EXPECT_EQ(Plain(row), std::string(80, ' '));
        EXPECT_EQ(tk::CellAttr(1, row), 0x0E);
        EXPECT_EQ(tk::CellAttr(80, row), 0x0E);
    }
}

TEST_F(ConfigMenuTest, EscapeAndTheDigitsOfTheMenu) {
    // Escape only highlights the last item; Enter on it returns.
    Press({tk::kKeyEscape});
    const auto onReturn = [&] {
        EXPECT_EQ(tk::CellAttr(29, 16), 0x4F);
        EXPECT_EQ(tk::CellAttr(29, 12), 0x0C);
        Press({tk::kKeyEnter});
    };
    EXPECT_TRUE(RunMenu({onReturn}));

    Type("5");
    EXPECT_TRUE(RunMenu());

    Type("06789");  // not items: nothing happens
    EXPECT_FALSE(RunMenu());
    EXPECT_FALSE(FormShown());
    EXPECT_EQ(tk::CellAttr(29, 12), 0x4F);
    EXPECT_TRUE(Events("write").empty());
}

TEST_F(ConfigMenuTest, TheFormOfTheMessierQuiz) {
    Type("3");
    EXPECT_FALSE(RunMenu());
    const std::vector<std::string> form = {
        "+==============================+",  // row 3
        "|       Mess. Quiz Config.     |",  //
        "|       Plotting Options       |",  //
        "|==============================|",  // row 6
        "| Field 30. degrees (15 - 180) |",  //
        "|                              |",  //
        "| South Limit   -45 (-90 - 45) |",  // row 9
        "|                              |",  //
        "| Coordinate Grid y (Y/N)      |",  // row 11
        "|                              |",  //
        "| Const Bounds    A (A/1/N)    |",  //
        "|                              |",  //
        "| Const Lines     1 (A/1/N)    |",  // row 15
        "|                              |",  //
        "| Const Labels    Y (Y/N)      |",  //
        "|                              |",  //
        "| Star Labels     Y (Y/N)      |",  // row 19
        "|                              |",  //
        "| Messier Objects Y (Y/N)      |",  //
        "|                              |",  //
        "| Messier Labels  N (Y/N)      |",  // row 23
        "+==============================+",  // row 24
    };
    for (int row = 3; row <= 24; ++row) {
        EXPECT_EQ(Plain(row, 25, 56), form[static_cast<size_t>(row - 3)]) << "row " << row;
    }
    // The box and texts in yellow on black, the current field in yellow on
    // red with the cursor in it, the others black on light grey.
    EXPECT_EQ(tk::CellAttr(25, 3), 0x0E);
    EXPECT_EQ(tk::CellAttr(30, 6), 0x0E);
    EXPECT_EQ(tk::CellAttr(27, 7), 0x0E);
    EXPECT_EQ(tk::CellAttr(50, 20), 0x0E);
    for (int col = 33; col <= 35; ++col) {
        EXPECT_EQ(tk::CellAttr(col, 7), 0x4E);
    }
    EXPECT_EQ(tk::CellAttr(41, 9), 0x70);
    EXPECT_EQ(tk::CellAttr(43, 9), 0x70);
    for (int row = 11; row <= 23; row += 2) {
        EXPECT_EQ(tk::CellAttr(43, row), 0x70) << "row " << row;
        EXPECT_EQ(tk::CellAttr(44, row), 0x0E) << "row " << row;
    }
    EXPECT_EQ(tk::CursorCol(), 33);
    EXPECT_EQ(tk::CursorRow(), 7);
    EXPECT_NE(tk::CursorShape(), machine::CursorShape::Hidden);
    // Outside the box the blank screen stays.
    EXPECT_EQ(Plain(2), std::string(80, ' '));
    EXPECT_EQ(Plain(12, 1, 24), std::string(24, ' '));
    EXPECT_EQ(tk::CellAttr(57, 12), 0x0E);
}

TEST_F(ConfigMenuTest, TheFieldsFormOneCycleInBothDirections) {
    // Field n stands on row 5 + 2n; Tab and Down go to the next, Shift-Tab
    // and Up to the previous, from Messier Labels round to Field and back.
    const auto rowOf = [](int field) { return 5 + 2 * field; };
    for (int field = 1; field <= 9; ++field) {
        const int next = field % 9 + 1;
        const int previous = (field + 7) % 9 + 1;
        const std::pair<int, int> moves[] = {{tk::kKeyTab, next},
                                             {tk::kKeyDown, next},
                                             {tk::kKeyEnter, next},
                                             {tk::kKeyShiftTab, previous},
                                             {tk::kKeyUp, previous}};
        for (const auto& [key, target] : moves) {
            SCOPED_TRACE("field " + std::to_string(field) + " key " + std::to_string(key));
            SetUp();
            Type("4");
            for (int i = 1; i < field; ++i) {
                Press({tk::kKeyTab});
            }
            Press({key});
            EXPECT_FALSE(RunMenu());
            EXPECT_EQ(tk::CursorRow(), rowOf(target));
            EXPECT_EQ(tk::CursorCol(), target == 1 ? 33 : target == 2 ? 41 : 43);
        }
    }
}

TEST_F(ConfigMenuTest, EditingModeThreeRewritesOnlyItsRecord) {
    Type("3");
    Type("45");
    Press({tk::kKeyTab});
    Type("-20");           // fills the field and moves on
    Type("n");             // Coordinate Grid, moves on
    Type("1");             // Const Bounds
    Type("a");             // Const Lines
    Type("nn");            // Const Labels, Star Labels
    Press({tk::kKeyTab});  // Messier Objects keeps Y
    Type("y");             // Messier Labels, and on to Field
    Press({tk::kKeyEscape});
    const auto backInMenu = [&] {
        EXPECT_FALSE(FormShown());
        EXPECT_EQ(tk::CellAttr(29, 12), 0x4F);  // item 1 highlighted again
        Type("5");
    };
    EXPECT_TRUE(RunMenu({backInMenu}));

    std::vector<uint8_t> expected = kRecords;
    const uint8_t record3[11] = {45, 0, 0xEC, 0xFF, 'N', '1', 'A', 'N', 'N', 'Y', 'Y'};
    std::copy(record3, record3 + 11, expected.begin() + 22);
    EXPECT_EQ(ReadConfig(), expected);
    EXPECT_EQ(Events("write"), std::vector<std::string>{"write CONFIG.DAT 22 11"});
    EXPECT_TRUE(Events("tone").empty());
    const config::PlotOptions& o = config::OptionsInForce();
    EXPECT_EQ(o.fieldOfView, 45);
    EXPECT_EQ(o.southLimit, -20);
    EXPECT_EQ(o.messierLabels(), 'Y');
}

// A record the form's fields cannot hold (a hand-edited or damaged file):
// each number out of its field's range shows as the nearest bound and each
// letter its field does not take as N, as the chart reads it, and Escape
// stores exactly what the form showed, never a value out of range.
TEST_F(ConfigMenuTest, ValuesTheFieldsCannotHoldShowAndStoreAsTheFieldsAllow) {
    const struct {
        uint8_t record[11];
        const char* shown[9];  // the nine fields as the form shows them
        uint8_t stored[11];
    } cases[] = {
        {{0xE8, 0x03, 0xD4, 0xFE, 'Y', 'A', 'N', 'Y', 'Y', 'N', 'N'},  // 1000, -300
         {"180", "-90", "Y", "A", "N", "Y", "Y", "N", "N"},
         {180, 0, 0xA6, 0xFF, 'Y', 'A', 'N', 'Y', 'Y', 'N', 'N'}},
        {{0, 0, 46, 0, 'Y', 'A', 'N', 'Y', 'Y', 'N', 'N'},
         {"15.", "45.", "Y", "A", "N", "Y", "Y", "N", "N"},
         {15, 0, 45, 0, 'Y', 'A', 'N', 'Y', 'Y', 'N', 'N'}},
        {{60, 0, 0xE2, 0xFF, 'Q', 'A', 'Y', 'Y', 'Z', 0, 'n'},
         {"60.", "-30", "N", "A", "N", "Y", "N", "N", "n"},
         {60, 0, 0xE2, 0xFF, 'N', 'A', 'N', 'Y', 'N', 'N', 'N'}},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> records = kRecords;
        std::copy(c.record, c.record + 11, records.begin());
        WriteConfig(records);
        Type("1");
        const auto formShown = [&] {
            EXPECT_EQ(Plain(7, 33, 35), c.shown[0]);
            EXPECT_EQ(Plain(9, 41, 43), c.shown[1]);
            for (int i = 0; i < 7; ++i) {
                EXPECT_EQ(Plain(11 + 2 * i, 43, 43), c.shown[2 + i]) << "letter " << i + 1;
            }
            Press({tk::kKeyEscape});
            Type("5");
        };
        EXPECT_TRUE(RunMenu({formShown}));
        std::copy(c.stored, c.stored + 11, records.begin());
        EXPECT_EQ(ReadConfig(), records);
    }
}

TEST_F(ConfigMenuTest, LettersAreUpperCasedAndAnEmptiedFieldKeepsItsLetter) {
    // Mode 3's lower-case grid letter is saved upper-cased without a visit.
    // Star Labels is emptied and left: it keeps Y. Const Lines is changed to
    // N, left, emptied and left again: it keeps the N it held last.
    Type("3");
    Press({tk::kKeyTab, tk::kKeyTab, tk::kKeyTab, tk::kKeyTab});  // to Const Lines
    Type("n");                                                    // on to Const Labels
    Press({tk::kKeyUp, tk::kKeyDel, tk::kKeyDown});               // Const Lines emptied
    Press({tk::kKeyDown, tk::kKeyDel, tk::kKeyTab});              // Star Labels emptied
    Press({tk::kKeyEscape});
    const auto shown = [&] {
        EXPECT_FALSE(FormShown());
        Type("5");
    };
    EXPECT_TRUE(RunMenu({shown}));
    const std::vector<uint8_t> file = ReadConfig();
    ASSERT_EQ(file.size(), 44u);
    EXPECT_EQ(std::string(file.begin() + 26, file.begin() + 33), "YANYYYN");
    EXPECT_EQ(config::FormData().letters[4], "");  // what the field stored
}

TEST_F(ConfigMenuTest, LetterFieldsRefuseOtherKeysWithTheErrorBeep) {
    struct Case {
        int tabs;  // Tabs from Field to the letter field
        char typed;
        bool accepted;
    };
    const Case cases[] = {
        {2, 'X', false}, {2, '1', false}, {2, ' ', false}, {2, 'n', true},
        {2, 'Y', true},  {3, 'Y', false}, {3, 'a', true},  {3, '1', true},
        {4, 'x', false}, {6, 'A', false}, {8, '1', false}, {8, 'n', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("tabs ") + std::to_string(c.tabs) + " key " + c.typed);
        SetUp();
        Type("1");
        for (int i = 0; i < c.tabs; ++i) {
            Press({tk::kKeyTab});
        }
        Type(std::string(1, c.typed));
        EXPECT_FALSE(RunMenu());
        const int row = 7 + 2 * c.tabs;
        const int cursorRow = c.accepted ? row + 2 : row;
        EXPECT_EQ(tk::CursorRow(), c.tabs == 8 && c.accepted ? 7 : cursorRow);
        if (c.accepted) {
            EXPECT_TRUE(Events("tone").empty());
            continue;
        }
        EXPECT_EQ(Events("tone"), (std::vector<std::string>{"tone 800 150", "tone 600 100"}));
        EXPECT_EQ(Plain(row, 43, 43), std::string(1, static_cast<char>(kRecords[4 + c.tabs - 2])));
        EXPECT_EQ(tk::CursorCol(), 43);
    }
}

TEST_F(ConfigMenuTest, TheQuietSwitchSilencesTheRefusalButNotTheFormsOwnBeep) {
    runtime::SetErrorBeepOn(false);
    Type("1");
    Press({tk::kKeyTab, tk::kKeyTab});
    Type("X");
    EXPECT_FALSE(RunMenu());
    EXPECT_EQ(Plain(11, 43, 43), "Y");
    EXPECT_EQ(tk::CursorRow(), 11);
    EXPECT_TRUE(Events("tone").empty());

    // The range message keeps the toolkit's 750 Hz beep.
    SetUp();
    runtime::SetErrorBeepOn(false);
    Type("1");
    Type("181");
    EXPECT_FALSE(RunMenu());
    EXPECT_EQ(Events("tone"), std::vector<std::string>{"tone 750 150"});
}

TEST_F(ConfigMenuTest, ARefusedFieldOfViewKeepsTheCursorUntilCorrected) {
    const std::string message =
        "Error value must be in the range 15 to 180 - press any key & correct";
    Type("1");
    Type("181");
    const auto refused = [&] {
        EXPECT_EQ(Plain(24, 7, 7 + static_cast<int>(message.size()) - 1), message);
        EXPECT_EQ(tk::CellAttr(7, 24), 0x4E);
        EXPECT_EQ(tk::CursorRow(), 7);
        Press({' '});
    };
    const auto corrected = [&] {
        // The box's lower edge is back under the message.
        EXPECT_EQ(Plain(24, 25, 56), std::string("+").append(30, '=').append("+"));
        EXPECT_EQ(Plain(24, 1, 24), std::string(24, ' '));
        EXPECT_EQ(Plain(7, 33, 35), "181");
        EXPECT_EQ(tk::CursorRow(), 7);
        Press({tk::kKeyBackspace, tk::kKeyBackspace, tk::kKeyBackspace});
        Type("15");
        Press({tk::kKeyEscape});
    };
    const auto saved = [&] {
        EXPECT_FALSE(FormShown());
        Type("5");
    };
    EXPECT_TRUE(RunMenu({refused, corrected, saved}));
    EXPECT_EQ(ReadConfig()[0], 15);
}

TEST_F(ConfigMenuTest, AnEmptiedFieldCannotBeFinished) {
    Type("1");
    Press({tk::kKeyDel, tk::kKeyDel, tk::kKeyEscape});
    EXPECT_FALSE(RunMenu());
    EXPECT_TRUE(FormShown());
    EXPECT_NE(Plain(24).find("Invalid number - press any key ... and make correction!"),
              std::string::npos);
    EXPECT_TRUE(Events("write").empty());
}

TEST_F(ConfigMenuTest, TheRightButtonFinishesTheFormInEveryField) {
    for (int tabs = 0; tabs < 9; ++tabs) {
        SCOPED_TRACE(tabs);
        SetUp();
        Type("2");
        for (int i = 0; i < tabs; ++i) {
            Press({tk::kKeyTab});
        }
        Press({tk::kMouseRightButton});
        const auto back = [&] {
            EXPECT_FALSE(FormShown());
            Type("5");
        };
        EXPECT_TRUE(RunMenu({back}));
        EXPECT_EQ(Events("write"), std::vector<std::string>{"write CONFIG.DAT 11 11"});
        EXPECT_EQ(ReadConfig(), kRecords);
        EXPECT_TRUE(Events("tone").empty());
    }
}

TEST_F(ConfigMenuTest, TheFilterPassesItsKeysAndTheLettersOfEachField) {
    // The pass keys, named in the source, are these 28 codes.
    const std::array<int, 28> codes = {8,   9,   13,  27,  128, 129, 130, 131, 132, 133,
                                       138, 143, 199, 200, 201, 203, 205, 207, 208, 209,
                                       210, 211, 242, 243, 244, 245, 246, 247};
    EXPECT_EQ(config::FormPassKeys, codes);
    for (int field = 1; field <= 9; ++field) {
        int key = tk::kMouseRightButton;
        int f = field;
        int refresh = 0;
        config::OptionKeyFilter(key, f, refresh);
        EXPECT_EQ(key, tk::kKeyEscape);
        EXPECT_EQ(f, field);
        EXPECT_EQ(refresh, 0);
        for (int pass : config::FormPassKeys) {
            key = pass;
            config::OptionKeyFilter(key, f, refresh);
            EXPECT_EQ(key, pass == tk::kMouseRightButton ? tk::kKeyEscape : pass);
            EXPECT_EQ(refresh, 0);
        }
        for (int other : {int{tk::kKeyF1}, tk::kKeyPgUp + 1, int{'B'}, int{'Z'}, int{'0'}, 127}) {
            key = other;
            config::OptionKeyFilter(key, f, refresh);
            const bool numberField = field <= 2;
            EXPECT_EQ(key, numberField ? other : 0) << field << " " << other;
            EXPECT_EQ(refresh, numberField ? 0 : 1);
            EXPECT_EQ(f, field);
            refresh = 0;
        }
    }
    EXPECT_TRUE(config::IsFormPassKey(tk::kKeyCtrlHome));
    EXPECT_FALSE(config::IsFormPassKey(tk::kKeyF10));
}

TEST_F(ConfigMenuTest, TheFormOpensAndClosesAgainAndAgainWithoutATrace) {
    std::vector<machine::TextCell> menuScreen;
    std::vector<std::function<void()>> pauses;
    pauses.push_back([&] {
        menuScreen = Screen();
        Type("1");
        Press({tk::kKeyEscape});
    });
    for (int round = 0; round < 12; ++round) {
        pauses.push_back([&, round] {
            EXPECT_FALSE(FormShown());
            EXPECT_TRUE(SameScreen(Screen(), menuScreen)) << "after form " << round;
            EXPECT_FALSE(tk::SlotInUse(1));
            Type(std::to_string(round % 4 + 1));
            Press({tk::kMouseRightButton});
        });
    }
    pauses.push_back([&] { Type("5"); });
    EXPECT_TRUE(RunMenu(pauses));
    EXPECT_EQ(Events("write").size(), 13u);
    std::vector<uint8_t> expected = kRecords;
    expected[26] = 'Y';  // saved upper-cased
    EXPECT_EQ(ReadConfig(), expected);
}

// What the form says, under its box, when its record could not be written.
std::string NotSaved(const std::string& reason) {
    return "Options kept for this run - CONFIG.DAT " + reason + " - press any key";
}

// The form's box is whole while its message is shown: the message is on the
// row under it and the bottom border (row 24) keeps its corners and line.
void ExpectWholeBorder() {
    EXPECT_EQ(Plain(24, 25, 56), "+" + std::string(30, '=') + "+");
    EXPECT_EQ(tk::CellAttr(25, 24), 0x0E);
}

// The form says that its record could not be written before it closes, on
// its message line in the form's message colours; the edits stay in force.
TEST_F(ConfigMenuTest, WithoutConfigDatTheFormSaysTheEditsStayInMemory) {
    fs::remove("CONFIG.DAT");
    Type("2");
    Type("90");
    Press({tk::kKeyEscape});
    const auto message = [&] {
        EXPECT_TRUE(FormShown()) << "the form is still open";
        const std::string said = NotSaved("is missing");
        const int first = (80 - static_cast<int>(said.size())) / 2 + 1;  // centred
        EXPECT_EQ(tk::RowText(25, first, first + static_cast<int>(said.size()) - 1), said);
        EXPECT_EQ(tk::CellAttr(41, 25), 0x4E);
        ExpectWholeBorder();
        Type("x");
    };
    const auto back = [&] {
        EXPECT_FALSE(FormShown());
        Type("5");
    };
    EXPECT_TRUE(RunMenu({message, back}));
    EXPECT_FALSE(fs::exists("CONFIG.DAT"));
    EXPECT_TRUE(Events("write").empty());
    EXPECT_EQ(Events("tone"), std::vector<std::string>{"tone 750 150"}) << "the form's own beep";
    EXPECT_EQ(config::OptionsInForce().fieldOfView, 90);
    EXPECT_EQ(config::FormData().title, "Star Quiz Config.");
}

// A CONFIG.DAT that can be read but not written: the form shows the mode's
// own record, and its save is said not to have happened.
TEST_F(ConfigMenuTest, AReadOnlyConfigDatIsShownButTheSaveIsSaidToFail) {
    zentest::ReadOnlyLock lock;
    if (!lock.Lock(scratch.Path(), scratch.Path() / "CONFIG.DAT")) {
        GTEST_SKIP() << "CONFIG.DAT cannot be made read-only for this process";
    }
    Type("3");
    const auto formOfModeThree = [&] {
        EXPECT_EQ(Plain(7, 33, 35), "30.");
        EXPECT_EQ(Plain(9, 41, 43), "-45");
        EXPECT_EQ(Plain(11, 43, 43), "y");
        Type("99");
        Press({tk::kKeyEscape});
    };
    const auto message = [&] {
        EXPECT_NE(tk::RowText(25).find(NotSaved("is read-only")), std::string::npos);
        ExpectWholeBorder();
        Press({tk::kKeyEnter});
    };
    const auto back = [&] { Type("5"); };
    EXPECT_TRUE(RunMenu({formOfModeThree, message, back}));
    lock.Unlock();
    EXPECT_EQ(ReadConfig(), kRecords);
    EXPECT_TRUE(Events("write").empty());
    EXPECT_EQ(config::OptionsInForce().fieldOfView, 99);
    EXPECT_EQ(config::OptionsInForce().southLimit, -45) << "the rest of mode 3's own record";
}

// What lies under the name CONFIG.DAT decides whether a save may write it: only
// a plain file of at most the four records, where it lies. Anything else is
// left exactly as it was, and the form gives the reason under its box.
struct Refusal {
    const char* what;
    std::function<void()> make;  // puts the thing under CONFIG.DAT
    const char* reason;
};

TEST_F(ConfigMenuTest, ASaveWritesOnlyAPlainConfigDatOfFourRecordsAndSaysWhyNot) {
    const std::string other = (scratch.Path() / "other.txt").string();
    const std::string passwd(1000, 'p');  // someone else's file, say
    const std::vector<Refusal> refusals = {
        {"a symbolic link to another file",
         [&] {
             std::ofstream(other) << passwd;
             fs::remove("CONFIG.DAT");
             fs::create_symlink(other, "CONFIG.DAT");
         },
         "is a link"},
        {"a dangling symbolic link",
         [&] {
             fs::remove("CONFIG.DAT");
             fs::create_symlink(scratch.Path() / "nowhere" / "x", "CONFIG.DAT");
         },
         "is a link"},
        {"a second name of another file",
         [&] {
             fs::remove(other);
             fs::create_hard_link("CONFIG.DAT", other);
         },
         "is a link"},
        {"a FIFO",
         [&] {
             fs::remove("CONFIG.DAT");
             ASSERT_EQ(mkfifo("CONFIG.DAT", 0600), 0);
         },
         "is not a plain file"},
        {"a folder",
         [&] {
             fs::remove("CONFIG.DAT");
             fs::create_directory("CONFIG.DAT");
         },
         "is not a plain file"},
        {"a file of 1000 bytes", [&] { std::ofstream("CONFIG.DAT", std::ios::binary) << passwd; },
         "is over 44 bytes"},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        fs::remove_all("CONFIG.DAT");
        fs::remove(other);
        WriteConfig(kRecords);
        r.make();
        config::FloorState().options = {};
        backend.ClearEvents();
        Type("2");
        Type("90");
        Press({tk::kKeyEscape});
        const auto message = [&] {
            EXPECT_NE(tk::RowText(25).find(NotSaved(r.reason)), std::string::npos)
                << tk::RowText(25);
            ExpectWholeBorder();
            Type("x");
        };
        const auto back = [&] { Type("5"); };
        EXPECT_TRUE(RunMenu({message, back}));
        EXPECT_TRUE(Events("write").empty());
        if (fs::exists(other)) {
            std::ifstream in(other, std::ios::binary);
            const std::string now(std::istreambuf_iterator<char>(in), {});
            EXPECT_TRUE(now == passwd || now == std::string(kRecords.begin(), kRecords.end()))
                << "the other file was written";
        }
        EXPECT_EQ(config::OptionsInForce().fieldOfView, 90);
    }
}

// After a failed save the values entered are the mode's for the rest of the
// run, whatever the file holds: the form, opened again, shows them, and so
// would a quiz or the browser loading the mode; a save that works ends that.
TEST_F(ConfigMenuTest, OptionsKeptForTheRunAreKeptWhateverTheFileSays) {
    fs::remove("CONFIG.DAT");
    fs::create_directory("CONFIG.DAT");
    Type("2");
    Type("90");
    Press({tk::kKeyEscape});
    const auto message = [&] { Type("x"); };
    const auto again = [&] {
        fs::remove("CONFIG.DAT");
        WriteConfig(kRecords);  // the file comes back with mode 2's old record
        config::LoadPlotOptions(config::kConstellationQuizMode);
        EXPECT_EQ(config::OptionsInForce().fieldOfView, 60) << "other modes read the file";
        Type("2");
    };
    const auto formAgain = [&] {
        EXPECT_EQ(Plain(7, 33, 35), "90.") << "the form shows the values kept";
        Press({tk::kKeyEscape});  // this save works
    };
    const auto back = [&] { Type("5"); };
    EXPECT_TRUE(RunMenu({message, again, formAgain, back}));
    EXPECT_EQ(ReadConfig()[11], 90);
    WriteConfig(kRecords);
    config::LoadPlotOptions(config::kStarQuizMode);
    EXPECT_EQ(config::OptionsInForce().fieldOfView, 40) << "saved: the file decides again";
}

}  // namespace
