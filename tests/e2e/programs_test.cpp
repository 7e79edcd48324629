// The built programs run from outside: zenthora-script's whole interface and
// zenthora's report when no display can be had.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "common/run_program.h"
#include "hosts/headless/png.h"

namespace {

// A script in a fresh folder, run with the data; the output folder is out/.
struct ScriptRun {
    std::string dir;
    e2e::ProgramResult result;
    std::string Out(const std::string& file) const {
        return dir + "/out/" + file;
    }
};

ScriptRun RunScript(const std::string& script, std::vector<std::string> extraArgs = {}) {
    ScriptRun run;
    run.dir = e2e::MakeTempDir("script");
    std::ofstream(run.dir + "/test.script") << script;
    const std::string data = e2e::CopyOfData("data");
    e2e::WriteBandTitle(data);
    std::vector<std::string> argv = {ZEN_SCRIPT_BIN, "--data", data};
    argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
    argv.push_back("test.script");
    argv.push_back("out");
    run.result = e2e::RunProgram(argv, run.dir);
    return run;
}

// Checks NAME.png and NAME.txt against each other: the size of the picture
// says the mode, and the text must have that mode's form.
void ExpectSnapshot(const ScriptRun& run, const std::string& name) {
    hosts::IndexedImage image;
    ASSERT_TRUE(hosts::ReadIndexedPng(run.Out(name + ".png"), &image)) << name;
    EXPECT_EQ(image.paletteSize, 16);
    for (char index : image.indices) {
        ASSERT_LT(static_cast<uint8_t>(index), 16) << name;
    }
    const std::vector<std::string> lines = e2e::Lines(e2e::ReadFile(run.Out(name + ".txt")));
    if (image.width == 720) {
        EXPECT_EQ(image.height, 400);
        ASSERT_EQ(lines.size(), 52u) << name;
        EXPECT_EQ(lines[25], "--");
        const std::regex attrs("[0-9A-F]{160}");
        for (int row = 26; row < 51; ++row) {
            EXPECT_TRUE(std::regex_match(lines[row], attrs)) << name << " line " << row + 1;
        }
        EXPECT_TRUE(std::regex_match(
            lines[51], std::regex("cursor [0-9]+ [0-9]+ (hidden|underline|half|block)")))
            << lines[51];
    } else {
        EXPECT_EQ(image.width, 640) << name;
        EXPECT_EQ(image.height, 480) << name;
        const std::regex text(
            "-?[0-9]+ -?[0-9]+ [0-9]+ (left|centre|right) (top|centre|bottom) .*");
        for (const std::string& line : lines) {
            EXPECT_TRUE(std::regex_match(line, text)) << name << ": " << line;
        }
    }
}

}  // namespace

TEST(ZenthoraScript, WritesSnapshotsAndTheEventLog) {
    const ScriptRun run = RunScript(
        "# the title picture, then the main menu\n"
        "snap title\n"
        "key Esc\n"
        "snap menu\n",
        {"--seed", "1"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    ExpectSnapshot(run, "title");
    ExpectSnapshot(run, "menu");

    // The title picture in graphics mode: each pixel's index is its colour.
    hosts::IndexedImage title;
    ASSERT_TRUE(hosts::ReadIndexedPng(run.Out("title.png"), &title));
    ASSERT_EQ(title.width, 640);
    for (int y = 0; y < 480; y += 7) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(title.indices[y * 640 + x], x / 40) << x << "," << y;
        }
    }
    EXPECT_EQ(title.palette[6].r, 170);  // brown
    EXPECT_EQ(title.palette[6].g, 85);
    EXPECT_EQ(title.palette[6].b, 0);

    // The main menu in text mode: 720 x 400, and its heading in the text.
    hosts::IndexedImage menu;
    ASSERT_TRUE(hosts::ReadIndexedPng(run.Out("menu.png"), &menu));
    EXPECT_EQ(menu.width, 720);
    EXPECT_NE(e2e::ReadFile(run.Out("menu.txt")).find("MAIN MENU"), std::string::npos);

    const std::vector<std::string> events = e2e::Lines(e2e::ReadFile(run.Out("events.log")));
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "mode graphics");
    EXPECT_EQ(events[1], "mode text");
    // The script ends while the program still waits for a key.
    EXPECT_EQ(events.back(), "unplugged");
    const std::regex event(
        "tone [0-9]+ [0-9]+|mode text|mode graphics|write [^ ]+ [0-9]+ [0-9]+|exit "
        "[0-9]+|unplugged");
    for (const std::string& line : events) {
        EXPECT_TRUE(std::regex_match(line, event)) << line;
    }
}

