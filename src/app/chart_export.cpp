// zenthora-chart: draws one chart of the tutor on the headless machine, with
// the tutor's own readers, frame and layers, and writes it as an indexed PNG,
// or as a vector drawing of the same figures (SVG or PDF); or makes a
// printable worksheet of one quiz's questions with an answer key (PDF).
//
//   zenthora-chart [--data DIR] [--mode N] [--fov DEG] [--layers LLLLLLL]
//                  [--current ABBR] [--centred-labels] [--scale K] [--print]
//                  (--constellation ABBR | --messier N | --star NAME | --at RA_HOURS DEC_DEG)
//                  --out FILE.png|FILE.svg|FILE.pdf
//   zenthora-chart [--data DIR] --worksheet constellation|star|messier --count N
//                  [--seed S] [--mode N] [--faintest M] [--paper a4|letter] --out FILE.pdf
//   zenthora-chart [--data DIR] --progress FILE --out FILE.png|FILE.svg|FILE.pdf
//   zenthora-chart --help | --version
//
// Without --data the chart reads the current directory when it holds the
// data files, and else the data installed beside the program.
//
// The format follows the extension of --out. A PNG without --print is the
// screen's pixels, as ever; every other output is drawn by the vector
// renderer from the figures the chart layers draw on the screen.
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <string>

#include "app/launcher.h"
#include "chart/catalogue.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "gfx/gfx.h"
#include "hosts/headless/headless.h"
#include "hosts/headless/png.h"
#include "machine/machine.h"
#include "paper/progress_report.h"
#include "paper/vector_chart.h"
#include "paper/worksheet.h"
#include "quizzes/progress.h"
#include "runtime/random.h"

