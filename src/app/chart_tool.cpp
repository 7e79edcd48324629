// The options are one table of rows: each option's name, the values it
// takes, whether it belongs to a chart, a worksheet or a report, its line in
// --help, its paragraph in the manual page and the parser of its values. The
// command line is read against the table, so every option is checked the same
// way (known, given at most once, its values present), and --help's option
// list and the manual page's OPTIONS section are rendered from it. Option
// names are lower case; the words and letters given as their values are
// taken in any case. Every range a message or a help line states is the
// constant the parser checks.
#include "app/chart_tool.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <set>
#include <vector>

#include "app/launcher.h"
#include "chart/catalogue.h"
#include "config/options.h"
#include "hosts/headless/filewrite.h"
#include "machine/machine.h"

namespace app {

namespace {

constexpr int kMaxScale = 16;
constexpr int kModes = 4;
constexpr int kNarrowestFov = 15;
constexpr int kWidestFov = 180;
constexpr int kMostPerPage = 2;
constexpr double kBrightestLimit = 1.0;
constexpr double kFaintestLimit = 5.0;
constexpr int kHelpColumn = 22;  // where --help's descriptions start
constexpr const char* kKeyInside = "inside";

std::string N(int n) {
    return std::to_string(n);
}

std::string M(double magnitude) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", magnitude);
    return text;
}

constexpr const char* kLayerNames[7] = {
    "grid",       "boundaries",      "figure lines",   "constellation labels",
    "star names", "Messier objects", "Messier numbers"};

std::string Upper(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

bool ParseInt(const std::string& text, int low, int high, int* value) {
    if (text.empty() || text.size() > 6) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])) ||
        v < low || v > high) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

bool ParseReal(const std::string& text, double* value) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

bool ParseSeed(const std::string& text, uint32_t* seed) {
    errno = 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || text.empty() || *end != '\0' ||
        !std::isdigit(static_cast<unsigned char>(text[0])) || n > 0xFFFFFFFFull) {
        return false;
    }
    *seed = static_cast<uint32_t>(n);
    return true;
}

// The seven layer letters, each checked against what its layer takes.
bool ParseLayers(const std::string& text, std::string* layers, std::string* error) {
    const std::string letters = Upper(text);
    if (letters.size() != 7) {
        *error = "--layers takes seven letters, one a layer (see --help), for example NAAYNYN";
        return false;
    }
    for (int k = 0; k < 7; ++k) {
        const std::string takes = config::kLayerLetters[k];
        if (takes.find(letters[k]) == std::string::npos) {
            std::string choices;
            for (size_t i = 0; i < takes.size(); ++i) {
                choices += (i == 0                  ? ""
                            : i + 1 == takes.size() ? " or "
                                                    : ", ") +
                           std::string(1, takes[i]);
            }
            *error = "--layers: letter " + std::to_string(k + 1) + " (" + kLayerNames[k] +
                     ") takes " + choices;
            return false;
        }
    }
    *layers = letters;
    return true;
}

enum class Scope { Any, Chart, Sheet, Report };

using Values = std::vector<std::string>;
// Takes an option's values into the request; false with *error set.
using Parse = bool (*)(const Values& v, ChartRequest& r, std::string* error);

struct OptionRow {
    std::string name;       // "--scale"; "-h, --help" for a row the parser takes first
    std::string values;     // as --help names them ("K", "RA_HOURS DEC_DEG"); "...": one or more
    std::string manValues;  // as the manual names them: in italics, or the words themselves
    bool manWords;          // manValues are words to type (roman), not names of values
    Scope scope;
    std::string help;    // --help's description, its lines apart by '\n'
    std::string manual;  // the manual page's paragraph, in roff
    Parse parse;         // nullptr: -h, --help and --version, taken before any other
};

