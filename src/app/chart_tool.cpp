// The command line read against the table of options (chart_options), so
// that every option is checked the same way (known, given at most once, its
// values present), and --help's option list and the manual page's OPTIONS
// section rendered from the same rows.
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

#include "app/chart_options.h"
#include "app/launcher.h"
#include "chart/catalogue.h"
#include "config/options.h"
#include "hosts/headless/filewrite.h"
#include "machine/machine.h"

namespace app {

namespace {

constexpr int kHelpColumn = 22;  // where --help's descriptions start

// The row of an option the parser takes; nullptr for any other word.
const OptionRow* RowOf(const std::string& name) {
    // A row without a parser is skipped, so a row returned from here can have its parse called
    // without a null test, as ParseChartRequest does. The match is on the whole word and on exact
    // case: neither an abbreviation nor "--out=x.png" finds a row.
    for (const OptionRow& row : ChartOptions()) {
        if (row.parse && name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

// How many values a row takes; -1: one or more, up to the next option.
int ValueCount(const OptionRow& row) {
    // The count comes from the wording shown in --help, so rewording a row's values changes how
    // the command line is read. "K" has no space and gives 1, "RA_HOURS DEC_DEG" has one space and
    // gives 2, "RECORD..." ends in dots and gives -1, and "a4|letter" is a single value because
    // only spaces separate values.
    if (row.values.empty()) {
        return 0;
    }
    if (row.values.size() > 3 && row.values.compare(row.values.size() - 3, 3, "...") == 0) {
        return -1;
    }
    return 1 + static_cast<int>(std::count(row.values.begin(), row.values.end(), ' '));
}

// Writes each hyphen as \- so that roff sets it as the minus sign typed on a command line, not as
// a typographic hyphen: "--scale" becomes "\-\-scale". It is meant for names and values only; a
// row's manual paragraph is already roff and is added as it stands.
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
    // The chain stops at the first rule broken, so one line is reported however many are. *error
    // must be empty on entry, because both the naming of the key below and the result are decided
    // by whether it still is.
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
    // Reached with a name only when the checks above have accepted --out as a PDF, which is what
    // lets the last four characters be split off: "m42.pdf" gives "m42-key.pdf". On an empty or
    // very short name the subtraction would wrap round. A key file that was named, or a key placed
    // inside the worksheet, is left alone.
    if (error->empty() && r.sheet.keyFile.empty() && !r.sheet.keyInside) {
        // NAME-key.pdf beside NAME.pdf, the extension as given.
        r.sheet.keyFile =
            r.out.substr(0, r.out.size() - 4) + "-key" + r.out.substr(r.out.size() - 4);
    }
    return error->empty();
}

// A progress report's line: the records, the file to write, the data folder,
// the paper and the learner's name of a single record.
bool CheckReport(const ChartRequest& r, const std::set<std::string>& given, std::string* error) {
    // The options are checked against a list of those allowed, not by scope, so an option added to
    // the table is refused beside --progress until it is named here as well.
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

// The order matters for the messages: a missing --out is told apart from an unknown extension by
// being tested first. The --current name is checked here because CentreOnTarget turns it into an
// index without testing the result. As the scale is compared with its default of 1, "--scale 1"
// together with --paper is accepted. As in the other checks, *error must come in empty.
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

// The continuation lines of the usage are indented by the length of the program's name, so that
// they line up under the first option whichever of the programs prints them. The usage is written
// by hand, unlike the option list below it, so a new option has to be added to it separately.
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
                       "\n";
    // The options a chart is centred on are in the usage alone.
    for (const OptionRow& row : ChartOptions()) {
        if (row.help.empty()) {
            continue;
        }
        // "  --scale K" is 11 characters long, so 11 spaces bring the description to column 22. A
        // head of exactly 22 characters already counts as too long, since nothing would part it
        // from its description.
        std::string head = "  " + row.name + (row.values.empty() ? "" : " " + row.values);
        // A head too long for its column stands on a line of its own.
        head = head.size() < kHelpColumn ? head + std::string(kHelpColumn - head.size(), ' ')
                                         : head + "\n" + std::string(kHelpColumn, ' ');
        help += head;
        // Each line break inside a description is followed by the indent, so that its later lines
        // start in the same column as the first.
        for (const char c : row.help) {
            help += c == '\n' ? "\n" + std::string(kHelpColumn, ' ') : std::string(1, c);
        }
        help += '\n';
    }
    return help;
}

// Each row becomes one .TP entry: the line after .TP is the tag and the row's paragraph follows as
// its body. No row is skipped here, so those without a --help description still appear in the
// manual.
std::string ChartOptionsManual() {
    std::string manual = ".SH OPTIONS\n";
    for (const OptionRow& row : ChartOptions()) {
        manual += ".TP\n";
        const size_t comma = row.name.find(", ");
        // Two names in one row, as in "-h, --help": .BR sets its arguments in bold and roman by
        // turns, so both names come out bold and the quoted comma between them roman. The 2 steps
        // over the comma and its space.
        if (comma != std::string::npos) {
            manual += ".BR " + Roff(row.name.substr(0, comma)) + " \", \" " +
                      Roff(row.name.substr(comma + 2));
        } else if (row.values.empty()) {
            manual += ".B " + Roff(row.name);
        } else {
            // .BI and .BR join their arguments without a space, so the gap before the value sits
            // inside the quotes: --scale with K gives .BI \-\-scale " K". The second font is
            // italic for the name of a value and roman for words typed as they stand.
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
    // The error string is fresh for each call, as the checks behind ParseChartRequest need: they
    // take a string that is not empty for a failure already found.
    if (!ParseChartRequest(program, argc, argv, request, &error)) {
        std::cerr << program << ": " << error << '\n';
        *exitCode = 1;
        return false;
    }
    // Parsing stops at the first request for help or the version, so just one of the two is set
    // here. This text goes to standard output with exit code 0, while a refusal goes to standard
    // error with 1. In both cases the caller gets false and has to leave with *exitCode.
    if (request->help || request->version) {
        std::cout << (request->help ? ChartToolHelp(program) : VersionText(program));
        *exitCode = 0;
        return false;
    }
    return true;
}

// Works in two passes. The loop reads the words from left to right, finds each option's row and
// hands its values to the row's parser. Once all words are read, the rules that span several
// options are checked by CheckReport, CheckWorksheet or CheckChart, so the order in which options
// are typed does not affect those rules. On failure *request may be partly filled and must not be
// used.
bool ParseChartRequest(const std::string& program, int argc, char** argv, ChartRequest* request,
                       std::string* error) {
    ChartRequest& r = *request;
    r = ChartRequest{};
    std::set<std::string> given;
    std::string chartOnly;  // the first option given that a worksheet does not take
    std::string sheetOnly;  // the first option given that only a worksheet takes
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help and the version end the parsing at once, without the checks that follow the loop,
        // so "--scale 2 --help" works though no target is given. An error in an earlier word is
        // still reported first, and a word already taken as an option's value is not looked at
        // here.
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
        // The set refuses a second use and also records which options were typed, which the
        // request alone cannot tell when a value equals its default. The later checks rely on it
        // for that.
        if (!given.insert(a).second) {
            *error = a + " is given twice";
            return false;
        }
        const int wanted = ValueCount(*row);
        // For an option of one value the next word is taken whatever it looks like, so "--out
        // --print" names a file "--print". Just the options of several values stop at the next
        // option.
        int count = wanted;
        if (wanted > 1) {
            // Several values end at the next option: "--sky DATE TIME LAT --out".
            count = 0;
            // The stop is at two hyphens, not one, so that a negative number still counts as a
            // value: in "--at 5.6 -5.4" both words are taken.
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
        // The first test catches a single value missing at the end of the line, the second an
        // option of several values that found none, and the third one that found too few. For
        // "--sky DATE TIME LAT --out" the count stops at 3 of 4 and the message says that it needs
        // 4 values.
        if (i + count >= argc || (count == 0 && wanted != 0) || (wanted > 1 && count < wanted)) {
            // The options of one or more values take records.
            *error = wanted < 0    ? a + " needs a file"
                     : wanted == 2 ? a + " needs two values"
                     : wanted > 2  ? a + " needs " + std::to_string(wanted) + " values"
                                   : a + " needs a value";
            return false;
        }
        // Whether the line is for a chart or a worksheet is not known until every word is read, as
        // --worksheet may come last. So the first option of each scope is only remembered here, to
        // be named in a message after the loop.
        if (row->scope == Scope::Chart && chartOnly.empty()) {
            chartOnly = a;
        } else if (row->scope == Scope::Sheet && a != "--worksheet" && sheetOnly.empty()) {
            sheetOnly = a;
        }
        const Values values(argv + i + 1, argv + i + 1 + count);
        // Leaves i on the last value, from where the loop's own step goes on to the next option.
        // With --at at 3 and two values, i becomes 5 and the next word read is 6.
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
    // Tested ahead of the worksheet, so "--progress" together with "--worksheet" is refused by
    // CheckReport's list of allowed options.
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

// Expects a request that ParseChartRequest has accepted. A name of unknown format would also give
// true here, but CheckChart and CheckReport refuse one beforehand.
bool NeedsPaper(const ChartRequest& r) {
    // Only the screen's own pixels are written without cairo.
    return r.worksheet || r.print || !r.progress.empty() ||
           paper::FormatOf(r.out) != paper::Format::Png;
}

}  // namespace app
