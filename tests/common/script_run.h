// Runs of the built programs for the tests: a program started in a folder of
// its own with its output kept, zenthora-script on one of the scripts under
// tests/e2e/scripts, and the files such a run leaves read back (the events
// log line by line, the text screen snapshots cell by cell).
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "common/scratch.h"
#include "common/spawn.h"

namespace zentest {

// The whole of a file, bytes as they stand; empty when it cannot be read.
inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines of a text without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Starts argv[0] with the arguments in folder dir (this one when empty), with
// the NAME=VALUE settings of env added to the environment and nothing on the
// standard input; with outPath given, the standard output goes there and the
// error output to errPath. Returns the process id without waiting.
inline int StartProgram(const std::vector<std::string>& argv, const std::string& dir,
                        const std::vector<std::string>& env = {}, const std::string& outPath = "",
                        const std::string& errPath = "") {
    SpawnSpec spec;
    spec.argv = argv;
    spec.dir = dir;
    spec.env = env;
    spec.out = outPath;
    spec.err = outPath.empty() ? "" : errPath;
    return Spawn(spec);
}

struct ProgramResult {
    int exitCode = -1;  // -1 when the program did not end by itself
    std::string out;    // its standard output
    std::string err;    // its error output
};

// Runs a program as StartProgram starts it and waits for it to end.
inline ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& dir,
                                const std::vector<std::string>& env = {}) {
    const std::string captured = MakeTempDir("zen-run");
    ProgramResult result;
    const int pid = StartProgram(argv, dir, env, captured + "/out", captured + "/err");
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    result.out = ReadFile(captured + "/out");
    result.err = ReadFile(captured + "/err");
    std::error_code ec;
    std::filesystem::remove_all(captured, ec);
    return result;
}

// The script driver as built beside the tests (each test program that runs
// it depends on it, so it is always there).
inline const std::string kScriptDriver = ZEN_SCRIPT_BIN;

// One run of zenthora-script on a script of tests/e2e/scripts.
struct ScriptCall {
    std::string data;    // the data folder
    std::string script;  // the script's file name
    std::string out;     // the folder the driver writes its snapshots and log to
    int seed = 0;
    std::string arg;  // the tutor's command-line parameter; none when empty
};

inline ProgramResult RunScript(const ScriptCall& call) {
    std::vector<std::string> argv = {kScriptDriver, "--seed", std::to_string(call.seed), "--data",
                                     call.data};
    if (!call.arg.empty()) {
        argv.push_back("--arg");
        argv.push_back(call.arg);
    }
    argv.push_back(ZEN_SOURCE_DIR "/tests/e2e/scripts/" + call.script);
    argv.push_back(call.out);
    return RunProgram(argv, "");
}

// A text screen snapshot: 25 rows of characters (UTF-8), a line "--", then
// the 25 rows of attributes, two hex digits a cell.
struct TextSnap {
    std::vector<std::string> rows;
    std::vector<std::string> attrs;

    // Cells col1-col2 (1-based) of row (1-based), a character each.
    std::string Cells(int row, int col1, int col2) const {
        const std::string& line = rows.at(static_cast<size_t>(row - 1));
        std::vector<std::string> cells;
        for (size_t i = 0; i < line.size();) {
            const unsigned char b = static_cast<unsigned char>(line[i]);
            const size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            cells.push_back(line.substr(i, n));
            i += n;
        }
        cells.resize(80, "?");
        std::string s;
        for (int c = col1; c <= col2; ++c) {
            s += cells.at(static_cast<size_t>(c - 1));
        }
        return s;
    }
    // The attributes of those cells.
    std::string Attrs(int row, int col1, int col2) const {
        return attrs.at(static_cast<size_t>(row - 1))
            .substr(static_cast<size_t>(2 * (col1 - 1)),
                    static_cast<size_t>(2 * (col2 - col1 + 1)));
    }
};

// Reads a text snapshot. A file of another form is a failure of the test and
// reads as a screen of '?'.
inline TextSnap ReadTextSnap(const std::string& path) {
    const std::vector<std::string> lines = Lines(ReadFile(path));
    TextSnap snap;
    if (lines.size() < 51 || lines[25] != "--") {
        ADD_FAILURE() << path << " is no text screen snapshot";
        snap.rows.assign(25, std::string(80, '?'));
        snap.attrs.assign(25, std::string(160, '?'));
        return snap;
    }
    snap.rows.assign(lines.begin(), lines.begin() + 25);
    snap.attrs.assign(lines.begin() + 26, lines.begin() + 51);
    return snap;
}

}  // namespace zentest
