/*
 * Builds the data files of a star atlas in memory from six JSON sources, and can write them to a
 * folder or read two of them back. BuildCatalogue loads the sources into a Builder, whose steps
 * run in a fixed order because they share results: the boundary table places stars and Messier
 * objects, the sorted star list gives figure ends their stars, and the finished LINES.DAT gives
 * the chart centres. Each step packs values into Bytes and passes them to Emit, which checks the
 * size and adds the file and a report line. The first step that fails stops the build with a
 * message. The readers at the end decode figure lines and boundaries by the same record layouts.
 */
#include "catalogue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "chart/catalogue.h"
#include "circle.h"
#include "config/options.h"
#include "figures.h"
#include "real6.h"
#include "records.h"

namespace catalogue {

// The polygon codes are the program's constellation indexes, and their
// abbreviations the program's own table.
static_assert(chart::kAbbrevCount == kPolygonCount);
// Codes from either header index chart::kAbbrevTable, and the folding of Serpens Cauda into
// Serpens compares them, so the two sets of constants must be equal.
static_assert(chart::kSerpensCaput == kSerpens && chart::kSerpensCauda == kSerpensCauda);

namespace {

using nlohmann::json;

// Exact totals the sources must have: Lines and Bounds fail on any other number. The error and
// report texts spell out 743 and 1570 themselves, so a change here must be made there too.
constexpr int kSourceLineCount = 743;
constexpr int kSourceCornerCount = 1570;
constexpr double kCoincideDegrees = 0.02;   // a figure end this close to a star is that star
constexpr double kUnknownMagnitude = 99.0;  // a figure end that is no catalogued star

// One star of the source, its position already converted by FromLonLat. The HIP number breaks ties
// when stars are sorted and is the key into starnames.json.
struct Star {
    int hip;
    double mag;
    SkyPoint pos;
};

// Exact, case-sensitive match over the first kConstellationCount entries only, so an entry past
// them is not found. The result is -1 for an unknown or empty abbreviation, and callers must test
// for it before using it as an index or a record byte.
int AbbreviationIndex(const std::string& abbreviation) {
    for (int i = 0; i < kConstellationCount; ++i) {
        if (abbreviation == chart::kAbbrevTable[i]) {
            return i;
        }
    }
    return -1;
}

// The polygon code of each feature of the constellation files, which list the
// constellations in index order with Serpens Caput and Serpens Cauda side by
// side; -1 for a feature that is not where it should be.
std::vector<int> FeatureCodes(const json& features) {
    std::vector<int> codes;
    for (size_t f = 0; f < features.size(); ++f) {
        // Serpens Cauda takes one place in the files but has its code outside the run, so later
        // features shift down by one: feature kSerpens + 1 gets kSerpensCauda, and feature
        // kSerpens + 2 gets code kSerpens + 1.
        const int code = f <= kSerpens       ? static_cast<int>(f)
                         : f == kSerpens + 1 ? kSerpensCauda
                                             : static_cast<int>(f) - 1;
        // The size is tested first, which keeps code inside the table when the file holds too many
        // features. A file of the wrong length therefore gets -1 for each feature, even those
        // whose id would match.
        const bool fits = features.size() == kPolygonCount &&
                          features[f].at("id").get<std::string>() == chart::kAbbrevTable[code];
        codes.push_back(fits ? code : -1);
    }
    return codes;
}

// Three objects are decided by their id before the source's type is looked at, so M24 is OCL
// whatever type it carries. An empty result means a type not listed here, which Messier treats as
// an error. The codes returned are the six that MTYPELST.DAT explains.
std::string MessierType(const std::string& id, const std::string& type) {
    if (id == "M40") {
        return "DBL";
    }
    if (id == "M24" || id == "M73" || type == "oc") {
        return "OCL";
    }
    if (type == "gc") {
        return "GCL";
    }
    if (type == "pn") {
        return "PLN";
    }
    static const std::set<std::string> kGalaxies = {"g", "s", "s0", "sd", "i", "e"};
    static const std::set<std::string> kNebulae = {"en", "bn", "rn", "sfr", "dn", "snr"};
    if (kGalaxies.count(type)) {
        return "GAL";
    }
    if (kNebulae.count(type)) {
        return "DFN";
    }
    return "";
}

// "median M deg, largest L deg (Abc)" of values by constellation index.
std::string MedianAndLargest(std::vector<double> values) {
    // The place of the largest value is its constellation index, so it must be found, and its text
    // made, before the sort below loses that order. The list must hold at least one value.
    const size_t largest = std::max_element(values.begin(), values.end()) - values.begin();
    const std::string text =
        "largest " + Fixed(values[largest], 2) + " deg (" + chart::kAbbrevTable[largest] + ")";
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    // An even count takes the mean of the middle two: for 1, 2, 3 and 10, n is 4 and the median is
    // 0.5 * (2 + 3) = 2.5.
    const double median = n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    return "median " + Fixed(median, 2) + " deg, " + text;
}

// The parsed sources, kept for the whole build because several steps read the same one.
struct Source {
    json stars, names, constellations, lines, bounds, messier;
};

// State shared by the build steps. Bounds fills corners and table, Stars fills catalogue and kept,
// and the later steps rely on them. BuildCatalogue sets the members by position, so their order
// here must match its initialiser.
struct Builder {
    Source src;
    Catalogue* out;
    std::string* error;
    std::vector<Star> catalogue;  // stars.6.json, brightest first
    std::vector<Star> kept;       // STARS.DAT in brightness order
    std::vector<BoundaryPolygon> corners;
    BoundaryTable table;

