// The programs' front door: the options every program takes (-h or --help,
// --version), the line for an option a program does not know, the tutor's
// own command line, and where a program started from the command line finds
// its files.
//
// Where the files are, for a run without --data: a current directory that
// holds every one of the program's data files is used as it is (a copy of
// data/, or the folder of an old installation); otherwise the read-only files
// come from the
// data folder installed beside the program (../share/zenthora from the
// executable, so a moved tree or an unpacked package works too) and
// CONFIG.DAT is the user's own, $XDG_CONFIG_HOME/zenthora/CONFIG.DAT
// (~/.config/zenthora/ by default), made from the installed copy when it is
// first written. Nothing in the installed tree is ever written: started in
// the installed folder (or given it with --data), the run reads it as
// installed. A file missing there is reported with the folder's name.
#pragma once

#include <string>
#include <vector>

namespace app {

// True for an argument that asks for the help: "--help", or "-h" alone.
bool AsksForHelp(const std::string& argument);
// "NAME VERSION" and the licence lines, for --version.
std::string VersionText(const std::string& program);
// What a program says, after "PROGRAM: ", of an option it does not know: the
// option and a pointer to --help.
std::string UnknownOptionLine(const std::string& program, const std::string& option);

// The tutor's command line: options beginning with "--", and "-h", are the
// launcher's (anywhere, until a "--" of its own); the first other parameter
// is the program's.
struct TutorCommandLine {
    bool help = false;
    bool version = false;
    std::string dataDir;           // --data DIR; "" for none
    std::string parameter;         // the program's first parameter; "" for none
    std::string progressFile;      // --progress FILE; "" for the user's own
    bool noProgress = false;       // --no-progress: nothing is recorded
    bool practice = false;         // --practice: the quizzes ask more of what was missed
    std::string targets;           // --targets LIST, as given; "" for none
    std::vector<std::string> sky;  // --sky DATE TIME LAT LON, as given; none without
};
// False with *error set (one line) for an unknown option or a missing value.
bool ParseTutorCommandLine(const std::string& program, int argc, char** argv,
                           TutorCommandLine* line, std::string* error);

// True when folder holds every one of the program's data files.
bool HoldsDataFiles(const std::string& folder);
// The data folder installed beside the running program; "" when there is none.
std::string InstalledDataFolder();
// The user's guide as HTML, installed beside the program
// (../share/doc/zenthora/guide.html); where the program runs from no
// install, the place the package puts it, for --help to name.
std::string InstalledGuide();
// The folder of the user's CONFIG.DAT; "" when no home can be found.
std::string UserConfigFolder();
// The folder of the user's progress record, $XDG_DATA_HOME/zenthora
// (~/.local/share/zenthora by default); "" when no home can be found.
std::string UserDataFolder();
// The file the tutor records answers in: --progress's, "" with --no-progress,
// else progress.tsv in UserDataFolder().
std::string ProgressFileOf(const TutorCommandLine& line);

// Makes the run's files those of dataDir (entered as the current directory)
// or, with dataDir "", as described at the top. False with *error set when
// dataDir cannot be entered. Call after the machine's power-on reset.
bool UseDataFolder(const std::string& dataDir, std::string* error);
// The name of the run's data file that path names (in the current folder,
// the installed data or the user's CONFIG.DAT); "" when it names none.
std::string DataFileNamed(const std::string& path);

}  // namespace app
