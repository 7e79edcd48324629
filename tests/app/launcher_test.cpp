// The programs' front door: the tutor's command line, the test for a data
// folder, the user's configuration folder, and --data entering its folder.
#include "app/launcher.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "common/scratch.h"

namespace {

namespace fs = std::filesystem;

// One parse's outcome: the return value, the filled line, and the error text that the refusal
// tests compare.
struct Parsed {
    bool ok = false;
    app::TutorCommandLine line;
    std::string error;
};

// Runs the parser on args as a program start would, with the program's name put in front as
// argv[0]. The vector is taken by value because argv needs writable characters; {"q"} gives an
// argc of 2.
Parsed Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "zenthora");
    std::vector<char*> argv;
    // The pointers are taken after the insert, which moves the strings and would leave earlier
    // pointers dangling. Going by reference matters too: a copy's characters would die with each
    // round.
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    Parsed p;
    p.ok = app::ParseTutorCommandLine("zenthora", static_cast<int>(argv.size()), argv.data(),
                                      &p.line, &p.error);
    return p;
}

// Each row gives the words typed, then the expected folder, parameter, help and version. A lone
// "--" ends the options, so the "--data" after it is the parameter, while "--data" itself takes
// the next word even when that is "-h".
TEST(TutorCommandLine, LauncherOptionsAreTakenOutAndTheFirstOtherParameterIsTheProgramsOwn) {
    struct Case {
        std::vector<std::string> args;
        std::string dataDir;
        std::string parameter;
        bool help, version;
    };
    const Case cases[] = {
        {{}, "", "", false, false},
        {{"q"}, "", "q", false, false},
        {{"--data", "D", "q"}, "D", "q", false, false},
        {{"q", "--data", "D"}, "D", "q", false, false},
        {{"--data=D", "/Q", "second"}, "D", "/Q", false, false},
        {{"first", "q"},
         "",
         "first",
         false,
         false},                           // a Q in the second parameter is not looked at
        {{"-q"}, "", "-q", false, false},  // one dash: the program's
        {{"--", "--data"}, "", "--data", false, false},
        {{"--help", "q"}, "", "q", true, false},
        {{"-h"}, "", "", true, false},  // -h alone is the help, as people try first
        {{"q", "-h"}, "", "q", true, false},
        {{"-hq"}, "", "-hq", false, false},
        {{"--", "-h"}, "", "-h", false, false},
        {{"--data", "-h"}, "-h", "", false, false},
        {{"x", "--version"}, "", "x", false, true},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.args);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(p.line.dataDir, c.dataDir) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.line.parameter, c.parameter) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.line.help, c.help) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.line.version, c.version) << ::testing::PrintToString(c.args);
    }
}

TEST(TutorCommandLine, AnUnknownOptionOrAMissingFolderIsOneLineThatPointsAtHelp) {
    const struct {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"q", "--quiet"}, "zenthora: unknown option --quiet (see zenthora --help)"},
        {{"--data"}, "zenthora: --data needs a folder (see zenthora --help)"},
    };
    // The whole message is compared, so a change to its wording or to the program name in front
    // must be made here too.
    for (const auto& c : cases) {
        const Parsed p = Parse(c.args);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.error, c.error);
    }
}

// The first line must match as a whole: name, space, ZEN_VERSION and, optionally, "+g" with at
// least seven lowercase hex digits. The version is pasted into the pattern, so its dots match any
// character.
TEST(Launcher, TheVersionNamesTheProgramTheLicenceAndTheFontData) {
    const std::string text = app::VersionText("zenthora-chart");
    EXPECT_TRUE(std::regex_match(text.substr(0, text.find('\n')),
                                 std::regex("zenthora-chart " ZEN_VERSION "(\\+g[0-9a-f]{7,})?")))
        << text;
    EXPECT_NE(text.find("GNU GPL version 2 or later"), std::string::npos);
    EXPECT_NE(text.find("font data under the GNU GPL version 2"), std::string::npos);
    EXPECT_NE(text.find("BSD 3-Clause"), std::string::npos);
}

// Runs each test in a scratch folder and puts back the environment variables the tests change,
// since the environment and the current folder belong to the whole process and would leak into
// later tests.
class DataFolderTest : public ::testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(scratch.Enter("zen-launcher"));
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"}) {
            const char* value = getenv(name);
            // The value is copied, as a later setenv may invalidate getenv's pointer. The flag
            // tells an unset variable from one set to nothing, which the empty string alone
            // cannot.
            saved.push_back({name, value ? value : "", value != nullptr});
        }
    }
    void TearDown() override {
        for (const Saved& s : saved) {
            if (s.set) {
                setenv(s.name.c_str(), s.value.c_str(), 1);
            } else {
                // A variable that was unset is removed again; setting it to "" would leave it
                // present.
                unsetenv(s.name.c_str());
            }
        }
        scratch.Leave();
    }
    struct Saved {
        std::string name, value;
        bool set;
    };
    std::vector<Saved> saved;
    zentest::ScratchFolder scratch;
};