namespace {

// ParseArguments checks --scale against this bound. The help text and the refusal message spell
// out 16 by hand, so a change here has to be carried into both.
constexpr int kMaxScale = 16;
constexpr const char* kProgram = ZEN_PROGRAM;  // zenthora-chart, or zenthora-chart87

// Printed by main for --help. ZEN_PROGRAM has to expand to a string literal, because the compiler
// joins it to the literals beside it. Ranges and defaults are typed in as text, so a limit changed
// in ParseArguments needs the same change here.
constexpr const char* kHelp =
    "Usage: " ZEN_PROGRAM
    " [--data DIR] [--mode N] [--fov DEG] [--layers LLLLLLL]\n"
    "                      [--current ABBR] [--centred-labels] [--scale K] [--print]\n"
    "                      (--constellation ABBR | --messier N | --star NAME |\n"
    "                       --at RA_HOURS DEC_DEG) --out FILE.png|FILE.svg|FILE.pdf\n"
    "       zenthora-chart [--data DIR] --worksheet constellation|star|messier --count N\n"
    "                      [--seed S] [--mode N] [--faintest M] [--paper a4|letter]\n"
    "                      [--practice RECORD] --out FILE.pdf\n"
    "       zenthora-chart [--data DIR] --progress RECORD --out FILE.pdf|FILE.svg|FILE.png\n"
    "\n"
    "Draws one chart of the tutor, or a printable quiz worksheet.\n"
    "\n"
    "  --data DIR          the folder of the data files (default: the current one\n"
    "                      when it holds them, else the data installed with the program)\n"
    "  --mode N            the plotting options of mode N (1-4) in CONFIG.DAT\n"
    "  --fov DEG           field of view, 15-180 degrees\n"
    "  --layers LLLLLLL    grid, bounds, lines, labels, star names, Messier, numbers\n"
    "  --current ABBR      the current constellation of an --at chart\n"
    "  --centred-labels    labels centred vertically, as after a quiz's first answer\n"
    "  --scale K           K times the size (1-16)\n"
    "  --print             black and grey on white, for printing\n"
    "  --out FILE          .png: the screen's pixels (with --print: the vector\n"
    "                      drawing); .svg or .pdf: a vector drawing\n"
    "  --worksheet KIND    N questions of the constellation, star or Messier quiz,\n"
    "                      two a page, and an answer key on the last page\n"
    "  --count N           the number of questions, 1-200\n"
    "  --seed S            the seed of zenthora-script --seed S: the same targets in\n"
    "                      the same order (default: the time of day)\n"
    "  --faintest M        the star worksheet's magnitude limit, 1.0-5.0 (default 5.0)\n"
    "  --paper a4|letter   the worksheet's paper (default a4)\n"
    "  --practice RECORD   the worksheet's targets drawn as the tutor's --practice\n"
    "                      draws them from the progress record RECORD\n"
    "  --progress RECORD   a report of what the progress record RECORD says is\n"
    "                      known: a map of the sky, the missed, the weekly shares\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and the licence and exit\n";

// None stands for no target option seen yet: setTarget uses it to spot a second one, and
// ParseArguments refuses a chart request still at None. A chart that reaches CentreOnTarget
// therefore has one of the other four.
enum class Target { None, Constellation, Messier, Star, Position };

// Filled by ParseArguments and handed by value to Run. Initial values double as "not given": an
// empty string, fov 0, Target::None. Seed 0 is a legal seed, so for the seed a separate flag,
// haveSeed, records that the option was seen.
struct Request {
    std::string dataDir;  // "": the current directory or the installed data
    int mode = config::kChartMode;
    int fov = 0;  // 0: the mode's
    std::string layers;
    std::string current;
    bool centredLabels = false;
    int scale = 1;
    Target target = Target::None;
    std::string name;  // the constellation or star named
    int messier = 0;
    double ra = 0;
    double dec = 0;
    std::string out;
    bool print = false;
    bool worksheet = false;
    paper::WorksheetRequest sheet;
    bool haveSeed = false;
    bool haveFaintest = false;
    bool help = false;
    bool version = false;
    std::string chartOnly;  // the first option given that a worksheet does not take
    std::string sheetOnly;  // the first option given that only a worksheet takes
    std::string practice;   // --practice RECORD of a worksheet
    std::string progress;   // --progress RECORD: a progress report
};

// Reads a whole number from low to high, both included. *value is written on success alone, so a
// refused text leaves the default in place. The cap of six characters keeps the number at 999999
// or below, well inside an int.
bool ParseInt(const std::string& text, int low, int high, int* value) {
    if (text.empty() || text.size() > 6) {
        return false;
    }
    size_t used = 0;
    int v = 0;
    // stoi throws when the text does not begin with a number, as with "abc", and the catch turns
    // that into a plain refusal. It stops without complaint at the first foreign character: "4x"
    // gives 4 with used at 1, and the comparison with the length 2 then refuses it.
    try {
        v = std::stoi(text, &used);
    } catch (...) {
        return false;
    }
    if (used != text.size() || v < low || v > high) {
        return false;
    }
    *value = v;
    return true;
}

bool ParseReal(const std::string& text, double* value) {
    // For an empty text strtod returns 0 and leaves end on the terminating zero, which the test
    // below would take for success. A missing value arrives here as "", so this line is also what
    // refuses it.
    if (text.empty()) {
        return false;
    }
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", and turns 1e999 into infinity. NaN has to be stopped
    // here, because the callers' range checks are comparisons such as r.ra < 0 and r.ra >= 24,
    // which are both false for NaN.
    if (*end != '\0' || !std::isfinite(v)) {
        return false;
    }
    *value = v;
    return true;
}

bool ParseSeed(const std::string& text, uint32_t* seed) {
    // strtoull sets errno when a number overflows but does not clear it on success, so a value
    // left by an earlier call would look like a failure.
    errno = 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
    // The last test keeps the seed within 32 bits: 4294967295 passes and 4294967296 is refused.
    // The minus sign needs a test of its own because strtoull negates in unsigned arithmetic, so
    // "-18446744073709551615" would come back as 1.
    if (errno != 0 || text.empty() || *end != '\0' || text[0] == '-' || n > 0xFFFFFFFFull) {
        return false;
    }
    *seed = static_cast<uint32_t>(n);
    return true;
}

// The tutor's seed when it is given none: the time of day.
uint32_t SeedNow() {
    // A single reading of the clock supplies both the local time fields and the hundredths, so the
    // two cannot fall on either side of a change of second.
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // The last argument is hundredths of a second, 0 to 99: a remainder of 345 milliseconds
    // divided by 10 gives 34.
    return runtime::SeedFromTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec,
                                      static_cast<int>(ms % 1000 / 10));
}

