// The configuration menu and form from end to end: the whole program run by
// zenthora-script on the scripts tests/e2e/scripts/config_*.txt, in a scratch
// copy of the data folder, judged by its event record, its screens and the
// CONFIG.DAT it leaves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/script_run.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> ReadLines(const fs::path& path) {
    return zentest::Lines(zentest::ReadFile(path));
}

// A row of the form's box as a snapshot shows it: the 30 columns inside the
// double lines, blanks on both sides.
std::string FormRow(const std::string& inside) {
    // The pieces add up to the 80 columns of a row: 24 + 1 + 30 + 1 + 24. `inside` must therefore
    // fill exactly 30 columns, padding included.
    return std::string(24, ' ') + "║" + inside + "║" + std::string(24, ' ');
}

// A file that cannot be opened gives an empty vector, which the callers' size checks then catch.
std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Each test gets its own scratch folder: the program reads and writes `data`, and its event log
// and snapshots land in `out`. A test first runs its script, then compares what is left in both
// with `original`, the CONFIG.DAT bytes taken before the run.
class ConfigScriptTest : public ::testing::Test {
   protected:
    void SetUp() override {
        folder = zentest::MakeTempDir("config_script_test");
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(zentest::CopyDataFiles(folder / "data"));
        ASSERT_TRUE(fs::exists(folder / "data" / "TITLE.DAT"));
        original = ReadBytes(folder / "data" / "CONFIG.DAT");
        // Four records of 11 bytes, one per mode; the record of mode m starts at byte 11 * (m -
        // 1). The fixed offsets in the tests rely on this size.
        ASSERT_EQ(original.size(), 44u);
    }
    void TearDown() override {
        fs::remove_all(folder);
    }

    // Runs one script of tests/e2e/scripts; false when the driver failed.
    bool RunScript(const std::string& name, const std::string& arg = "") {
        const zentest::ProgramResult run = zentest::RunScript(
            {(folder / "data").string(), name, (folder / "out").string(), 1, arg});
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value; the caller stops the test on false.
        EXPECT_TRUE(run.exitCode == 0) << name << "\n" << run.out << run.err;
        return run.exitCode == 0;
    }
    std::vector<std::string> Events() {
        return ReadLines(folder / "out" / "events.log");
    }
    // Row (1-25) of a text snapshot, and its attributes as hex pairs.
    std::string SnapRow(const std::string& snap, int row) {
        const std::vector<std::string> lines = ReadLines(folder / "out" / (snap + ".txt"));
        // A snapshot that is missing or too short yields an empty string, so the comparison fails
        // instead of reading past the end.
        return static_cast<int>(lines.size()) >= row ? lines[static_cast<size_t>(row - 1)] : "";
    }
    std::string SnapAttrs(const std::string& snap, int row) {
        return SnapRow(snap, row + 26);
    }
    std::vector<uint8_t> Config() {
        return ReadBytes(folder / "data" / "CONFIG.DAT");
    }
    // Everything but the record of one mode is as it was.
    void ExpectOtherRecordsKept(int mode) {
        const std::vector<uint8_t> now = Config();
        ASSERT_EQ(now.size(), 44u);
        for (int i = 0; i < 44; ++i) {
            // For mode 3 this skips bytes 22 to 32, where i / 11 is 2.
            if (i / 11 != mode - 1) {
                EXPECT_EQ(now[static_cast<size_t>(i)], original[static_cast<size_t>(i)])
                    << "byte " << i;
            }
        }
    }

    fs::path folder;
    std::vector<uint8_t> original;
};

