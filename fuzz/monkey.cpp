// zenthora-monkey: random scripts, one a seed, through the whole tutor.
//
//   zenthora-monkey [--seeds A-B | --seeds A,B,...] [--keys N] [--failures DIR]
//
// Each seed makes a script of zenthora-script's language that leaves the
// title and wanders through every mode: mode digits at the main menu, Enter
// and Escape often, printable characters, plausible and impossible answers,
// F1, editing keys, mouse events and pointer moves, clicks and taps anywhere
// on the picture, clock ticks and now and then a snapshot, until N keys (key
// presses and mouse events) are in it. At the main menu the monkey hands the
// keys one by one and holds back those that would end the program (6, Enter
// or the left button on End Program, a click or tap on it) until the last
// fiftieth of the script, so that a run reaches every screen however many
// keys it has. The script runs, as
// zenthora-script runs it, on the headless machine in a process of its own
// (so that a sanitizer's report or a crash belongs to one run) in a fresh
// copy of the data folder, with the seed as the random seed. A run fails
// when it does not end within a time limit (a hang), ends by a signal or with
// anything on its error output (a sanitizer report), leaves a file open,
// writes a file other than CONFIG.DAT, or leaves CONFIG.DAT other than 44
// bytes of records the form can write. A failed run's script, as it was
// handed to the program (keys held back left out, a "ticks 0" after each key
// handed alone), is kept in the failures folder (default ./monkey-failures)
// to be run again with zenthora-script --seed SEED. Prints one line a failure
// and a summary with the reach (the share of the generated keys handed to the
// program); ends 0 when every run passed.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "fuzz/harness.h"
#include "hosts/headless/key_script.h"
#include "machine/keyboard.h"
#include "machine/machine.h"
#include "machine/textscreen.h"
#include "shell/startup.h"
#include "tests/common/scratch.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRunLimitSeconds = 600;  // far beyond any run; only a hang reaches it

// --- the scripts ---------------------------------------------------------------

constexpr const char* kStarNames[] = {"Vega",    "Sirius", "Deneb",     "Altair",    "Polaris",
                                      "Capella", "Rigel",  "Antares",   "Arcturus",  "Alkaid",
                                      "Mizar",   "Spica",  "Aldebaran", "Betelgeuse"};
constexpr const char* kTypes[] = {"PLN", "DFN", "GAL", "OCL", "GCL", "DBL", "pln", "gal"};
constexpr const char* kImpossible[] = {"xyz", "999", "-5", "$$$", "UMaa", "0",   "$",
                                       "111", "1e3", "Zz", " ",   "--",   "A A", "$FFFF"};
constexpr const char* kNumbers[] = {"180", "15",  "-90", "45", "181", "14",  "-91", "46",
                                    "60",  "2.5", "5",   "1",  "1.0", "4.9", "0",   "99999"};
constexpr const char* kEditKeys[] = {
    "Left",     "Right",     "Home",     "End",     "Backspace",    "Del",    "Ins",
    "CtrlLeft", "CtrlRight", "CtrlHome", "CtrlEnd", "Ctrl-Y",       "Ctrl-R", "Ctrl-T",
    "Ctrl-A",   "Ctrl-F",    "Ctrl-G",   "Ctrl-S",  "Ctrl-D",       "Tab",    "ShiftTab",
    "Up",       "Down",      "PgUp",     "PgDn",    "CtrlBackspace"};
constexpr const char* kOtherKeys[] = {
    "F2",        "F3",       "F10",      "F11", "F12", "Alt-X", "Alt-Q",  "CtrlBreak",
    "CtrlPrtSc", "CtrlPgUp", "CtrlPgDn", "é",   "ü",   "░",     "Ctrl-C", "Ctrl-Z"};
constexpr const char* kMouse[] = {"up", "down", "left", "right", "lbutton", "rbutton"};
constexpr const char* kPointer[] = {"point", "point", "click", "rclick", "tap"};
constexpr const char* kLetters[] = {"Y", "N", "A", "1", "y", "n", "a", "X"};