    // Returns false so that a step can store its message and leave in one statement.
    bool Fail(const std::string& message) {
        *error = message;
        return false;
    }
    void Report(const std::string& line) {
        out->report.push_back(line);
    }
    // The one way a file gets into the output. For fixed-size records the byte count must be
    // exactly records * recordSize; a recordSize of 0 marks a text list, whose lines vary in
    // length, and skips that test. The record count is then only what the report states.
    bool Emit(const std::string& name, const Bytes& bytes, size_t records, size_t recordSize) {
        if (!bytes.ok || (recordSize && bytes.data.size() != records * recordSize)) {
            return Fail(name + ": a value does not fit its record");
        }
        out->files.push_back(OutputFile{name, bytes.data});
        Report(RecordLine(name, records, bytes.data.size()));
        return true;
    }

    bool Stars();
    bool NamedStars();
    bool Messier();
    bool Lines();
    bool Bounds();
    bool Constellations();
    bool Config();
};

// Keeps the kStarCount brightest stars and writes them to STARS.DAT by right ascension. Both lists
// it leaves behind stay in brightness order, which NamedStars and Lines depend on.
bool Builder::Stars() {
    for (const json& f : src.stars.at("features")) {
        catalogue.push_back(Star{f.at("id").get<int>(), f.at("properties").at("mag").get<double>(),
                                 FromLonLat(f.at("geometry").at("coordinates"))});
    }
    // A smaller magnitude is a brighter star. The HIP number settles equal magnitudes, so the
    // choice at the cut does not depend on the order of the source.
    std::sort(catalogue.begin(), catalogue.end(), [](const Star& a, const Star& b) {
        return a.mag != b.mag ? a.mag < b.mag : a.hip < b.hip;
    });
    if (catalogue.size() < kStarCount) {
        return Fail("stars.6.json holds fewer than 1572 stars");
    }
    kept.assign(catalogue.begin(), catalogue.begin() + kStarCount);
    const Star& faintest = kept.back();
    // The cut can fall inside a group of equal magnitude. If ten stars share the last magnitude
    // and four fit, the report says 4 of the 10, and those four have the lowest HIP numbers.
    const auto same = [&](const Star& s) { return s.mag == faintest.mag; };
    const long keptTies = std::count_if(kept.begin(), kept.end(), same);
    const long allTies = std::count_if(catalogue.begin(), catalogue.end(), same);

    // Sorts a copy, since kept must stay brightest first and faintest refers to its last element.
    std::vector<Star> byRa = kept;
    std::sort(byRa.begin(), byRa.end(), [](const Star& a, const Star& b) {
        return a.pos.ra != b.pos.ra ? a.pos.ra < b.pos.ra : a.hip < b.hip;
    });
    Bytes bytes;
    for (const Star& s : byRa) {
        bytes.Real(s.pos.ra);
        bytes.Real(s.pos.dec);
        bytes.Real(s.mag);
    }
    if (!Emit("STARS.DAT", bytes, kStarCount, kStarRecordSize)) {
        return false;
    }
    Report("  faintest star kept: HIP " + std::to_string(faintest.hip) + ", magnitude " +
           Fixed(faintest.mag, 2) + " (" + std::to_string(keptTies) + " of the " +
           std::to_string(allTies) + " stars of that magnitude); brightest: HIP " +
           std::to_string(kept.front().hip) + ", magnitude " + Fixed(kept.front().mag, 2));
    return true;
}

bool Builder::NamedStars() {
    struct Named {
        Star star;
        std::string name;
        int constellation;
    };
    std::vector<Named> named;
    std::set<std::string> taken;
    int unfit = 0, duplicate = 0;
    for (const Star& s : kept) {
        if (named.size() == kNamedStarCount) {
            break;
        }
        const std::string key = std::to_string(s.hip);
        // Indexing a json object that is not const would add a null entry for an absent key, so
        // the key is looked for first.
        if (!src.names.contains(key)) {
            continue;
        }
        const json& entry = src.names[key];
        const std::string name = entry.value("name", "");
        if (name.empty()) {
            continue;
        }
        // The name field of the record takes 15 characters. A star passed over here does not use
        // up a place; the next fainter one with a name gets it.
        if (name.size() > 15 || !PrintableAscii(name)) {
            ++unfit;
            continue;
        }
        // Names are compared in lower case, and the brighter star keeps the name because it comes
        // first.
        if (!taken.insert(Lower(name)).second) {
            ++duplicate;
            continue;
        }
        named.push_back(Named{s, name, AbbreviationIndex(entry.value("c", ""))});
    }
    if (named.size() < kNamedStarCount) {
        return Fail("fewer than 143 named stars among the stars kept");
    }
    int agree = 0;
    std::string disagreements;
    Bytes bytes, list;
    for (const Named& n : named) {
        // A missing or unknown abbreviation arrives as -1 and must be stopped before it is written
        // as a byte or used as a table index.
        if (n.constellation < 0) {
            return Fail("named star " + n.name + " has no constellation in starnames.json");
        }
        if (ConstellationAt(table, n.star.pos) == n.constellation) {
            ++agree;
        } else {
            disagreements += " " + n.name;
        }
        bytes.Real(n.star.pos.ra);
        bytes.Real(n.star.pos.dec);
        bytes.Real(n.star.mag);
        bytes.Byte(n.constellation);
        bytes.String(n.name, 15);
    }
    if (!Emit("STARNAME.DAT", bytes, kNamedStarCount, kNamedStarRecordSize)) {
        return false;
    }
    // named.back() is the faintest only while the list is in brightness order, so this must come
    // before the sort by name below.
    Report("  faintest named star: " + named.back().name + ", magnitude " +
           Fixed(named.back().star.mag, 2) + "; names passed over: " + std::to_string(unfit) +
           " too long or not ASCII, " + std::to_string(duplicate) + " already taken");
    Report("  membership: " + std::to_string(agree) +
           " of 143 named stars lie in their own "
           "constellation by the boundary test");
    // One named star on the wrong side of a boundary fails the build. The wider check that follows
    // only reports its differences.
    if (agree != kNamedStarCount) {
        return Fail("boundary test disagrees with starnames.json for:" + disagreements);
    }

    // The wider check: every star of stars.6.json that the name list places.
    int placed = 0, placedAgree = 0;
    std::vector<std::string> others;
    for (const Star& s : catalogue) {
        const std::string key = std::to_string(s.hip);
        const int c =
            src.names.contains(key) ? AbbreviationIndex(src.names[key].value("c", "")) : -1;
        if (c >= 0) {
            ++placed;
            const int found = ConstellationAt(table, s.pos);
            if (found == c) {
                ++placedAgree;
            } else {
                others.push_back("HIP " + key + " " + chart::kAbbrevTable[c] + "/" +
                                 (found < 0 ? "none" : chart::kAbbrevTable[found]));
            }
        }
    }
    Report("  membership: " + std::to_string(placedAgree) + " of " + std::to_string(placed) +
           " stars of stars.6.json with a constellation in starnames.json agree; the others"
           " (constellation of the designation / of the position):");
    // Six entries to a report line: 14 differences give lines of 6, 6 and 2.
    for (size_t i = 0; i < others.size(); i += 6) {
        std::string line = "   ";
        for (size_t j = i; j < std::min(others.size(), i + 6); ++j) {
            line += " " + others[j];
        }
        Report(line);
    }

    // Sorts without regard to case. Equal lower-case names cannot occur here, as the set above has
    // refused them.
    std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) {
        const std::string la = Lower(a.name), lb = Lower(b.name);
        return la != lb ? la < lb : a.name < b.name;
    });
    for (const Named& n : named) {
        char line[40];
        // The name is padded to 15 characters and followed by two spaces, so the abbreviation
        // starts in column 18 on each line.
        std::snprintf(line, sizeof line, "%-15s  %s", n.name.c_str(),
                      chart::kAbbrevTable[n.constellation]);
        list.Line(line);
    }
    return Emit("STARLST.DAT", list, kNamedStarCount, 0);
}

