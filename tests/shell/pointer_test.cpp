// The host's pointer through the whole tutor, in zenthora-script's language:
// a click on an item of either menu or on a word of the Messier choice
// prompt gives the very run its digit or keys give; a click on a field of
// the Plotting Options form is the field reached by Tab; the right button
// finishes the form as Escape does; a click or tap at any wait for a key
// goes on as Space; and a pointer anywhere else, or over the answer line,
// changes nothing at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/scratch.h"
#include "script_record.h"

namespace {

using shelltest::ExpectSameRun;
using shelltest::RunRecord;

// "X Y" of the pixel at the middle of text cell col, row (1-based) in the
// 720 x 400 picture of the text screen.
std::string Cell(int col, int row) {
    return std::to_string((col - 1) * 9 + 4) + " " + std::to_string((row - 1) * 16 + 8);
}

std::string Repeat(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) {
        s += line;
    }
    return s;
}

// The script without its pointer lines.
std::string WithoutPointer(const std::string& script) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        const std::string verb = line.substr(0, line.find(' '));
        if (verb != "point" && verb != "click" && verb != "rclick" && verb != "tap") {
            out += line + "\n";
        }
    }
    return out;
}

constexpr int kMainFirstRow = 11;    // "1 Constellation Quiz"; the six items follow
constexpr int kConfigFirstRow = 12;  // "1 Con. Quiz Config."; the five items follow
constexpr int kMenuColumn = 40;      // inside every item's bar of both menus
const char* const kToMenu = "key Esc\nsnap menu\n";
const char* const kToConfig = "key Esc\nkey 5\nsnap config\n";
const char* const kToChoice = "key Esc\nkey 3\nsnap choice\n";
const char* const kToForm = "key Esc\nkey 5\nkey 1\nsnap form\n";

class Pointer : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Enter("zen-pointer"));
        ASSERT_TRUE(zentest::CopyDataFiles(scratch.Path()));
    }
    void TearDown() override {
        machine::Install(nullptr);
    }

    // A run on the shipped CONFIG.DAT, whatever an earlier run saved.
    RunRecord Run(const std::string& script) {
        std::error_code ec;
        std::filesystem::copy_file(std::filesystem::path(ZEN_DATA_DIR) / "CONFIG.DAT",
                                   scratch.Path() / "CONFIG.DAT",
                                   std::filesystem::copy_options::overwrite_existing, ec);
        EXPECT_FALSE(ec) << ec.message();
        return shelltest::RunScriptInProcess(script);
    }

    // The two scripts give the same run.
    void ExpectAlike(const std::string& byKeys, const std::string& byPointer) {
        ExpectSameRun(Run(byKeys), Run(byPointer));
    }

    zentest::ScratchFolder scratch;
};

TEST_F(Pointer, AClickOnAMenuItemIsItsDigit) {
    for (int item = 1; item <= 6; ++item) {
        SCOPED_TRACE("main menu item " + std::to_string(item));
        const std::string at = Cell(kMenuColumn, kMainFirstRow + item - 1);
        const std::string digit = std::string(kToMenu) + "key " + std::to_string(item) + "\n";
        ExpectAlike(digit + "snap after\n",
                    std::string(kToMenu) + "click " + at + "\nsnap after\n");
        ExpectAlike(digit + "snap after\n", std::string(kToMenu) + "tap " + at + "\nsnap after\n");
        // Moving over an item highlights it, as the arrows would.
        ExpectAlike(std::string(kToMenu) + Repeat("key Down\n", item - 1) +
                        "snap lit\nkey Enter\nsnap after\n",
                    std::string(kToMenu) + "point " + at + "\nsnap lit\nkey Enter\nsnap after\n");
    }
    for (int item = 1; item <= 5; ++item) {
        SCOPED_TRACE("configuration menu item " + std::to_string(item));
        const std::string at = Cell(kMenuColumn, kConfigFirstRow + item - 1);
        ExpectAlike(std::string(kToConfig) + "key " + std::to_string(item) + "\nsnap after\n",
                    std::string(kToConfig) + "click " + at + "\nsnap after\n");
        ExpectAlike(std::string(kToConfig) + Repeat("key Down\n", item - 1) +
                        "snap lit\nkey Enter\nsnap after\n",
                    std::string(kToConfig) + "point " + at + "\nsnap lit\nkey Enter\nsnap after\n");
    }
}