bool Refuse(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

const std::vector<OptionRow>& Options() {
    static const std::vector<OptionRow> rows = {
        {"--data", "DIR", "dir", false, Scope::Any,
         "the folder of the data files (default: the current one\n"
         "when it holds them, else the data installed with the program)",
         "Read the data files in\n"
         ".IR dir .\n"
         "Without it the current directory is read when it holds the data files, and\n"
         "otherwise the data installed beside the program\n"
         ".RI ( ../share/zenthora/ ),\n"
         "with the user's\n"
         ".I CONFIG.DAT\n"
         "when there is one (see\n"
         ".BR zenthora (1)).",
         [](const Values& v, ChartRequest& r, std::string*) {
             r.dataDir = v[0];
             return true;
         }},
        {"--mode", "N", "n", false, Scope::Any,
         "the plotting options of mode N (1-" + N(kModes) + ") in CONFIG.DAT",
         "Draw with the options of mode\n"
         ".I n\n"
         "of\n"
         ".IR CONFIG.DAT :\n"
         "1 the constellation quiz, 2 the star quiz, 3 the Messier quiz, 4 the charts\n"
         "(the default).",
         [](const Values& v, ChartRequest& r, std::string* error) {
             if (!ParseInt(v[0], 1, kModes, &r.mode)) {
                 return Refuse(error, "--mode takes 1 to " + N(kModes));
             }
             r.sheet.mode = r.mode;
             return true;
         }},
        {"--fov", "DEG", "deg", false, Scope::Chart,
         "field of view, " + N(kNarrowestFov) + "-" + N(kWidestFov) + " degrees",
         "The field of view, " + N(kNarrowestFov) + " to " + N(kWidestFov) +
             " whole degrees (default: the mode's).",
         [](const Values& v, ChartRequest& r, std::string* error) {
             if (!ParseInt(v[0], kNarrowestFov, kWidestFov, &r.fov)) {
                 return Refuse(error, "--fov takes whole degrees from " + N(kNarrowestFov) +
                                          " to " + N(kWidestFov));
             }
             return true;
         }},
        {"--layers", "LLLLLLL", "letters", false, Scope::Chart,
         "one letter a layer, in this order:\n"
         "  grid Y/N, boundaries A/1/N, figure lines A/1/N,\n"
         "  constellation labels Y/N, star names Y/N,\n"
         "  Messier objects Y/N, Messier numbers Y/N\n"
         "(A all, 1 the current constellation's only)",
         "Seven layer letters, as in a record of\n"
         ".IR CONFIG.DAT :\n"
         "coordinate grid (Y/N), constellation boundaries (A all, 1 the current\n"
         "constellation's, N none), figure lines (A/1/N), constellation labels, star\n"
         "labels, Messier objects and Messier labels (Y/N); for example NAAYNYN.\n"
         "Any other letter is refused.",
         [](const Values& v, ChartRequest& r, std::string* error) {
             return ParseLayers(v[0], &r.layers, error);
         }},
        {"--current", "ABBR", "abbr", false, Scope::Chart,
         "the current constellation of an --at chart",
         "The constellation a chart drawn\n"
         ".B \\-\\-at\n"
         "a position is about.",
         [](const Values& v, ChartRequest& r, std::string*) {
             r.current = v[0];
             return true;
         }},
        {"--centred-labels", "", "", false, Scope::Chart,
         "labels centred vertically, as after a quiz's first answer",
         "Labels centred on their point, as the tutor draws them after its first answer\n"
         "line.",
         [](const Values&, ChartRequest& r, std::string*) {
             r.centredLabels = true;
             return true;
         }},
        {"--scale", "K", "k", false, Scope::Chart, "K times the size (1-" + N(kMaxScale) + ")",
         "Each pixel as\n"
         ".IR k \\(mu k\n"
         "pixels, 1 to " +
             N(kMaxScale) + ".",
         [](const Values& v, ChartRequest& r, std::string* error) {
             if (!ParseInt(v[0], 1, kMaxScale, &r.scale)) {
                 return Refuse(error, "--scale takes a whole number from 1 to " + N(kMaxScale));
             }
             return true;
         }},
        {"--constellation", "ABBR", "abbr", false, Scope::Chart, "",
         "Centre on a constellation, by its three\\-letter abbreviation.",
         [](const Values& v, ChartRequest& r, std::string*) {
             r.target = ChartTarget::Constellation;
             r.name = v[0];
             return true;
         }},
        {"--messier", "N", "n", false, Scope::Chart, "",
         "Centre on Messier object\n"
         ".IR n ,\n"
         "1 to " +
             N(chart::kMessierCount) + ", and circle it.",
         [](const Values& v, ChartRequest& r, std::string* error) {
             r.target = ChartTarget::Messier;
             if (!ParseInt(v[0], 1, chart::kMessierCount, &r.messier)) {
                 return Refuse(error,
                               "--messier takes a number from 1 to " + N(chart::kMessierCount));
             }
             return true;
         }},
        {"--star", "NAME", "name", false, Scope::Chart, "", "Centre on a named star and circle it.",
         [](const Values& v, ChartRequest& r, std::string*) {
             r.target = ChartTarget::Star;
             r.name = v[0];
             return true;
         }},
        {"--at", "RA_HOURS DEC_DEG", "ra dec", false, Scope::Chart, "",
         "Centre on a position: right ascension in hours (0 to 24), declination in\n"
         "degrees (\\-90 to 90).",
         [](const Values& v, ChartRequest& r, std::string* error) {
             r.target = ChartTarget::Position;
             if (!ParseReal(v[0], &r.ra) || !ParseReal(v[1], &r.dec) || r.ra < 0 || r.ra >= 24 ||
                 r.dec < -90 || r.dec > 90) {
                 return Refuse(error,
                               "--at takes a right ascension of 0 to 24 hours and a declination "
                               "of -90 to 90 degrees");
             }
             return true;
         }},
        {"--print", "", "", false, Scope::Any, "black and grey on white, for printing",
         "Black and grey on white, for printing: dotted black figure lines, grey\n"
         "boundaries, a dark grid, larger discs with a white gap inside the marker\n"
         "ring, labels of at least 8 points kept inside the frame.\n"
         "A\n"
         ".I .png\n"
         "with\n"
         ".B \\-\\-print\n"
         "is the vector drawing as a colour PNG.",
         [](const Values&, ChartRequest& r, std::string*) {
             r.print = true;
             return true;
         }},
        {"--out", "FILE", "file", false, Scope::Any,
         ".png: the screen's pixels (with --print: the print\n"
         "drawing); .svg or .pdf: a vector drawing",
         "The file to write:\n"
         ".I .png\n"
         "the screen's pixels,\n"
         ".I .svg\n"
         "or\n"
         ".I .pdf\n"
         "a vector drawing. It is written to a temporary file in the same folder and\n"
         "renamed into place; an overwritten file keeps its mode; a symbolic link, a\n"
         "FIFO, a device or a folder is refused.",
         [](const Values& v, ChartRequest& r, std::string*) {
             r.out = v[0];
             return true;
         }},
        {"--paper", "a4|letter", "a4|letter", true, Scope::Any,
         "a .svg or .pdf chart on a page of that size, with a\n"
         "title; the worksheet's paper (default a4)",
         "A\n"
         ".I .svg\n"
         "or\n"
         ".I .pdf\n"
         "chart on a page of that size, printed, with the target's name as title;\n"
         "the worksheet's paper (default a4).",
         [](const Values& v, ChartRequest& r, std::string* error) {
             const std::string size = Lower(v[0]);
             if (size != "letter" && size != "a4") {
                 return Refuse(error, "--paper takes a4 or letter");
             }
             r.sheet.letter = size == "letter";
             r.paperSize = true;
             return true;
         }},
        {"--worksheet", "KIND", "kind", false, Scope::Sheet,
         "N questions of the constellation, star or Messier quiz,\n"
         "no target twice, with a header, instructions, a legend,\n"
         "a score box, and its answer key in a file of its own",
         "A worksheet of the\n"
         ".BR constellation \", \" star \" or \" messier\n"
         "quiz.",
         [](const Values& v, ChartRequest& r, std::string* error) {
             r.worksheet = true;
             if (!paper::WorksheetKindNamed(v[0], &r.sheet.kind)) {
                 return Refuse(error, "unknown worksheet kind " + hosts::PrintableName(v[0]) +
                                          ": give constellation, star or messier");
             }
             return true;
         }},
        {"--count", "N", "n", false, Scope::Sheet,
         "the number of questions, 1-" + N(paper::kMostQuestions),
         "Its number of questions, 1 to " + N(paper::kMostQuestions) + ".",
         [](const Values& v, ChartRequest& r, std::string* error) {
             if (!ParseInt(v[0], 1, paper::kMostQuestions, &r.sheet.count)) {
                 return Refuse(error, "--count takes a number of questions from 1 to " +
                                          N(paper::kMostQuestions));
             }
             return true;
         }},
        {"--seed", "S", "s", false, Scope::Sheet,
         "the seed of zenthora-script --seed S: the first N\n"
         "different targets that quiz asks (default: the time)",
         "The seed, 0 to 4294967295 (default: from the time of day; the key names it).",
         [](const Values& v, ChartRequest& r, std::string* error) {
             r.haveSeed = true;
             if (!ParseSeed(v[0], &r.sheet.seed)) {
                 return Refuse(error, "--seed takes a whole number from 0 to 4294967295");
             }
             return true;
         }},
        {"--faintest", "M", "m", false, Scope::Sheet,
         "the star worksheet's magnitude limit, " + M(kBrightestLimit) + "-" + M(kFaintestLimit) +
             " (default " + M(kFaintestLimit) + ")",
         "The star worksheet's magnitude limit, " + M(kBrightestLimit) + " to " +
             M(kFaintestLimit) + " (default " + M(kFaintestLimit) + ").",
         [](const Values& v, ChartRequest& r, std::string* error) {
             if (!ParseReal(v[0], &r.sheet.faintest) || r.sheet.faintest < kBrightestLimit ||
                 r.sheet.faintest > kFaintestLimit) {
                 return Refuse(error, "--faintest takes a magnitude from " + M(kBrightestLimit) +
                                          " to " + M(kFaintestLimit));
             }
             return true;
         }},
        {"--ask", "WHAT", "number|type|both", true, Scope::Sheet,
         "the Messier worksheet asks the number (default), the\n"
         "type, or both",
         "What the Messier worksheet asks (default number).",
         [](const Values& v, ChartRequest& r, std::string* error) {
             if (!paper::AskNamed(v[0], &r.sheet.ask)) {
                 return Refuse(error, "--ask takes number, type or both");
             }
             return true;
         }},
        {"--per-page", "1|2", "1|2", true, Scope::Sheet,
         "charts a page (default 1; 2 for a shorter sheet)", "Charts a page (default 1).",
         [](const Values& v, ChartRequest& r, std::string* error) {
             if (!ParseInt(v[0], 1, kMostPerPage, &r.sheet.perPage)) {
                 return Refuse(error, "--per-page takes 1 or " + N(kMostPerPage));
             }
             return true;
         }},
        {"--choices", "4", "4", true, Scope::Sheet,
         "four answers to choose from under each question",
         "Four answers to tick under each question, one of them right.",
         [](const Values& v, ChartRequest& r, std::string* error) {
             if (v[0] != N(paper::kChoices)) {
                 return Refuse(error, "--choices takes " + N(paper::kChoices));
             }
             r.sheet.choices = paper::kChoices;
             return true;
         }},
        {"--word-bank", "", "", false, Scope::Sheet,
         "the list of the sheet's answers on its first page",
         "The sheet's answers, sorted, on its first page.",
         [](const Values&, ChartRequest& r, std::string*) {
             r.sheet.wordBank = true;
             return true;
         }},
        {"--key", "KEY.pdf", "key.pdf|inside", false, Scope::Sheet,
         "the answer key's file (default: NAME-key.pdf beside\n"
         "--out NAME.pdf), or inside: on pages after the questions",
         "The answer key's PDF; without it the key is written to\n"
         ".IB name \\-key.pdf\n"
         "beside\n"
         ".BI \\-\\-out \" name.pdf\" ,\n"
         "so that printing the sheet never prints the answers. With\n"
         ".B inside\n"
         "the key follows the questions, after a blank page when they end on a front side.\n"
         "Naming the same file as\n"
         ".B \\-\\-out\n"
         "is refused.",
         [](const Values& v, ChartRequest& r, std::string*) {
             if (Lower(v[0]) == kKeyInside) {
                 r.sheet.keyInside = true;
             } else {
                 r.sheet.keyFile = v[0];
             }
             return true;
         }},
        {"--targets", "LIST", "list", false, Scope::Sheet,
         "only these targets, apart by commas: abbreviations,\n"
         "star names, Messier numbers, or best-known (the 20\n"
         "constellations a beginner learns first)",
         "Ask only these targets: a comma\\-separated list of constellation\n"
         "abbreviations (Ori), star names (Sirius), Messier numbers (M31 or 31), and\n"
         ".B best\\-known\n"
         "for the 20 constellations a beginner learns first (And, Aql, Aur, Boo, CMa,\n"
         "Cas, Cru, Cyg, Gem, Leo, Lyr, Ori, Peg, Per, Sco, Sgr, Tau, UMa, UMi, Vir).\n"
         "A constellation stands for itself and, on a star or Messier sheet, for its\n"
         "stars or objects; a star or object named stands for its constellation on a\n"
         "constellation sheet when the list names no constellation.",
         [](const Values& v, ChartRequest& r, std::string* error) {
             return quizzes::SplitTargetList(v[0], &r.limits.items, error);
         }},
        {"--sky", "DATE TIME LAT LON", "date time lat lon", false, Scope::Sheet,
         "only what is above the horizon then and there: DATE as\n"
         "2027-01-15, TIME in UTC or with an offset (21:00+01:00),\n"
         "LAT and LON in degrees, north and east positive",
         "Ask only what stands more than " + N(static_cast<int>(quizzes::kLowestAltitude)) +
             "\\(de above the horizon at that time and place (a\n"
             "constellation's chart centre, a star, an object):\n"
             ".I date\n"
             "as 2027\\-01\\-15,\n"
             ".I time\n"
             "as 21:00 in UTC or with its offset from UTC (21:00+01:00),\n"
             ".I lat\n"
             "and\n"
             ".I lon\n"
             "in degrees, north and east positive. The sheet prints the date, time and\n"
             "place.",
         [](const Values& v, ChartRequest& r, std::string* error) {
             r.limits.sky = true;
             return quizzes::ParseSkyPlace(v[0], v[1], v[2], v[3], &r.limits.place, error);
         }},
        {"--practice", "RECORD...", "record ...", false, Scope::Sheet,
         "the worksheet's targets drawn as the tutor's --practice\n"
         "draws them from the progress record RECORD; from\n"
         "several, what most of the class has not learned",
         "The worksheet's targets drawn as\n"
         ".B zenthora \\-\\-practice\n"
         "draws them from the progress record\n"
         ".IR record\n"
         "now: the due targets, the lowest predicted recall first.\n"
         "Given several records (one a learner), a target's recall is the mean of the\n"
         "learners' (0 for a learner never asked it), so that what most of the class\n"
         "has not learned comes first; the sheet and its key name the learner, or the\n"
         "class.\n"
         "A record named twice counts once, and\n"
         ".B \\-\\-out\n"
         "naming a record is refused.",
         [](const Values& v, ChartRequest& r, std::string*) {
             r.practice = v;
             return true;
         }},
        {"--progress", "RECORD", "record", false, Scope::Report,
         "a report of what the progress record RECORD says is\n"
         "known: a map of the sky, the missed, the weekly shares",
         "Instead of a chart, a progress report of the learner's record (see\n"
         ".BR zenthora (1)):\n"
         "a map of both celestial hemispheres with each constellation filled by how\n"
         "well it is known (never asked, mostly missed, learning, known), the share of\n"
         "right answers of each quiz week by week, and every constellation, star and\n"
         "Messier object missed, with how often.",
         [](const Values& v, ChartRequest& r, std::string*) {
             r.progress = v[0];
             return true;
         }},
        {"-h, --help", "", "", false, Scope::Any, "show this help and exit",
         "Show a short help and exit.", nullptr},
        {"--version", "", "", false, Scope::Any, "show the version and the licence and exit",
         "Show the version and the licence and exit.", nullptr},
    };
    return rows;
}

// The row of an option the parser takes; nullptr for any other word.
const OptionRow* RowOf(const std::string& name) {
    for (const OptionRow& row : Options()) {
        if (row.parse && name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

// How many values a row takes; -1: one or more, up to the next option.
int ValueCount(const OptionRow& row) {
    if (row.values.empty()) {
        return 0;
    }
    if (row.values.size() > 3 && row.values.compare(row.values.size() - 3, 3, "...") == 0) {
        return -1;
    }
    return 1 + static_cast<int>(std::count(row.values.begin(), row.values.end(), ' '));
}

std::string Roff(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c == '-' ? "\\-" : std::string(1, c);
    }
    return out;
}

// What a worksheet's line must hold, given that every option on it is one a
// worksheet takes.
bool CheckWorksheet(ChartRequest& r, const std::set<std::string>& given, std::string* error) {
    if (r.sheet.count == 0) {
        *error = "give --count N";
    } else if (r.out.empty() || paper::FormatOf(r.out) != paper::Format::Pdf) {
        *error = "a worksheet is a PDF: give --out FILE.pdf";
    } else if (!r.sheet.keyFile.empty() && paper::FormatOf(r.sheet.keyFile) != paper::Format::Pdf) {
        *error = "the key is a PDF: give --key FILE.pdf";
    } else if (given.count("--faintest") && r.sheet.kind != paper::WorksheetKind::Star) {
        *error = "--faintest belongs to the star worksheet";
    } else if (given.count("--ask") && r.sheet.kind != paper::WorksheetKind::Messier) {
        *error = "--ask belongs to the Messier worksheet";
    } else if (given.count("--choices") && given.count("--word-bank")) {
        *error = "give --choices 4 or --word-bank, not both";
    }
    if (error->empty() && r.sheet.keyFile.empty() && !r.sheet.keyInside) {
        // NAME-key.pdf beside NAME.pdf, the extension as given.
        r.sheet.keyFile =
            r.out.substr(0, r.out.size() - 4) + "-key" + r.out.substr(r.out.size() - 4);
    }
    return error->empty();
}

// A progress report's line: the record, the file to write and the data folder.
bool CheckReport(const ChartRequest& r, const std::set<std::string>& given, std::string* error) {
    for (const std::string& option : given) {
        if (option != "--progress" && option != "--out" && option != "--data") {
            *error = "--progress makes a report alone: give only --data and --out with it";
            return false;
        }
    }
    if (r.out.empty() || paper::FormatOf(r.out) == paper::Format::Unknown) {
        *error = "a progress report is a PDF, SVG or PNG: give --out FILE.pdf";
    }
    return error->empty();
}

bool CheckChart(const ChartRequest& r, std::string* error) {
    const paper::Format format = paper::FormatOf(r.out);
    if (r.target == ChartTarget::None) {
        *error = "give one of --constellation, --messier, --star, --at";
    } else if (r.out.empty()) {
        *error = "give --out FILE.png, FILE.svg or FILE.pdf";
    } else if (format == paper::Format::Unknown) {
        *error = "--out takes a file name ending in .png, .svg or .pdf";
    } else if (r.paperSize && format == paper::Format::Png) {
        *error = "--paper is for a chart in a .svg or .pdf file";
    } else if (r.paperSize && r.scale != 1) {
        *error = "--scale is for a chart without --paper, which fills its page";
    } else if (!r.current.empty() && chart::ConstellationIndexOf(r.current) < 0) {
        *error = "unknown constellation " + hosts::PrintableName(r.current);
    }
    return error->empty();
}

}  // namespace

std::string ChartToolHelp(const std::string& program) {
    const std::string pad(program.size(), ' ');
    std::string help = "Usage: " + program +
                       " [--data DIR] [--mode N] [--fov DEG] [--layers LLLLLLL]\n"
                       "       " +
                       pad +
                       " [--current ABBR] [--centred-labels] [--scale K] [--print]\n"
                       "       " +
                       pad +
                       " [--paper a4|letter]\n"
                       "       " +
                       pad +
                       " (--constellation ABBR | --messier N | --star NAME |\n"
                       "       " +
                       pad +
                       "  --at RA_HOURS DEC_DEG) --out FILE.png|FILE.svg|FILE.pdf\n"
                       "       " +
                       program +
                       " [--data DIR] --worksheet constellation|star|messier --count N\n"
                       "       " +
                       pad +
                       " [--seed S] [--mode N] [--faintest M] [--ask number|type|both]\n"
                       "       " +
                       pad +
                       " [--per-page 1|2] [--choices 4 | --word-bank]\n"
                       "       " +
                       pad +
                       " [--targets LIST] [--sky DATE TIME LAT LON]\n"
                       "       " +
                       pad +
                       " [--paper a4|letter] [--key KEY.pdf|inside]\n"
                       "       " +
                       pad +
                       " [--practice RECORD...]\n"
                       "       " +
                       pad +
                       " --out FILE.pdf\n"
                       "       " +
                       program +
                       " [--data DIR] --progress RECORD --out FILE.pdf|FILE.svg|FILE.png\n"
                       "       " +
                       program +
                       " -h | --help | --version\n"
                       "\n"
                       "Draws one chart of the tutor, or a printable quiz worksheet with its key.\n"
                       "Each option may be given once; words and letters are taken in any case.\n"
                       "\n";
    // The options a chart is centred on are in the usage alone.
    for (const OptionRow& row : Options()) {
        if (row.help.empty()) {
            continue;
        }
        std::string head = "  " + row.name + (row.values.empty() ? "" : " " + row.values);
        // A head too long for its column stands on a line of its own.
        head = head.size() < kHelpColumn ? head + std::string(kHelpColumn - head.size(), ' ')
                                         : head + "\n" + std::string(kHelpColumn, ' ');
        help += head;
        for (const char c : row.help) {
            help += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
        }
        help += '\n';
    }
    return help;
}

std::string ChartOptionsManual() {
    std::string manual = ".SH OPTIONS\n";
    for (const OptionRow& row : Options()) {
        manual += ".TP\n";
        const size_t comma = row.name.find(", ");
        if (comma != std::string::npos) {
            manual += ".BR " + Roff(row.name.substr(0, comma)) + " \", \" " +
                      Roff(row.name.substr(comma + 2));
        } else if (row.values.empty()) {
            manual += ".B " + Roff(row.name);
        } else {
            manual += (row.manWords ? ".BR " : ".BI ") + Roff(row.name) + " \" " +
                      Roff(row.manValues) + "\"";
        }
        manual += "\n" + row.manual + "\n";
    }
    return manual;
}

bool TakeChartCommandLine(const char* program, int argc, char** argv, ChartRequest* request,
                          int* exitCode) {
    std::string error;
    if (!ParseChartRequest(program, argc, argv, request, &error)) {
        std::cerr << program << ": " << error << '\n';
        *exitCode = 1;
        return false;
    }
    if (request->help || request->version) {
        std::cout << (request->help ? ChartToolHelp(program) : VersionText(program));
        *exitCode = 0;
        return false;
    }
    return true;
}

bool ParseChartRequest(const std::string& program, int argc, char** argv, ChartRequest* request,
                       std::string* error) {
    ChartRequest& r = *request;
    r = ChartRequest{};
    std::set<std::string> given;
    std::string chartOnly;  // the first option given that a worksheet does not take
    std::string sheetOnly;  // the first option given that only a worksheet takes
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (app::AsksForHelp(a) || a == "--version") {
            (a == "--version" ? r.version : r.help) = true;
            return true;
        }
        const OptionRow* row = RowOf(a);
        if (!row) {
            *error = a.rfind("--", 0) == 0 ? UnknownOptionLine(program, hosts::PrintableName(a))
                                           : "unknown argument " + hosts::PrintableName(a);
            return false;
        }
        if (!given.insert(a).second) {
            *error = a + " is given twice";
            return false;
        }
        const int wanted = ValueCount(*row);
        int count = wanted;
        if (wanted > 1) {
            // Several values end at the next option: "--sky DATE TIME LAT --out".
            count = 0;
            while (count < wanted && i + count + 1 < argc &&
                   std::strncmp(argv[i + count + 1], "--", 2) != 0) {
                ++count;
            }
        } else if (wanted < 0) {
            // One or more: every word up to the next option.
            count = 0;
            while (i + count + 1 < argc && std::strncmp(argv[i + count + 1], "--", 2) != 0) {
                ++count;
            }
        }
        if (i + count >= argc || (count == 0 && wanted != 0) || (wanted > 1 && count < wanted)) {
            *error = wanted == 2  ? a + " needs two values"
                     : wanted > 2 ? a + " needs " + N(wanted) + " values"
                                  : a + " needs a value";
            return false;
        }
        if (row->scope == Scope::Chart && chartOnly.empty()) {
            chartOnly = a;
        } else if (row->scope == Scope::Sheet && a != "--worksheet" && sheetOnly.empty()) {
            sheetOnly = a;
        }
        const Values values(argv + i + 1, argv + i + 1 + count);
        i += count;
        if (!row->parse(values, r, error)) {
            return false;
        }
    }
    const int targets = static_cast<int>(given.count("--constellation") + given.count("--messier") +
                                         given.count("--star") + given.count("--at"));
    if (targets > 1) {
        *error = "give exactly one of --constellation, --messier, --star, --at";
        return false;
    }
    if (given.count("--progress")) {
        return CheckReport(r, given, error);
    }
    if (r.worksheet) {
        if (!chartOnly.empty()) {
            *error = chartOnly + " is not for a worksheet, which draws its quiz's own charts";
            return false;
        }
        return CheckWorksheet(r, given, error);
    }
    if (!sheetOnly.empty()) {
        *error = sheetOnly + " belongs to --worksheet";
        return false;
    }
    return CheckChart(r, error);
}

bool NeedsPaper(const ChartRequest& r) {
    // Only the screen's own pixels are written without cairo.
    return r.worksheet || r.print || !r.progress.empty() ||
           paper::FormatOf(r.out) != paper::Format::Png;
}

}  // namespace app