// Writes the objects in catalogue order, so a record's place gives its number: the first record is
// M1 and the last M110. The id test in the loop guards this, because the number itself is not
// stored.
bool Builder::Messier() {
    const json& features = src.messier.at("features");
    if (features.size() != kMessierCount) {
        return Fail("messier.json does not hold 110 objects");
    }
    Bytes bytes;
    std::map<std::string, int> typeCounts;
    int single = 0;
    for (size_t i = 0; i < features.size(); ++i) {
        const json& f = features[i];
        const std::string id = f.at("id").get<std::string>();
        if (id != "M" + std::to_string(i + 1)) {
            return Fail("messier.json is not in catalogue order at " + id);
        }
        const std::string type = MessierType(id, f.at("properties").at("type").get<std::string>());
        if (type.empty()) {
            return Fail("no type code for " + id);
        }
        const SkyPoint pos = FromLonLat(f.at("geometry").at("coordinates"));
        const int constellation = ConstellationAt(table, pos);
        if (constellation < 0) {
            return Fail(id + " lies in no constellation");
        }
        // Only for the report: it counts the objects that a single polygon claims, as a measure of
        // how clear the boundary test was.
        single += PolygonsContaining(table, pos).size() == 1 ? 1 : 0;
        ++typeCounts[type];
        bytes.Real(pos.ra);
        bytes.Real(pos.dec);
        bytes.Byte(constellation);
        bytes.String(type, 3);
    }
    if (!Emit("MESSIER.DAT", bytes, kMessierCount, kMessierRecordSize)) {
        return false;
    }
    std::string types;
    for (const auto& [code, count] : typeCounts) {
        types += " " + code + " " + std::to_string(count);
    }
    Report("  types:" + types +
           "; objects inside exactly one boundary polygon: " + std::to_string(single) + " of 110");

    static const char* const kTypeLines[] = {"DBL  Double star",  "DFN  Diffuse nebula",
                                             "GAL  Galaxy",       "GCL  Globular cluster",
                                             "OCL  Open cluster", "PLN  Planetary nebula"};
    Bytes list;
    for (const char* line : kTypeLines) {
        list.Line(line);
    }
    return Emit("MTYPELST.DAT", list, 6, 0);
}

