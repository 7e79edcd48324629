// Mouse events while the program reads the keyboard alone: at the title, in
// the four modes' answer lines, in the number prompt, on the pages of the F1
// lists, at the pause after a result and in the score window. Nothing reads
// the mouse there, so a run with mouse events between its keys must be the
// very run without them: the same screens at every snapshot and the same
// events, and no click kept for the main menu afterwards. (A wait that ended
// at once on a mouse event would spin; the headless machine stops such a run.)
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "common/scratch.h"
#include "script_record.h"

namespace {

// The script without its mouse lines.
std::string WithoutMouse(const std::string& script) {
    std::istringstream in(script);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("mouse ", 0) != 0) {
            out += line + "\n";
        }
    }
    return out;
}

class MouseAtKeyWaits : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Enter("zen-mouse"));
        ASSERT_TRUE(zentest::CopyDataFiles(scratch.Path()));
    }
    void TearDown() override {
        machine::Install(nullptr);
    }

    zentest::ScratchFolder scratch;
};

TEST_F(MouseAtKeyWaits, ChangeNothingInAnyMode) {
    struct Case {
        const char* what;
        std::string script;
    };
    // A snapshot before each mouse line makes the program wait first, so the
    // mouse event comes while it waits for a key.
    const std::vector<Case> cases = {
        {"title and main menu",
         "snap t\nmouse lbutton\nsnap t1\nmouse down\nsnap t2\nkey Esc\n"
         "snap menu\nkey 6\n"},
        {"constellation quiz",
         "key Esc\nkey 1\nsnap q\nmouse right\nsnap q1\ntype U\nmouse lbutton\nsnap q2\n"
         "type Ma\nmouse rbutton\nsnap q3\nkey Enter\nsnap r\nmouse lbutton\nsnap r1\n"
         "key Esc\nsnap score\nmouse lbutton\nsnap s1\nmouse down\nsnap s2\nkey Space\n"
         "snap menu\nkey 6\n"},
        {"constellation quiz, clicks queued with the keys",
         "key Esc\nkey 1\nsnap q\ntype U\nmouse lbutton\ntype Ma\nmouse lbutton\nkey Enter\n"
         "snap r\nmouse lbutton\nkey Space\nsnap q2\nkey Enter\nsnap r2\nmouse lbutton\n"
         "key Esc\nsnap score\nmouse lbutton\nkey Space\nsnap menu\nkey 6\n"},
        {"constellation quiz, a click queued at the menu with all the keys",
         "key Esc\nsnap menu0\nkey 1\nmouse lbutton\ntype UMa\nkey Enter\nkey Esc\n"
         "key Space\nsnap menu\nkey 6\n"},
        {"star quiz, its prompt and its list",
         "key Esc\nkey 2\nsnap limit\nmouse up\nsnap l1\ntype 2\nmouse lbutton\nsnap l2\n"
         "key Enter\nsnap q\nmouse left\nsnap q1\nkey F1\nsnap list\nmouse lbutton\n"
         "snap list1\nkey Space\nsnap list2\nmouse down\nsnap list3\nkey Esc\nsnap q2\n"
         "type Vega\nmouse up\nsnap q3\nkey Enter\nsnap r\nmouse lbutton\nsnap r1\nkey Esc\n"
         "snap score\nmouse rbutton\nsnap s1\nkey Enter\nsnap menu\nkey 6\n"},
        {"Messier quiz on both",
         "key Esc\nkey 3\nsnap choice\nkey Enter\nsnap number\nmouse lbutton\nsnap n1\n"
         "type 4\nmouse right\nsnap n2\ntype 0\nkey Enter\nsnap r0\nmouse lbutton\n"
         "snap r01\nkey Space\nsnap type\nmouse lbutton\nsnap t1\nkey F1\nsnap types\nmouse "
         "down\nsnap types1\nkey Space\nsnap t2\n"
         "type dbl\nmouse up\nsnap t3\nkey Enter\nsnap r\nmouse lbutton\nsnap r1\nkey Esc\n"
         "snap score\nmouse lbutton\nsnap s1\nkey Enter\nsnap menu\nkey 6\n"},
        {"chart browser",
         "key Esc\nkey 4\nsnap first\nmouse lbutton\nsnap f1\ntype an\nmouse down\nsnap f2\n"
         "type d\nkey F1\nsnap list\nmouse rbutton\nsnap list1\nkey Esc\nsnap f3\nkey Enter\n"
         "snap and\nmouse lbutton\nsnap a1\nmouse lbutton\nsnap a2\nkey Esc\nsnap menu\n"
         "key 6\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const shelltest::RunRecord plain = shelltest::RunScriptInProcess(WithoutMouse(c.script));
        const shelltest::RunRecord mouse = shelltest::RunScriptInProcess(c.script);
        ASSERT_FALSE(plain.events.empty());
        EXPECT_EQ(plain.events.back(), "exit 0");  // every case ends at End Program
        shelltest::ExpectSameRun(plain, mouse);
    }
}

}  // namespace
