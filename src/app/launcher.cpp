/*
 * Turns a program's arguments into settings and settles which folders its files come from, before
 * any real work starts. The tutor's arguments are parsed into a TutorCommandLine, ProgressFileOf
 * derives the record's path from it, and UseDataFolder picks the run's data folder, handing
 * installed files to the machine layer. Installed files are found from the running executable, the
 * user's own from the environment. ProgressFileOf has to run before UseDataFolder, which may
 * change the current directory that a relative name depends on. Nothing here prints or exits:
 * callers get false with a message, or a path that may be empty.
 */
#include "app/launcher.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "chart/catalogue.h"
#include "config/options.h"
#include "machine/fileplaces.h"
#include "shell/startup.h"
#include "zen_version.h"  // ZEN_VERSION, made at build time

namespace app {

namespace {

namespace fs = std::filesystem;

// Joined to the executable's folder: a program in /opt/z/bin reads /opt/z/share/zenthora.
constexpr const char* kInstalledData = "../share/zenthora";
constexpr const char* kInstalledGuide = "../share/doc/zenthora/guide.html";
constexpr const char* kPackagedGuide = "/usr/share/doc/zenthora/guide.html";
constexpr const char* kConfigSubfolder = "zenthora";  // also the data folder's
constexpr const char* kProgressFileName = "progress.tsv";

// The error_code overload makes a missing or unreachable path simply false instead of an
// exception.
bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Every file the tutor reads.
constexpr const char* kDataFiles[] = {
    shell::kTitleFile, chart::kStarsFile,  chart::kMessierFile,     chart::kStarNameFile,
    chart::kLinesFile, chart::kBoundsFile, chart::kConstFile,       "CONSTLST.DAT",
    "STARLST.DAT",     "MTYPELST.DAT",     config::kConfigFileName,
};

// An installed data folder is one that holds any of the files: one that lost
// a file is still installed, read only, and its missing file reported.
bool HoldsAnyDataFile(const fs::path& folder) {
    for (const char* name : kDataFiles) {
        if (IsFile(folder / name)) {
            return true;
        }
    }
    return false;
}

// Compares the folders themselves and not their spelling, so "." matches an absolute or symlinked
// path to the same place. A folder that cannot be examined counts as different.
bool SameFolder(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) && !ec;
}

// The run reads the installed folder and never writes it; CONFIG.DAT is the
// user's own, made from the installed copy when it is first written.
void UseInstalledData(const std::string& installed) {
    machine::SetReadOnlyFolder(installed);
    const std::string user = UserConfigFolder();
    // With no home to be found, CONFIG.DAT gets no place of its own and just the read-only folder
    // is set.
    if (!user.empty()) {
        const fs::path name(config::kConfigFileName);
        machine::PlaceFile(name.string(), (fs::path(user) / name).string(),
                           (fs::path(installed) / name).string());
    }
}

// The XDG rule: $variable when it is an absolute path, else home/fallback;
// with the subfolder of the program's own.
std::string UserFolder(const char* variable, const char* fallback) {
    const char* xdg = std::getenv(variable);
    if (xdg && xdg[0] == '/') {
        return (fs::path(xdg) / kConfigSubfolder).string();
    }
    // An unset or relative HOME falls back to the password database, whose entry can be absent for
    // a user id without an account.
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    // Checked again because the fallback can itself give null or a relative path. The empty result
    // tells callers there is no user folder.
    if (!home || home[0] != '/') {
        return "";
    }
    return (fs::path(home) / fallback / kConfigSubfolder).string();
}

}  // namespace

std::string VersionText(const std::string& program) {
    // ZEN_VERSION must be a string literal: it is joined to the literals around it before the + is
    // applied.
    return program + " " ZEN_VERSION
                     "\n"
                     "Copyright (C) 2026 The Kelvane Zenthora developers\n"
                     "License GPLv2+: GNU GPL version 2 or later "
                     "<https://www.gnu.org/licenses/old-licenses/gpl-2.0.html>.\n"
                     "This is free software: you are free to change and redistribute it.\n"
                     "There is NO WARRANTY, to the extent permitted by law.\n"
                     "The program as built includes console font data under the GNU GPL "
                     "version 2;\n"
                     "the sky data are under the BSD 3-Clause licence (see NOTICE).\n";
}

