// How long one full chart takes: DrawChart with every layer on (grid, all
// boundaries and figures with the highlight passes, Messier objects and
// numbers, constellation labels, star names, stars), on the headless machine,
// reading the real catalogue files each time as the tutor does, at fields of
// 15, 60 and 180 degrees.
//
// Beside it, in the same run, the floor: a loop of this file's own that does
// only the work no chart can skip. For each chart it reads the same files as
// often as DrawChart does (BOUNDS.DAT and LINES.DAT twice, through the
// machine's files into one reused buffer), decodes the same records (every
// record of an all pass, the current constellation's of a highlight pass),
// puts the same positions to the grid cell test (a table lookup of its own,
// from its own grid nodes) and projects the same positions: the grid nodes
// (from the sines of each hour and parallel, as the grid table does), the
// hour labels' points, and each distinct position that DrawChart projects in
// each pass. Which positions those are is worked out once per chart before
// the timing, by the chart's own rules (cell test, polygon walk); the floor
// itself walks no polygon, keeps no pixels, clears nothing and draws
// nothing. The ratio DrawChart / floor is what the drawing logic costs on
// top of reading, testing and projecting.
//
// Charts and floors alternate, centred in turn on five constellations; the
// medians are printed with the quartiles of both, to show how steady the
// machine was. Then DrawChart with every position projected (the cell test
// off), for what the test saves. Target: within 1.3 times the floor.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <set>
#include <utility>
#include <vector>

#include "chart/catalogue.h"
#include "chart/figures.h"
#include "chart/frame.h"
#include "chart/grid.h"
#include "chart/layers.h"
#include "config/options.h"
#include "gfx/gfx.h"
#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "timing.h"