template <size_t N>
const char* Pick(std::mt19937& rng, const char* const (&from)[N]) {
    return from[rng() % N];
}

// A script of at least keys key presses and mouse events.
std::string MakeScript(uint32_t seed, long keys) {
    std::mt19937 rng(seed);
    std::ostringstream s;
    s << "# zenthora-monkey seed " << seed << "\n";
    s << "key " << (rng() % 2 ? "Esc" : "Space") << "\n";  // leaves the title
    long n = 1;
    auto type = [&](const std::string& text) {
        s << "type " << text << "\n";
        n += static_cast<long>(text.size());
    };
    auto key = [&](const std::string& name) {
        s << "key " << name << "\n";
        ++n;
    };
    while (n < keys) {
        const unsigned r = rng() % 100;
        if (r < 10) {
            key(std::to_string(1 + rng() % 5));  // a mode, or a configuration form
        } else if (r < 11) {
            key("6");
        } else if (r < 24) {
            key("Enter");
        } else if (r < 33) {
            key("Esc");
        } else if (r < 37) {
            key("Space");
        } else if (r < 44) {
            type(chart::kAbbrevTable[rng() % chart::kAbbrevCount]);
            key("Enter");
        } else if (r < 47) {
            type(Pick(rng, kStarNames));
            key("Enter");
        } else if (r < 50) {
            type(std::to_string(1 + rng() % 110));
            key("Enter");
        } else if (r < 52) {
            type(Pick(rng, kTypes));
            key("Enter");
        } else if (r < 55) {
            type(Pick(rng, kImpossible));
            key("Enter");
        } else if (r < 58) {
            type(Pick(rng, kNumbers));
        } else if (r < 61) {
            type(Pick(rng, kLetters));
        } else if (r < 64) {
            std::string text;
            for (unsigned i = 1 + rng() % 20; i > 0; --i) {
                text += static_cast<char>(33 + rng() % 94);
            }
            type(text);
        } else if (r < 68) {
            key("F1");
        } else if (r < 78) {
            key(Pick(rng, kEditKeys));
        } else if (r < 81) {
            key(Pick(rng, kOtherKeys));
        } else if (r < 87) {
            s << "mouse " << Pick(rng, kMouse) << "\n";
            ++n;
        } else if (r < 92) {
            // Anywhere on either picture: 720 across in text mode, 480 down in graphics.
            s << Pick(rng, kPointer) << " " << rng() % 720 << " " << rng() % 480 << "\n";
            ++n;
        } else if (r < 98) {
            s << "ticks " << 1 + rng() % 30 << "\n";
        } else {
            s << "snap s" << rng() % 4 << "\n";
        }
    }
    return s.str();
}

// The key presses and the mouse events of the first upTo commands.
struct KeyCount {
    long keys = 0;   // mouse events included
    long mouse = 0;  // of them
};

KeyCount KeysIn(const std::vector<hosts::ScriptCommand>& commands, size_t upTo) {
    KeyCount n;
    for (size_t i = 0; i < upTo && i < commands.size(); ++i) {
        const bool mouse = commands[i].kind == hosts::ScriptCommand::kMouse ||
                           commands[i].kind == hosts::ScriptCommand::kPointer;
        n.keys += mouse ? 1 : static_cast<long>(commands[i].keys.size());
        n.mouse += mouse ? 1 : 0;
    }
    return n;
}

// --- handing the script to the program ----------------------------------------

// The main menu as the text screen shows it.
struct MainMenuView {
    bool up = false;            // the whole menu is on the screen
    bool onEndProgram = false;  // End Program is highlighted
    int endRow = -1;            // the text row of End Program
};