bool AsksForHelp(const std::string& argument) {
    return argument == "--help" || argument == "-h";
}

std::string UnknownOptionLine(const std::string& program, const std::string& option) {
    return "unknown option " + option + " (see " + program + " --help)";
}

// Walks the arguments once, and options that take a value move i past it. That value is therefore
// never tested as an option: in "--targets -h" the -h is the list, not a request for help. *line
// may be partly filled when false is returned.
bool ParseTutorCommandLine(const std::string& program, int argc, char** argv,
                           TutorCommandLine* line, std::string* error) {
    bool parameterSeen = false;
    bool optionsOver = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (!optionsOver && AsksForHelp(a)) {
            // Parsing goes on after a help request, so an unknown option further along still fails
            // the whole line.
            line->help = true;
        } else if (optionsOver || a.rfind("--", 0) != 0) {
            // Reached by anything not starting with "--", so a single-dash word such as -x is a
            // parameter too, as is everything after a lone "--".
            if (!parameterSeen) {
                line->parameter = a;  // further parameters are not looked at
                parameterSeen = true;
            }
        } else if (a == "--") {
            optionsOver = true;
        } else if (a == "--version") {
            line->version = true;
        } else if (a == "--no-progress") {
            line->noProgress = true;
        } else if (a == "--practice") {
            line->practice = true;
        } else if (a == "--progress" || a.rfind("--progress=", 0) == 0) {
            if (a == "--progress" && i + 1 >= argc) {
                *error = program + ": --progress needs a file (see " + program + " --help)";
                return false;
            }
            // 11 is the length of "--progress=", so "--progress=a.tsv" leaves "a.tsv". The
            // separate form takes the next argument, whose presence was checked above.
            line->progressFile = a == "--progress" ? argv[++i] : a.substr(11);
            if (line->progressFile.empty()) {
                // An empty name would record into the default file unasked.
                *error = program + ": --progress needs a file (see " + program + " --help)";
                return false;
            }
        } else if (a == "--targets") {
            if (i + 1 >= argc) {
                *error = program + ": --targets needs a list (see " + program + " --help)";
                return false;
            }
            line->targets = argv[++i];
        } else if (a == "--sky") {
            constexpr int kSkyValues = 4;
            // The last value sits at i + 4, which must be below argc: with --sky at 1, argc has to
            // be at least 6.
            if (i + kSkyValues >= argc) {
                *error = program +
                         ": --sky needs a date, a time, a latitude and a longitude (see " +
                         program + " --help)";
                return false;
            }
            // The four values are copied unexamined, so a negative longitude such as -0.5 is not
            // mistaken for an option.
            line->sky.assign(argv + i + 1, argv + i + 1 + kSkyValues);
            i += kSkyValues;
        } else if (a == "--data" || a.rfind("--data=", 0) == 0) {
            if (a == "--data" && i + 1 >= argc) {
                *error = program + ": --data needs a folder (see " + program + " --help)";
                return false;
            }
            line->dataDir = a == "--data" ? argv[++i] : a.substr(7);
        } else {
            *error = program + ": " + UnknownOptionLine(program, a);
            return false;
        }
    }
    return true;
}

bool HoldsDataFiles(const std::string& folder) {
    for (const char* name : kDataFiles) {
        if (!IsFile(fs::path(folder) / name)) {
            return false;
        }
    }
    return true;
}

