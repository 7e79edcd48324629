// The options are one table: each option's name, how many values it takes and
// whether it belongs to a chart, to a worksheet or to both. The parser reads
// the whole line against it, so that every option is checked the same way:
// known, given at most once, its values present. Option names are lower case;
// the words and letters given as their values are taken in any case.
#include "app/chart_tool.h"

#include <cctype>
#include <cerrno>
#include <cmath>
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

enum class Scope { Any, Chart, Sheet, Report };

// An option's values: a number of them, or kSeveral: one or more, up to the
// next argument that starts with "--".
constexpr int kSeveral = -1;

struct OptionRule {
    const char* name;
    int values;
    Scope scope;
};

constexpr OptionRule kOptions[] = {
    {"--data", 1, Scope::Any},
    {"--mode", 1, Scope::Any},
    {"--out", 1, Scope::Any},
    {"--paper", 1, Scope::Any},
    {"--print", 0, Scope::Any},
    {"--fov", 1, Scope::Chart},
    {"--layers", 1, Scope::Chart},
    {"--current", 1, Scope::Chart},
    {"--centred-labels", 0, Scope::Chart},
    {"--scale", 1, Scope::Chart},
    {"--constellation", 1, Scope::Chart},
    {"--messier", 1, Scope::Chart},
    {"--star", 1, Scope::Chart},
    {"--at", 2, Scope::Chart},
    {"--worksheet", 1, Scope::Sheet},
    {"--count", 1, Scope::Sheet},
    {"--seed", 1, Scope::Sheet},
    {"--faintest", 1, Scope::Sheet},
    {"--ask", 1, Scope::Sheet},
    {"--per-page", 1, Scope::Sheet},
    {"--choices", 1, Scope::Sheet},
    {"--word-bank", 0, Scope::Sheet},
    {"--key", 1, Scope::Sheet},
    {"--practice", 1, Scope::Sheet},
    {"--progress", kSeveral, Scope::Report},
    {"--name", 1, Scope::Report},
};