// Used to compare star names and the paper size without regard to case. The cast to unsigned char
// is needed because tolower is undefined for a negative char other than EOF, which a byte above
// 127 can be.
std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// The rest of a worksheet's command line.
bool CheckWorksheet(Request& r, std::string* error) {
    // The chain reports the first problem it meets and nothing after it. The result is read from
    // *error, so the caller must pass it in empty, as ParseArguments does. A count of 0 can stand
    // for "not given" because --count accepts nothing below 1.
    if (!r.chartOnly.empty()) {
        *error = r.chartOnly + " is not for a worksheet, which draws its quiz's own charts";
    } else if (r.sheet.count == 0) {
        *error = "give --count N";
    } else if (r.out.empty() || paper::FormatOf(r.out) != paper::Format::Pdf) {
        *error = "a worksheet is a PDF: give --out FILE.pdf";
    } else if (r.haveFaintest && r.sheet.kind != paper::WorksheetKind::Star) {
        *error = "--faintest belongs to the star worksheet";
    }
    return error->empty();
}

// The rest of a progress report's command line: a file to write, nothing else.
bool CheckProgressReport(const Request& r, std::string* error) {
    // The target options need no test of their own: ParseArguments notes --constellation,
    // --messier, --star and --at in chartOnly, whichever came first.
    if (r.worksheet || !r.chartOnly.empty() || !r.sheetOnly.empty()) {
        *error = "--progress makes a report alone: give only --data and --out with it";
    } else if (r.out.empty() || paper::FormatOf(r.out) == paper::Format::Unknown) {
        *error = "a progress report is a PDF, SVG or PNG: give --out FILE.pdf";
    }
    return error->empty();
}

// Practice's boxes from the record, for the worksheet's draw.
bool PracticeFrom(const std::string& record, std::string* error) {
    quizzes::ProgressLog log;
    // The file type is tested before the reader is called, so a folder or a missing path is turned
    // away without being opened. Whatever message the reader leaves is replaced by one that names
    // the record.
    if (!std::filesystem::is_regular_file(record) ||
        !quizzes::ReadProgressFile(record, &log, error)) {
        *error = "cannot read the progress record " + record;
        return false;
    }
    // Neither call hands anything back to this function; their effect lies in the quizzes module.
    // Run therefore has to call this before MakeWorksheet for the draw to follow the record.
    quizzes::LearnFrom(log);
    quizzes::SetPractice(true);
    return true;
}