// The column of the character that starts at byte at of a UTF-8 line.
int ColumnAt(const std::string& line, size_t at) {
    int column = 0;
    for (size_t i = 0; i < at && i < line.size(); ++i) {
        column += (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80 ? 1 : 0;
    }
    return column;
}

MainMenuView ReadMainMenu() {
    MainMenuView view;
    if (machine::VideoMode() == machine::kModeGraphics) {
        return view;
    }
    std::vector<std::string> lines;
    std::istringstream dump(machine::TextScreenDump());
    for (std::string line; std::getline(dump, line);) {
        lines.push_back(line);
    }
    constexpr int kRows = 25;
    if (lines.size() < 2 * kRows + 1) {
        return view;
    }
    constexpr const char* kItems[] = {
        "MAIN MENU",      "1 Constellation Quiz",   "2 Star Quiz",
        "3 Messier Quiz", "4 Constellation Charts", "5 Configuration"};
    int found = 0;
    for (int row = 0; row < kRows; ++row) {
        for (const char* item : kItems) {
            found += lines[row].find(item) != std::string::npos ? 1 : 0;
        }
        const size_t end = lines[row].find("6 End Program");
        if (end != std::string::npos) {
            ++found;
            view.endRow = row;
            // Highlighted: white on red.
            const size_t attr = static_cast<size_t>(ColumnAt(lines[row], end)) * 2;
            const std::string& attrs = lines[kRows + 1 + row];
            view.onEndProgram = attrs.size() >= attr + 2 && attrs.compare(attr, 2, "4F") == 0;
        }
    }
    view.up = found == 7;
    return view;
}

// The starved hook of a monkey run: zenthora-script's hand-off, except at
// the main menu, where the keys go one by one and the ones that would end the
// program wait for the script's last stretch. Every line handed is written to
// the transcript, which replays the run in zenthora-script.
class Feeder {
   public:
    Feeder(hosts::ScriptRun* run, const std::string& script, long keys, int transcript)
        : run_(run), transcript_(transcript) {
        std::vector<std::string> text;
        std::istringstream in(script);
        for (std::string line; std::getline(in, line);) {
            text.push_back(line);
        }
        for (const hosts::ScriptCommand& c : run->commands) {
            const size_t at = static_cast<size_t>(c.lineNumber - 1);
            lines_.push_back(at < text.size() ? text[at] : "");
        }
        total_ = KeysIn(run->commands, run->commands.size()).keys;
        finalStretch_ = std::max(300L, keys / 50);
    }

    void Feed() {
        const bool late = total_ - handed_.keys - held_ <= finalStretch_;
        // On the text screens (menus, forms, prompts, the score) one key at
        // a time, so that none meant for one screen reaches the main menu
        // as typed ahead; at the main menu keys that would end the program
        // are held back.
        const bool alone = !late && machine::VideoMode() != machine::kModeGraphics;
        const MainMenuView menu = alone ? ReadMainMenu() : MainMenuView{};
        bool queued = false;
        while (run_->next < run_->commands.size() && run_->failure.empty()) {
            hosts::ScriptCommand& c = run_->commands[run_->next];
            if (c.kind == hosts::ScriptCommand::kSnap) {
                if (queued) {
                    return;  // the program first takes the input queued before it
                }
                if (!run_->snap(c.name)) {
                    run_->failure = c.name;
                    return;
                }
                Write(lines_[run_->next++]);
                continue;
            }
            if (c.kind == hosts::ScriptCommand::kTicks) {
                if (queued) {
                    return;
                }
                zenfuzz::Backend().QueueTicks(c.ticks);
                Write(lines_[run_->next++]);
                if (c.ticks > 0) {
                    return;  // the ticks pass before anything after them
                }
                continue;
            }
            if (alone) {
                if (HandOne(&c, menu.up && menu.onEndProgram, menu.up ? menu.endRow : -1)) {
                    return;
                }
                continue;
            }
            // In graphics mode the keys up to the next snap or ticks line
            // go together, as zenthora-script hands them, but no further
            // than an Escape, which may end the quiz or the chart browser.
            bool escape = false;
            if (c.kind == hosts::ScriptCommand::kMouse ||
                c.kind == hosts::ScriptCommand::kPointer) {
                PushMouseCommand(c);
                ++handed_.mouse;
                ++handed_.keys;
            } else {
                for (uint16_t key : c.keys) {
                    machine::PushKey(key);
                    escape = escape || (key & 0xFF) == 27;
                }
                handed_.keys += static_cast<long>(c.keys.size());
            }
            queued = true;
            Write(lines_[run_->next++]);
            if (escape && !late) {
                Write("ticks 0");
                return;
            }
        }
    }

    const KeyCount& Handed() const {
        return handed_;
    }

   private:
    // A mouse line's event, or a pointer line's events at its pixel.
    static void PushMouseCommand(const hosts::ScriptCommand& c) {
        if (c.kind == hosts::ScriptCommand::kMouse) {
            machine::PushMouse(c.mouse);
            return;
        }
        for (machine::MouseEvent e : c.pointer) {
            machine::PushPointer(e, c.x, c.y);
        }
    }

    // Whether a mouse or pointer line would choose End Program: the left
    // button while it is highlighted, or a left press on its row of the main
    // menu's picture (cells of 16 pixels).
    static bool ChoosesEndProgram(const hosts::ScriptCommand& c, bool onEndProgram, int endRow) {
        if (c.kind == hosts::ScriptCommand::kMouse) {
            return onEndProgram && c.mouse == machine::MouseEvent::LeftButton;
        }
        const bool press = std::find(c.pointer.begin(), c.pointer.end(),
                                     machine::MouseEvent::LeftPress) != c.pointer.end();
        return press && endRow >= 0 && c.y / 16 == endRow;
    }

    // Hands the first key of c alone, or holds it back when it would end the
    // program (6 at the main menu, Enter, the left button or a click on End
    // Program); true when it was handed. endRow is End Program's row while the
    // main menu is up, else -1.
    bool HandOne(hosts::ScriptCommand* c, bool onEndProgram, int endRow) {
        const bool atMainMenu = endRow >= 0;
        bool handed = false;
        if (c->kind == hosts::ScriptCommand::kMouse || c->kind == hosts::ScriptCommand::kPointer) {
            if (!ChoosesEndProgram(*c, onEndProgram, endRow)) {
                PushMouseCommand(*c);
                Write(lines_[run_->next]);
                ++handed_.mouse;
                handed = true;
            }
            ++run_->next;
        } else {
            const uint16_t key = c->keys.front();
            const int ch = key & 0xFF;
            const bool ends = (atMainMenu && ch == '6') || (ch == '\r' && onEndProgram);
            std::string& line = lines_[run_->next];
            const bool typed = line.rfind("type ", 0) == 0;
            if (!ends) {
                machine::PushKey(key);
                // A typed character alone: ASCII, one byte.
                Write(typed ? line.substr(0, 6) : line);
                handed = true;
            }
            c->keys.erase(c->keys.begin());
            if (typed && line.size() > 6) {
                line.erase(5, 1);
            }
            if (c->keys.empty()) {
                ++run_->next;
            }
        }
        if (handed) {
            ++handed_.keys;
            Write("ticks 0");  // in the replay too the program takes this key alone
        } else {
            ++held_;
        }
        return handed;
    }

    void Write(const std::string& line) {
        const std::string text = line + "\n";
        if (transcript_ >= 0 && write(transcript_, text.data(), text.size()) < 0) {
            transcript_ = -1;
        }
    }

    hosts::ScriptRun* run_;
    int transcript_;
    std::vector<std::string> lines_;  // each command's line, less what was handed alone
    long total_ = 0;
    long finalStretch_ = 0;
    long held_ = 0;
    KeyCount handed_;
};

// --- one run, in a process of its own -----------------------------------------

// In the child: runs the script in the current folder, writing what it hands
// to the transcript, and writes "KEYS MOUSE END" to the pipe, END being exit
// or unplugged. The harness stops the process on a broken rule.
[[noreturn]] void RunChild(const std::string& script, uint32_t seed, long keys, int transcript,
                           int report) {
    hosts::ScriptRun run;
    std::string error;
    if (!hosts::ParseScript(script, &run.commands, &error)) {
        zenfuzz::Finding("the monkey's script does not parse: " + error);
    }
    std::vector<uint8_t> picture(machine::kTextPixelWidth * machine::kTextPixelHeight);
    run.snap = [&picture](const std::string&) {
        if (machine::VideoMode() != machine::kModeGraphics) {
            machine::RenderTextScreen(picture.data(), true);
        }
        return true;
    };
    Feeder feeder(&run, script, keys, transcript);
    zenfuzz::RunProgram({}, [&] {
        zenfuzz::Backend().SetStarved([&feeder] { feeder.Feed(); });
        shell::RunTutor("", &seed);
    });
    const std::vector<std::string>& events = zenfuzz::Backend().Events();
    const bool ended = !events.empty() && events.back().rfind("exit ", 0) == 0;
    const KeyCount taken = feeder.Handed();
    hosts::FinishScript(&run);
    zenfuzz::CheckOnlyConfigWritten();
    zenfuzz::CheckConfigRecords(44);
    const std::string line = std::to_string(taken.keys) + " " + std::to_string(taken.mouse) +
                             (ended ? " exit\n" : " unplugged\n");
    if (write(report, line.data(), line.size()) < 0) {
        _exit(3);
    }
    std::exit(0);  // not _exit: the leak check of the sanitizer build runs at exit
}

struct Outcome {
    bool passed = false;
    std::string why;  // when it failed
    KeyCount taken;
    bool endProgram = false;   // the run ended at End Program, not unplugged
    std::string handedScript;  // when it failed: the script as the program took it
};

bool SameFile(const fs::path& a, const fs::path& b) {
    std::ifstream x(a, std::ios::binary);
    std::ifstream y(b, std::ios::binary);
    std::stringstream xs, ys;
    xs << x.rdbuf();
    ys << y.rdbuf();
    return xs.str() == ys.str();
}

// Every file of the run's folder but CONFIG.DAT is the data folder's own.
std::string OtherFilesChanged(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == "CONFIG.DAT") {
            continue;
        }
        const fs::path original = fs::path(ZEN_DATA_DIR) / name;
        if (!fs::exists(original)) {
            return "wrote a new file " + name;
        }
        if (!SameFile(entry.path(), original)) {
            return "changed " + name;
        }
    }
    return "";
}

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