TEST_F(Pointer, AClickOnAChoiceWordAcceptsIt) {
    struct Case {
        const char* word;
        int col;           // a cell of the word on row 5
        const char* keys;  // the keys that accept it from Both
    };
    const Case cases[] = {{"Numbers", 45, "key Right\nkey Enter\n"},
                          {"Types", 57, "key Left\nkey Enter\n"},
                          {"Both", 59, "key Enter\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        ExpectAlike(std::string(kToChoice) + c.keys + "snap first\n",
                    std::string(kToChoice) + "click " + Cell(c.col, 5) + "\nsnap first\n");
    }
    ExpectAlike(std::string(kToChoice) + "key Left\nsnap lit\nkey Enter\nsnap first\n",
                std::string(kToChoice) + "point " + Cell(55, 5) + "\nsnap lit\nkey Enter\n" +
                    "snap first\n");
}

TEST_F(Pointer, AClickOnAFormFieldIsTheFieldTabReaches) {
    const int cols[] = {33, 41, 43, 43, 43, 43, 43, 43, 43};
    for (int field = 1; field <= 9; ++field) {
        SCOPED_TRACE("field " + std::to_string(field));
        const int row = 7 + 2 * (field - 1);
        const std::string end = "snap at\nkey Esc\nsnap back\n";
        ExpectAlike(std::string(kToForm) + Repeat("key Tab\n", field - 1) + end,
                    std::string(kToForm) + "click " + Cell(cols[field - 1], row) + "\n" + end);
    }
    // A refused number keeps the form in its field, whatever is clicked.
    ExpectAlike(std::string(kToForm) + "type 9\nkey Tab\nsnap refused\nkey Esc\nsnap back\n",
                std::string(kToForm) + "type 9\nclick " + Cell(43, 15) +
                    "\nsnap refused\nkey Esc\nsnap back\n");
}

TEST_F(Pointer, TheRightButtonFinishesTheFormAsEscape) {
    for (const std::string& at : {Cell(33, 7), Cell(43, 23), Cell(30, 15), Cell(2, 2)}) {
        SCOPED_TRACE(at);
        ExpectAlike(
            std::string(kToForm) + "type 90\nkey Esc\nsnap back\nkey 5\nsnap menu\n",
            std::string(kToForm) + "type 90\nrclick " + at + "\nsnap back\nkey 5\nsnap menu\n");
    }
}