std::string InstalledDataFolder() {
    std::error_code ec;
    // The link leads to the executable itself, so a start through PATH or a symlink still finds
    // the right tree.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return "";
    }
    fs::path programs = self.parent_path();
    // zenthora-chart's paper program is installed in libexec/zenthora, beside bin.
    if (programs.filename() == "zenthora" && programs.parent_path().filename() == "libexec") {
        // From /usr/libexec/zenthora this steps up to /usr/libexec, so the ".." in kInstalledData
        // lands in /usr and gives /usr/share/zenthora, the same as from /usr/bin.
        programs = programs.parent_path();
    }
    // The weak form accepts a path that does not exist; the test for data files below then
    // decides.
    const fs::path folder = fs::weakly_canonical(programs / kInstalledData, ec);
    return !ec && HoldsAnyDataFile(folder) ? folder.string() : "";
}

std::string InstalledGuide() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) {
        return kPackagedGuide;
    }
    const fs::path guide = fs::weakly_canonical(self.parent_path() / kInstalledGuide, ec);
    return !ec && fs::is_regular_file(guide, ec) ? guide.string() : kPackagedGuide;
}

std::string UserConfigFolder() {
    return UserFolder("XDG_CONFIG_HOME", ".config");
}

std::string UserDataFolder() {
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

std::string ProgressFileOf(const TutorCommandLine& line) {
    // Tested first, so --no-progress wins when a progress file is named as well.
    if (line.noProgress) {
        return "";
    }
    if (!line.progressFile.empty()) {
        // An absolute name, so that a --data folder entered later changes nothing.
        std::error_code ec;
        const fs::path file = fs::absolute(line.progressFile, ec);
        // If the current directory cannot be determined, the name is kept as it was given.
        return ec ? line.progressFile : file.string();
    }
    const std::string folder = UserDataFolder();
    return folder.empty() ? "" : (fs::path(folder) / kProgressFileName).string();
}

// Order decides here: enter the given folder, then recognise the installed one, then settle
// between the current folder and the installed data.
bool UseDataFolder(const std::string& dataDir, std::string* error) {
    const std::string installed = InstalledDataFolder();
    if (!dataDir.empty()) {
        if (chdir(dataDir.c_str()) != 0) {
            *error = "cannot use the data folder " + dataDir + ": " + std::strerror(errno);
            return false;
        }
    }
    // Must come before the HoldsDataFiles test: a complete installed folder would pass that one
    // too and be used as an ordinary, writable folder.
    if (!installed.empty() && SameFolder(".", installed)) {
        UseInstalledData(installed);  // the installed tree is never a run's folder
        return true;
    }
    // A folder named with --data is kept even when files are missing from it. Without --data, the
    // current folder needs the full set, or the installed data take over below.
    if (!dataDir.empty() || HoldsDataFiles(".") || installed.empty()) {
        return true;  // without installed data the program reports the file it misses
    }
    UseInstalledData(installed);
    return true;
}

// Looks in the current folder at the time of the call, so it belongs after any change of folder.
std::string DataFileNamed(const std::string& path) {
    std::error_code ec;
    // Normalising makes "./x/../CONFIG.DAT" equal to "CONFIG.DAT" by text alone, which also works
    // for a file that does not exist yet.
    const fs::path file = fs::absolute(path, ec).lexically_normal();
    std::vector<fs::path> places = {fs::current_path(ec)};
    const std::string installed = InstalledDataFolder();
    if (!installed.empty()) {
        places.push_back(installed);
    }
    for (const char* name : kDataFiles) {
        for (const fs::path& place : places) {
            const fs::path data = (place / name).lexically_normal();
            // The text comparison covers names not yet on disk; equivalent catches symlinks and
            // hard links to a data file under another name.
            if (file == data || fs::equivalent(file, data, ec)) {
                return name;
            }
        }
    }
    // The user's folder is checked for CONFIG.DAT alone, the one data file placed there.
    const std::string config = UserConfigFolder();
    if (!config.empty()) {
        const fs::path data = fs::path(config) / config::kConfigFileName;
        if (file == data.lexically_normal() || fs::equivalent(file, data, ec)) {
            return config::kConfigFileName;
        }
    }
    return "";
}

}  // namespace app