Outcome RunOne(uint32_t seed, const std::string& script, long keys) {
    Outcome out;
    const fs::path dir = zentest::MakeTempDir("zenmonkey");
    std::error_code ec;
    if (dir.empty() || !zentest::CopyDataFiles(dir)) {
        out.why = "cannot make a copy of the data folder";
        return out;
    }
    const fs::path errPath = dir.string() + ".err";
    const fs::path transcriptPath = dir.string() + ".zs";
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        out.why = "cannot set the run up";
        fs::remove_all(dir, ec);
        return out;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int transcript = open(transcriptPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int devNull = open("/dev/null", O_RDWR);
        if (err < 0 || transcript < 0 || devNull < 0 || chdir(dir.c_str()) != 0) {
            _exit(126);
        }
        dup2(devNull, 0);
        dup2(devNull, 1);
        dup2(err, 2);
        close(err);
        close(devNull);
        RunChild(script, seed, keys, transcript, pipeFds[1]);
    }
    close(pipeFds[1]);
    int status = 0;
    bool done = false;
    const double start = Now();
    while (!done && Now() - start < kRunLimitSeconds) {
        const pid_t got = waitpid(pid, &status, WNOHANG);
        done = got == pid;
        if (!done) {
            const timespec pause{0, 2000000};
            nanosleep(&pause, nullptr);
        }
    }
    if (!done) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        out.why = "did not end within " + std::to_string(kRunLimitSeconds) + " s (a hang)";
    }
    char report[64] = {};
    const ssize_t got = read(pipeFds[0], report, sizeof report - 1);
    close(pipeFds[0]);
    std::ifstream errFile(errPath);
    std::stringstream errText;
    errText << errFile.rdbuf();
    if (out.why.empty()) {
        if (WIFSIGNALED(status)) {
            out.why = "ended by signal " + std::to_string(WTERMSIG(status));
        } else if (WEXITSTATUS(status) != 0) {
            out.why = "ended with exit code " + std::to_string(WEXITSTATUS(status));
        } else if (!errText.str().empty()) {
            out.why = "wrote to its error output";
        } else if (got <= 0) {
            out.why = "gave no report";
        } else {
            out.why = OtherFilesChanged(dir);
        }
    }
    if (!errText.str().empty()) {
        out.why += "\n" + errText.str();
    }
    out.passed = out.why.empty();
    if (!out.passed) {
        std::ifstream handed(transcriptPath);
        std::stringstream text;
        text << "# zenthora-monkey seed " << seed << ", as handed to the program\n"
             << handed.rdbuf();
        out.handedScript = text.str();
    }
    if (got > 0) {
        char end[16] = {};
        std::sscanf(report, "%ld %ld %15s", &out.taken.keys, &out.taken.mouse, end);
        out.endProgram = std::strcmp(end, "exit") == 0;
    }
    fs::remove_all(dir, ec);
    fs::remove(errPath, ec);
    fs::remove(transcriptPath, ec);
    return out;
}

