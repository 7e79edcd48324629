// The work both chart programs share once the command line is taken: the
// plotting options in force, the frame centred on the target, the screen's
// chart written as a PNG, the run on the headless machine in the request's
// data folder, and the start of the paper program.
#include "app/chart_work.h"

#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <vector>

#include "app/launcher.h"
#include "chart/catalogue.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "gfx/gfx.h"
#include "hosts/headless/filewrite.h"
#include "hosts/headless/headless.h"
#include "hosts/headless/png.h"
#include "machine/machine.h"
#include "runtime/random.h"

namespace app {

namespace {

#ifndef ZEN_INSTALLED_PAPER_FOLDER
// The build may define another folder. This one is used by StartPaperProgram only when the
// program's own path cannot be read from /proc.
#define ZEN_INSTALLED_PAPER_FOLDER "/usr/libexec/zenthora"
#endif
constexpr const char* kInstalledPaperFolder = ZEN_INSTALLED_PAPER_FOLDER;

}  // namespace

// The hour, minute, second and hundredths come from one reading of the clock, so they belong to
// the same instant even when a second is just ending. The milliseconds are cut to hundredths, not
// rounded: 987 gives 98. The hour is local time.
uint32_t SeedNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    return runtime::SeedFromTimeOfDay(local.tm_hour, local.tm_min, local.tm_sec,
                                      static_cast<int>(ms % 1000 / 10));
}

std::string CannotWrite(const std::string& name, const std::string& reason) {
    return "cannot write " + hosts::PrintableName(name) + ": " + reason;
}

// The layers run from weakest to strongest: the mode's defaults, then LoadPlotOptions, then what
// the command line gave. Moving the load further down would put it after the command line's
// values. A field of view of 0 and an empty layers string mean not given and change nothing.
void SetChartOptions(const ChartRequest& r) {
    const int mode = r.mode != 0 ? r.mode : config::kChartMode;
    config::PlotOptions& o = config::OptionsInForce();
    o = config::DefaultOptions(mode);
    config::LoadPlotOptions(mode);
    if (r.fov != 0) {
        o.fieldOfView = static_cast<int16_t>(r.fov);
    }
    if (!r.layers.empty()) {
        // Reads one letter for each layer, so a layers string that is not empty must hold at least
        // kLayerCount letters. Its length is not tested here.
        for (int k = 0; k < config::kLayerCount; ++k) {
            o.layers[k] = static_cast<uint8_t>(r.layers[k]);
        }
    }
}

bool CentreOnTarget(const ChartRequest& r, bool* marked, double* ra, double* dec,
                    std::string* title, std::string* error) {
    *marked = false;
    // A constellation and a position set the centre themselves and return with *marked false. A
    // Messier object and a star only fill in *ra, *dec and the title, then break to the shared
    // end, which centres the chart on them and asks for a mark. For a constellation *ra and *dec
    // are not written, so the caller may use them only when *marked is true.
    switch (r.target) {
        case ChartTarget::Constellation: {
            const int k = chart::ConstellationIndexOf(r.name);
            if (k < 0) {
                *error = "unknown constellation " + hosts::PrintableName(r.name);
                return false;
            }
            chart::CurrentConstellation() = static_cast<int16_t>(k);
            chart::CentreOnConstellation();
            *title = chart::AbbrevFor(k);
            return true;
        }
        case ChartTarget::Messier: {
            chart::CatalogueBlock block =
                chart::LoadCatalogue(chart::kMessierFile, chart::kMessierBytes);
            // The record is held in a variable of its own, so the block can be released before its
            // fields are used.
            const chart::MessierRecord m = chart::MessierRecordAt(block, r.messier);
            chart::ReleaseCatalogue(&block);
            *ra = m.ra;
            *dec = m.dec;
            chart::CurrentConstellation() = m.constellation;
            *title = "M" + std::to_string(r.messier);
            break;
        }
        case ChartTarget::Star: {
            chart::CatalogueBlock block =
                chart::LoadCatalogue(chart::kStarNameFile, chart::kStarNameBytes);
            bool found = false;
            // Records are numbered from 1, so the last index is kNamedStarCount itself. Names are
            // compared without regard to case, and the title takes the catalogue's spelling, not
            // the one typed. The loop ends at the first match by its condition, not by a return,
            // so that the block is released on both outcomes.
            for (int i = 1; i <= chart::kNamedStarCount && !found; ++i) {
                const chart::NamedStarRecord s = chart::NamedStarRecordAt(block, i);
                if (strcasecmp(s.name.c_str(), r.name.c_str()) == 0) {
                    *ra = s.ra;
                    *dec = s.dec;
                    chart::CurrentConstellation() = s.constellation;
                    *title = s.name;
                    found = true;
                }
            }
            chart::ReleaseCatalogue(&block);
            if (!found) {
                *error = "unknown star " + hosts::PrintableName(r.name);
                return false;
            }
            break;
        }
        case ChartTarget::Position:
        case ChartTarget::None:
            *ra = r.ra;
            *dec = r.dec;
            // Without --current the index is -1, for no constellation. An unknown name would give
            // a negative index too, which is why CheckChart refuses it before this is reached.
            chart::CurrentConstellation() = static_cast<int16_t>(
                r.current.empty() ? -1 : chart::ConstellationIndexOf(r.current));
            chart::SetChartCentre(r.ra, r.dec);
            {
                char at[64];
                // The byte F8 is the degree sign in the PC's code page 437, so this title is not
                // UTF-8. The plus flag gives the declination a sign either way: 5.6 and -5.4 make
                // "RA 5.60 h, Dec -5.4" and then the degree sign.
                std::snprintf(at, sizeof at, "RA %.2f h, Dec %+.1f\xF8", r.ra, r.dec);
                *title = at;
            }
            return true;
    }
    *marked = true;
    chart::SetChartCentre(*ra, *dec);
    return true;
}

