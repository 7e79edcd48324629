// zenthora-script: runs the tutor on the headless machine from a script and
// writes what the screen showed and what the machine did.
//
//   zenthora-script [--data DIR] [--seed N] [--arg PARAM] [--progress FILE]
//                   [--practice] [--start-time YYYY-MM-DDTHH:MM:SSZ] SCRIPT OUTDIR
//   zenthora-script --help | --version
//
// The program runs as it does in its window (same start-up, same modules);
// only the machine under it is the one in memory. Whenever the program waits
// for input with nothing queued, the backend asks this driver for more: the
// driver writes the pending snapshots and queues the next keys, mouse events
// or clock ticks of the script. When the script is used up the run unwinds as
// unplugged. Snapshots left in the script after the program has ended show
// the final screen. OUTDIR/events.log records tones, mode switches, file
// writes and the end of the run. Answers are recorded only with --progress,
// with the times of the machine's own clock, so that a seeded run writes the
// same record every time; --start-time sets where that clock starts, so that
// a simulated learner can live through days in seconds.
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/launcher.h"
#include "gfx/gfx.h"
#include "hosts/headless/headless.h"
#include "hosts/headless/key_script.h"
#include "hosts/headless/png.h"
#include "machine/codepage.h"
#include "machine/machine.h"
#include "machine/textscreen.h"
#include "quizzes/progress.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

namespace {

constexpr const char* kProgram = ZEN_PROGRAM;
constexpr const char* kUsage =
    "usage: zenthora-script [--data DIR] [--seed N] [--arg PARAM] [--progress FILE] [--practice]\n"
    "                       [--start-time YYYY-MM-DDTHH:MM:SSZ] SCRIPT OUTDIR";
constexpr const char* kHelp =
    "Usage: zenthora-script [--data DIR] [--seed N] [--arg PARAM] [--progress FILE]\n"
    "                       [--practice] [--start-time YYYY-MM-DDTHH:MM:SSZ]\n"
    "                       SCRIPT OUTDIR\n"
    "Runs the tutor (the same start-up and modules as in its window) on a machine in\n"
    "memory, fed from SCRIPT, and writes the screens it asks for and a log of\n"
    "tones, mode switches, file writes and the end of the run into OUTDIR.\n"
    "\n"
    "  --data DIR    run in DIR, which holds the data files (default: the current\n"
    "                directory)\n"
    "  --seed N      seed the random generator with N, 0 to 4294967295, instead of\n"
    "                the time of day\n"
    "  --arg PARAM   the tutor's first command-line parameter\n"
    "  --progress FILE\n"
    "                append every judged answer to FILE (times from the machine's\n"
    "                own clock: 2026-01-05 at the time of day, plus the ticks run)\n"
    "  --practice    ask what FILE says is due: the lowest predicted recall first\n"
    "  --start-time YYYY-MM-DDTHH:MM:SSZ\n"
    "                start the machine's clock at that UTC time (the times recorded\n"
    "                are it plus the ticks run)\n"
    "  -h, --help    show this help and exit\n"
    "  --version     show the version and the licence and exit\n"
    "\n"
    "Script lines: key NAME..., type TEXT, mouse up|down|left|right|lbutton|rbutton,\n"
    "point X Y, click X Y, rclick X Y, tap X Y (pixels of the snapshot PNG), ticks N,\n"
    "snap NAME; blank lines and lines starting with # are ignored.\n"
    "Exit code 0 when the script was run, 1 when it could not be.\n";

struct Options {
    std::string dataDir = ".";
    bool haveSeed = false;
    uint32_t seed = 0;
    std::string arg;
    std::string progress;  // "" records nothing
    bool practice = false;
    bool haveStart = false;
    int64_t start = 0;  // seconds since 1970, UTC
    std::string scriptPath;
    std::string outDir;
    bool briefError = false;  // the error is one line, without the usage
};

// The run in progress: the backend and the script the program is taking.
struct Run {
    hosts::HeadlessBackend backend;
    hosts::ScriptRun script;
    std::string outDir;
};

int Fail(const std::string& message) {
    std::cerr << "zenthora-script: " << message << '\n';
    return 1;
}

bool ParseSeed(const char* text, uint32_t* seed) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || text[0] == '-' || n > 0xFFFFFFFFull) {
        return false;
    }
    *seed = static_cast<uint32_t>(n);
    return true;
}