TEST(ZenthoraScript, EndProgramEndsTheRunWithItsExitCode) {
    // End Program is the menu's sixth item; a snapshot after the end shows the
    // last screen.
    const ScriptRun run = RunScript("key Esc\nkey 6\nsnap end\n", {"--seed", "1"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    const std::vector<std::string> events = e2e::Lines(e2e::ReadFile(run.Out("events.log")));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "exit 0");
    ExpectSnapshot(run, "end");
}

TEST(ZenthoraScript, AnOptionsValueIsNeverTakenForHelp) {
    // "--help" as the program's own parameter runs the script instead of
    // printing the usage.
    const ScriptRun run = RunScript("key Esc\nkey 6\n", {"--arg", "--help", "--seed", "1"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.result.out.find("Usage:"), std::string::npos) << run.result.out;
    const std::vector<std::string> events = e2e::Lines(e2e::ReadFile(run.Out("events.log")));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "exit 0");
}

TEST(ZenthoraScript, TheSameSeedGivesTheSameRun) {
    // Enter starts the menu's first item, the constellation quiz, whose chart
    // the seed chooses.
    const std::string script = "snap a\nkey Esc\nsnap b\nkey Enter\nticks 20\nsnap c\n";
    const ScriptRun first = RunScript(script, {"--seed", "77"});
    const ScriptRun second = RunScript(script, {"--seed", "77"});
    ASSERT_EQ(first.result.exitCode, 0) << first.result.err;
    ASSERT_EQ(second.result.exitCode, 0) << second.result.err;
    for (const char* file : {"a.png", "a.txt", "b.png", "b.txt", "c.png", "c.txt", "events.log"}) {
        ASSERT_TRUE(std::filesystem::exists(first.Out(file))) << file;
        EXPECT_EQ(e2e::ReadFile(first.Out(file)), e2e::ReadFile(second.Out(file))) << file;
    }
    for (const char* name : {"a", "b", "c"}) {
        ExpectSnapshot(first, name);
    }
    EXPECT_EQ(first.result.out, second.result.out);
}

// A script whose last line is a mouse event while the program waits for a
// key ends the run as unplugged, as any exhausted script does.
TEST(ZenthoraScript, AScriptEndingInAMouseEventEndsUnplugged) {
    struct Case {
        const char* where;
        std::string keys;  // what leads there
    };
    const std::vector<Case> cases = {
        {"the title picture", ""},
        {"the pause after a result", "key Esc\nkey 1\nkey Enter\n"},
        {"the score window", "key Esc\nkey 1\nkey Enter\nkey Esc\n"},
        {"a page of the constellation list", "key Esc\nkey 1\nkey F1\n"},
    };
    for (const Case& c : cases) {
        for (const char* event : {"lbutton", "down"}) {
            const ScriptRun run =
                RunScript(c.keys + "snap there\nmouse " + event + "\n", {"--seed", "3"});
            ASSERT_EQ(run.result.exitCode, 0) << c.where << ": " << run.result.err;
            const std::vector<std::string> events =
                e2e::Lines(e2e::ReadFile(run.Out("events.log")));
            ASSERT_FALSE(events.empty()) << c.where;
            EXPECT_EQ(events.back(), "unplugged") << c.where << ", mouse " << event;
        }
    }
}

TEST(ZenthoraScript, RefusesWhatItCannotRun) {
    struct Case {
        std::vector<std::string> args;
        std::string script;
        std::string message;  // part of the message on the error output
    };
    const std::vector<Case> cases = {
        {{}, "key Enter\nkey Nokey\n", "line 2"},
        {{}, "snap ../escape\n", "line 1"},
        {{"--seed", "-3"}, "", "--seed"},
        {{"--seed"}, "", "--seed"},
        {{"--data", "/nonexistent-zenthora-data"}, "", "/nonexistent-zenthora-data"},
        {{"--colour"}, "", "--colour"},
    };
    for (const Case& c : cases) {
        const ScriptRun run = RunScript(c.script, c.args);
        EXPECT_EQ(run.result.exitCode, 1) << c.message;
        EXPECT_NE(run.result.err.find(c.message), std::string::npos) << run.result.err;
        EXPECT_FALSE(std::filesystem::exists(run.Out("events.log"))) << c.message;
    }
    const e2e::ProgramResult noScript =
        e2e::RunProgram({ZEN_SCRIPT_BIN, "/nonexistent-zenthora.script", "out"}, "/tmp");
    EXPECT_EQ(noScript.exitCode, 1);
    EXPECT_NE(noScript.err.find("/nonexistent-zenthora.script"), std::string::npos);
    const e2e::ProgramResult noOutDir = e2e::RunProgram({ZEN_SCRIPT_BIN, "only-one"}, "/tmp");
    EXPECT_EQ(noOutDir.exitCode, 1);
    EXPECT_NE(noOutDir.err.find("usage:"), std::string::npos);
}

// Without a display the program says why on its standard output in three
// lines, then what to do in a fourth, and ends with exit code 2.
TEST(Zenthora, ReportsAVideoDriverThatDoesNotExist) {
    const std::string dir = e2e::CopyOfData("nodisplay");
    e2e::WriteBandTitle(dir);
    const e2e::ProgramResult r =
        e2e::RunProgram({ZEN_ZENTHORA_BIN}, dir, {"SDL_VIDEODRIVER=nonexistent"});
    EXPECT_EQ(r.exitCode, 2);
    const std::vector<std::string> lines = e2e::Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    // SDL's own message follows the colon directly.
    EXPECT_EQ(lines[0].rfind("Graphics error:", 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), std::string("Graphics error:").size());
    EXPECT_NE(lines[0].find("nonexistent"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "    System error: 2");
    EXPECT_EQ(lines[2], " - Unable to continue, program aborted -");
    EXPECT_EQ(lines[3], "No display: start zenthora from a desktop session, or set DISPLAY.");
}

// Without a display (an ssh or console session: neither DISPLAY nor
// WAYLAND_DISPLAY) the same three lines and exit code 2: SDL's drivers that
// show nothing do not stand in for a display. One the user names still runs.
TEST(Zenthora, ReportsThatThereIsNoDisplay) {
    if (std::filesystem::exists("/dev/dri")) {
        GTEST_SKIP() << "this machine has a DRM device: the console itself may show the window";
    }
    const std::string dir = e2e::CopyOfData("nodisplay");
    e2e::WriteBandTitle(dir);
    const std::vector<std::string> noDisplay = {"/usr/bin/env",    "-u", "DISPLAY",        "-u",
                                                "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"};
    std::vector<std::string> argv = noDisplay;
    argv.push_back(ZEN_ZENTHORA_BIN);
    const e2e::ProgramResult r = e2e::RunProgram(argv, dir, {"SDL_AUDIODRIVER=dummy"});
    EXPECT_EQ(r.exitCode, 2);
    const std::vector<std::string> lines = e2e::Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0].rfind("Graphics error:", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find("x11"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "    System error: 2");
    EXPECT_EQ(lines[2], " - Unable to continue, program aborted -");
    EXPECT_EQ(lines[3], "No display: start zenthora from a desktop session, or set DISPLAY.");

    // Chosen by name, the offscreen driver opens its window: the program
    // waits at the title instead of ending.
    argv = noDisplay;
    argv.insert(argv.end(), {"SDL_VIDEODRIVER=offscreen", ZEN_ZENTHORA_BIN});
    const int pid = e2e::StartProgram(argv, dir, {"SDL_AUDIODRIVER=dummy"}, dir + "/offscreen.out",
                                      dir + "/offscreen.err");
    int code = -1;
    const bool ended = e2e::WaitForEnd(pid, 2, &code);
    if (!ended) {
        e2e::KillProgram(pid);
    }
    EXPECT_FALSE(ended) << "ended with " << code << ": " << e2e::ReadFile(dir + "/offscreen.out");
}

// The version a build prints (cmake/version.cmake): the plain version in a
// tree without .git (a tarball) or without git on PATH, and at the release's
// tag; the version and the commit at any other commit.
TEST(Version, NamesTheCommitOfABuildThatIsNotTheRelease) {
    const std::string tree = e2e::MakeTempDir("version-tree");
    auto versionOf = [&](const std::string& path) {
        const std::string out = tree + "/zen_version.h";
        std::filesystem::remove(out);
        const e2e::ProgramResult r =
            e2e::RunProgram({ZEN_CMAKE_BIN, "-DVERSION=1.1.0", "-DSOURCE_DIR=" + tree,
                             "-DOUT=" + out, "-P", ZEN_SOURCE_DIR "/cmake/version.cmake"},
                            tree, {"PATH=" + path});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return e2e::ReadFile(out);
    };
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin";
    EXPECT_EQ(versionOf(path), "#define ZEN_VERSION \"1.1.0\"\n") << "a tarball";
    const std::string git = "git -C '" + tree + "' ";
    ASSERT_EQ(std::system((git + "init -q && " + git +
                           "-c user.name=t -c user.email=t@t commit -q " + "--allow-empty -m one")
                              .c_str()),
              0);
    const e2e::ProgramResult head =
        e2e::RunProgram({"/usr/bin/git", "-C", tree, "rev-parse", "--short=7", "HEAD"}, tree);
    const std::string commit = head.out.substr(0, head.out.find('\n'));
    EXPECT_EQ(versionOf(path), "#define ZEN_VERSION \"1.1.0+g" + commit + "\"\n");
    EXPECT_EQ(versionOf("/nowhere"), "#define ZEN_VERSION \"1.1.0\"\n") << "no git";
    ASSERT_EQ(std::system((git + "tag v1.1.0").c_str()), 0);
    EXPECT_EQ(versionOf(path), "#define ZEN_VERSION \"1.1.0\"\n") << "the tagged release";
}

// Every program answers --help (and -h alone) and --version on its standard
// output with exit code 0, and an unknown option with one line on its error
// output and exit code 1, whatever else is on the command line.
TEST(EveryProgram, HelpVersionAndAnUnknownOption) {
    for (const std::string name :
         {"zenthora", "zenthora87", "zenthora-chart", "zenthora-chart87", "zenthora-script"}) {
        const std::string bin = ZEN_BINARY_DIR "/" + name;
#ifndef ZEN_BUILD87
        if (name.find("87") != std::string::npos) {
            continue;  // a build without zenthora87
        }
#endif
        if (name.find("87") != std::string::npos &&
            e2e::RunProgram({bin, "--version"}, "/tmp").exitCode == 255) {
            std::cout << name << ": this processor lacks the features of its build; skipped\n";
            continue;
        }
        const e2e::ProgramResult help =
            e2e::RunProgram({bin, "--data", "/nowhere", "--help"}, "/tmp");
        EXPECT_EQ(help.exitCode, 0) << name;
        EXPECT_EQ(help.out.rfind("Usage: " + name + " ", 0), 0u) << name << ": " << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << name;
        EXPECT_EQ(help.err, "") << name;
        const e2e::ProgramResult shortHelp = e2e::RunProgram({bin, "-h"}, "/tmp");
        EXPECT_EQ(shortHelp.exitCode, 0) << name;
        EXPECT_EQ(shortHelp.out, help.out) << name;
        EXPECT_NE(help.out.find("-h, --help"), std::string::npos) << name;

        const e2e::ProgramResult version = e2e::RunProgram({bin, "--version"}, "/tmp");
        EXPECT_EQ(version.exitCode, 0) << name;
        const std::vector<std::string> lines = e2e::Lines(version.out);
        ASSERT_FALSE(lines.empty()) << name;
        // The version, with the commit where the build is not the tagged release.
        EXPECT_TRUE(
            std::regex_match(lines[0], std::regex(name + " " ZEN_VERSION "(\\+g[0-9a-f]{7,})?")))
            << lines[0];
        EXPECT_NE(version.out.find("GPL version 2 or later"), std::string::npos) << name;
        EXPECT_EQ(version.err, "") << name;

        const e2e::ProgramResult unknown = e2e::RunProgram({bin, "--frobnicate", "q"}, "/tmp");
        EXPECT_EQ(unknown.exitCode, 1) << name;
        EXPECT_EQ(unknown.out, "") << name;
        EXPECT_EQ(unknown.err, name + ": unknown option --frobnicate (see " + name + " --help)\n");
    }
}
