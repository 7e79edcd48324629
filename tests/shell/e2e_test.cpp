// The tutor end to end through zenthora-script: the scripts under
// tests/e2e/scripts run on a copy of the data files, and the snapshots and
// the events log they leave are checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/script_run.h"
#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;

using zentest::Lines;
using zentest::ReadFile;
using zentest::TextSnap;

// Repeats a whole string rather than one char, because a box-drawing character is three bytes in
// UTF-8 and an attribute is two hex digits. A count of zero gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

// A row of the main menu's box: inside is the text after the left border,
// fill the blanks up to the right border.
std::string MenuLine(const std::string& inside, int fill) {
    // The row must come to 80 columns: 24 + 1 + 28 + 1 + 26. So inside and fill together make 28
    // columns, and the caller counts fill by hand because ► is three bytes but one column: " ► 1
    // Constellation Quiz" is 23 columns and takes 5.
    return std::string(24, ' ') + "║" + inside + std::string(static_cast<size_t>(fill), ' ') + "║" +
           std::string(26, ' ');
}

class ScriptRun : public ::testing::Test {
   protected:
    void SetUp() override {
        // A fatal failure in SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(fs::exists(zentest::kScriptDriver))
            << zentest::kScriptDriver << " is not built";
        root = zentest::MakeTempDir("zen-e2e");
        ASSERT_FALSE(root.empty());
        data = root + "/data";
        out = root + "/out";
        ASSERT_TRUE(zentest::CopyDataFiles(data));
        ASSERT_TRUE(fs::exists(data + "/TITLE.DAT"));
    }
    void TearDown() override {
        fs::remove_all(root);
    }

    // Runs a script; the driver's own exit status (0 when it wrote its
    // output), what it printed kept in output.
    int Run(const std::string& script, const std::string& arg = "") {
        const zentest::ProgramResult run = zentest::RunScript({data, script, out, 7, arg});
        output = run.out + run.err;
        return run.exitCode;
    }

    // Reads the log afresh on each call, so it shows the latest Run. The tutor's own exit is the
    // "exit 0" line here, apart from the driver's status that Run returns.
    std::vector<std::string> Events() {
        return Lines(ReadFile(out + "/events.log"));
    }

    std::string root, data, out, output;
};

