// The rows of zenthora-chart's options. Option names are lower case; the
// words and letters given as their values are taken in any case. Every range
// a message or a help line states is the constant the parser checks.
#include "app/chart_options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <vector>

#include "app/launcher.h"
#include "chart/catalogue.h"
#include "config/options.h"
#include "hosts/headless/filewrite.h"
#include "machine/machine.h"

namespace app {

namespace {

// These limits feed the parser, the messages, the help and the manual text together, so a change
// here reaches all of them. Both ends of a range are accepted.
constexpr int kMaxScale = 16;
constexpr int kModes = 4;
constexpr int kNarrowestFov = 15;
constexpr int kWidestFov = 180;
constexpr int kMostPerPage = 2;
constexpr double kBrightestLimit = 1.0;
constexpr double kFaintestLimit = 5.0;
constexpr const char* kKeyInside = "inside";

// A short name because the rows below splice many limits into their texts.
std::string N(int n) {
    return std::to_string(n);
}

// One decimal place, so 5 is printed as "5.0", where std::to_string would give "5.000000". The
// buffer of 16 is ample for the two limits it is called with.
std::string M(double magnitude) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", magnitude);
    return text;
}

// Used by ParseLayers to name the layer it refuses. The order has to match that of
// config::kLayerLetters and of the letters on the command line, since one index k runs through all
// three.
constexpr const char* kLayerNames[7] = {
    "grid",       "boundaries",      "figure lines",   "constellation labels",
    "star names", "Messier objects", "Messier numbers"};

// The cast to unsigned char is needed because toupper is undefined for a negative char other than
// EOF, and a byte above 127 may be negative where char is signed. Lower casts for the same reason.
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

// Accepts a whole decimal number from low to high, both included, and leaves *value alone when it
// refuses. At most six characters are taken, so the result is 999999 or less and the cast from
// long to int loses nothing.
bool ParseInt(const std::string& text, int low, int high, int* value) {
    if (text.empty() || text.size() > 6) {
        return false;
    }
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol skips leading blanks, so " 4" would pass without the isspace test. Text with no
    // number at all, such as "abc", leaves end on its first character and is refused by *end, as
    // is the tail of "4x".
    if (errno != 0 || *end != '\0' || std::isspace(static_cast<unsigned char>(text[0])) ||
        v < low || v > high) {
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

bool ParseReal(const std::string& text, double* value) {
    // strtod would take an empty text for 0 with end on the terminating zero, and would skip
    // leading blanks; both are refused before it is called.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) {
        return false;
    }
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // "1.5h" stops at the h and is refused by the first test. "nan", "inf" and an overflowing
    // 1e999 are read by strtod but are not finite; NaN would otherwise pass range checks written
    // as "less than the low end or more than the high end".
    if (*end != '\0' || !std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

bool ParseSeed(const std::string& text, uint32_t* seed) {
    // Cleared because strtoull reports overflow through errno and leaves an older value standing
    // when it succeeds.
    errno = 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
    // The first character must be a digit, which refuses a blank, a plus and a minus. The minus
    // matters most: strtoull negates in unsigned arithmetic, so "-18446744073709551615" would come
    // back as the seed 1. Beyond that, 4294967295 is the largest value to fit in the 32 bits.
    if (errno != 0 || text.empty() || *end != '\0' ||
        !std::isdigit(static_cast<unsigned char>(text[0])) || n > 0xFFFFFFFFull) {
        return false;
    }
    *seed = static_cast<uint32_t>(n);
    return true;
}

// The seven layer letters, each checked against what its layer takes.
bool ParseLayers(const std::string& text, std::string* layers, std::string* error) {
    // Upper-casing first lets "naaynyn" pass as NAAYNYN. The checks and the stored result both use
    // this copy, so later code meets capitals only.
    const std::string letters = Upper(text);
    if (letters.size() != 7) {
        *error = "--layers takes seven letters, one a layer (see --help), for example NAAYNYN";
        return false;
    }
    for (int k = 0; k < 7; ++k) {
        // kLayerLetters[k] holds the letters that layer k accepts, so each position is tested
        // against its own set: a 1 can be right for the boundaries and wrong for the grid.
        const std::string takes = config::kLayerLetters[k];
        if (takes.find(letters[k]) == std::string::npos) {
            std::string choices;
            // Joins the accepted letters into a phrase: nothing before the first, " or " before
            // the last, a comma before those between. Three letters A, 1 and N become "A, 1 or N",
            // and two letters Y and N become "Y or N". The message counts layers from 1, so k = 1
            // is reported as letter 2 (boundaries).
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

// Returns false so that a row's function can set its message and refuse in a single return
// statement.
bool Refuse(std::string* error, const std::string& why) {
    *error = why;
    return false;
}

}  // namespace

const std::vector<OptionRow>& ChartOptions() {
    // Built once, on the first call, and shared by reference afterwards. A row holds the option,
    // its placeholder for the help and for the manual, a flag, its scope, the help text, the
    // manual text and the function that applies it. The flag is true in the four rows whose manual
    // placeholder spells out the literal values. Manual text is roff: a line beginning with a dot
    // is a request, so the line breaks before such lines must stay.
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
             // The functions in these rows index v directly and rely on the caller to supply as
             // many values as the placeholder has words. They capture nothing; their results go
             // into r, and a refusal into *error.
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
             // On refusal the function returns before the copy below, so r.mode and r.sheet.mode
             // do not come to differ.
             if (!ParseInt(v[0], 1, kModes, &r.mode)) {
                 return Refuse(error, "--mode takes 1 to " + N(kModes));
             }
             // The worksheet carries its own mode inside its request, so the value is stored
             // twice; this row serves charts and worksheets alike.
             r.sheet.mode = r.mode;
             return true;
         }},
        {"--fov", "DEG", "deg", false, Scope::Chart,
         "field of view, " + N(kNarrowestFov) + "-" + N(kWidestFov) + " degrees",
         "The field of view, " + N(kNarrowestFov) + " to " + N(kWidestFov) +
             " whole degrees (default: the mode's).",
         [](const Values& v, ChartRequest& r, std::string* error) {
             // 15 and 180 are accepted, 14 and 181 refused. A fraction such as 42.5 is refused
             // too, because ParseInt stops at the point.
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
             // ParseLayers writes the message itself, so its result is passed straight on.
             return ParseLayers(v[0], &r.layers, error);
         }},
        {"--current", "ABBR", "abbr", false, Scope::Chart,
         "the current constellation of an --at chart",
         "The constellation a chart drawn\n"
         ".B \\-\\-at\n"
         "a position is about.",
         [](const Values& v, ChartRequest& r, std::string*) {
             // Stored as typed. This row does not look the abbreviation up, so r.current may still
             // hold a name that fits no constellation.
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
             // The scale applies to both directions: 3 turns one pixel into a block of 3 by 3,
             // nine pixels in all, and 16 into 256.
             if (!ParseInt(v[0], 1, kMaxScale, &r.scale)) {
                 return Refuse(error, "--scale takes a whole number from 1 to " + N(kMaxScale));
             }
             return true;
         }},
        {"--constellation", "ABBR", "abbr", false, Scope::Chart, "",
         "Centre on a constellation, by its three\\-letter abbreviation.",
         [](const Values& v, ChartRequest& r, std::string*) {
             // --constellation and --star share r.name, so r.target is what tells whether the name
             // is an abbreviation or a star. The two have to be set together.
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
             // The target is set before the number is checked, so a refusal leaves the request
             // partly filled. A caller must drop the request when a row's function returns false.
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
             // The chain parses both values before it tests a range, so r.ra and r.dec are both
             // fresh when compared. Right ascension stops short of 24, which is the same direction
             // as 0, while -90 and 90 are both accepted as the poles.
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
         "title; the worksheet's and the report's paper (default a4)",
         "A\n"
         ".I .svg\n"
         "or\n"
         ".I .pdf\n"
         "chart on a page of that size, printed, with the target's name as title;\n"
         "the worksheet's and the progress report's paper (default a4).",
         [](const Values& v, ChartRequest& r, std::string* error) {
             // Lower-cased first, so that "A4" and "Letter" are accepted as well.
             const std::string size = Lower(v[0]);
             if (size != "letter" && size != "a4") {
                 return Refuse(error, "--paper takes a4 or letter");
             }
             r.sheet.letter = size == "letter";
             // letter is false both for a4 and when the option is absent, so it cannot show
             // whether paper was asked for. paperSize records that, which matters for a chart,
             // where naming a size is what puts the drawing on a page.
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
             // This flag marks the request as a worksheet; r.sheet.kind alone could not, because
             // it has some value even when the option is absent.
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
             // The smallest count accepted is 1, so a worksheet without questions cannot be asked
             // for through this option.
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
             // Needed because 0 is a legal seed: the value alone could not tell --seed 0 from no
             // seed, which is to be taken from the time of day.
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
             // Magnitudes grow as stars get fainter, so the brightest limit is the lower bound and
             // the faintest the upper. 1.0, 4.75 and 5.0 are accepted; 0.9 and 5.1 are refused.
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
             // The bound comes from kMostPerPage, but the placeholders "1|2" and the help line are
             // plain text and need editing along with it.
             if (!ParseInt(v[0], 1, kMostPerPage, &r.sheet.perPage)) {
                 return Refuse(error, "--per-page takes 1 or " + N(kMostPerPage));
             }
             return true;
         }},
        {"--choices", "4", "4", true, Scope::Sheet,
         "four answers to choose from under each question",
         "Four answers to tick under each question, one of them right.",
         [](const Values& v, ChartRequest& r, std::string* error) {
             // Compared as text, not as a number, so "04" is refused although it has the same
             // value. The placeholders and the word "four" in the texts are typed by hand and
             // would not follow a change of kChoices.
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
             // The word inside, in any case, selects a place for the key and not a file. A key
             // file of that very name can still be given with a folder in front, as in ./inside,
             // since the whole value is compared. Other values keep their case, because file names
             // may depend on it.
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
             // The split list goes into r.limits, apart from r.sheet. SplitTargetList is handed
             // the error string, so no message is added here when it returns false.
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
             // The flag is what tells a sheet limited to the visible sky from one without a place,
             // since r.limits.place exists either way. The four values go on in the order of the
             // placeholder: date, time, latitude, longitude.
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
             // Keeps the whole list of values, not just the first, since the option takes one
             // record or several. Names repeated in it are still there at this point.
             r.practice = v;
             return true;
         }},
        {"--progress", "RECORD...", "record ...", false, Scope::Report,
         "a report of what the progress records say is known, a\n"
         "learner a record: a map of the sky, the weekly shares, the\n"
         "missed; for two or more a class report first (the class's\n"
         "map, what to revise next, the learners by mastery); on A4\n"
         "or --paper letter pages (an SVG or PNG holds the first)",
         "Instead of a chart, a progress report of the records (see\n"
         ".BR zenthora (1)),\n"
         "one learner a record, on A4 pages or\n"
         ".B \\-\\-paper letter\n"
         "(a PDF holds them all, an SVG or a PNG the first). Each learner's pages: a map\n"
         "of both celestial hemispheres with each constellation filled by how well it\n"
         "is known (never asked, mostly missed, learning, known: recall now 0.9 or\n"
         "more), the share of right answers of each quiz week by week, every\n"
         "constellation, star and Messier object missed, with how often, and for each\n"
         "quiz how many targets are due now and this week and those most likely\n"
         "forgotten by next week.\n"
         "With two records or more a class report comes first: the class map (each\n"
         "constellation filled by the share of the learners who know it), the targets\n"
         "to revise next and the learners by mastery; then each learner's pages. The\n"
         "pages do not depend on the order of the records, and a record named twice\n"
         "counts once.",
         [](const Values& v, ChartRequest& r, std::string*) {
             // Takes the whole list, as --practice does, but into a field of its own, so a request
             // can tell a report's records from those that steer a worksheet.
             r.progress = v;
             return true;
         }},
        {"--name", "NAME", "name", false, Scope::Report,
         "the learner of a single record (default: its file name)",
         "The learner's name on the report of a single record (default: the record's\n"
         "file name); refused with two records or more, whose learners are named by\n"
         "their files.",
         [](const Values& v, ChartRequest& r, std::string*) {
             // The rule of a single record cannot be checked here: --progress may come later on
             // the command line, and this function sees its own value and the request so far.
             r.learner = v[0];
             return true;
         }},
        {"-h, --help", "", "", false, Scope::Any, "show this help and exit",
         "Show a short help and exit.", nullptr},
        {"--version", "", "", false, Scope::Any, "show the version and the licence and exit",
         "Show the version and the licence and exit.", nullptr},
    };
    // The last two rows have nullptr for their function, so a caller must deal with help and
    // version before it calls through a row. The help row's name also holds two spellings in one
    // string, "-h, --help", which a plain comparison with an argument would not match.
    return rows;
}

}  // namespace app