// Turns the source's line strips into segments, fits them into kLineCount records and checks the
// result against the source before accepting it. It needs the star list from Stars, and
// Constellations needs the LINES.DAT made here.
bool Builder::Lines() {
    const auto resolve = [&](const json& coordinates, bool* onStar) {
        const SkyPoint p = FromLonLat(coordinates);
        const Star* nearest = nullptr;
        // The limit is the starting best distance, so a star farther off than kCoincideDegrees
        // never becomes the nearest, and one exactly at the limit does.
        double best = kCoincideDegrees;
        for (const Star& s : catalogue) {
            const double d = Separation(p, s.pos);
            if (d <= best) {
                best = d;
                nearest = &s;
            }
        }
        if (!nearest) {
            *onStar = false;
            return FigureEnd{p, kUnknownMagnitude};
        }
        *onStar = nearest - catalogue.data() < kStarCount;
        // The catalogue is sorted brightest first and kept is its first kStarCount entries, so the
        // star's index tells whether STARS.DAT has it. Only then does the end move onto the star;
        // an end near a fainter star keeps its own position but takes that star's magnitude.
        return FigureEnd{*onStar ? nearest->pos : p, nearest->mag};
    };
    const json& features = src.lines.at("features");
    const std::vector<int> codes = FeatureCodes(features);
    std::vector<FigureSegment> segments;
    int ends = 0, onStars = 0, unknown = 0;
    for (size_t f = 0; f < features.size(); ++f) {
        if (codes[f] < 0) {
            return Fail("constellations.lines.json is not in index order");
        }
        // Both parts of Serpens form one figure, filed under the code of Serpens Caput.
        const int code = codes[f] == kSerpensCauda ? kSerpens : codes[f];
        for (const json& strip : features[f].at("geometry").at("coordinates")) {
            // A strip of four points gives three segments. Writing the test as i + 1 < size also
            // keeps an empty strip from wrapping round below zero.
            for (size_t i = 0; i + 1 < strip.size(); ++i) {
                bool onA = false, onB = false;
                const FigureEnd a = resolve(strip[i], &onA);
                const FigureEnd b = resolve(strip[i + 1], &onB);
                segments.push_back(FigureSegment{code, a, b});
                // Ends are counted per segment, so a point joining two segments counts twice in
                // the totals.
                ends += 2;
                onStars += (onA ? 1 : 0) + (onB ? 1 : 0);
                unknown +=
                    (a.mag == kUnknownMagnitude ? 1 : 0) + (b.mag == kUnknownMagnitude ? 1 : 0);
            }
        }
    }
    if (segments.size() != kSourceLineCount) {
        return Fail("constellations.lines.json does not hold 743 segments");
    }
    const FigureFit fit = FitFigures(segments, kLineCount);
    if (fit.segments.size() != kLineCount) {
        return Fail("the figures cannot be fitted into 682 segments");
    }
    // Every source segment is on a kept one, but for those dropped.
    const std::vector<size_t> uncovered = UncoveredSegments(segments, fit.segments, kCoverDegrees);
    // Both lists hold indexes into segments and must match in order as well as content. A source
    // segment lost without being listed as dropped, or listed though still covered, fails the
    // build.
    if (uncovered != fit.dropped) {
        return Fail("LINES.DAT leaves out source segments it does not list as dropped");
    }
    // Figures marked as whole may not lose any segment, even one properly listed as dropped.
    for (const size_t i : uncovered) {
        if (IsWholeFigure(segments[i].code)) {
            return Fail(std::string("the figure of ") + chart::kAbbrevTable[segments[i].code] +
                        " is not whole");
        }
    }
    Bytes bytes;
    for (const FigureSegment& s : fit.segments) {
        bytes.Byte(s.code);
        bytes.Real(s.a.pos.ra);
        bytes.Real(s.a.pos.dec);
        bytes.Real(s.b.pos.ra);
        bytes.Real(s.b.pos.dec);
    }
    if (!Emit("LINES.DAT", bytes, kLineCount, kLineRecordSize)) {
        return false;
    }
    Report("  743 segments into 682: " + std::to_string(fit.merged) +
           " merges of two segments in a row turning by at most " + Fixed(kMergeTurnDegrees, 0) +
           " deg, passing their stars within " + Fixed(kCoverDegrees, 1) + " deg; " +
           std::to_string(fit.drops.size()) + " dropped (" + std::to_string(fit.dropped.size()) +
           " source segments); segment ends on stars of "
           "STARS.DAT: " +
           std::to_string(onStars) + " of " + std::to_string(ends) +
           ", on no catalogued star: " + std::to_string(unknown));
    for (const std::string& line : fit.merges) {
        Report("    merged " + line);
    }
    for (const std::string& line : fit.drops) {
        Report("    dropped " + line);
    }
    Report("  every other source segment lies within " + Fixed(kCoverDegrees, 1) +
           " deg of a segment of its figure; whole:" + [] {
               std::string names;
               for (const int k : WholeFigures()) {
                   names += std::string(" ") + chart::kAbbrevTable[k];
               }
               return names;
           }());
    return true;
}

