// The data tool: turns the data folder of d3-celestial 0.7.35 into the
// program's catalogue, list and configuration files.
//
// What goes into each file:
// - STARS.DAT: the 1572 brightest stars of stars.6.json (ties of magnitude
//   broken by the lower Hipparcos number), in order of right ascension (ties
//   by Hipparcos number).
// - STARNAME.DAT: the 143 brightest of those stars with a proper name of at
//   most 15 printable ASCII characters, a name already taken (ignoring case)
//   being skipped; in order of brightness, as chosen (magnitude, then
//   Hipparcos number), so record 1 is Sirius.
// - MESSIER.DAT: M1 to M110 in catalogue order, constellation by the boundary test.
// - LINES.DAT: the figure segments in the source's order, fitted whole into
//   682 (figures.h: near-straight runs merged, a few of the least visible
//   segments of the largest figures dropped).
// - BOUNDS.DAT: the boundary polygons by code 0-88, densified on the B1875.0 grid.
// - CONST.DAT: one record per constellation at the centre of the smallest
//   circle holding the ends of its figure lines (both parts for Serpens).
// - CONSTLST.DAT, STARLST.DAT, MTYPELST.DAT: the reference lists, CR LF lines.
// - CONFIG.DAT: the four records of config::kDefaultRecords.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "figures.h"
#include "sky.h"

namespace catalogue {

constexpr int kStarCount = 1572;
constexpr int kNamedStarCount = 143;
constexpr int kMessierCount = 110;
constexpr int kLineCount = 682;
constexpr int kBoundaryVertexCount = 2202;
constexpr int kStarRecordSize = 18;
constexpr int kMessierRecordSize = 17;
constexpr int kNamedStarRecordSize = 35;
constexpr int kLineRecordSize = 25;
constexpr int kBoundaryRecordSize = 13;
constexpr int kConstellationRecordSize = 13;

struct OutputFile {
    std::string name;
    std::vector<uint8_t> bytes;
};

struct Catalogue {
    std::vector<OutputFile> files;    // in the order they are written
    std::vector<std::string> report;  // the validation report, one line each
};

// Reads the source folder (the package's data/) and builds every file.
// False with a message when the source does not give what the files need.
bool BuildCatalogue(const std::string& sourceFolder, Catalogue* out, std::string* error);
bool WriteCatalogue(const Catalogue& catalogue, const std::string& folder, std::string* error);

// The ends of the figure lines of LINES.DAT by constellation index 0-87, two
// a segment in file order (an end shared by segments comes more than once).
std::vector<std::vector<SkyPoint>> FigureEndsFromLinesFile(const std::vector<uint8_t>& bytes);
// The figure segments of the source's constellations.lines.json as it gives
// them (Serpens Cauda under Serpens, magnitudes unknown), in its order.
bool ReadSourceFigures(const std::string& linesJson, std::vector<FigureSegment>* segments,
                       std::string* error);
// BOUNDS.DAT read back into polygons (J2000.0), for checks of written data.
std::vector<BoundaryPolygon> PolygonsFromBoundsFile(const std::vector<uint8_t>& bytes);

}  // namespace catalogue