// Fills r from the command line; false with *error set for a bad argument.
bool ParseArguments(int argc, char** argv, Request* request, std::string* error) {
    Request& r = *request;
    int i = 1;
    bool missing = false;
    // Steps i to the following argument and returns it, so an option with two values, such as
    // --at, calls it twice. At the end of the line it returns "" and sets missing; a message that
    // the parser then gives for the empty text is replaced after the loop.
    auto next = [&]() -> std::string {
        if (i + 1 >= argc) {
            missing = true;
            return "";
        }
        return argv[++i];
    };
    // Comparing with None catches the same option given twice as well as two different ones. The
    // error it sets ends the loop after the current option.
    auto setTarget = [&](Target t) {
        if (r.target != Target::None) {
            *error = "give exactly one of --constellation, --messier, --star, --at";
        }
        r.target = t;
    };
    auto chartOnly = [&](const std::string& a) {
        if (r.chartOnly.empty()) {
            r.chartOnly = a;
        }
    };
    auto sheetOnly = [&](const std::string& a) {
        if (r.sheetOnly.empty()) {
            r.sheetOnly = a;
        }
    };
    // The loop ends at the first option that sets an error, so later arguments are not looked at.
    // next() moves i as well, which is how an option's value is skipped here.
    for (; i < argc && error->empty(); ++i) {
        const std::string a = argv[i];
        // Returns at once, leaving out the checks below, so help and version need neither a target
        // nor --out. Main looks at these two flags before it calls Run.
        if (a == "--help" || a == "--version") {
            (a == "--help" ? r.help : r.version) = true;
            return true;
        }
        // Only the name is noted here, because --worksheet or --progress may still follow on the
        // command line. Whether the option fits is decided after the loop, so the order of the
        // options does not matter.
        if (a == "--fov" || a == "--layers" || a == "--current" || a == "--centred-labels" ||
            a == "--scale" || a == "--constellation" || a == "--messier" || a == "--star" ||
            a == "--at") {
            chartOnly(a);
        } else if (a == "--count" || a == "--seed" || a == "--faintest" || a == "--paper" ||
                   a == "--practice") {
            sheetOnly(a);
        }
        if (a == "--data") {
            r.dataDir = next();
        } else if (a == "--mode") {
            if (!ParseInt(next(), 1, 4, &r.mode)) {
                *error = "--mode takes 1 to 4";
            }
            r.sheet.mode = r.mode;
        } else if (a == "--fov") {
            if (!ParseInt(next(), 15, 180, &r.fov)) {
                *error = "--fov takes whole degrees from 15 to 180";
            }
        } else if (a == "--layers") {
            r.layers = next();
            if (r.layers.size() != 7) {
                *error = "--layers takes seven letters, for example NAAYNYN";
            }
        } else if (a == "--current") {
            r.current = next();
        } else if (a == "--centred-labels") {
            r.centredLabels = true;
        } else if (a == "--scale") {
            if (!ParseInt(next(), 1, kMaxScale, &r.scale)) {
                *error = "--scale takes a whole number from 1 to 16";
            }
        } else if (a == "--constellation") {
            setTarget(Target::Constellation);
            r.name = next();
        } else if (a == "--messier") {
            setTarget(Target::Messier);
            if (!ParseInt(next(), 1, chart::kMessierCount, &r.messier)) {
                *error = "--messier takes a number from 1 to 110";
            }
        } else if (a == "--star") {
            setTarget(Target::Star);
            r.name = next();
        } else if (a == "--at") {
            setTarget(Target::Position);
            // The || chain reads the right ascension before the declination, in the order they are
            // typed. Right ascension runs from 0 up to but not including 24, since 24 hours is the
            // same direction as 0; both poles, -90 and 90, are accepted.
            if (!ParseReal(next(), &r.ra) || !ParseReal(next(), &r.dec) || r.ra < 0 || r.ra >= 24 ||
                r.dec < -90 || r.dec > 90) {
                *error =
                    "--at takes a right ascension of 0 to 24 hours and a declination "
                    "of -90 to 90 degrees";
            }
        } else if (a == "--out") {
            r.out = next();
        } else if (a == "--print") {
            r.print = true;
        } else if (a == "--worksheet") {
            r.worksheet = true;
            const std::string kind = next();
            if (!missing && !paper::WorksheetKindNamed(kind, &r.sheet.kind)) {
                *error = "unknown worksheet kind " + kind + ": give constellation, star or messier";
            }
        } else if (a == "--count") {
            if (!ParseInt(next(), 1, paper::kMostQuestions, &r.sheet.count)) {
                *error = "--count takes a number of questions from 1 to 200";
            }
        } else if (a == "--seed") {
            r.haveSeed = true;
            if (!ParseSeed(next(), &r.sheet.seed)) {
                *error = "--seed takes a whole number from 0 to 4294967295";
            }
        } else if (a == "--faintest") {
            r.haveFaintest = true;
            if (!ParseReal(next(), &r.sheet.faintest) || r.sheet.faintest < 1 ||
                r.sheet.faintest > 5) {
                *error = "--faintest takes a magnitude from 1.0 to 5.0";
            }
        } else if (a == "--paper") {
            const std::string size = Lower(next());
            if (size == "letter" || size == "a4") {
                r.sheet.letter = size == "letter";
            } else if (!missing) {
                *error = "--paper takes a4 or letter";
            }
        } else if (a == "--practice") {
            r.practice = next();
        } else if (a == "--progress") {
            r.progress = next();
        } else if (a.rfind("--", 0) == 0) {
            *error = app::UnknownOptionLine(kProgram, a);
        } else {
            *error = "unknown argument " + a;
        }
    }
    if (missing) {
        *error = std::string(argv[argc - 1]) + " needs a value";
    }
    if (!error->empty()) {
        return false;
    }
    // Progress is looked at before the worksheet, so that giving both reaches CheckProgressReport,
    // which refuses the pair. The chart checks below are reached when neither was asked for.
    if (!r.progress.empty()) {
        return CheckProgressReport(r, error);
    }
    if (r.worksheet) {
        return CheckWorksheet(r, error);
    }
    // For example, --count 5 --star Sirius ends here with "--count belongs to --worksheet". The
    // lookup of --current in this chain is what lets CentreOnTarget use its index later without
    // testing it again.
    if (!r.sheetOnly.empty()) {
        *error = r.sheetOnly + " belongs to --worksheet";
    } else if (r.target == Target::None) {
        *error = "give one of --constellation, --messier, --star, --at";
    } else if (r.out.empty()) {
        *error = "give --out FILE.png";
    } else if (paper::FormatOf(r.out) == paper::Format::Unknown) {
        *error = "--out takes a file name ending in .png, .svg or .pdf";
    } else if (!r.current.empty() && chart::ConstellationIndexOf(r.current) < 0) {
        *error = "unknown constellation " + r.current;
    }
    return error->empty();
}