// Reads the polygons and builds the table for ConstellationAt, so it must run before the steps
// that place stars or objects. It makes no file; BOUNDS.DAT comes later from the same corners.
bool Builder::Bounds() {
    const json& features = src.bounds.at("features");
    const std::vector<int> codes = FeatureCodes(features);
    corners.assign(kPolygonCount, BoundaryPolygon{});
    int cornerCount = 0;
    for (size_t f = 0; f < features.size(); ++f) {
        if (codes[f] < 0) {
            return Fail("constellations.bounds.json is not in index order");
        }
        BoundaryPolygon& polygon = corners[codes[f]];
        polygon.code = codes[f];
        const json& ring = features[f].at("geometry").at("coordinates").at(0);
        size_t n = ring.size();
        // A ring of five points whose last equals its first has four corners. The repeat would
        // otherwise add an edge of no length and upset the corner total.
        if (n > 1 && ring[0] == ring[n - 1]) {
            --n;  // the closing vertex repeats the first
        }
        for (size_t i = 0; i < n; ++i) {
            polygon.vertices.push_back(FromLonLat(ring[i]));
        }
        cornerCount += static_cast<int>(n);
    }
    if (cornerCount != kSourceCornerCount) {
        return Fail("constellations.bounds.json does not hold 1570 corners");
    }
    table = BuildBoundaryTable(corners);
    return true;
}