namespace {

constexpr int kCharts = 400;
constexpr int kFields[] = {15, 60, 180};
// Centres spread over the sky: Orion, Ursa Major, Sagittarius, Cassiopeia, Crux.
constexpr int kCentres[] = {59, 82, 71, 17, 29};
constexpr int kCentreCount = static_cast<int>(std::size(kCentres));

// --- the floor's projection -------------------------------------------------

struct Centre {
    double ra;  // radians
    double sinDec;
    double cosDec;
    double scale;
};

Centre CentreInForce() {
    const chart::ChartFrame& f = chart::Frame();
    return Centre{f.centreRa, std::sin(f.centreDec), std::cos(f.centreDec), f.scale};
}

// A projection before truncation to pixels.
struct Exact {
    double x;
    double y;
};

Exact FromSines(const Centre& c, double sd, double cd, double sda, double cda) {
    const double k = 2.0 / (1.0 + c.sinDec * sd + c.cosDec * cd * cda);
    return Exact{chart::kCentreX - c.scale * (k * cd * sda),
                 chart::kCentreY - c.scale * (k * (c.cosDec * sd - c.sinDec * cd * cda))};
}

chart::ScreenPoint Pixel(Exact e) {
    return chart::ScreenPoint{static_cast<int>(e.x), static_cast<int>(e.y)};
}

// On screen once truncated toward zero (false for the far and undefined).
bool OnScreen(Exact e) {
    return e.x > -1.0 && e.x < 640.0 && e.y > -1.0 && e.y < 480.0;
}

chart::ScreenPoint Project(const Centre& c, double raHours, double decDegrees) {
    const double delta = decDegrees * chart::kRadiansPerDegree;
    const double dAlpha = raHours * chart::kRadiansPerHour - c.ra;
    return Pixel(
        FromSines(c, std::sin(delta), std::cos(delta), std::sin(dAlpha), std::cos(dAlpha)));
}

// The floor's grid cell test: for each cell the test can name (hour, row,
// the side of the equator) whether any of its corner nodes is on screen.
struct Cells {
    bool on[chart::kGridHours][chart::kGridFlagRows][2];
};

void FillCells(const bool flags[chart::kGridHours][chart::kGridFlagRows], Cells* cells) {
    for (int h = 0; h < chart::kGridHours; ++h) {
        const bool* here = flags[h];
        const bool* next = flags[h == 23 ? 0 : h + 1];
        for (int r = 0; r < chart::kGridFlagRows; ++r) {
            for (int north = 0; north < 2; ++north) {
                const int far = north ? r + 1 : r - 1;
                const bool farInTable = far >= 0 && far < chart::kGridFlagRows;
                cells->on[h][r][north] =
                    here[r] || next[r] || (farInTable && (here[far] || next[far]));
            }
        }
    }
}

bool CellOff(const Cells& cells, double ra, double dec) {
    if (!(ra >= 0.0 && ra < 24.0) || !(dec >= -90.0 && dec <= 90.0)) {
        return true;
    }
    return !cells.on[static_cast<int>(ra)][static_cast<int>(dec) / 10 + 9][dec >= 0.0 ? 1 : 0];
}

// --- what one chart projects ------------------------------------------------

// A decoded position of a loaded file: the record (from 1) and which of its
// positions (0, or 1 for the second end of a figure segment).
struct Position {
    int record;
    int end;
};

// Which positions of a record the layer puts to the cell test.
enum class Tested {
    None,     // star names: every one is projected
    One,      // the record's position (for a label, or the fixed one that replaces it)
    Segment,  // the first end, and the second when the first is off
};

// One pass over one file: the records it decodes, the positions it tests
// and the positions it projects.
struct Pass {
    const char* file;
    long bytes;
    int recordSize;
    int count;
    bool current;  // only the current constellation's records
    Tested tested;
    std::vector<Position> projected;
};

struct Plan {
    Centre centre;
    std::vector<std::pair<double, double>> hourLabels;  // hours, degrees
    std::vector<Pass> passes;                           // in the chart's order
    int projections = 0;
};

Pass NewPass(const char* file, long bytes, int recordSize, int count, bool current, Tested tested) {
    return Pass{file, bytes, recordSize, count, current, tested, {}};
}

using Key = std::pair<uint64_t, uint64_t>;

Key KeyOf(double ra, double dec) {
    return Key{std::bit_cast<uint64_t>(ra), std::bit_cast<uint64_t>(dec)};
}

// Adds a position the first time the pass meets it, as the layers project
// each distinct position once per pass.
void AddOnce(Pass* pass, std::set<Key>* seen, double ra, double dec, Position p) {
    if (seen->insert(KeyOf(ra, dec)).second) {
        pass->projected.push_back(p);
    }
}

Pass BoundaryPass(bool current) {
    Pass pass = NewPass(chart::kBoundsFile, chart::kBoundsBytes, chart::kBoundaryRecordSize,
                        chart::kBoundaryCount, current, Tested::One);
    const chart::Selection sel = current ? chart::Selection::Current : chart::Selection::All;
    chart::CatalogueBlock block = chart::LoadCatalogue(pass.file, pass.bytes);
    std::set<Key> seen;
    int open = -1;
    chart::BoundaryRecord first{};
    chart::BoundaryRecord last{};
    int lastAt = 0;
    bool lastOff = false;
    auto close = [&] {
        const chart::ScreenPoint f = chart::ProjectToScreen(first.ra, first.dec);
        if (chart::IsOnScreen(f.x, f.y) || !lastOff) {
            AddOnce(&pass, &seen, last.ra, last.dec, Position{lastAt, 0});
        }
    };
    for (int i = 1; i <= pass.count; ++i) {
        const chart::BoundaryRecord v = chart::BoundaryRecordAt(block, i);
        if (!chart::BoundaryTaken(sel, v.code)) {
            continue;
        }
        const bool off = chart::CellOffScreen(v.ra, v.dec);
        if (v.code == open) {
            if (!off || !lastOff) {
                AddOnce(&pass, &seen, last.ra, last.dec, Position{lastAt, 0});
                AddOnce(&pass, &seen, v.ra, v.dec, Position{i, 0});
            }
        } else {
            if (open >= 0) {
                close();
            }
            open = v.code;
            first = v;
            AddOnce(&pass, &seen, v.ra, v.dec, Position{i, 0});
        }
        last = v;
        lastAt = i;
        lastOff = off;
    }
    if (open >= 0) {
        close();
    }
    chart::ReleaseCatalogue(&block);
    return pass;
}

Pass FigurePass(bool current) {
    Pass pass = NewPass(chart::kLinesFile, chart::kLinesBytes, chart::kFigureLineRecordSize,
                        chart::kFigureLineCount, current, Tested::Segment);
    const chart::Selection sel = current ? chart::Selection::Current : chart::Selection::All;
    chart::CatalogueBlock block = chart::LoadCatalogue(pass.file, pass.bytes);
    std::set<Key> seen;
    for (int i = 1; i <= pass.count; ++i) {
        const chart::FigureLineRecord r = chart::FigureLineRecordAt(block, i);
        if (chart::FigureTaken(sel, r.constellation) &&
            (!chart::CellOffScreen(r.ra1, r.dec1) || !chart::CellOffScreen(r.ra2, r.dec2))) {
            AddOnce(&pass, &seen, r.ra1, r.dec1, Position{i, 0});
            AddOnce(&pass, &seen, r.ra2, r.dec2, Position{i, 1});
        }
    }
    chart::ReleaseCatalogue(&block);
    return pass;
}

// A layer that tests each record's own position and projects those whose
// cell touches the screen.
template <typename RecordAt>
Pass TestedPass(Pass pass, RecordAt recordAt) {
    chart::CatalogueBlock block = chart::LoadCatalogue(pass.file, pass.bytes);
    for (int i = 1; i <= pass.count; ++i) {
        const auto r = recordAt(block, i);
        if (!chart::CellOffScreen(r.ra, r.dec)) {
            pass.projected.push_back(Position{i, 0});
        }
    }
    chart::ReleaseCatalogue(&block);
    return pass;
}

Pass MessierPass() {
    return TestedPass(NewPass(chart::kMessierFile, chart::kMessierBytes, chart::kMessierRecordSize,
                              chart::kMessierCount, false, Tested::One),
                      chart::MessierRecordAt);
}

bool HasOverrideLabel(int index) {
    for (const chart::LabelOverride& entry : chart::kLabelOverrideTable) {
        if (entry.index == index && index != chart::kSerpensCauda) {
            return true;
        }
    }
    return false;
}

// CONST.DAT as the labels layer reads it; a position of kOverride + entry
// stands for a position of the fixed table.
constexpr int kOverride = 1000;

Pass LabelPass() {
    Pass pass{chart::kConstFile, 0, chart::kConstellationRecordSize, 0, false, Tested::One, {}};
    chart::ConstellationFile file = chart::OpenConstellationFile();
    chart::ConstellationRecord r;
    int k = 0;
    auto addOverride = [&](int index) {
        for (int e = 0; e < chart::kLabelOverrideCount; ++e) {
            const chart::LabelOverride& entry = chart::kLabelOverrideTable[e];
            if (entry.index == index) {
                if (!chart::CellOffScreen(chart::OverrideRa(entry), chart::OverrideDec(entry))) {
                    pass.projected.push_back(Position{kOverride + e, 0});
                }
                return;
            }
        }
    };
    while (chart::ReadNextConstellation(&file, &r)) {
        ++k;
        if (HasOverrideLabel(r.index)) {
            addOverride(r.index);
            if (r.index == chart::kSerpensCaput) {
                addOverride(chart::kSerpensCauda);
            }
        } else if (r.index < chart::kAbbrevCount && !chart::CellOffScreen(r.ra, r.dec)) {
            pass.projected.push_back(Position{k, 0});
        }
    }
    chart::CloseConstellationFile(&file);
    pass.count = k;
    pass.bytes = static_cast<long>(k) * pass.recordSize;
    return pass;
}

Pass StarNamePass() {
    Pass pass = NewPass(chart::kStarNameFile, chart::kStarNameBytes, chart::kNamedStarRecordSize,
                        chart::kNamedStarCount, false, Tested::None);
    for (int i = 1; i <= pass.count; ++i) {
        pass.projected.push_back(Position{i, 0});
    }
    return pass;
}

Pass StarPass() {
    return TestedPass(NewPass(chart::kStarsFile, chart::kStarsBytes, chart::kStarRecordSize,
                              chart::kStarCount, false, Tested::One),
                      chart::StarRecordAt);
}

// What DrawChart projects for the frame in force, with every layer on.
Plan PlanChart() {
    chart::BuildGridNodes();
    Plan plan;
    plan.centre = CentreInForce();
    const chart::ChartFrame& f = chart::Frame();
    const int dl =
        chart::LabelledParallel(chart::TruncateTowardZero(f.centreDec / chart::kRadiansPerDegree));
    for (int h = 0; h < chart::kGridHours; ++h) {
        const int hp = h == 0 ? 23 : h - 1;
        const chart::ScreenPoint c = chart::GridNode(h, dl / 10);
        const chart::ScreenPoint p = chart::GridNode(hp, dl / 10);
        if (chart::IsOnScreen(c.x, c.y) || chart::IsOnScreen(p.x, p.y)) {
            plan.hourLabels.emplace_back(hp + 0.5, dl);
        }
    }
    plan.passes.push_back(BoundaryPass(false));
    plan.passes.push_back(BoundaryPass(true));
    plan.passes.push_back(FigurePass(false));
    plan.passes.push_back(FigurePass(true));
    plan.passes.push_back(MessierPass());
    plan.passes.push_back(LabelPass());
    plan.passes.push_back(StarNamePass());
    plan.passes.push_back(StarPass());
    plan.projections =
        chart::kGridHours * chart::kGridFlagRows + static_cast<int>(plan.hourLabels.size());
    for (const Pass& p : plan.passes) {
        plan.projections += static_cast<int>(p.projected.size());
    }
    return plan;
}

// --- the floor ----------------------------------------------------------------

// The constellation byte of a record, for the highlight passes.
int CodeOf(const Pass& pass, const uint8_t* record) {
    if (pass.file == chart::kLinesFile || pass.file == chart::kBoundsFile) {
        return record[0];
    }
    return -1;
}

// Offsets of a record's right ascension and declination (two for a segment).
void PositionOffsets(const Pass& pass, int end, int* ra, int* dec) {
    if (pass.file == chart::kLinesFile) {
        *ra = end == 0 ? 1 : 13;
        *dec = *ra + 6;
    } else if (pass.file == chart::kBoundsFile || pass.file == chart::kConstFile) {
        *ra = 1;
        *dec = 7;
    } else {
        *ra = 0;
        *dec = 6;
    }
}

// The reals of each record of the file, decoded as the layer decodes them.
int RealsPerRecord(const Pass& pass) {
    if (pass.file == chart::kLinesFile) {
        return 4;
    }
    if (pass.file == chart::kStarsFile || pass.file == chart::kStarNameFile) {
        return 3;
    }
    return 2;
}

// Puts a decoded record's positions to the cell test as its layer does;
// returns how many were off.
int TestRecord(const Pass& pass, const Cells& cells, const uint8_t* record, const double* r) {
    switch (pass.tested) {
        case Tested::None:
            return 0;
        case Tested::Segment:
            return CellOff(cells, r[0], r[1]) ? 1 + CellOff(cells, r[2], r[3]) : 0;
        case Tested::One:
            break;
    }
    if (pass.file != chart::kConstFile) {
        return CellOff(cells, r[0], r[1]);
    }
    const int index = record[0];
    if (!HasOverrideLabel(index)) {
        return index < chart::kAbbrevCount ? CellOff(cells, r[0], r[1]) : 0;
    }
    int off = 0;
    for (const chart::LabelOverride& entry : chart::kLabelOverrideTable) {
        if (entry.index == index ||
            (index == chart::kSerpensCaput && entry.index == chart::kSerpensCauda)) {
            off += CellOff(cells, chart::OverrideRa(entry), chart::OverrideDec(entry));
        }
    }
    return off;
}

struct FloorBuffers {
    Cells cells;
    std::vector<uint8_t> bytes = std::vector<uint8_t>(chart::kBoundsBytes + 4096);
    // Room for the most reals of one file: STARS.DAT, three a record.
    std::vector<double> reals = std::vector<double>(3 * chart::kStarCount);
};

// One chart's floor; returns a sum of the pixels so that nothing is left out.
// The grid nodes projected from the sines of each hour and parallel, their
// flags and the cell table; returns a sum of the on-screen pixels.
long ProjectGrid(const Centre& c, Cells* cells) {
    long sum = 0;
    double sinDec[chart::kGridFlagRows];
    double cosDec[chart::kGridFlagRows];
    for (int j = 0; j < chart::kGridFlagRows; ++j) {
        const double delta = (10.0 * (j - 9)) * chart::kRadiansPerDegree;
        sinDec[j] = std::sin(delta);
        cosDec[j] = std::cos(delta);
    }
    bool flags[chart::kGridHours][chart::kGridFlagRows];
    for (int h = 0; h < chart::kGridHours; ++h) {
        const double dAlpha = h * chart::kRadiansPerHour - c.ra;
        const double sda = std::sin(dAlpha);
        const double cda = std::cos(dAlpha);
        for (int j = 0; j < chart::kGridFlagRows; ++j) {
            const Exact e = FromSines(c, sinDec[j], cosDec[j], sda, cda);
            flags[h][j] = OnScreen(e);
            if (flags[h][j]) {
                const chart::ScreenPoint p = Pixel(e);
                sum += p.x + p.y;
            }
        }
    }
    FillCells(flags, cells);
    return sum;
}

// One chart's floor; returns a sum of the pixels and tests so that nothing
// is left out.
long Floor(const Plan& plan, FloorBuffers* buffers) {
    const Centre& c = plan.centre;
    Cells& cells = buffers->cells;
    long sum = ProjectGrid(c, &cells);
    for (const auto& [ra, dec] : plan.hourLabels) {
        const chart::ScreenPoint p = Project(c, ra, dec);
        sum += p.x + p.y;
    }
    const int current = chart::CurrentConstellation();
    for (const Pass& pass : plan.passes) {
        machine::DosFile* file = machine::OpenFile(pass.file, machine::FileMode::Read);
        const long got = machine::ReadFile(file, buffers->bytes.data(), pass.bytes);
        machine::CloseFile(file);
        if (got != pass.bytes) {
            return -1;
        }
        const uint8_t* bytes = buffers->bytes.data();
        double* reals = buffers->reals.data();
        const int perRecord = RealsPerRecord(pass);
        // The reals of the records the pass takes, at their record's place.
        int raAt = 0;
        int decAt = 0;
        PositionOffsets(pass, 0, &raAt, &decAt);
        const int firstReal = raAt;
        for (int i = 0; i < pass.count; ++i) {
            const uint8_t* record = bytes + static_cast<long>(i) * pass.recordSize;
            if (pass.current) {
                const int code = CodeOf(pass, record);
                if (code != current &&
                    !(current == chart::kSerpensCaput && code == chart::kSerpensCauda)) {
                    continue;
                }
            }
            double* r = reals + i * perRecord;
            for (int k = 0; k < perRecord; ++k) {
                r[k] = chart::Real6ToDouble(record + firstReal + 6 * k);
            }
            sum += TestRecord(pass, cells, record, r);
        }
        for (const Position& p : pass.projected) {
            double ra;
            double dec;
            if (p.record >= kOverride) {
                const chart::LabelOverride& entry =
                    chart::kLabelOverrideTable[p.record - kOverride];
                ra = chart::OverrideRa(entry);
                dec = chart::OverrideDec(entry);
            } else {
                const double* r = reals + (p.record - 1) * perRecord + 2 * p.end;
                ra = r[0];
                dec = r[1];
            }
            const chart::ScreenPoint s = Project(c, ra, dec);
            sum += s.x + s.y;
        }
    }
    return sum;
}

// --- the measurement ------------------------------------------------------------

void SetChartOptions(int fov) {
    config::PlotOptions& o = config::OptionsInForce();
    o = config::DefaultOptions(config::kChartMode);
    o.fieldOfView = static_cast<int16_t>(fov);
    o.coordinateGrid() = 'Y';
    o.constBounds() = 'A';
    o.constLines() = 'A';
    o.constLabels() = 'Y';
    o.starLabels() = 'Y';
    o.messierObjects() = 'Y';
    o.messierLabels() = 'Y';
}

void CentreOn(int i) {
    chart::CurrentConstellation() = static_cast<int16_t>(kCentres[i % kCentreCount]);
    chart::CentreOnConstellation();
}

struct FieldTimes {
    bench::Spread chart;
    bench::Spread floor;
    bench::Spread projected;  // the chart with the cell test off
    int projections;          // per chart, the mean over the centres
};

FieldTimes TimeField(int fov) {
    SetChartOptions(fov);
    std::vector<Plan> plans;
    int projections = 0;
    for (int i = 0; i < kCentreCount; ++i) {
        CentreOn(i);
        plans.push_back(PlanChart());
        projections += plans.back().projections;
    }
    FloorBuffers buffers;
    std::vector<double> chartMs;
    std::vector<double> floorMs;
    long sum = 0;
    for (int round = 0; round < 2; ++round) {  // the first warms the file cache and the code
        chartMs.clear();
        floorMs.clear();
        for (int i = 0; i < kCharts; ++i) {
            CentreOn(i);
            double start = bench::Now();
            chart::DrawChart();
            chartMs.push_back((bench::Now() - start) * 1000.0);
            start = bench::Now();
            sum += Floor(plans[i % kCentreCount], &buffers);
            floorMs.push_back((bench::Now() - start) * 1000.0);
        }
    }
    chart::SetCellTest(false);
    std::vector<double> projectedMs;
    for (int i = 0; i < kCharts; ++i) {
        CentreOn(i);
        const double start = bench::Now();
        chart::DrawChart();
        projectedMs.push_back((bench::Now() - start) * 1000.0);
    }
    chart::SetCellTest(true);
    if (sum == 0) {
        std::printf("(the floor projected nothing)\n");
    }
    return FieldTimes{bench::SpreadOf(chartMs), bench::SpreadOf(floorMs),
                      bench::SpreadOf(projectedMs), projections / kCentreCount};
}

// The floor's projection and cell test must give DrawChart's answers, or it
// measures other work.
bool FloorWorksAsTheChart() {
    for (int fov : kFields) {
        SetChartOptions(fov);
        for (int i = 0; i < kCentreCount; ++i) {
            CentreOn(i);
            chart::BuildGridNodes();
            const Centre c = CentreInForce();
            Cells cells;
            ProjectGrid(c, &cells);
            for (double ra = 0.0; ra < 24.0; ra += 0.37) {
                for (double dec = -90.0; dec <= 90.0; dec += 2.5) {
                    const chart::ScreenPoint a = Project(c, ra, dec);
                    const chart::ScreenPoint b = chart::ProjectToScreen(ra, dec);
                    if ((!chart::IsFar(b) && (a.x != b.x || a.y != b.y)) ||
                        CellOff(cells, ra, dec) != chart::CellOffScreen(ra, dec)) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

}  // namespace

int main() {
    std::filesystem::current_path(ZEN_DATA_DIR);
    hosts::HeadlessBackend backend;
    machine::ResetMachine();
    machine::Install(&backend);
    if (gfx::InitGraph() != gfx::kGrOk) {
        std::fprintf(stderr, "the headless screen could not be started\n");
        return 1;
    }
    if (!FloorWorksAsTheChart()) {
        std::fprintf(stderr, "chart_draw: the floor's projection or cell test differs\n");
        return 1;
    }
    std::printf(
        "chart_draw: median time of one full chart (all layers) and of its floor (the same\n"
        "files read, records decoded, positions tested and projected; no drawing), %d of\n"
        "each, centred in turn on Ori, UMa, Sgr, Cas, Cru\n",
        kCharts);
    std::printf("%6s %10s %10s %12s %12s %12s\n", "field", "chart ms", "floor ms", "chart/floor",
                "projections", "no cell test");
    FieldTimes times[std::size(kFields)];
    int n = 0;
    for (int fov : kFields) {
        const FieldTimes t = TimeField(fov);
        std::printf("%5d° %10.3f %10.3f %12.2f %12d %12.3f\n", fov, t.chart.median, t.floor.median,
                    t.chart.median / t.floor.median, t.projections, t.projected.median);
        times[n++] = t;
    }
    // How steady the machine was: the middle half of the charts and floors.
    std::printf("spread: quartiles of the times, ms (target: chart within 1.3 x floor)\n");
    for (int i = 0; i < n; ++i) {
        std::printf("  field %3d°: chart %.3f .. %.3f, floor %.3f .. %.3f\n", kFields[i],
                    times[i].chart.lower, times[i].chart.upper, times[i].floor.lower,
                    times[i].floor.upper);
    }
    return 0;
}