TEST_F(ScriptRun, StartTitleKeyMainMenuEscapeAndEnd) {
    ASSERT_EQ(Run("mainmenu.zs"), 0) << output;
    // The whole log is compared, so a stray tone or an extra mode change fails too.
    const std::vector<std::string> expectedEvents = {"mode graphics", "mode text", "exit 0"};
    EXPECT_EQ(Events(), expectedEvents);
    EXPECT_TRUE(fs::exists(out + "/title.png"));

    const TextSnap menu = zentest::ReadTextSnap(out + "/menu.txt");
    // Fatal, since the rows are indexed without further checks below.
    ASSERT_EQ(menu.rows.size(), 25u);
    const std::vector<std::string> expectedRows = {
        std::string(24, ' ') + "╔" + Repeat("═", 28) + "╗" + std::string(26, ' '),
        MenuLine("    The Kelvane Zenthora", 4),
        MenuLine("         MAIN MENU", 10),
        MenuLine("", 28),
        MenuLine(" ► 1 Constellation Quiz", 5),
        MenuLine("   2 Star Quiz", 14),
        MenuLine("   3 Messier Quiz", 11),
        MenuLine("   4 Constellation Charts", 3),
        MenuLine("   5 Configuration", 10),
        MenuLine("   6 End Program", 12),
        MenuLine("", 28),
        std::string(24, ' ') + "╚" + Repeat("═", 28) + "╝" + std::string(26, ' '),
    };
    // Screen rows count from 1 and both vectors from 0: row 7 is rows[6] and expectedRows[0], row
    // 18 is rows[17] and expectedRows[11].
    for (int row = 7; row <= 18; ++row) {
        EXPECT_EQ(menu.rows[static_cast<size_t>(row - 1)],
                  expectedRows[static_cast<size_t>(row - 7)])
            << "row " << row;
    }
    // The screen's first and last rows and the two that touch the box must be blank.
    for (int row : {1, 6, 19, 25}) {
        EXPECT_EQ(menu.rows[static_cast<size_t>(row - 1)], std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(menu.attrs[static_cast<size_t>(row - 1)], Repeat("0E", 80)) << "row " << row;
    }
    // Attrs takes a row and its first and last columns, both included: 25 to 54 is the box with
    // its borders, 30 cells of two hex digits each.
    EXPECT_EQ(menu.Attrs(7, 25, 54), Repeat("0E", 30));
    EXPECT_EQ(menu.Attrs(8, 25, 54), "0E" + Repeat("0C", 28) + "0E");
    // One column more on either side, 32 cells: outside, border, blank, the marker in 4E, 24 cells
    // of bar in 4F, two blanks, border, outside.
    EXPECT_EQ(menu.Attrs(11, 24, 55), "0E0E0C4E" + Repeat("4F", 24) + "0C0C0E0E");
    EXPECT_EQ(menu.Attrs(16, 25, 54), "0E" + Repeat("0C", 28) + "0E");
    EXPECT_EQ(menu.Attrs(18, 25, 54), Repeat("0E", 30));

    const TextSnap escape = zentest::ReadTextSnap(out + "/escape.txt");
    // Escape only moves the mark: item 1 loses both marker and bar, and End Program gains them.
    EXPECT_EQ(escape.rows[10], MenuLine("   1 Constellation Quiz", 5));
    EXPECT_EQ(escape.rows[15], MenuLine(" ► 6 End Program", 12));
    EXPECT_EQ(escape.Attrs(16, 26, 53), "0C4E" + Repeat("4F", 24) + "0C0C");
    EXPECT_EQ(escape.Attrs(11, 26, 53), Repeat("0C", 28));

    const TextSnap end = zentest::ReadTextSnap(out + "/end.txt");
    for (int row = 1; row <= 25; ++row) {
        EXPECT_EQ(end.rows[static_cast<size_t>(row - 1)], std::string(80, ' ')) << "row " << row;
    }
}

TEST_F(ScriptRun, QuietSwitchSilencesTheRefusalBeep) {
    struct Case {
        const char* arg;
        int beeps;
    } cases[] = {{"", 1}, {"quiet", 0}, {"/Q", 0}, {"x", 1}};
    for (const Case& c : cases) {
        // Clears the previous case's log and snapshots, so that they cannot stand in for this
        // one's.
        fs::remove_all(out);
        ASSERT_EQ(Run("quiet.zs", c.arg), 0) << output;
        int high = 0;
        int low = 0;
        // Tones are counted, not just looked for, so a doubled beep fails as well.
        for (const std::string& e : Events()) {
            high += e == "tone 800 150" ? 1 : 0;
            low += e == "tone 600 100" ? 1 : 0;
        }
        EXPECT_EQ(high, c.beeps) << '"' << c.arg << '"';
        EXPECT_EQ(low, c.beeps) << '"' << c.arg << '"';
        ASSERT_FALSE(Events().empty());
        EXPECT_EQ(Events().back(), "exit 0") << '"' << c.arg << '"';
        // The refused letter left the field as it was (Y as shipped) and the
        // cursor in it. Column c of row 11 is byte c + 1: one three-byte
        // border character stands before it.
        const TextSnap refused = zentest::ReadTextSnap(out + "/refused.txt");
        EXPECT_EQ(refused.rows[10].substr(28, 15), "Coordinate Grid");
        // Byte 44 is column 43, the same cell whose attribute is checked next.
        EXPECT_EQ(refused.rows[10].substr(44, 1), "Y");
        EXPECT_EQ(refused.Attrs(11, 43, 43), "4E");
    }
}

TEST_F(ScriptRun, MainMenuReturnsWithItemOneAfterConfiguration) {
    ASSERT_EQ(Run("modes.zs"), 0) << output;
    const TextSnap config = zentest::ReadTextSnap(out + "/configuration.txt");
    EXPECT_NE(config.rows[9].find("Configuration MENU"), std::string::npos);
    const TextSnap after = zentest::ReadTextSnap(out + "/after-configuration.txt");
    EXPECT_NE(after.rows[8].find("MAIN MENU"), std::string::npos);
    // The mark is back on item 1, not left on Configuration.
    EXPECT_EQ(after.rows[10], MenuLine(" ► 1 Constellation Quiz", 5));
    EXPECT_EQ(Events().back(), "exit 0");
}

}  // namespace