void SetOptions(const Request& r) {
    // The reference means that the assignments below change the options in force themselves. The
    // order sets the precedence: built-in defaults, then the mode's loaded options, then --fov and
    // --layers on top.
    config::PlotOptions& o = config::OptionsInForce();
    o = config::DefaultOptions(r.mode);
    config::LoadPlotOptions(r.mode);
    if (r.fov != 0) {
        o.fieldOfView = static_cast<int16_t>(r.fov);
    }
    if (!r.layers.empty()) {
        // The pointers stand in the order of the seven letters, so letter k lands in layer k.
        // NAAYNYN gives grid N, boundaries A, figure lines A, constellation labels Y, star labels
        // N, Messier objects Y and Messier labels N. ParseArguments has already made sure there
        // are seven.
        uint8_t* letters[7] = {&o.coordinateGrid, &o.constBounds, &o.constLines,
                               &o.constLabels,    &o.starLabels,  &o.messierObjects,
                               &o.messierLabels};
        for (int k = 0; k < 7; ++k) {
            *letters[k] = static_cast<uint8_t>(r.layers[k]);
        }
    }
}

// Centres the frame on the target and sets the current constellation. *marked
// is true for an object the quizzes would circle, at *ra, *dec. False with
// *error set when the target names nothing.
bool CentreOnTarget(const Request& r, bool* marked, double* ra, double* dec, std::string* error) {
    *marked = false;
    switch (r.target) {
        case Target::Constellation: {
            const int k = chart::ConstellationIndexOf(r.name);
            if (k < 0) {
                *error = "unknown constellation " + r.name;
                return false;
            }
            // CentreOnConstellation takes no argument, so the current constellation has to be set
            // before the call. This case returns early with *marked still false: a constellation
            // gets no ring.
            chart::CurrentConstellation() = static_cast<int16_t>(k);
            chart::CentreOnConstellation();
            return true;
        }
        case Target::Messier: {
            chart::CatalogueBlock block =
                chart::LoadCatalogue(chart::kMessierFile, chart::kMessierBytes);
            // The number was limited to 1 to kMessierCount by ParseArguments. The record is held
            // in a local variable, so its fields are still at hand after the block is released.
            const chart::MessierRecord m = chart::MessierRecordAt(block, r.messier);
            chart::ReleaseCatalogue(&block);
            *ra = m.ra;
            *dec = m.dec;
            chart::CurrentConstellation() = m.constellation;
            break;
        }
        case Target::Star: {
            chart::CatalogueBlock block =
                chart::LoadCatalogue(chart::kStarNameFile, chart::kStarNameBytes);
            bool found = false;
            // Records are numbered from 1. The loop stops at the first name that matches
            // regardless of case; the block is released after it on both outcomes, before an
            // unknown name returns.
            for (int i = 1; i <= chart::kNamedStarCount && !found; ++i) {
                const chart::NamedStarRecord s = chart::NamedStarRecordAt(block, i);
                if (Lower(s.name) == Lower(r.name)) {
                    *ra = s.ra;
                    *dec = s.dec;
                    chart::CurrentConstellation() = s.constellation;
                    found = true;
                }
            }
            chart::ReleaseCatalogue(&block);
            if (!found) {
                *error = "unknown star " + r.name;
                return false;
            }
            break;
        }
        case Target::Position:
        case Target::None:
            *ra = r.ra;
            *dec = r.dec;
            // -1 means that no constellation is current. A bare position returns without setting
            // *marked, so no ring is drawn round it.
            chart::CurrentConstellation() = static_cast<int16_t>(
                r.current.empty() ? -1 : chart::ConstellationIndexOf(r.current));
            chart::SetChartCentre(r.ra, r.dec);
            return true;
    }
    *marked = true;
    chart::SetChartCentre(*ra, *dec);
    return true;
}