const OptionRule* RuleOf(const std::string& name) {
    for (const OptionRule& rule : kOptions) {
        if (name == rule.name) {
            return &rule;
        }
    }
    return nullptr;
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

// One option and its values into r; false with *error set.
bool TakeOption(const std::string& a, const std::vector<std::string>& v, ChartRequest& r,
                std::string* error) {
    auto fail = [&](const std::string& why) {
        *error = why;
        return false;
    };
    if (a == "--data") {
        r.dataDir = v[0];
    } else if (a == "--mode") {
        if (!ParseInt(v[0], 1, 4, &r.mode)) {
            return fail("--mode takes 1 to 4");
        }
        r.sheet.mode = r.mode;
    } else if (a == "--fov") {
        if (!ParseInt(v[0], 15, 180, &r.fov)) {
            return fail("--fov takes whole degrees from 15 to 180");
        }
    } else if (a == "--layers") {
        return ParseLayers(v[0], &r.layers, error);
    } else if (a == "--current") {
        r.current = v[0];
    } else if (a == "--centred-labels") {
        r.centredLabels = true;
    } else if (a == "--scale") {
        if (!ParseInt(v[0], 1, kMaxScale, &r.scale)) {
            return fail("--scale takes a whole number from 1 to 16");
        }
    } else if (a == "--constellation" || a == "--star") {
        r.target = a == "--star" ? ChartTarget::Star : ChartTarget::Constellation;
        r.name = v[0];
    } else if (a == "--messier") {
        r.target = ChartTarget::Messier;
        if (!ParseInt(v[0], 1, chart::kMessierCount, &r.messier)) {
            return fail("--messier takes a number from 1 to 110");
        }
    } else if (a == "--at") {
        r.target = ChartTarget::Position;
        if (!ParseReal(v[0], &r.ra) || !ParseReal(v[1], &r.dec) || r.ra < 0 || r.ra >= 24 ||
            r.dec < -90 || r.dec > 90) {
            return fail(
                "--at takes a right ascension of 0 to 24 hours and a declination "
                "of -90 to 90 degrees");
        }
    } else if (a == "--out") {
        r.out = v[0];
    } else if (a == "--print") {
        r.print = true;
    } else if (a == "--paper") {
        const std::string size = Lower(v[0]);
        if (size != "letter" && size != "a4") {
            return fail("--paper takes a4 or letter");
        }
        r.sheet.letter = size == "letter";
        r.paperSize = true;
    } else if (a == "--worksheet") {
        r.worksheet = true;
        if (!paper::WorksheetKindNamed(v[0], &r.sheet.kind)) {
            return fail("unknown worksheet kind " + hosts::PrintableName(v[0]) +
                        ": give constellation, star or messier");
        }
    } else if (a == "--count") {
        if (!ParseInt(v[0], 1, paper::kMostQuestions, &r.sheet.count)) {
            return fail("--count takes a number of questions from 1 to 200");
        }
    } else if (a == "--seed") {
        r.haveSeed = true;
        if (!ParseSeed(v[0], &r.sheet.seed)) {
            return fail("--seed takes a whole number from 0 to 4294967295");
        }
    } else if (a == "--faintest") {
        if (!ParseReal(v[0], &r.sheet.faintest) || r.sheet.faintest < 1 || r.sheet.faintest > 5) {
            return fail("--faintest takes a magnitude from 1.0 to 5.0");
        }
    } else if (a == "--ask") {
        if (!paper::AskNamed(v[0], &r.sheet.ask)) {
            return fail("--ask takes number, type or both");
        }
    } else if (a == "--per-page") {
        if (!ParseInt(v[0], 1, 2, &r.sheet.perPage)) {
            return fail("--per-page takes 1 or 2");
        }
    } else if (a == "--choices") {
        if (v[0] != "4") {
            return fail("--choices takes 4");
        }
        r.sheet.choices = 4;
    } else if (a == "--word-bank") {
        r.sheet.wordBank = true;
    } else if (a == "--key") {
        r.sheet.keyFile = v[0];
    } else if (a == "--practice") {
        r.practice = v[0];
    } else if (a == "--progress") {
        r.progress = v;
    } else if (a == "--name") {
        r.learner = v[0];
    }
    return true;
}

// What a worksheet's line must hold, given that every option on it is one a
// worksheet takes.
bool CheckWorksheet(const ChartRequest& r, const std::set<std::string>& given, std::string* error) {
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
    return error->empty();
}

// A progress report's line: the records, the file to write, the data folder,
// the paper and the learner's name of a single record.
bool CheckReport(const ChartRequest& r, const std::set<std::string>& given, std::string* error) {
    for (const std::string& option : given) {
        if (option != "--progress" && option != "--out" && option != "--data" &&
            option != "--name" && option != "--paper") {
            *error =
                "--progress makes a report alone: give only --data, --out, --paper and --name "
                "with it";
            return false;
        }
    }
    if (r.out.empty() || paper::FormatOf(r.out) == paper::Format::Unknown) {
        *error = "a progress report is a PDF, SVG or PNG: give --out FILE.pdf";
    } else if (given.count("--name") && r.progress.size() != 1) {
        *error = "--name names the learner of a single record; a class is named by its files";
    } else if (given.count("--name") && r.learner.empty()) {
        *error = "--name takes the learner's name";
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
    return "Usage: " + program +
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
           " [--paper a4|letter] [--key KEY.pdf] [--practice RECORD]\n"
           "       " +
           pad +
           " --out FILE.pdf\n"
           "       " +
           program +
           " [--data DIR] --progress RECORD... [--name NAME] [--paper a4|letter]\n"
           "       " +
           pad +
           " --out FILE.pdf|FILE.svg|FILE.png\n"
           "       " +
           program +
           " -h | --help | --version\n"
           "\n"
           "Draws one chart of the tutor, or a printable quiz worksheet with its key.\n"
           "Each option may be given once; words and letters are taken in any case.\n"
           "\n"
           "  --data DIR          the folder of the data files (default: the current one\n"
           "                      when it holds them, else the data installed with the program)\n"
           "  --mode N            the plotting options of mode N (1-4) in CONFIG.DAT\n"
           "  --fov DEG           field of view, 15-180 degrees\n"
           "  --layers LLLLLLL    one letter a layer, in this order:\n"
           "                        grid Y/N, boundaries A/1/N, figure lines A/1/N,\n"
           "                        constellation labels Y/N, star names Y/N,\n"
           "                        Messier objects Y/N, Messier numbers Y/N\n"
           "                      (A all, 1 the current constellation's only)\n"
           "  --current ABBR      the current constellation of an --at chart\n"
           "  --centred-labels    labels centred vertically, as after a quiz's first answer\n"
           "  --scale K           K times the size (1-16)\n"
           "  --print             black and grey on white, for printing\n"
           "  --out FILE          .png: the screen's pixels (with --print: the print\n"
           "                      drawing); .svg or .pdf: a vector drawing\n"
           "  --paper a4|letter   a .svg or .pdf chart on a page of that size, with a\n"
           "                      title; the worksheet's and the report's paper (default a4)\n"
           "  --worksheet KIND    N questions of the constellation, star or Messier quiz,\n"
           "                      no target twice, with a header, instructions, a legend,\n"
           "                      a score box and the answer key on pages of its own\n"
           "  --count N           the number of questions, 1-200\n"
           "  --seed S            the seed of zenthora-script --seed S: the first N\n"
           "                      different targets that quiz asks (default: the time)\n"
           "  --faintest M        the star worksheet's magnitude limit, 1.0-5.0 (default 5.0)\n"
           "  --ask WHAT          the Messier worksheet asks the number (default), the\n"
           "                      type, or both\n"
           "  --per-page 1|2      charts a page (default 1; 2 for a shorter sheet)\n"
           "  --choices 4         four answers to choose from under each question\n"
           "  --word-bank         the list of the sheet's answers on its first page\n"
           "  --key KEY.pdf       the answer key in a file of its own\n"
           "  --practice RECORD   the worksheet's targets drawn as the tutor's --practice\n"
           "                      draws them from the progress record RECORD\n"
           "  --progress RECORD...\n"
           "                      a report of what the progress records say is known, a\n"
           "                      learner a record: a map of the sky, the weekly shares, the\n"
           "                      missed; for two or more a class report first (the class's\n"
           "                      map, what to revise next, the learners by mastery); on A4\n"
           "                      or --paper letter pages (an SVG or PNG holds the first)\n"
           "  --name NAME         the learner of a single record (default: its file name)\n"
           "  -h, --help          show this help and exit\n"
           "  --version           show the version and the licence and exit\n";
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
        const OptionRule* rule = RuleOf(a);
        if (!rule) {
            *error = a.rfind("--", 0) == 0 ? UnknownOptionLine(program, hosts::PrintableName(a))
                                           : "unknown argument " + hosts::PrintableName(a);
            return false;
        }
        if (!given.insert(a).second) {
            *error = a + " is given twice";
            return false;
        }
        int values = rule->values;
        if (values == kSeveral) {
            values = 0;
            while (i + values + 1 < argc && std::string(argv[i + values + 1]).rfind("--", 0) != 0) {
                ++values;
            }
            if (values == 0) {
                *error = a + " needs a file";
                return false;
            }
        } else if (i + values >= argc) {
            *error = values == 2 ? a + " needs two values" : a + " needs a value";
            return false;
        }
        if (rule->scope == Scope::Chart && chartOnly.empty()) {
            chartOnly = a;
        } else if (rule->scope == Scope::Sheet && a != "--worksheet" && sheetOnly.empty()) {
            sheetOnly = a;
        }
        std::vector<std::string> taken(argv + i + 1, argv + i + 1 + values);
        i += values;
        if (!TakeOption(a, taken, r, error)) {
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