// A folder is taken for the run only when it holds every file the tutor
// reads: a stray STARS.DAT or TITLE.DAT in the current folder is not a data
// folder, and the installed data are read instead.
TEST_F(DataFolderTest, AFolderHoldsTheDataFilesOnlyWhenItHasEveryOne) {
    EXPECT_FALSE(app::HoldsDataFiles("."));
    const std::vector<std::string> names = {
        "TITLE.DAT", "STARS.DAT",    "MESSIER.DAT", "STARNAME.DAT", "LINES.DAT", "BOUNDS.DAT",
        "CONST.DAT", "CONSTLST.DAT", "STARLST.DAT", "MTYPELST.DAT", "CONFIG.DAT"};
    // Each round leaves out one name, expects a refusal, then adds that file and expects
    // acceptance. One byte of content is enough, so presence is what counts here and not a valid
    // format.
    for (const std::string& missing : names) {
        fs::create_directory("d");
        for (const std::string& name : names) {
            if (name != missing) {
                std::ofstream("d/" + name) << "x";
            }
        }
        EXPECT_FALSE(app::HoldsDataFiles("d")) << "without " << missing;
        std::ofstream("d/" + missing) << "x";
        EXPECT_TRUE(app::HoldsDataFiles("d")) << "with " << missing;
        // Without this the next round's missing file would still be there from this one, and its
        // refusal check would fail.
        fs::remove_all("d");
    }
    // The other ten names are written as ordinary files, so the folder named STARS.DAT is the sole
    // reason for the refusal.
    fs::create_directories("d/STARS.DAT");  // a folder under a file's name is no file
    for (const std::string& name : names) {
        if (name != "STARS.DAT") {
            std::ofstream("d/" + name) << "x";
        }
    }
    EXPECT_FALSE(app::HoldsDataFiles("d"));
    EXPECT_TRUE(app::HoldsDataFiles(ZEN_DATA_DIR));
}

// The steps share one environment and build on each other: HOME stays set throughout, so the
// fallback can be told from the XDG path. A relative or empty XDG_CONFIG_HOME counts as unset.
TEST_F(DataFolderTest, TheUsersFolderFollowsTheXdgRule) {
    setenv("HOME", "/home/someone", 1);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(app::UserConfigFolder(), "/home/someone/.config/zenthora");
    setenv("XDG_CONFIG_HOME", "/elsewhere/conf", 1);
    EXPECT_EQ(app::UserConfigFolder(), "/elsewhere/conf/zenthora");
    setenv("XDG_CONFIG_HOME", "relative/conf", 1);  // not absolute: ignored
    EXPECT_EQ(app::UserConfigFolder(), "/home/someone/.config/zenthora");
    setenv("XDG_CONFIG_HOME", "", 1);
    EXPECT_EQ(app::UserConfigFolder(), "/home/someone/.config/zenthora");
}

// The record's file: --progress's (made absolute before --data moves the
// current folder), none with --no-progress, else the XDG data folder's.
TEST_F(DataFolderTest, TheProgressFileIsTheOptionsOrTheUsersDataFolders) {
    // Both variables are fixed before the table runs, because the default path is worked out from
    // them: with XDG_DATA_HOME unset it lies under HOME's .local/share.
    setenv("HOME", "/home/someone", 1);
    unsetenv("XDG_DATA_HOME");
    const struct {
        std::vector<std::string> args;
        std::string file;
        bool practice;
    } cases[] = {
        {{}, "/home/someone/.local/share/zenthora/progress.tsv", false},
        {{"--practice", "q"}, "/home/someone/.local/share/zenthora/progress.tsv", true},
        {{"--progress", "/tmp/p.tsv"}, "/tmp/p.tsv", false},
        {{"--progress=rel.tsv"}, (fs::current_path() / "rel.tsv").string(), false},
        {{"--no-progress", "--practice"}, "", true},
        {{"--progress", "/tmp/p.tsv", "--no-progress"}, "", false},
    };
    // The expected path for rel.tsv was built from the current folder when the table was made, so
    // the folder must not change before these parses. In the last row --no-progress wins over a
    // file named before it.
    for (const auto& c : cases) {
        const Parsed p = Parse(c.args);
        ASSERT_TRUE(p.ok) << p.error;
        EXPECT_EQ(app::ProgressFileOf(p.line), c.file) << ::testing::PrintToString(c.args);
        EXPECT_EQ(p.line.practice, c.practice) << ::testing::PrintToString(c.args);
        // Just the row "--practice", "q" has two words ending in "q" and so expects a parameter.
        // "--progress", "/tmp/p.tsv" also has two, but its second word is the option's value, so
        // the parameter stays empty.
        EXPECT_EQ(p.line.parameter, c.args.size() == 2 && c.args[1] == "q" ? "q" : "");
    }
    // Set after the loop, whose default paths rely on the variable being unset.
    setenv("XDG_DATA_HOME", "/elsewhere/data", 1);
    EXPECT_EQ(app::ProgressFileOf(Parse({}).line), "/elsewhere/data/zenthora/progress.tsv");
    setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    EXPECT_EQ(app::UserDataFolder(), "/home/someone/.local/share/zenthora");
    // No value, an empty value after "=" and an empty next word give the same error. The first
    // element spells out its type so that the list's type can be deduced; the others convert to
    // it.
    for (const std::vector<std::string>& empty :
         {std::vector<std::string>{"--progress"}, {"--progress="}, {"--progress", ""}}) {
        EXPECT_EQ(Parse(empty).error, "zenthora: --progress needs a file (see zenthora --help)")
            << empty[0];
    }
}

// The second call starts from inside play, where the first one left the process, so its relative
// name is looked up there. A failed call must leave the current folder as it was, and its message
// ends with the system's text for a missing path.
TEST_F(DataFolderTest, DataEntersItsFolderOrSaysWhyItCannot) {
    fs::create_directory("play");
    std::string error;
    ASSERT_TRUE(app::UseDataFolder("play", &error)) << error;
    EXPECT_EQ(fs::current_path(), scratch.Path() / "play");
    EXPECT_FALSE(app::UseDataFolder("no-such-folder", &error));
    EXPECT_EQ(error, "cannot use the data folder no-such-folder: No such file or directory");
    EXPECT_EQ(fs::current_path(), scratch.Path() / "play");
}

}  // namespace
