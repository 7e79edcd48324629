// The tutor in its window: the SDL machine under the program.
#include <iostream>
#include <string>

#include "app/launcher.h"
#include "app/window_icon.h"
#include "hosts/sdl/sdl_backend.h"
#include "machine/machine.h"
#include "quizzes/progress.h"
#include "quizzes/targets.h"
#include "shell/shell_state.h"
#include "shell/startup.h"

namespace {

constexpr const char* kProgram = ZEN_PROGRAM;

void PrintHelp() {
    // The second usage line is indented by 7, the length of "Usage: ", plus the program's name, so
    // the options line up: an eight-letter name gives 15 spaces.
    std::cout << "Usage: " << kProgram
              << " [--data DIR] [--progress FILE | --no-progress] [--practice]\n"
              << std::string(7 + std::string(kProgram).size(), ' ')
              << " [--targets LIST] [--sky DATE TIME LAT LON] [PARAMETER]\n"
              << "The Kelvane Zenthora, an astronomy tutor: quizzes on the 88 constellations,\n"
                 "143 named stars and the 110 Messier objects, and charts of the sky.\n"
                 "\n"
                 "PARAMETER is the tutor's own: any Q in it (for example q) turns the error\n"
                 "beep off.\n"
                 "\n"
                 "  --data DIR   run in DIR as if it were the current directory: the data files\n"
                 "               and CONFIG.DAT are read there, and the settings saved there\n"
                 "  --progress FILE\n"
                 "               record every judged answer in FILE instead of\n"
                 "               $XDG_DATA_HOME/zenthora/progress.tsv (~/.local/share/zenthora/)\n"
                 "  --no-progress\n"
                 "               record nothing\n"
                 "  --practice   ask what the record says is due: the lowest predicted\n"
                 "               recall first, new targets at a steady pace\n"
                 "  --targets LIST\n"
                 "               ask only these: constellation abbreviations, star names,\n"
                 "               Messier numbers, apart by commas, or best-known (the 20\n"
                 "               constellations a beginner learns first)\n"
                 "  --sky DATE TIME LAT LON\n"
                 "               ask only what is above the horizon then and there: DATE as\n"
                 "               2027-01-15, TIME in UTC or with an offset (21:00+01:00), LAT\n"
                 "               and LON in degrees, north and east positive\n"
                 "  -h, --help   show this help and exit\n"
                 "  --version    show the version and the licence and exit\n"
                 "\n"
                 "Started in a folder that holds the data files, the tutor runs there. Otherwise\n"
                 "it reads the data installed with it (../share/zenthora beside the program)\n"
                 "and keeps the settings of the configuration menu in\n"
                 "$XDG_CONFIG_HOME/zenthora/CONFIG.DAT (~/.config/zenthora/ by default).\n"
                 "In the window, Alt+Enter switches full screen.\n"
                 "\n"
                 "More in the manual page (man zenthora) and in the user's guide,\n"
              << app::InstalledGuide() << ".\n";
}

}  // namespace

// Takes the tutor from arguments to exit code. Help and version are answered before the machine is
// touched, so they need neither data nor a display. After that the order matters: reset, files,
// backend, program state, progress record, target limits, and then the tutor itself. Failures
// found here return 1; a ProgramEnd supplies its own code.
int main(int argc, char** argv) {
    app::TutorCommandLine line;
    std::string error;
    if (!app::ParseTutorCommandLine(kProgram, argc, argv, &line, &error)) {
        // The parser's messages already begin with the program's name; the errors reported further
        // down do not, so it is added there.
        std::cerr << error << '\n';
        return 1;
    }
    // Help comes first, so it wins when --version is given too.
    if (line.help) {
        PrintHelp();
        return 0;
    }
    if (line.version) {
        std::cout << app::VersionText(kProgram);
        return 0;
    }
    const std::string progress = app::ProgressFileOf(line);  // before --data moves the folder
    // UseDataFolder has to follow this reset, since it registers the run's file places with the
    // machine.
    machine::ResetMachine();
    if (!app::UseDataFolder(line.dataDir, &error)) {
        std::cerr << kProgram << ": " << error << '\n';
        return 1;
    }
    int iconSize = 0;
    const uint32_t* icon = app::WindowIcon(&iconSize);
    hosts::SetWindowIcon(icon, iconSize);
    machine::Install(hosts::SdlBackend());
    shell::ResetProgramState();
    // An empty progress name comes from --no-progress, or from there being no home folder to keep
    // the record in.
    quizzes::StartProgress(progress, line.practice);
    // The limits are read here and resolved against the catalogues below.
    quizzes::TargetLimits limits;
    limits.sky = !line.sky.empty();
    // Without --targets this counts as read and leaves the item list empty.
    bool limitsRead =
        line.targets.empty() || quizzes::SplitTargetList(line.targets, &limits.items, &error);
    // Skipped once the target list has failed, so error still holds that first message. The four
    // indexes are in range because the parser stores either four sky values or none.
    limitsRead =
        limitsRead && (!limits.sky || quizzes::ParseSkyPlace(line.sky[0], line.sky[1], line.sky[2],
                                                             line.sky[3], &limits.place, &error));
    if (!limitsRead) {
        std::cerr << kProgram << ": " << error << '\n';
        return 1;
    }
    try {
        // Called even when no limits were given. It sits inside the try so that a ProgramEnd
        // thrown while the limits are resolved also becomes an exit code.
        if (!quizzes::LimitTargets(limits, &error)) {
            std::cerr << kProgram << ": " << error << '\n';
            return 1;
        }
        shell::RunTutor(line.parameter, nullptr);
    } catch (const machine::ProgramEnd& end) {
        // Both conditions are needed: code 2 with a display open gets no hint, since the display
        // was not what failed.
        if (end.code == 2 && !machine::DisplayOpen()) {
            // The three lines above say that it failed; a user at a console
            // or over ssh also wants to know what to do about it.
            std::cout << "No display: start " << kProgram
                      << " from a desktop session, or set DISPLAY.\n"
                      << std::flush;
        }
        // The program's own end arrives as an exception, which unwinds to here and lets main
        // return the code normally.
        return end.code;
    }
    // Reached when RunTutor returns without throwing.
    return 0;
}