// Nothing under the pointer, nothing happens: the runs with and without the
// pointer's lines are the same, snapshot for snapshot.
TEST_F(Pointer, ElsewhereItChangesNothing) {
    const std::string mainNowhere = "click 0 0\nsnap a\nclick " + Cell(40, 8) + "\nsnap b\nclick " +
                                    Cell(40, 10) + "\nsnap c\nclick " + Cell(27, 16) +
                                    "\nsnap d\nrclick " + Cell(40, 17) + "\nsnap e\npoint " +
                                    Cell(40, 20) + "\nsnap f\ntap 719 470\nsnap g\n";
    const std::string configNowhere = "click " + Cell(40, 9) + "\nsnap a\nclick " + Cell(40, 17) +
                                      "\nsnap b\nrclick " + Cell(40, 11) + "\nsnap c\npoint " +
                                      Cell(10, 14) + "\nsnap d\n";
    const std::string choiceNowhere = "click " + Cell(52, 5) + "\nsnap a\nclick " + Cell(20, 5) +
                                      "\nsnap b\nrclick " + Cell(58, 5) + "\nsnap c\npoint " +
                                      Cell(45, 6) + "\nsnap d\n";
    // In the form neither the pointer's movement nor the old mouse's steps
    // and left button move between fields; a click beside a field does nothing.
    const std::string formNowhere = "point " + Cell(43, 11) + "\nsnap a\nclick " + Cell(27, 11) +
                                    "\nsnap b\nclick " + Cell(36, 7) + "\nsnap c\nclick " +
                                    Cell(43, 24) + "\nsnap d\n";
    const struct {
        const char* where;
        std::string script;
    } cases[] = {
        {"main menu", std::string(kToMenu) + mainNowhere + "key 1\nsnap quiz\n"},
        {"configuration menu", std::string(kToConfig) + configNowhere + "key 2\nsnap form\n"},
        {"choice prompt", std::string(kToChoice) + choiceNowhere + "key Enter\nsnap first\n"},
        {"form", std::string(kToForm) + formNowhere + "type 99\nkey Tab\nsnap typed\n"},
        {"answer line",
         "key Esc\nkey 1\nsnap q\nclick 320 452\ntype U\npoint 10 10\ntap 200 "
         "452\ntype Ma\nrclick 5 5\nkey Enter\nsnap r\nkey Esc\nsnap score\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        ExpectSameRun(Run(WithoutPointer(c.script)), Run(c.script));
    }
    const RunRecord form = Run(std::string(kToForm) + "mouse down\nsnap a\n");
    const RunRecord still = Run(std::string(kToForm) + "snap a\n");
    EXPECT_TRUE(form.snaps.at("a") == still.snaps.at("a")) << "a mouse step moved the form";
}

// Only a press on End Program ends the program: pointing at it and clicking
// elsewhere leaves it highlighted, as End would, and the program running.
TEST_F(Pointer, OnlyAClickOnEndProgramEndsTheProgram) {
    const std::string end = Cell(40, kMainFirstRow + 5);
    const RunRecord pointed =
        Run(std::string(kToMenu) + "point " + end + "\nclick " + Cell(40, 8) + "\nsnap lit\n");
    const RunRecord keyed = Run(std::string(kToMenu) + "key End\nsnap lit\n");
    ExpectSameRun(keyed, pointed);
    ASSERT_FALSE(pointed.events.empty());
    EXPECT_EQ(pointed.events.back(), "unplugged");
    const RunRecord clicked = Run(std::string(kToMenu) + "click " + end + "\n");
    ASSERT_FALSE(clicked.events.empty());
    EXPECT_EQ(clicked.events.back(), "exit 0");
}

// A click, a right click or a tap at each wait for any key goes on as Space.
TEST_F(Pointer, AClickAtAWaitForAnyKeyIsSpace) {
    const struct {
        const char* wait;
        std::string before, after;
    } waits[] = {
        {"title", "", "snap menu\n"},
        {"pause after a result", "key Esc\nkey 1\nkey Enter\nsnap r\n", "snap next\n"},
        {"score window", "key Esc\nkey 1\nkey Enter\nkey Esc\nsnap score\n", "snap menu\n"},
        {"constellation list", "key Esc\nkey 1\nkey F1\nsnap list\n", "snap page\n"},
        {"object-type list", "key Esc\nkey 3\nkey Enter\nkey F1\nsnap list\n", "snap closed\n"},
    };
    for (const auto& w : waits) {
        SCOPED_TRACE(w.wait);
        const RunRecord space = Run(w.before + "key Space\n" + w.after);
        for (const char* gesture : {"click 300 200", "rclick 300 200", "tap 5 5"}) {
            SCOPED_TRACE(gesture);
            ExpectSameRun(space, Run(w.before + gesture + "\n" + w.after));
        }
        // Moving alone goes on with nothing.
        const RunRecord moved = Run(w.before + "point 300 200\n" + w.after);
        ASSERT_FALSE(moved.events.empty());
        EXPECT_EQ(moved.events.back(), "unplugged");
    }
}

// The report of a missing title picture waits for a key: a click ends it too.
TEST_F(Pointer, AClickEndsTheFileErrorReport) {
    std::filesystem::remove(scratch.Path() / "TITLE.DAT");
    const RunRecord space = Run("key Space\n");
    const RunRecord clicked = Run("click 100 100\n");
    const RunRecord waiting = Run("point 100 100\n");
    ASSERT_FALSE(space.events.empty());
    EXPECT_EQ(space.events.back().rfind("exit ", 0), 0u);
    ExpectSameRun(space, clicked);
    ASSERT_FALSE(waiting.events.empty());
    EXPECT_EQ(waiting.events.back(), "unplugged");
}

// Input made while the program is busy reaches it in the order it was made:
// two mouse steps and Enter at the main menu are the Messier quiz whether the
// program waits between them or takes them queued at once, at the menu or
// typed ahead at the title.
TEST_F(Pointer, InputQueuedTogetherComesInTheOrderItWasMade) {
    const RunRecord byDigit = Run(std::string(kToMenu) + "key 3\nsnap after\n");
    const std::vector<std::string> scripts = {
        std::string(kToMenu) + "mouse down\nmouse down\nkey Enter\nsnap after\n",
        std::string(kToMenu) + "mouse down\nsnap a\nmouse down\nsnap b\nkey Enter\nsnap after\n",
        "key Esc\nmouse down\nmouse down\nkey Enter\nsnap menu\nsnap after\n",
        std::string(kToMenu) + "point " + Cell(40, 20) + "\nmouse down\nmouse down\nkey Enter\n" +
            "snap after\n",
    };
    for (const std::string& script : scripts) {
        SCOPED_TRACE(script);
        const RunRecord run = Run(script);
        EXPECT_EQ(run.events, byDigit.events);
        EXPECT_TRUE(run.snaps.at("after") == byDigit.snaps.at("after"));
    }
}

// A click acts on the screen it was aimed at: the second click of a double
// click (two click lines at one place, nothing between) never chooses on the
// screen the first one opened, wherever it is made. Each run with a double
// click is the run with one click, snapshot for snapshot.
TEST_F(Pointer, ADoubleClickDoesWhatOneClickDoes) {
    struct Case {
        std::string where;
        std::string before;  // the script up to the screen clicked on
        std::string at;      // the place clicked
    };
    std::vector<Case> cases = {
        // The middle of the title is "3 Messier Quiz" of the menu after it.
        {"the title", "snap title\n", "320 240"},
        // The score window's middle is over "3 Messier Quiz" as well.
        {"the score window", "key Esc\nkey 1\ntype UMa\nkey Enter\nkey Esc\nsnap score\n",
         Cell(40, 13)},
    };
    for (int item = 1; item <= 6; ++item) {
        cases.push_back({"main menu item " + std::to_string(item), kToMenu,
                         Cell(kMenuColumn, kMainFirstRow + item - 1)});
    }
    for (int item = 1; item <= 5; ++item) {
        cases.push_back({"configuration menu item " + std::to_string(item), kToConfig,
                         Cell(kMenuColumn, kConfigFirstRow + item - 1)});
    }
    cases.push_back({"Numbers of the Messier choice", kToChoice, Cell(45, 5)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::string once = c.before + "click " + c.at + "\nsnap after\n";
        const std::string twice = c.before + "click " + c.at + "\nclick " + c.at + "\nsnap after\n";
        const RunRecord one = Run(once);
        ExpectSameRun(one, Run(twice));
        // A tap twice is a double tap, and a triple click no more than one.
        ExpectSameRun(one, Run(c.before + "tap " + c.at + "\ntap " + c.at + "\nsnap after\n"));
        ExpectSameRun(one, Run(c.before + "click " + c.at + "\nclick " + c.at + "\nclick " + c.at +
                               "\nsnap after\n"));
    }
    // Looked at in between (a snap), the second click is one of its own: on
    // the menu the title's click opened it chooses "3 Messier Quiz".
    const RunRecord looked =
        Run("click 320 240\nsnap menu\nclick " + Cell(40, 13) + "\nsnap after\n");
    ExpectSameRun(Run("key Esc\nsnap menu\nkey 3\nsnap after\n"), looked);
}

// A click typed ahead with Escape over a chart is for the chart, which has
// gone when it is read: it is dropped, and the main menu stays, even where
// the click lies over "6 End Program".
TEST_F(Pointer, AClickTypedAheadOverAChartIsDropped) {
    // Row 16 of the text screen, "6 End Program", lies at y 288-306 of the chart.
    const std::string toChart = "key Esc\nkey 4\ntype Ori\nkey Enter\nsnap chart\n";
    const RunRecord keyed = Run(toChart + "key Esc\nsnap after\n");
    const RunRecord clicked = Run(toChart + "key Esc\nclick 316 297\nsnap after\n");
    ExpectSameRun(keyed, clicked);
    ASSERT_FALSE(clicked.events.empty());
    EXPECT_EQ(clicked.events.back(), "unplugged") << "the program ended";
    EXPECT_NE(clicked.snaps.at("after").find("6 End Program"), std::string::npos);
}

}  // namespace