// Draws the chart in the form its file asks for and writes the file; false
// with *error set when it cannot.
bool DrawAndWrite(const Request& r, const std::string& out, bool marked, double ra, double dec,
                  std::string* error) {
    // The format is taken from r.out, the name as the user typed it, which the messages also
    // quote. The writing goes to out, the absolute path, because the working directory may have
    // changed since.
    const paper::Format format = paper::FormatOf(r.out);
    if (format == paper::Format::Png && !r.print) {
        chart::DrawChart();
        if (marked) {
            chart::MarkTarget(ra, dec);
        }
        machine::Rgb palette[16];
        for (int c = 0; c < 16; ++c) {
            palette[c] = machine::DefaultColour(c);
        }
        if (!hosts::WriteIndexedPng(out, machine::kScreenWidth, machine::kScreenHeight,
                                    machine::Pixels(), palette, r.scale)) {
            *error = "cannot write " + r.out;
            return false;
        }
        return true;
    }
    paper::Document document;
    // The page is the screen's size times the scale, and VectorChart below is given the same
    // scale, so the drawing fills the page.
    if (!paper::OpenDocument(format, machine::kScreenWidth * r.scale,
                             machine::kScreenHeight * r.scale, &document)) {
        *error = "cairo could not start the drawing";
        return false;
    }
    {
        // The inner block ends the life of the VectorChart before CloseDocument finishes the
        // document it draws into.
        paper::VectorChart vector(&document, paper::ChartPlace{0, 0, static_cast<double>(r.scale)},
                                  r.print ? paper::Palette::Print : paper::Palette::Screen);
        gfx::SetDrawingObserver(&vector);
        chart::DrawChart();
        if (marked) {
            chart::MarkTarget(ra, dec);
        }
        // The observer is a pointer to a local object, so it must be taken away before the block
        // ends; later drawing would otherwise reach a destroyed object.
        gfx::SetDrawingObserver(nullptr);
    }
    std::string bytes;
    if (!paper::CloseDocument(&document, &bytes)) {
        *error = "cairo could not finish the drawing";
        return false;
    }
    if (!paper::WriteWholeFile(out, bytes)) {
        *error = "cannot write " + r.out;
        return false;
    }
    return true;
}