// --- the command line -----------------------------------------------------------

bool ParseSeeds(const std::string& text, std::vector<uint32_t>* seeds) {
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, ',');) {
        unsigned long a = 0, b = 0;
        char dash = 0;
        std::istringstream p(part);
        if (!(p >> a)) {
            return false;
        }
        if (p >> dash) {
            if (dash != '-' || !(p >> b) || b < a) {
                return false;
            }
        } else {
            b = a;
        }
        for (unsigned long s = a; s <= b; ++s) {
            seeds->push_back(static_cast<uint32_t>(s));
        }
    }
    return !seeds->empty();
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<uint32_t> seeds;
    long keys = 3000;
    fs::path failures = "monkey-failures";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seeds" && i + 1 < argc && ParseSeeds(argv[i + 1], &seeds)) {
            ++i;
        } else if (a == "--keys" && i + 1 < argc && std::atol(argv[i + 1]) > 0) {
            keys = std::atol(argv[++i]);
        } else if (a == "--failures" && i + 1 < argc) {
            failures = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: zenthora-monkey [--seeds A-B | --seeds A,B,...] [--keys N] "
                         "[--failures DIR]\n");
            return 1;
        }
    }
    if (seeds.empty()) {
        seeds.push_back(1);
    }
    const double start = Now();
    KeyCount generated;
    KeyCount taken;
    int failed = 0;
    int endProgram = 0;
    int unplugged = 0;
    for (uint32_t seed : seeds) {
        const std::string script = MakeScript(seed, keys);
        std::vector<hosts::ScriptCommand> commands;
        std::string error;
        hosts::ParseScript(script, &commands, &error);
        const KeyCount made = KeysIn(commands, commands.size());
        generated.keys += made.keys;
        generated.mouse += made.mouse;
        const Outcome o = RunOne(seed, script, keys);
        taken.keys += o.taken.keys;
        taken.mouse += o.taken.mouse;
        endProgram += o.passed && o.endProgram ? 1 : 0;
        unplugged += o.passed && !o.endProgram ? 1 : 0;
        if (!o.passed) {
            ++failed;
            std::error_code ec;
            fs::create_directories(failures, ec);
            const fs::path kept = failures / ("seed-" + std::to_string(seed) + ".zs");
            std::ofstream(kept) << o.handedScript;
            std::printf(
                "monkey: seed %u FAILED: %s\n  script kept as %s (zenthora-script --seed %u)\n",
                seed, o.why.c_str(), kept.c_str(), seed);
        }
        std::fflush(stdout);
    }
    std::printf(
        "monkey: %zu runs, %ld keys generated (%ld mouse events), %ld handed to the program "
        "(%ld mouse events): reach %.1f %%; %d ended at End Program, %d ran out of script; "
        "%d failed; %.1f s\n",
        seeds.size(), generated.keys, generated.mouse, taken.keys, taken.mouse,
        generated.keys > 0 ? 100.0 * taken.keys / generated.keys : 0.0, endProgram, unplugged,
        failed, Now() - start);
    return failed == 0 ? 0 : 1;
}