// Makes BOUNDS.DAT from the corners with vertices added up to kBoundaryVertexCount, then one chart
// centre per constellation from the figures in LINES.DAT.
bool Builder::Constellations() {
    DensifyReport densify;
    const std::vector<BoundaryPolygon> dense =
        DensifyBoundaries(corners, kBoundaryVertexCount, &densify);
    Bytes bounds;
    size_t vertices = 0;
    for (const BoundaryPolygon& polygon : dense) {
        for (const SkyPoint& v : polygon.vertices) {
            bounds.Byte(polygon.code);
            bounds.Real(v.ra);
            bounds.Real(v.dec);
            ++vertices;
        }
    }
    if (!Emit("BOUNDS.DAT", bounds, kBoundaryVertexCount, kBoundaryRecordSize)) {
        return false;
    }
    Report("  " + std::to_string(densify.corners) + " corners, " + std::to_string(densify.added) +
           " vertices added on " + std::to_string(densify.edgesSplit) + " edges (at most " +
           std::to_string(densify.mostOnOneEdge) + " on one); longest edge " +
           Fixed(densify.longestBefore, 2) + " deg, longest piece now " +
           Fixed(densify.longestAfter, 2) + " deg");

    // Each chart is centred, and its label written, on the centre of the
    // smallest circle holding the figure as LINES.DAT gives it; the source's
    // label points lie beside the figures, to keep the labels clear of them.
    const OutputFile* lines = nullptr;
    // The pointer leads into out->files, which may move its elements when Emit adds a file. It is
    // therefore looked up after BOUNDS.DAT is added and used up before CONST.DAT is.
    for (const OutputFile& file : out->files) {
        lines = file.name == "LINES.DAT" ? &file : lines;
    }
    if (!lines) {
        return Fail("CONST.DAT needs LINES.DAT, which was not made");
    }
    // Decoding the finished bytes gives the ends as stored, after merging, dropping and rounding
    // to six-byte reals, so each circle fits the lines that will be drawn from the file.
    const std::vector<std::vector<SkyPoint>> figures = FigureEndsFromLinesFile(lines->bytes);
    std::vector<double> radii, moves;  // by constellation index
    const json& features = src.constellations.at("features");
    const std::vector<int> codes = FeatureCodes(features);
    Bytes records, list;
    for (size_t f = 0; f < features.size(); ++f) {
        if (codes[f] < 0) {
            return Fail("constellations.json is not in index order");
        }
        if (codes[f] == kSerpensCauda) {
            continue;  // the figure of both parts of Serpens is under Serpens Caput
        }
        if (figures[codes[f]].empty()) {
            return Fail(std::string("LINES.DAT has no figure of ") + chart::kAbbrevTable[codes[f]]);
        }
        const SkyCircle circle = SmallestEnclosingCircle(figures[codes[f]]);
        // With Serpens Cauda skipped, one value is added per constellation in index order, as
        // MedianAndLargest needs to name the right one.
        radii.push_back(circle.radius);
        moves.push_back(AngularDistance(circle.centre,
                                        FromLonLat(features[f].at("geometry").at("coordinates"))));
        records.Byte(codes[f]);
        records.Real(circle.centre.ra);
        records.Real(circle.centre.dec);
        std::string name;
        if (!Cp437(features[f].at("properties").at("name").get<std::string>(), &name)) {
            return Fail("a constellation name has a letter outside code page 437");
        }
        // The feature in this place is Serpens Caput, but its record stands for the whole
        // constellation.
        if (codes[f] == kSerpens) {
            name = "Serpens";
        }
        list.Line(std::string(chart::kAbbrevTable[codes[f]]) + "  " + name);
    }
    if (!Emit("CONST.DAT", records, kConstellationCount, kConstellationRecordSize)) {
        return false;
    }
    Report("  figure circles: radius " + MedianAndLargest(radii) +
           "; centres from the source's label points: " + MedianAndLargest(moves));
    return Emit("CONSTLST.DAT", list, kConstellationCount, 0);
}