// Draws and writes the chart or the worksheet; false with *error set when it
// cannot.
bool Run(Request r, std::string* error) {
    // UseDataFolder may change the working directory, so a relative --out has to be made absolute
    // first; the chart would otherwise be written relative to the data folder.
    const std::filesystem::path out = std::filesystem::absolute(r.out);
    // The records are named from where the program started, before --data.
    const std::string practice = r.practice.empty() ? "" : std::filesystem::absolute(r.practice);
    const std::string progress = r.progress.empty() ? "" : std::filesystem::absolute(r.progress);
    if (!app::UseDataFolder(r.dataDir, error)) {
        return false;
    }
    // A report is finished before InitGraph and needs none of the chart's set-up. It receives the
    // absolute path for reading and r.progress as the user typed it.
    if (!progress.empty()) {
        std::string bytes;
        if (!paper::MakeProgressReport(progress, r.progress, r.out, &bytes, error)) {
            return false;
        }
        if (!paper::WriteWholeFile(out.string(), bytes)) {
            *error = "cannot write " + r.out;
            return false;
        }
        return true;
    }
    if (!practice.empty() && !PracticeFrom(practice, error)) {
        return false;
    }
    // This follows UseDataFolder because the mode's options are loaded from the data. A worksheet
    // gets its mode through r.sheet.mode, which ParseArguments sets along with r.mode.
    if (!r.worksheet) {
        SetOptions(r);
    }
    if (gfx::InitGraph() != gfx::kGrOk) {
        *error = "the headless screen could not be started";
        return false;
    }
    if (r.worksheet) {
        // Tested by the flag and not by the value, so that an explicit --seed 0 is kept. Run has
        // its own copy of the request and can fill in the seed.
        if (!r.haveSeed) {
            r.sheet.seed = SeedNow();
        }
        std::string pdf;
        if (!paper::MakeWorksheet(r.sheet, &pdf, error)) {
            return false;
        }
        if (!paper::WriteWholeFile(out.string(), pdf)) {
            *error = "cannot write " + r.out;
            return false;
        }
        return true;
    }
    // Done after InitGraph, so that starting the screen cannot undo it, and before the drawing
    // that it is meant to affect.
    if (r.centredLabels) {
        gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
    }
    bool marked = false;
    double ra = 0;
    double dec = 0;
    if (!CentreOnTarget(r, &marked, &ra, &dec, error)) {
        return false;
    }
    return DrawAndWrite(r, out.string(), marked, ra, dec, error);
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    std::string error;
    if (!ParseArguments(argc, argv, &request, &error)) {
        std::cerr << kProgram << ": " << error << '\n';
        return 1;
    }
    if (request.help || request.version) {
        std::cout << (request.help ? kHelp : app::VersionText(kProgram));
        return 0;
    }
    // The backend is passed by address, so it has to outlive the drawing; as a local of main it
    // stays alive until the program returns. Help and version have returned by now and start no
    // backend.
    hosts::HeadlessBackend backend;
    hosts::StartUnattended(&backend);
    try {
        if (!Run(request, &error)) {
            std::cerr << kProgram << ": " << error << '\n';
            return 1;
        }
    } catch (const machine::ProgramEnd& end) {
        // A missing or damaged catalogue file: its report is on standard error.
        return end.code;
    }
    return 0;
}