// Takes marked, ra and dec as CentreOnTarget left them, after StartChart has set the options and
// the screen. The mark is drawn after the chart so that it lies on top. The file is written to the
// absolute path, while a failure is reported with the name as the user typed it.
bool WriteScreenChart(const ChartRequest& r, bool marked, double ra, double dec,
                      std::string* error) {
    chart::DrawChart();
    if (marked) {
        chart::MarkTarget(ra, dec);
    }
    machine::Rgb palette[16];
    for (int c = 0; c < 16; ++c) {
        palette[c] = machine::DefaultColour(c);
    }
    std::string reason;
    if (!hosts::WriteIndexedPng(r.outPath, machine::kScreenWidth, machine::kScreenHeight,
                                machine::Pixels(), palette, r.scale, &reason)) {
        *error = CannotWrite(r.out, reason);
        return false;
    }
    return true;
}

namespace {

// Two tests, because each covers what the other misses. Comparing the normalised paths works for
// files that do not exist yet: "/a/x/../k.pdf" equals "/a/k.pdf". The second asks the file system
// and finds one file under two names, such as a link. With the error code passed in, a missing
// file makes it return false instead of throwing.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    return fs::path(a).lexically_normal() == fs::path(b).lexically_normal() ||
           fs::equivalent(a, b, ec);
}

}  // namespace

// Compares the absolute paths, so RunChartWork has to fill them in first, and calls this before
// the work so that nothing is overwritten when a clash is found. The messages use the names as
// given.
bool CheckOutputsApart(const ChartRequest& r, std::string* error) {
    struct Output {
        const char* option;
        const std::string& name;
        const std::string& path;
    };
    std::vector<Output> outputs = {{"--out", r.out, r.outPath}};
    // A key printed inside the worksheet has no file of its own, so there is then just one output
    // to compare.
    if (r.worksheet && !r.sheet.keyInside) {
        outputs.push_back({"--key", r.sheet.keyFile, r.keyPath});
    }
    if (outputs.size() == 2 && SameFile(r.outPath, r.keyPath)) {
        *error = "--key and --out name the same file, " + hosts::PrintableName(r.out);
        return false;
    }
    std::vector<std::string> records = r.practicePaths;
    if (!r.progressPath.empty()) {
        records.push_back(r.progressPath);
    }
    for (const Output& o : outputs) {
        for (const std::string& record : records) {
            if (SameFile(o.path, record)) {
                *error = std::string(o.option) + " names the progress record " +
                         hosts::PrintableName(o.name) + ", which it would overwrite";
                return false;
            }
        }
        const std::string data = DataFileNamed(o.path);
        if (!data.empty()) {
            *error = std::string(o.option) + " names the data file " + data +
                     ", which it would overwrite";
            return false;
        }
    }
    return true;
}