// Copies the default option records byte for byte. Emit then checks that they are exactly four
// records of config::kRecordSize.
bool Builder::Config() {
    Bytes bytes;
    const auto* raw = reinterpret_cast<const uint8_t*>(config::kDefaultRecords);
    bytes.data.assign(raw, raw + sizeof config::kDefaultRecords);
    return Emit(config::kConfigFileName, bytes, 4, config::kRecordSize);
}

}  // namespace

// Returns true only when all the files were made. After a failure, out may still hold the files
// and report lines of the steps that had finished, so the caller must not use it as a whole
// catalogue.
bool BuildCatalogue(const std::string& sourceFolder, Catalogue* out, std::string* error) {
    *out = Catalogue{};
    Builder b{{}, out, error, {}, {}, {}, {}};
    const std::string dir = sourceFolder + "/";
    if (!ReadJson(dir + "stars.6.json", &b.src.stars, error) ||
        !ReadJson(dir + "starnames.json", &b.src.names, error) ||
        !ReadJson(dir + "constellations.json", &b.src.constellations, error) ||
        !ReadJson(dir + "constellations.lines.json", &b.src.lines, error) ||
        !ReadJson(dir + "constellations.bounds.json", &b.src.bounds, error) ||
        !ReadJson(dir + "messier.json", &b.src.messier, error)) {
        return false;
    }
    // The steps read fields with at() and get(), which throw when a field is absent or has another
    // type; the handler turns that into an ordinary error. The && chain fixes the order and stops
    // at the first step that fails.
    try {
        return b.Bounds() && b.Stars() && b.NamedStars() && b.Messier() && b.Lines() &&
               b.Constellations() && b.Config();
    } catch (const json::exception& e) {
        *error = std::string("unexpected source layout: ") + e.what();
        return false;
    }
}