// False with a message when the command line is not as the usage says.
bool ParseOptions(int argc, char** argv, Options* options, std::string* error) {
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool takesValue = a == "--data" || a == "--seed" || a == "--arg" ||
                                a == "--progress" || a == "--start-time";
        if (takesValue && i + 1 >= argc) {
            *error = a + " needs a value";
            return false;
        }
        if (a == "--data") {
            options->dataDir = argv[++i];
        } else if (a == "--seed") {
            if (!ParseSeed(argv[++i], &options->seed)) {
                *error = std::string("--seed needs a whole number 0-4294967295, not \"") + argv[i] +
                         "\"";
                return false;
            }
            options->haveSeed = true;
        } else if (a == "--arg") {
            options->arg = argv[++i];
        } else if (a == "--progress") {
            if (argv[++i][0] == '\0') {
                *error = "--progress needs a file";
                return false;
            }
            std::error_code ec;
            options->progress = std::filesystem::absolute(argv[i], ec).string();
        } else if (a == "--start-time") {
            if (!quizzes::ParseUtcTime(argv[++i], &options->start)) {
                *error = std::string("--start-time needs a UTC time YYYY-MM-DDTHH:MM:SSZ, not \"") +
                         argv[i] + "\"";
                return false;
            }
            options->haveStart = true;
        } else if (a == "--practice") {
            options->practice = true;
        } else if (a.rfind("--", 0) == 0) {
            *error = app::UnknownOptionLine(kProgram, a);
            options->briefError = true;
            return false;
        } else if (a.size() > 1 && a[0] == '-') {
            *error = "unknown option " + a;
            return false;
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) {
        *error = "need SCRIPT and OUTDIR";
        return false;
    }
    options->scriptPath = positional[0];
    options->outDir = positional[1];
    return true;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

const char* HorizName(int h) {
    return h == gfx::kCentreText ? "centre" : h == gfx::kRightText ? "right" : "left";
}

const char* VertName(int v) {
    return v == gfx::kVCentreText ? "centre" : v == gfx::kBottomText ? "bottom" : "top";
}

// OUTDIR/NAME.png and NAME.txt of the display as it is now.
bool WriteSnapshot(const std::string& outDir, const std::string& name) {
    const std::string base = outDir + "/" + name;
    machine::Rgb palette[16];
    for (int i = 0; i < 16; ++i) {
        palette[i] = machine::ShownColour(i);
    }
    std::string text;
    bool picture = false;
    if (machine::VideoMode() == machine::kModeGraphics) {
        picture = hosts::WriteIndexedPng(base + ".png", machine::kScreenWidth,
                                         machine::kScreenHeight, machine::ReadPixels(), palette);
        for (const gfx::TextRecord& r : gfx::TextLog()) {
            text += std::to_string(r.x) + " " + std::to_string(r.y) + " " +
                    std::to_string(r.colour) + " " + HorizName(r.horiz) + " " + VertName(r.vert) +
                    " ";
            for (char c : r.text) {
                machine::AppendUtf8(&text, static_cast<uint8_t>(c));
            }
            text += '\n';
        }
    } else {
        std::vector<uint8_t> pixels(machine::kTextPixelWidth * machine::kTextPixelHeight);
        machine::RenderTextScreen(pixels.data(), true);
        picture = hosts::WriteIndexedPng(base + ".png", machine::kTextPixelWidth,
                                         machine::kTextPixelHeight, pixels.data(), palette);
        text = machine::TextScreenDump();
    }
    return picture && WriteText(base + ".txt", text);
}

void SeedClockFromTimeOfDay(hosts::HeadlessBackend* backend) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    backend->SetTimeOfDay(machine::TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                                             static_cast<int>(now.tv_nsec / 10000000)});
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--data" || a == "--seed" || a == "--arg" || a == "--progress" ||
            a == "--start-time") {
            ++i;  // its value, which may itself look like an option
            continue;
        }
        if (app::AsksForHelp(a) || a == "--version") {
            std::cout << (a == "--version" ? app::VersionText(kProgram) : kHelp);
            return 0;
        }
    }
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, &options, &error)) {
        return Fail(options.briefError ? error : error + "\n" + kUsage);
    }
    // The script is the user's own argument, not a data file: it may be a pipe
    // on purpose (zenthora-script <(make-script) OUT), so its open waits for
    // the writer as a shell's reader would.
    std::ifstream scriptFile(options.scriptPath, std::ios::binary);
    if (!scriptFile) {
        return Fail("cannot read script " + options.scriptPath);
    }
    std::stringstream scriptText;
    scriptText << scriptFile.rdbuf();

    static Run run;  // the backend outlives every path out of the program
    if (!hosts::ParseScript(scriptText.str(), &run.script.commands, &error)) {
        return Fail(options.scriptPath + ": " + error);
    }
    std::error_code ec;
    std::filesystem::create_directories(options.outDir, ec);
    const std::filesystem::path outDir = std::filesystem::absolute(options.outDir, ec);
    if (ec || !std::filesystem::is_directory(outDir)) {
        return Fail("cannot make output folder " + options.outDir);
    }
    run.outDir = outDir.string();
    if (chdir(options.dataDir.c_str()) != 0) {
        return Fail("cannot enter data folder " + options.dataDir + ": " + std::strerror(errno));
    }

    machine::ResetMachine();
    machine::Install(&run.backend);
    shell::ResetProgramState();
    quizzes::StartProgress(options.progress, options.practice);
    if (options.haveStart) {
        run.backend.SetStartTime(options.start);
    } else if (!options.haveSeed) {
        SeedClockFromTimeOfDay(&run.backend);
    }
    run.script.snap = [](const std::string& name) { return WriteSnapshot(run.outDir, name); };
    run.backend.SetStarved([] { hosts::FeedScript(&run.script, &run.backend); });
    try {
        shell::RunTutor(options.arg, options.haveSeed ? &options.seed : nullptr);
    } catch (const machine::ProgramEnd&) {
        // The run is over, by the program's own exit or because the script ran out.
    }
    machine::Install(nullptr);

    // Snapshots the program did not wait for show the screen it ended with.
    hosts::FinishScript(&run.script);
    // What the modules still hold for the screen the run ended in (saved
    // screens, catalogue blocks, an open file) is released.
    shell::ResetProgramState();
    std::string log;
    for (const std::string& line : run.backend.Events()) {
        log += line + "\n";
    }
    if (!WriteText(run.outDir + "/events.log", log)) {
        return Fail("cannot write " + run.outDir + "/events.log");
    }
    if (!run.script.failure.empty()) {
        return Fail("cannot write snapshot " + run.script.failure + " in " + run.outDir);
    }
    return 0;
}
