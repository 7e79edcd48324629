// The tutor end to end through zenthora-script: the scripts under
// tests/e2e/scripts run on a copy of the data files, and the snapshots and
// the events log they leave are checked.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "shell_fixture.h"

namespace {

namespace fs = std::filesystem;

const std::string kScriptBin = std::string(ZEN_BINARY_DIR) + "/zenthora-script";
const std::string kScripts = std::string(ZEN_SOURCE_DIR) + "/tests/e2e/scripts";

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// A snapshot of the text screen: 25 rows of characters (UTF-8), then 25 rows
// of attributes in hex.
struct TextSnap {
    std::vector<std::string> rows;
    std::vector<std::string> attrs;
};

TextSnap ReadSnap(const std::string& path) {
    const std::vector<std::string> lines = Lines(ReadAll(path));
    TextSnap snap;
    if (lines.size() < 51 || lines[25] != "--") {
        ADD_FAILURE() << path << " is no text screen snapshot";
        return snap;
    }
    snap.rows.assign(lines.begin(), lines.begin() + 25);
    snap.attrs.assign(lines.begin() + 26, lines.begin() + 51);
    return snap;
}

// Columns col1-col2 (1-based) of a row of attributes.
std::string Attrs(const TextSnap& snap, int row, int col1, int col2) {
    return snap.attrs[static_cast<size_t>(row - 1)].substr(
        static_cast<size_t>(2 * (col1 - 1)), static_cast<size_t>(2 * (col2 - col1 + 1)));
}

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
    return std::string(24, ' ') + "║" + inside + std::string(static_cast<size_t>(fill), ' ') + "║" +
           std::string(26, ' ');
}

class ScriptRun : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(fs::exists(kScriptBin)) << kScriptBin << " is not built";
        char pattern[] = "/tmp/zen-e2e-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        data = root + "/data";
        out = root + "/out";
        fs::create_directories(data);
        for (const fs::directory_entry& e : fs::directory_iterator(ZEN_DATA_DIR)) {
            fs::copy_file(e.path(), data + "/" + e.path().filename().string());
        }
        if (!fs::exists(data + "/TITLE.DAT")) {
            // Until the data files bring their own picture, a plain one will do.
            const std::vector<uint8_t> pcx = shelltest::TitlePicture();
            std::ofstream title(data + "/TITLE.DAT", std::ios::binary);
            title.write(reinterpret_cast<const char*>(pcx.data()), static_cast<long>(pcx.size()));
        }
    }
    void TearDown() override {
        fs::remove_all(root);
    }

    // Runs a script; the driver's own exit status (0 when it wrote its output).
    int Run(const std::string& script, const std::string& arg = "") {
        std::string command = "'" + kScriptBin + "' --seed 7 --data '" + data + "'";
        if (!arg.empty()) {
            command += " --arg '" + arg + "'";
        }
        command +=
            " '" + kScripts + "/" + script + "' '" + out + "' > '" + root + "/stdout.txt' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::vector<std::string> Events() {
        return Lines(ReadAll(out + "/events.log"));
    }

    std::string root, data, out;
};

TEST_F(ScriptRun, StartTitleKeyMainMenuEscapeAndEnd) {
    ASSERT_EQ(Run("mainmenu.zs"), 0) << ReadAll(root + "/stdout.txt");
    const std::vector<std::string> expectedEvents = {"mode graphics", "mode text", "exit 0"};
    EXPECT_EQ(Events(), expectedEvents);
    EXPECT_TRUE(fs::exists(out + "/title.png"));

    const TextSnap menu = ReadSnap(out + "/menu.txt");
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
    for (int row = 7; row <= 18; ++row) {
        EXPECT_EQ(menu.rows[static_cast<size_t>(row - 1)],
                  expectedRows[static_cast<size_t>(row - 7)])
            << "row " << row;
    }
    for (int row : {1, 6, 19, 25}) {
        EXPECT_EQ(menu.rows[static_cast<size_t>(row - 1)], std::string(80, ' ')) << "row " << row;
        EXPECT_EQ(menu.attrs[static_cast<size_t>(row - 1)], Repeat("0E", 80)) << "row " << row;
    }
    EXPECT_EQ(Attrs(menu, 7, 25, 54), Repeat("0E", 30));
    EXPECT_EQ(Attrs(menu, 8, 25, 54), "0E" + Repeat("0C", 28) + "0E");
    EXPECT_EQ(Attrs(menu, 11, 24, 55), "0E0E0C4E" + Repeat("4F", 24) + "0C0C0E0E");
    EXPECT_EQ(Attrs(menu, 16, 25, 54), "0E" + Repeat("0C", 28) + "0E");
    EXPECT_EQ(Attrs(menu, 18, 25, 54), Repeat("0E", 30));

    const TextSnap escape = ReadSnap(out + "/escape.txt");
    EXPECT_EQ(escape.rows[10], MenuLine("   1 Constellation Quiz", 5));
    EXPECT_EQ(escape.rows[15], MenuLine(" ► 6 End Program", 12));
    EXPECT_EQ(Attrs(escape, 16, 26, 53), "0C4E" + Repeat("4F", 24) + "0C0C");
    EXPECT_EQ(Attrs(escape, 11, 26, 53), Repeat("0C", 28));

    const TextSnap end = ReadSnap(out + "/end.txt");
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
        fs::remove_all(out);
        ASSERT_EQ(Run("quiet.zs", c.arg), 0) << ReadAll(root + "/stdout.txt");
        int high = 0;
        int low = 0;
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
        const TextSnap refused = ReadSnap(out + "/refused.txt");
        EXPECT_EQ(refused.rows[10].substr(28, 15), "Coordinate Grid");
        EXPECT_EQ(refused.rows[10].substr(44, 1), "Y");
        EXPECT_EQ(Attrs(refused, 11, 43, 43), "4E");
    }
}

TEST_F(ScriptRun, MainMenuReturnsWithItemOneAfterConfiguration) {
    ASSERT_EQ(Run("modes.zs"), 0) << ReadAll(root + "/stdout.txt");
    const TextSnap config = ReadSnap(out + "/configuration.txt");
    EXPECT_NE(config.rows[9].find("Configuration MENU"), std::string::npos);
    const TextSnap after = ReadSnap(out + "/after-configuration.txt");
    EXPECT_NE(after.rows[8].find("MAIN MENU"), std::string::npos);
    EXPECT_EQ(after.rows[10], MenuLine(" ► 1 Constellation Quiz", 5));
    EXPECT_EQ(Events().back(), "exit 0");
}

}  // namespace