TEST_F(ConfigScriptTest, TheMessierQuizOptionsAreEditedAndSaved) {
    ASSERT_TRUE(RunScript("config_edit_mode3.txt"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"mode graphics", "mode text",
                                                  "write CONFIG.DAT 22 11", "exit 0"}));
    const std::vector<uint8_t> now = Config();
    ASSERT_EQ(now.size(), 44u);
    const std::vector<uint8_t> record(now.begin() + 22, now.begin() + 33);
    // Both numbers are 16-bit, low byte first: 45 is 45, 0 and -20 is 0xFFEC, stored as EC FF.
    // Byte 31 is the Messier Objects letter, which the edits leave alone, so it is compared with
    // the file's own value.
    EXPECT_EQ(record, (std::vector<uint8_t>{45, 0, 0xEC, 0xFF, 'N', '1', 'A', 'N', 'N',
                                            original[31], 'Y'}));
    ExpectOtherRecordsKept(3);

    // The form before and after the edits, and the menu after it.
    EXPECT_EQ(SnapRow("form", 4), FormRow("       Mess. Quiz Config.     "));
    EXPECT_EQ(SnapRow("edited", 7), FormRow(" Field 45· degrees (15 - 180) "));
    EXPECT_EQ(SnapRow("edited", 9), FormRow(" South Limit   -20 (-90 - 45) "));
    EXPECT_EQ(SnapRow("edited", 11), FormRow(" Coordinate Grid N (Y/N)      "));
    EXPECT_EQ(SnapRow("edited", 23), FormRow(" Messier Labels  Y (Y/N)      "));
    // Offset 64 is column 33, and six digits cover the field's three cells.
    EXPECT_EQ(SnapAttrs("edited", 7).substr(64, 6), "4E4E4E");  // Field is current again
    EXPECT_EQ(SnapRow("edited", 52), "cursor 33 7 underline");
    EXPECT_EQ(SnapRow("back", 12),
              std::string(24, ' ') + "║ ► 1 Con. Quiz Config.      ║" + std::string(26, ' '));
    // Rows 3, 6, 20 and 24 were covered by the form but lie outside the menu's box, so they show
    // that closing the form blanked them again.
    for (int row : {2, 3, 6, 20, 24}) {
        EXPECT_EQ(SnapRow("back", row), std::string(80, ' ')) << "row " << row;
        std::string blank;
        for (int col = 0; col < 80; ++col) {
            blank += "0E";
        }
        EXPECT_EQ(SnapAttrs("back", row), blank) << "row " << row;
    }
}

TEST_F(ConfigScriptTest, RefusalsAndTheRightButton) {
    ASSERT_TRUE(RunScript("config_refusals.txt"));
    // The 750 Hz tone belongs to the refused number, the 800 and 600 Hz pair to the refused
    // letter.
    EXPECT_EQ(Events(), (std::vector<std::string>{"mode graphics", "mode text", "tone 750 150",
                                                  "tone 800 150", "tone 600 100",
                                                  "write CONFIG.DAT 0 11", "exit 0"}));
    const std::string message =
        "Error value must be in the range 15 to 180 - press any key & correct";
    EXPECT_EQ(SnapRow("refused", 24), std::string(6, ' ') + message + std::string(6, ' '));
    EXPECT_EQ(SnapAttrs("refused", 24).substr(12, 2), "4E");
    EXPECT_EQ(SnapRow("refused", 52), "cursor 35 7 underline");
    // Byte 4 is the grid letter of mode 1: the refused key left it in place, and the cursor stays
    // in that field.
    EXPECT_EQ(SnapRow("grid", 11),
              FormRow(" Coordinate Grid " + std::string(1, original[4]) + " (Y/N)      "));
    EXPECT_EQ(SnapRow("grid", 52), "cursor 43 11 underline");
    const std::vector<uint8_t> now = Config();
    ASSERT_EQ(now.size(), 44u);
    EXPECT_EQ(now[0], 180);
    EXPECT_EQ(now[1], 0);
    ExpectOtherRecordsKept(1);
}

TEST_F(ConfigScriptTest, TheQuietSwitchSilencesARefusedLetter) {
    // Mode 2 this time: its record starts at byte 11, so its grid letter is byte 15. No tone may
    // appear among the events.
    ASSERT_TRUE(RunScript("config_quiet.txt", "q"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"mode graphics", "mode text",
                                                  "write CONFIG.DAT 11 11", "exit 0"}));
    EXPECT_EQ(SnapRow("grid", 11),
              FormRow(" Coordinate Grid " + std::string(1, original[15]) + " (Y/N)      "));
    // The record is written even though nothing changed, and must come out byte for byte the same.
    EXPECT_EQ(Config(), original);
}

}  // namespace
