// The script reader of the headless driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/headless/key_script.h"
#include "machine/machine_fixture.h"

using hosts::ScriptCommand;

namespace {

// A refused script fails the calling test without stopping it, so callers check the number of
// commands before they index the result.
std::vector<ScriptCommand> Parse(const std::string& text) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_TRUE(hosts::ParseScript(text, &commands, &error)) << error;
    return commands;
}

std::string ErrorOf(const std::string& text) {
    std::vector<ScriptCommand> commands;
    std::string error;
    EXPECT_FALSE(hosts::ParseScript(text, &commands, &error)) << text;
    return error;
}

}  // namespace

TEST(ParseScript, ReadsEveryCommandAndSkipsCommentsAndBlanks) {
    const auto c = Parse(
        "# a comment\n"
        "\n"
        "   \n"
        "key Enter  F1 Ctrl-Y x\n"
        "type  Vega, a\r\n"
        "mouse lbutton\n"
        "ticks 18\n"
        "  snap menu-1\n");
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].kind, ScriptCommand::kKeys);
    // Comments and blank lines count towards the line number: three of them come before this
    // command.
    EXPECT_EQ(c[0].lineNumber, 4);
    // Each key holds the scan code in its high byte and the character in its low byte: Enter is
    // 0x1C and 0x0D, while F1 has no character and leaves the low byte 0.
    EXPECT_EQ(c[0].keys, (std::vector<uint16_t>{0x1C0D, 0x3B00, 0x1519, 0x2D78}));
    // type keeps everything after its one blank, blanks included.
    ASSERT_EQ(c[1].keys.size(), 8u);
    // The eight keys are " Vega, a"; the carriage return before the newline is not typed.
    EXPECT_EQ(c[1].keys[0] & 0xFF, ' ');
    EXPECT_EQ(c[1].keys[1], 0x2F56);  // V
    EXPECT_EQ(c[1].keys[6] & 0xFF, ' ');
    EXPECT_EQ(c[1].keys[7] & 0xFF, 'a');
    EXPECT_EQ(c[2].kind, ScriptCommand::kMouse);
    EXPECT_EQ(c[2].mouse, machine::MouseEvent::LeftButton);
    EXPECT_EQ(c[3].kind, ScriptCommand::kTicks);
    EXPECT_EQ(c[3].ticks, 18);
    EXPECT_EQ(c[4].kind, ScriptCommand::kSnap);
    EXPECT_EQ(c[4].name, "menu-1");
    EXPECT_EQ(c[4].lineNumber, 8);
}

TEST(ParseScript, TypeTurnsUtf8IntoCodePage437) {
    const auto c = Parse("type \xC3\xA9\xC2\xB0\n");  // é °
    ASSERT_EQ(c.size(), 1u);
    // Two UTF-8 bytes become one key, here with the character alone and a scan code of 0.
    EXPECT_EQ(c[0].keys, (std::vector<uint16_t>{0x82, 0xF8}));
}

TEST(ParseScript, ReportsTheFirstBadLineWithItsNumber) {
    EXPECT_EQ(ErrorOf("key Enter\nkey Foo\n"), "line 2: unknown key name \"Foo\"");
    EXPECT_EQ(ErrorOf("press Enter"), "line 1: unknown command \"press\"");
    EXPECT_NE(ErrorOf("key\n").find("line 1:"), std::string::npos);
    EXPECT_NE(ErrorOf("mouse middle").find("mouse"), std::string::npos);
    EXPECT_NE(ErrorOf("mouse").find("mouse"), std::string::npos);
    // In turn: no count, a negative one, trailing letters, two counts, and one too large for 32
    // bits.
    for (const char* bad : {"ticks", "ticks -1", "ticks 3x", "ticks 1 2", "ticks 99999999999"}) {
        EXPECT_NE(ErrorOf(bad).find("ticks"), std::string::npos) << bad;
    }
    // A snapshot needs exactly one name, with no slash and no leading dot.
    for (const char* bad : {"snap", "snap a b", "snap ../x", "snap a/b", "snap .hidden"}) {
        EXPECT_NE(ErrorOf(bad).find("snap"), std::string::npos) << bad;
    }
    // The euro sign is well-formed UTF-8 but has no place in code page 437; the second text ends
    // after a lead byte.
    EXPECT_NE(ErrorOf("type \xE2\x82\xAC").find("line 1"), std::string::npos);  // euro sign
    EXPECT_NE(ErrorOf("type \xC3").find("line 1"), std::string::npos);          // cut-off UTF-8
}

namespace {

// A stand-in program: reads keys for ever, noting each with the clock, and
// ends with exit code 3 on q. The script's snapshots note the clock too.
class ScriptRunTest : public MachineTest {
   protected:
    // The loop has no exit of its own: a ProgramEnd exception leaves it, whether q was read or the
    // script ran out of input.
    void Run(const std::string& text, bool snapsSucceed = true) {
        std::string error;
        ASSERT_TRUE(hosts::ParseScript(text, &run.commands, &error)) << error;
        // The name is logged before the result is returned, so a failed snapshot appears in the
        // log too.
        run.snap = [this, snapsSucceed](const std::string& name) {
            log.push_back(name + "@" + std::to_string(machine::BiosTicks()));
            return snapsSucceed;
        };
        backend.SetStarved([this] { hosts::FeedScript(&run, &backend); });
        try {
            for (;;) {
                const char ch = static_cast<char>(machine::ReadBiosKey() & 0xFF);
                log.push_back(std::string(1, ch) + "@" + std::to_string(machine::BiosTicks()));
                if (ch == 'q') {
                    machine::Exit(3);
                }
            }
        } catch (const machine::ProgramEnd&) {
        }
        // Snapshots still waiting when the program ends are taken here, which is why this call
        // comes after the loop.
        hosts::FinishScript(&run);
    }

    hosts::ScriptRun run;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(ScriptRunTest, InputTicksAndSnapshotsKeepTheScriptsOrder) {
    // The clock moves only by the ticks commands: 3 before c, then 2 more, so s3 is noted at 5.
    // Without a q the run ends as unplugged, not with an exit code.
    Run("snap s0\nkey a b\nticks 3\nkey c\nsnap s1\nsnap s2\nticks 2\nsnap s3\n");
    EXPECT_EQ(log, (std::vector<std::string>{"s0@0", "a@0", "b@0", "c@3", "s1@3", "s2@3", "s3@5"}));
    EXPECT_EQ(backend.Events(), (std::vector<std::string>{"unplugged"}));
    EXPECT_TRUE(run.failure.empty());
}

TEST_F(ScriptRunTest, SnapshotsAfterTheEndShowTheFinalScreen) {
    // After q the key y is never read and the 4 ticks do not pass, so the last snapshot is still
    // noted at 0.
    Run("key x\nsnap before\ntype q\nsnap after\nkey y\nticks 4\nsnap last\n");
    EXPECT_EQ(log, (std::vector<std::string>{"x@0", "before@0", "q@0", "after@0", "last@0"}));
    EXPECT_EQ(backend.Events(), (std::vector<std::string>{"exit 3"}));
}

TEST_F(ScriptRunTest, AFailedSnapshotStopsTheRun) {
    // The first snapshot fails, so neither the key a nor the second snapshot reaches the log, and
    // the failure holds the failed snapshot's name.
    Run("snap first\nkey a\nsnap second\n", false);
    EXPECT_EQ(log, (std::vector<std::string>{"first@0"}));
    EXPECT_EQ(run.failure, "first");
    EXPECT_EQ(backend.Events(), (std::vector<std::string>{"unplugged"}));
}