int RunChartWork(const std::string& program, const ChartRequest& request, ChartWork work) {
    // A copy, because the request is const and the absolute paths are added to it. They are
    // resolved against the current folder at this point, so this has to stay ahead of
    // UseDataFolder.
    ChartRequest r = request;
    // The output's name holds from where the tool was started.
    std::error_code ec;
    if (!r.out.empty()) {
        r.outPath = std::filesystem::absolute(r.out, ec).string();
    }
    if (!r.sheet.keyFile.empty()) {
        r.keyPath = std::filesystem::absolute(r.sheet.keyFile, ec).string();
    }
    if (!r.progress.empty()) {
        r.progressPath = std::filesystem::absolute(r.progress, ec).string();
    }
    for (const std::string& record : r.practice) {
        r.practicePaths.push_back(std::filesystem::absolute(record, ec).string());
    }
    hosts::HeadlessBackend backend;
    hosts::StartUnattended(&backend);
    // A practice worksheet reads the record's memories at the real time.
    backend.SetStartTime(static_cast<int64_t>(std::time(nullptr)));
    std::vector<std::string> report;
    machine::KeepStandardError(&report);
    std::string error;
    bool ok = false;
    try {
        // The order is fixed: the data folder first, then the outputs, then the work, and the
        // first failure skips the rest with its message in error. If ProgramEnd is thrown, the
        // assignment never happens and ok stays false, so the run ends with 1.
        ok = UseDataFolder(r.dataDir, &error) && CheckOutputsApart(r, &error) && work(r, &error);
    } catch (const machine::ProgramEnd&) {
        // A missing or damaged catalogue file: the tutor's report, as one line.
        error = report.empty() ? "the chart could not be drawn" : report.back();
    }
    // Ends the keeping before the program's own message is written and before report, which it
    // points to, goes out of scope. It stands after the catch so that both ways through reach it.
    machine::KeepStandardError(nullptr);
    if (!ok) {
        std::cerr << program << ": " << error << '\n';
        return 1;
    }
    return 0;
}

// When execv succeeds, the process is replaced and this never returns, so returning at all means
// failure and *error is then set. argv is passed on unchanged, so the paper program reads the same
// command line.
void StartPaperProgram(const std::string& paperProgram, char** argv, std::string* error) {
    // Only the program's own folder, found through /proc; without /proc, the
    // folder it was installed in. Never argv[0] (a name looked up on PATH
    // would make "zenthora-chart-paper" a file of the current folder), nor
    // PATH itself.
    std::vector<std::filesystem::path> places;
    char self[4096];
    // readlink does not end the text with a zero, so the path is built from the length n. The
    // first character is read only once n is known to be above 0.
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0 && self[0] == '/') {
        const std::filesystem::path folder =
            std::filesystem::path(std::string(self, n)).parent_path();
        // The installed place first, then beside the program (the build tree).
        places.push_back(folder / ".." / "libexec" / "zenthora" / paperProgram);
        places.push_back(folder / paperProgram);
    } else {
        places.push_back(std::filesystem::path(kInstalledPaperFolder) / paperProgram);
    }
    // A place where the file is simply absent does not hide a more telling reason from another
    // one: if the first place gives a refused permission and the second has no such file, the
    // message reports the permission.
    int why = ENOENT;
    for (const std::filesystem::path& place : places) {
        const std::string path = place.lexically_normal().string();
        execv(path.c_str(), argv);
        if (errno != ENOENT) {
            why = errno;
        }
    }
    std::string where;
    for (const std::filesystem::path& place : places) {
        where += (where.empty() ? "" : " or ") + place.lexically_normal().string();
    }
    *error = "cannot start " + paperProgram + ", which draws SVG, PDF and print charts, from " +
             where + ": " + std::strerror(why);
}

bool StartHeadlessScreen(std::string* error) {
    if (gfx::InitGraph() != gfx::kGrOk) {
        *error = "the headless screen could not be started";
        return false;
    }
    return true;
}

// Prepares the chart without drawing it; WriteScreenChart does that with the values returned here.
// The options come first, then the screen, then the centre. The text justification is set once the
// screen has started, and it is left as it was unless --centred-labels was given.
bool StartChart(const ChartRequest& r, bool* marked, double* ra, double* dec, std::string* title,
                std::string* error) {
    SetChartOptions(r);
    if (!StartHeadlessScreen(error)) {
        return false;
    }
    if (r.centredLabels) {
        gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
    }
    return CentreOnTarget(r, marked, ra, dec, title, error);
}

}  // namespace app