// Replaces files of the same name and stops at the first that fails, leaving those already
// written. The folder must exist, since opening a file does not create it.
bool WriteCatalogue(const Catalogue& catalogue, const std::string& folder, std::string* error) {
    for (const OutputFile& file : catalogue.files) {
        const std::string path = folder + "/" + file.name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()),
                  static_cast<std::streamsize>(file.bytes.size()));
        // A failed open or write leaves the stream in a failed state, so this one test after the
        // flush covers opening, writing and flushing.
        if (!out.flush()) {
            *error = "cannot write " + path;
            return false;
        }
    }
    return true;
}

// Gives one list per constellation index, empty where the file has no line for it. Each segment
// adds both its ends, so a shared point appears more than once.
std::vector<std::vector<SkyPoint>> FigureEndsFromLinesFile(const std::vector<uint8_t>& bytes) {
    std::vector<std::vector<SkyPoint>> ends(kConstellationCount);
    // A record is a code byte and four six-byte reals, 1 + 4 * 6 = 25 bytes, with the reals at
    // offsets 1, 7, 13 and 19. Bytes at the end too few for a record are ignored.
    for (size_t at = 0; at + kLineRecordSize <= bytes.size(); at += kLineRecordSize) {
        if (bytes[at] < kConstellationCount) {
            std::vector<SkyPoint>& figure = ends[bytes[at]];
            figure.push_back(SkyPoint{DecodeReal6(&bytes[at + 1]), DecodeReal6(&bytes[at + 7])});
            figure.push_back(SkyPoint{DecodeReal6(&bytes[at + 13]), DecodeReal6(&bytes[at + 19])});
        }
    }
    return ends;
}

// Reads the segments in the same order and with the same Serpens folding as Lines, so indexes
// agree between the two. Ends stay at their source positions with no star looked up, hence the
// unknown magnitude. After a failure the list may be partly filled.
bool ReadSourceFigures(const std::string& linesJson, std::vector<FigureSegment>* segments,
                       std::string* error) {
    json lines;
    if (!ReadJson(linesJson, &lines, error)) {
        return false;
    }
    try {
        const json& features = lines.at("features");
        const std::vector<int> codes = FeatureCodes(features);
        segments->clear();
        for (size_t f = 0; f < features.size(); ++f) {
            if (codes[f] < 0) {
                *error = "constellations.lines.json is not in index order";
                return false;
            }
            const int code = codes[f] == kSerpensCauda ? kSerpens : codes[f];
            for (const json& strip : features[f].at("geometry").at("coordinates")) {
                for (size_t i = 0; i + 1 < strip.size(); ++i) {
                    segments->push_back(
                        FigureSegment{code,
                                      {FromLonLat(strip[i]), kUnknownMagnitude},
                                      {FromLonLat(strip[i + 1]), kUnknownMagnitude}});
                }
            }
        }
    } catch (const json::exception& e) {
        *error = std::string("unexpected source layout: ") + e.what();
        return false;
    }
    return true;
}

// Starts a new polygon whenever the code changes from one record to the next, so the records of a
// polygon must lie together; a code that came back later would give a second polygon. A record is
// a code byte and two six-byte reals, 13 bytes.
std::vector<BoundaryPolygon> PolygonsFromBoundsFile(const std::vector<uint8_t>& bytes) {
    std::vector<BoundaryPolygon> polygons;
    for (size_t at = 0; at + kBoundaryRecordSize <= bytes.size(); at += kBoundaryRecordSize) {
        const int code = bytes[at];
        if (polygons.empty() || polygons.back().code != code) {
            polygons.push_back(BoundaryPolygon{code, {}});
        }
        polygons.back().vertices.push_back(
            SkyPoint{DecodeReal6(&bytes[at + 1]), DecodeReal6(&bytes[at + 7])});
    }
    return polygons;
}

}  // namespace catalogue
