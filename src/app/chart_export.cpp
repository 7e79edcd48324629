// zenthora-chart: draws one chart of the tutor on the headless machine, with
// the tutor's own readers, frame and layers, and writes it as an indexed PNG.
//
//   zenthora-chart [--data DIR] [--mode N] [--fov DEG] [--layers LLLLLLL]
//                  [--current ABBR] [--centred-labels] [--scale K]
//                  (--constellation ABBR | --messier N | --star NAME | --at RA_HOURS DEC_DEG)
//                  --out FILE.png
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "chart/catalogue.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "config/options.h"
#include "gfx/gfx.h"
#include "machine/headless.h"
#include "machine/machine.h"
#include "machine/png.h"

namespace {

constexpr int kMaxScale = 16;

enum class Target { None, Constellation, Messier, Star, Position };

struct Request {
    std::string dataDir = ".";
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
};

bool ParseInt(const std::string& text, int low, int high, int* value) {
    if (text.empty() || text.size() > 6) {
        return false;
    }
    size_t used = 0;
    int v = 0;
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
    if (text.empty()) {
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

std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// Fills r from the command line; false with *error set for a bad argument.
bool ParseArguments(int argc, char** argv, Request* request, std::string* error) {
    Request& r = *request;
    int i = 1;
    bool missing = false;
    auto next = [&]() -> std::string {
        if (i + 1 >= argc) {
            missing = true;
            return "";
        }
        return argv[++i];
    };
    auto setTarget = [&](Target t) {
        if (r.target != Target::None) {
            *error = "give exactly one of --constellation, --messier, --star, --at";
        }
        r.target = t;
    };
    for (; i < argc && error->empty(); ++i) {
        const std::string a = argv[i];
        if (a == "--data") {
            r.dataDir = next();
        } else if (a == "--mode") {
            if (!ParseInt(next(), 1, 4, &r.mode)) {
                *error = "--mode takes 1 to 4";
            }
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
            if (!ParseReal(next(), &r.ra) || !ParseReal(next(), &r.dec) || r.ra < 0 || r.ra >= 24 ||
                r.dec < -90 || r.dec > 90) {
                *error =
                    "--at takes a right ascension of 0 to 24 hours and a declination "
                    "of -90 to 90 degrees";
            }
        } else if (a == "--out") {
            r.out = next();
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
    if (r.target == Target::None) {
        *error = "give one of --constellation, --messier, --star, --at";
    } else if (r.out.empty()) {
        *error = "give --out FILE.png";
    } else if (!r.current.empty() && chart::ConstellationIndexOf(r.current) < 0) {
        *error = "unknown constellation " + r.current;
    }
    return error->empty();
}

void SetOptions(const Request& r) {
    config::PlotOptions& o = config::OptionsInForce();
    o = config::DefaultOptions(r.mode);
    config::LoadPlotOptions(r.mode);
    if (r.fov != 0) {
        o.fieldOfView = static_cast<int16_t>(r.fov);
    }
    if (!r.layers.empty()) {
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
            chart::CurrentConstellation() = static_cast<int16_t>(k);
            chart::CentreOnConstellation();
            return true;
        }
        case Target::Messier: {
            chart::CatalogueBlock block =
                chart::LoadCatalogue(chart::kMessierFile, chart::kMessierBytes);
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
            chart::CurrentConstellation() = static_cast<int16_t>(
                r.current.empty() ? -1 : chart::ConstellationIndexOf(r.current));
            chart::SetChartCentre(r.ra, r.dec);
            return true;
    }
    *marked = true;
    chart::SetChartCentre(*ra, *dec);
    return true;
}

// Draws and writes the chart; false with *error set when it cannot.
bool Run(const Request& r, std::string* error) {
    const std::filesystem::path out = std::filesystem::absolute(r.out);
    std::error_code failure;
    std::filesystem::current_path(r.dataDir, failure);
    if (failure) {
        *error = "cannot use the data folder " + r.dataDir;
        return false;
    }
    SetOptions(r);
    if (gfx::InitGraph() != gfx::kGrOk) {
        *error = "the headless screen could not be started";
        return false;
    }
    if (r.centredLabels) {
        gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
    }
    bool marked = false;
    double ra = 0;
    double dec = 0;
    if (!CentreOnTarget(r, &marked, &ra, &dec, error)) {
        return false;
    }
    chart::DrawChart();
    if (marked) {
        chart::MarkTarget(ra, dec);
    }
    machine::Rgb palette[16];
    for (int c = 0; c < 16; ++c) {
        palette[c] = machine::DefaultColour(c);
    }
    if (!machine::WriteIndexedPng(out.string(), machine::kScreenWidth, machine::kScreenHeight,
                                  machine::Pixels(), palette, r.scale)) {
        *error = "cannot write " + r.out;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Request request;
    std::string error;
    if (!ParseArguments(argc, argv, &request, &error)) {
        std::cerr << "zenthora-chart: " << error << '\n';
        return 1;
    }
    machine::HeadlessBackend backend;
    // A file-error report waits for a key that nobody here will press.
    backend.SetStarved([] { machine::PushKey(machine::BiosKey(28, machine::kKeyEnter)); });
    machine::ResetMachine();
    machine::Install(&backend);
    try {
        if (!Run(request, &error)) {
            std::cerr << "zenthora-chart: " << error << '\n';
            return 1;
        }
    } catch (const machine::ProgramEnd& end) {
        // A missing or damaged catalogue file: its report is on standard error.
        return end.code;
    }
    return 0;
}
