// Tests of the data tool: the six-byte real encoding, the boundary test and
// the densified boundaries, the smallest circles of the figures, the
// committed data/ files, and a full rebuild of data/ from the pinned package
// compared byte for byte.
#include "catalogue.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "circle.h"
#include "config/options.h"
#include "figures.h"
#include "real6.h"
#include "sky.h"

namespace catalogue {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector rather than an error, so callers that index
// into the result check its size first.
std::vector<uint8_t> ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
}

// ZEN_DATA_DIR is a macro set outside this source and names the folder of the committed files. A
// missing file comes back empty and shows up as a wrong size.
std::vector<uint8_t> DataFile(const char* name) {
    return ReadAll(fs::path(ZEN_DATA_DIR) / name);
}

// Gives two upper-case hex digits a byte with single spaces between, 17 characters in all, so a
// failed comparison prints bytes that can be read against the tables below.
std::string Hex(const Real6Bytes& b) {
    char text[32];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X", b[0], b[1], b[2], b[3], b[4],
                  b[5]);
    return text;
}

// --- six-byte reals ------------------------------------------------------------

TEST(Real6, EncodesTheFormatExamples) {
    // The first byte is 129 plus the power of two, the last byte holds the sign in its top bit and
    // the highest seven fraction bits below it. So 10 = 1.25 * 2^3 gives 129 + 3 = 84 hex and 0.25
    // * 128 = 20 hex, and -15.5 = -1.9375 * 2^3 gives 84 hex and 78 hex + 80 hex = F8 hex.
    const struct {
        double value;
        const char* bytes;
    } cases[] = {
        {1.0, "81 00 00 00 00 00"},     {-1.0, "81 00 00 00 00 80"},  {0.5, "80 00 00 00 00 00"},
        {10.0, "84 00 00 00 00 20"},    {60.0, "86 00 00 00 00 70"},  {320.0, "89 00 00 00 00 20"},
        {33867.0, "90 00 00 00 4B 04"}, {-15.5, "84 00 00 00 00 F8"}, {2.3, "82 33 33 33 33 13"},
        {0.0, "00 00 00 00 00 00"},
    };
    for (const auto& c : cases) {
        Real6Bytes b{};
        ASSERT_TRUE(EncodeReal6(c.value, &b)) << c.value;
        EXPECT_EQ(Hex(b), c.bytes) << c.value;
        // The comparison is exact. 2.3 is the one value here that 39 fraction bits cannot hold, so
        // it comes back as the nearest value they can; the others must survive the round trip
        // unchanged.
        EXPECT_EQ(DecodeReal6(b.data()), c.value == 2.3 ? 2.29999999999927240424 : c.value);
    }
}

TEST(Real6, RoundsByTheFirstDroppedBitAndCarriesIntoTheExponent) {
    // The fraction has 39 stored bits, four whole bytes and seven bits of the last, so half of
    // this unit is the first bit that gets dropped.
    const double ulp = std::ldexp(1.0, -39);  // one unit of the last place at 1.0
    // The range follows from the exponent byte: 2^-128 gives 129 - 128 = 1, the lowest exponent
    // that is not zero, 2^-129 would give 0 and so becomes zero, and 1.5 * 2^126 gives 255, the
    // highest a byte holds. 2 - ulp/4 has all its kept bits set, so rounding up clears the
    // fraction and moves the exponent from 81 to 82 hex.
    const struct {
        double value;
        const char* bytes;
    } cases[] = {
        {1.0 + ulp / 2, "81 01 00 00 00 00"},                         // dropped 1: up
        {1.0 + ulp / 2 - std::ldexp(1.0, -52), "81 00 00 00 00 00"},  // dropped 0: down
        {-(1.0 + ulp / 2), "81 01 00 00 00 80"},       // magnitude up for negatives too
        {2.0 - ulp / 4, "82 00 00 00 00 00"},          // carry out of the fraction
        {std::ldexp(1.0, -128), "01 00 00 00 00 00"},  // the smallest magnitude
        {std::ldexp(1.0, -129), "00 00 00 00 00 00"},  // exponent below 1: zero
        {std::ldexp(1.0, 126) * 1.5, "FF 00 00 00 00 40"},
    };
    for (const auto& c : cases) {
        Real6Bytes b{};
        ASSERT_TRUE(EncodeReal6(c.value, &b)) << c.value;
        EXPECT_EQ(Hex(b), c.bytes) << c.value;
    }
    Real6Bytes untouched{};
    // 2^127 would need the exponent 129 + 127 = 256, one more than fits in a byte, so it must be
    // refused and not wrapped to 0, which would read back as zero.
    EXPECT_FALSE(EncodeReal6(std::ldexp(1.0, 127), &untouched));
    EXPECT_FALSE(EncodeReal6(std::ldexp(2.0, 127) - std::ldexp(1.0, 86), &untouched))
        << "rounds up past the largest exponent";
    EXPECT_FALSE(EncodeReal6(NAN, &untouched));
    // The buffer began as zeros and must still be zeros, so a refused value may not leave part of
    // an encoding behind.
    EXPECT_EQ(Hex(untouched), "00 00 00 00 00 00");
}

TEST(Real6, DecodesZeroWheneverTheExponentIsZero) {
    // Only the first byte, the exponent, is zero. The fraction bits and the sign bit in F8 are set
    // to show that they have no effect then.
    const uint8_t bytes[6] = {0, 0xFF, 0x12, 0x34, 0x56, 0xF8};
    EXPECT_EQ(DecodeReal6(bytes), 0.0);
}

// --- the boundary test ----------------------------------------------------------

class BoundaryTest : public ::testing::Test {
   protected:
    // The table is built once for the suite and shared, since the tests only read it. It comes
    // from the committed BOUNDS.DAT, so a failure here can lie in the written data as well as in
    // the lookup.
    static void SetUpTestSuite() {
        table_ =
            new BoundaryTable(BuildBoundaryTable(PolygonsFromBoundsFile(DataFile("BOUNDS.DAT"))));
    }
    static void TearDownTestSuite() {
        delete table_;
        table_ = nullptr;
    }
    static BoundaryTable* table_;
};
BoundaryTable* BoundaryTest::table_ = nullptr;

// The sign is passed apart from the degrees so that it covers minutes and seconds too and still
// works for a declination between 0 and -1 degree, where -0 would lose it. M42 becomes 5 + 35/60 +
// 17.3/3600 = 5.58814 hours and -(5 + 23/60 + 28/3600) = -5.39111 degrees.
SkyPoint Hms(double h, double m, double s, int sign, double d, double am, double as) {
    return SkyPoint{h + m / 60 + s / 3600, sign * (d + am / 60 + as / 3600)};
}

TEST_F(BoundaryTest, PlacesKnownObjectsInTheirConstellations) {
    // There is one polygon more than the 88 constellations because Serpens has two parts: polygons
    // 75 and 88 both belong to constellation 75, as the M5 and M16 rows show.
    ASSERT_EQ(table_->polygons.size(), 89u);
    const struct {
        const char* name;
        SkyPoint j2000;
        int constellation;
        int polygon;
    } cases[] = {
        {"M31", Hms(0, 42, 44.3, +1, 41, 16, 9), 0, 0},           // And
        {"M42", Hms(5, 35, 17.3, -1, 5, 23, 28), 59, 59},         // Ori
        {"M45", Hms(3, 47, 24, +1, 24, 7, 0), 77, 77},            // Tau
        {"M13", Hms(16, 41, 41.2, +1, 36, 27, 36), 39, 39},       // Her
        {"M57", Hms(18, 53, 35.1, +1, 33, 1, 45), 51, 51},        // Lyr
        {"M8", Hms(18, 3, 37, -1, 24, 23, 12), 71, 71},           // Sgr
        {"M5", Hms(15, 18, 33.2, +1, 2, 4, 52), 75, 75},          // Serpens Caput
        {"M16", Hms(18, 18, 48, -1, 13, 49, 0), 75, 88},          // Serpens Cauda
        {"M104", Hms(12, 39, 59.4, -1, 11, 37, 23), 85, 85},      // Vir
        {"M83", Hms(13, 37, 0.9, -1, 29, 51, 57), 41, 41},        // Hya
        {"Polaris", Hms(2, 31, 49.1, +1, 89, 15, 51), 83, 83},    // UMi, round the north pole
        {"sigma Oct", Hms(21, 8, 46.9, -1, 88, 57, 23), 57, 57},  // Oct, round the south pole
        {"10 UMa", Hms(9, 0, 38.4, +1, 41, 46, 58), 50, 50},      // lies in Lyn
        {"2 UMi", Hms(1, 8, 44.9, +1, 86, 15, 26), 19, 19},       // lies in Cep
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConstellationAt(*table_, c.j2000), c.constellation) << c.name;
        // Comparing the whole list demands exactly one polygon, so both a gap and an overlap
        // between neighbours fail here, even where the constellation itself comes out right.
        EXPECT_EQ(PolygonsContaining(*table_, c.j2000), std::vector<int>{c.polygon}) << c.name;
    }
}

TEST_F(BoundaryTest, AgreesWithTheConstellationOfEveryNamedStarAndMessierObject) {
    const std::vector<uint8_t> names = DataFile("STARNAME.DAT");
    // Checking the size first keeps the fixed offsets in the loop inside the buffer.
    ASSERT_EQ(names.size(), 143u * kNamedStarRecordSize);
    // As read here, a record has right ascension at 0, declination at 6, the constellation index
    // at 18, the name's length at 19 and its characters from 20. The 15 bytes left for the name in
    // a 35-byte record are read only up to that length.
    for (size_t at = 0; at < names.size(); at += kNamedStarRecordSize) {
        const SkyPoint p{DecodeReal6(&names[at]), DecodeReal6(&names[at + 6])};
        const std::string name(reinterpret_cast<const char*>(&names[at + 20]), names[at + 19]);
        EXPECT_EQ(ConstellationAt(*table_, p), names[at + 18]) << name;
    }
    const std::vector<uint8_t> messier = DataFile("MESSIER.DAT");
    ASSERT_EQ(messier.size(), 110u * kMessierRecordSize);
    for (size_t at = 0; at < messier.size(); at += kMessierRecordSize) {
        const SkyPoint p{DecodeReal6(&messier[at]), DecodeReal6(&messier[at + 6])};
        // The Messier number is not read from the record but follows from its place: offset 697 is
        // 41 * 17, hence M42.
        EXPECT_EQ(ConstellationAt(*table_, p), messier[at + 12]) << "M" << at / 17 + 1;
    }
}

// --- densified boundaries ---------------------------------------------------------

TEST(Densify, PutsNewVerticesOnTheB1875ParallelsAndHourCircles) {
    // A box of 0h-2h and +60..+70 degrees on the B1875.0 grid, given in J2000.0.
    const SkyPoint b1875[4] = {{0, 60}, {2, 60}, {2, 70}, {0, 70}};
    // The code 5 has no bearing on the shape; it is there to show that the code is carried over to
    // the result.
    BoundaryPolygon box{5, {}};
    for (const SkyPoint& p : b1875) {
        box.vertices.push_back(PrecessB1875ToJ2000(p));
    }
    DensifyReport report;
    // The 8 is the total number of vertices wanted, not the number to add, so four are added to
    // the four corners. The sides are arcs of about 15, 10, 10.3 and 10 degrees: the parallels
    // shrink with the cosine of the declination. Even the longest, once halved to 7.5, is shorter
    // than any side still whole, so each side is split once.
    const std::vector<BoundaryPolygon> dense = DensifyBoundaries({box}, 8, &report);
    ASSERT_EQ(dense.size(), 1u);
    ASSERT_EQ(dense[0].vertices.size(), 8u);
    EXPECT_EQ(dense[0].code, 5);
    EXPECT_EQ(report.added, 4);
    EXPECT_EQ(report.edgesSplit, 4);
    // Each edge gets the middle of its B1875 side, the corners stay as given.
    const SkyPoint expected[8] = {{0, 60}, {1, 60}, {2, 60}, {2, 65},
                                  {2, 70}, {1, 70}, {0, 70}, {0, 65}};
    for (int i = 0; i < 8; ++i) {
        const SkyPoint got = PrecessJ2000ToB1875(dense[0].vertices[i]);
        // Rounding can bring a vertex at 0 h back as 23.999..., which would be almost 24 away from
        // the expected 0. Moving it just below zero lets the tolerance work across the wrap.
        const double ra = got.ra > 23.0 ? got.ra - 24.0 : got.ra;
        EXPECT_NEAR(ra, expected[i].ra, 1e-9) << i;
        EXPECT_NEAR(got.dec, expected[i].dec, 1e-9) << i;
    }
    // The middle of the southern side is not the J2000 chord's middle.
    const SkyPoint a = dense[0].vertices[0], b = dense[0].vertices[2];
    // Vertices 0 and 2 are the corners of the southern side and 1 is the vertex put between them.
    // Interpolating directly in J2000.0 coordinates would make this difference zero, so the bound
    // tells the two methods apart.
    EXPECT_GT(std::fabs(dense[0].vertices[1].dec - 0.5 * (a.dec + b.dec)), 0.01);
}

TEST(Densify, GivesTheNextVertexToTheEdgeWithTheLongestPieces) {
    // Sides along the B1875 equator of 3 and 2 hours (45 and 30 degrees) and
    // a slanting side of about 15 degrees: 45/2 < 30, so the second vertex goes to
    // the 30-degree side, the third to the 45-degree side again.
    const SkyPoint b1875[4] = {{0, 0}, {3, 0}, {3, 1}, {1, 1}};
    BoundaryPolygon poly{0, {}};
    for (const SkyPoint& p : b1875) {
        poly.vertices.push_back(PrecessB1875ToJ2000(p));
    }
    // Four corners and a total of 7 leave three vertices to hand out, one after another. No report
    // is asked for, so null is passed.
    const std::vector<BoundaryPolygon> dense = DensifyBoundaries({poly}, 7, nullptr);
    ASSERT_EQ(dense[0].vertices.size(), 7u);
    // The 3-hour side ends with vertices at 1 h and 2 h, not at 1.5 h and a quarter point: when a
    // side gets another vertex, its pieces are spaced evenly again. The last 1 is the corner at 1
    // h, and the slanting side from there gets nothing.
    const double expectedRa[7] = {0, 1, 2, 3, 3, 2, 1};
    for (int i = 0; i < 7; ++i) {
        const SkyPoint got = PrecessJ2000ToB1875(dense[0].vertices[i]);
        EXPECT_NEAR(got.ra > 23.0 ? got.ra - 24.0 : got.ra, expectedRa[i], 1e-9) << i;
    }
}

// --- the smallest circle of a figure --------------------------------------------------

constexpr double kPi = 3.14159265358979323846;

TEST(SmallestCircle, IsFixedByTheFiguresOutermostEnds) {
    // A radius is never negative, so -1 can mark the case whose radius is worked out from its
    // ends.
    constexpr double kHalfArc = -1;
    // The ends at 22 h and 2 h are 60 degrees of right ascension apart, so the middle is 30
    // degrees from each, and tan(dec) = tan(10) / cos(30) = 0.2036 gives about 11.51 degrees
    // instead of 10.
    const double polewardOfTen =
        std::atan(std::tan(10 * kPi / 180) / std::cos(kPi / 6)) * 180 / kPi;
    // Both polar cases list an end twice, as happens when segments of a figure share an end, so
    // repeated points must not disturb the result.
    const struct {
        const char* figure;
        std::vector<SkyPoint> ends;
        SkyPoint centre;
        double radius;  // degrees; kHalfArc: half the arc of the first two ends
    } cases[] = {
        {"one segment on the equator", {{1, 0}, {3, 0}}, {2, 0}, 15},
        // The middle of a great circle arc lies poleward of its ends' parallel.
        {"one segment across 0 h", {{22, 10}, {2, 10}}, {0, polewardOfTen}, kHalfArc},
        {"ends on both sides of 0 h", {{23, 0}, {0, 10}, {1, 0}, {0, -10}, {0, 4}}, {0, 0}, 15},
        {"an end inside the circle of two", {{0, 0}, {1, 2}, {2, 0}}, {1, 0}, 15},
        {"three ends round the north pole", {{0, 80}, {8, 80}, {16, 80}, {8, 80}}, {0, 90}, 10},
        {"four ends round the south pole",
         {{3, -85}, {0, -89}, {9, -85}, {15, -85}, {21, -85}, {3, -85}},
         {0, -90},
         5},
        {"one end", {{5.5, -5}}, {5.5, -5}, 0},
    };
    for (const auto& c : cases) {
        const SkyCircle circle = SmallestEnclosingCircle(c.ends);
        const double radius =
            c.radius == kHalfArc ? AngularDistance(c.ends[0], c.ends[1]) / 2 : c.radius;
        // The centres are compared by the arc between them and not by coordinates, because at a
        // pole every right ascension names the same point and at 0 h the value may wrap.
        EXPECT_LT(AngularDistance(circle.centre, c.centre), 1e-9) << c.figure;
        EXPECT_NEAR(circle.radius, radius, 1e-9) << c.figure;
        EXPECT_GE(circle.centre.ra, 0.0) << c.figure;
        EXPECT_LT(circle.centre.ra, 24.0) << c.figure;
    }
}

// The real figures of LINES.DAT against the points written in CONST.DAT.
class FigureCircles : public ::testing::Test {
   protected:
    struct Unit {
        double x, y, z;
    };
    static Unit ToUnit(SkyPoint p) {
        const double ra = p.ra * kPi / 12, dec = p.dec * kPi / 180;
        return Unit{std::cos(dec) * std::cos(ra), std::cos(dec) * std::sin(ra), std::sin(dec)};
    }
    static double Degrees(Unit a, Unit b) {  // haversine, exact for near points
        const double chord = std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                                       (a.z - b.z) * (a.z - b.z));
        // For opposite points rounding can push half the chord just above 1, where the arc sine is
        // not defined; the limit keeps it in range.
        return 2 * std::asin(std::min(1.0, chord / 2)) * 180 / kPi;
    }
    static Unit Scaled(Unit v) {
        const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return Unit{v.x / n, v.y / n, v.z / n};
    }
    // The radius a circle round this centre needs to hold every end. An empty list gives 0, which
    // would pass for a perfect fit, so the test checks for empty figures first.
    static double Reach(Unit centre, const std::vector<Unit>& ends) {
        double reach = 0;
        for (const Unit& e : ends) {
            reach = std::max(reach, Degrees(centre, e));
        }
        return reach;
    }
    // The smallest reach by trying every circle with two ends on a diameter
    // or three on the rim (the smallest circle is one of them).
    static double SmallestReach(const std::vector<Unit>& ends) {
        // Starting from the first end covers a figure whose ends all coincide, and needs at least
        // one end.
        double best = Reach(ends[0], ends);
        for (size_t i = 0; i < ends.size(); ++i) {
            const Unit a = ends[i];
            for (size_t j = i + 1; j < ends.size(); ++j) {
                const Unit b = ends[j];
                // The sum of two unit vectors points to the middle of the arc between them.
                best = std::min(best, Reach(Scaled({a.x + b.x, a.y + b.y, a.z + b.z}), ends));
                for (size_t k = j + 1; k < ends.size(); ++k) {
                    const Unit c = ends[k];
                    const Unit u{b.x - a.x, b.y - a.y, b.z - a.z},
                        v{c.x - a.x, c.y - a.y, c.z - a.z};
                    Unit n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
                    // The squared length falls this low when two of the three ends coincide, as
                    // shared ends do: one edge vector is then zero, or both are equal, and there
                    // is no plane whose normal could be scaled.
                    if (n.x * n.x + n.y * n.y + n.z * n.z < 1e-24) {
                        continue;  // on one great circle
                    }
                    n = Scaled(n);
                    // The normal may point to either side of the plane, depending on the order of
                    // the ends. The sign turns it towards them; the opposite direction is the
                    // centre of the rest of the sphere and would reach more than 90 degrees.
                    const double side = n.x * a.x + n.y * a.y + n.z * a.z < 0 ? -1 : 1;
                    best = std::min(best, Reach(Unit{side * n.x, side * n.y, side * n.z}, ends));
                }
            }
        }
        return best;
    }
    void SetUp() override {
        const std::vector<std::vector<SkyPoint>> figures =
            FigureEndsFromLinesFile(DataFile("LINES.DAT"));
        const std::vector<uint8_t> points = DataFile("CONST.DAT");
        ASSERT_EQ(points.size(), 88u * kConstellationRecordSize);
        for (int k = 0; k < 88; ++k) {
            // Byte 0 is the constellation index, followed by right ascension at 1 and declination
            // at 7. Centres and figures are paired by position alone, which relies on record k
            // carrying index k; the record count test checks that.
            const uint8_t* record = &points[k * kConstellationRecordSize];
            centres.push_back(ToUnit({DecodeReal6(record + 1), DecodeReal6(record + 7)}));
            ends.emplace_back();
            for (const SkyPoint& p : figures[k]) {
                ends.back().push_back(ToUnit(p));
            }
        }
    }
    std::vector<Unit> centres;            // by constellation index
    std::vector<std::vector<Unit>> ends;  // two a segment
};

TEST_F(FigureCircles, EachPointIsTheCentreOfTheSmallestCircleOfItsFigure) {
    for (int k = 0; k < 88; ++k) {
        ASSERT_FALSE(ends[k].empty()) << chart::kAbbrevTable[k];
        const double smallest = SmallestReach(ends[k]);
        const double reach = Reach(centres[k], ends[k]);
        // What is bounded is the radius the written centre needs, not its distance from the ideal
        // centre. No centre can need less than the smallest circle, so a value below it by more
        // than rounding means the exhaustive search has overlooked a candidate.
        EXPECT_LE(reach, smallest + 0.01) << chart::kAbbrevTable[k];
        EXPECT_GE(reach, smallest - 1e-6) << chart::kAbbrevTable[k] << ": the search missed one";
    }
}

TEST_F(FigureCircles, PolarAndOneSegmentFiguresAreHeldWhole) {
    // Ursa Minor and Octans wrap round their poles, which lie inside their circles.
    const struct {
        int constellation;
        double poleZ;
    } polar[] = {{83, 1.0}, {57, -1.0}};
    for (const auto& p : polar) {
        const double toPole = Degrees(centres[p.constellation], Unit{0, 0, p.poleZ});
        // If the pole is nearer to the centre than the farthest end is, it lies inside the circle.
        EXPECT_LT(toPole, Reach(centres[p.constellation], ends[p.constellation]))
            << chart::kAbbrevTable[p.constellation];
    }
    // A figure of one segment is centred on the segment's middle.
    int single = 0;
    for (int k = 0; k < 88; ++k) {
        if (ends[k].size() == 2) {
            ++single;
            const double half = Degrees(ends[k][0], ends[k][1]) / 2;
            // Half the arc to both ends is enough to fix the point: the two distances add up to
            // the whole arc only on the arc itself, and are equal only in its middle.
            EXPECT_NEAR(Degrees(centres[k], ends[k][0]), half, 1e-6) << chart::kAbbrevTable[k];
            EXPECT_NEAR(Degrees(centres[k], ends[k][1]), half, 1e-6) << chart::kAbbrevTable[k];
        }
    }
    // Without a one-segment figure in the data the loop would check nothing and still pass.
    EXPECT_GT(single, 0);
}

// --- fitting the figures into 682 segments ------------------------------------------

// A zigzag of n segments along the equator from ra0, each end at the given
// magnitude, turning 60 degrees at every star: nothing to merge.
std::vector<FigureSegment> Zigzag(int code, double ra0, int n, double mag) {
    std::vector<FigureSegment> segments;
    for (int i = 0; i < n; ++i) {
        const FigureEnd a{{ra0 + i * 0.1, i % 2 ? 3.0 : 0.0}, mag};
        const FigureEnd b{{ra0 + (i + 1) * 0.1, (i + 1) % 2 ? 3.0 : 0.0}, mag};
        segments.push_back(FigureSegment{code, a, b});
    }
    return segments;
}

TEST(FigureFit, MergesNearStraightRunsBeforeDroppingAndCoversEverySourceSegment) {
    // Cassiopeia (kept whole) as a line of three segments of 3 degrees along
    // the equator bending by about 2 degrees, then one turning sharply: two
    // merges, then nothing more to merge.
    std::vector<FigureSegment> source = {
        {17, {{1.0, 0.0}, 2.0}, {{1.2, 0.05}, 2.5}},
        {17, {{1.2, 0.05}, 2.5}, {{1.4, 0.0}, 2.2}},
        {17, {{1.4, 0.0}, 2.2}, {{1.6, 0.1}, 3.0}},
        {17, {{1.6, 0.1}, 3.0}, {{1.7, 2.0}, 3.1}},
    };
    FigureFit fit = FitFigures(source, 2);
    ASSERT_EQ(fit.segments.size(), 2u);
    EXPECT_EQ(fit.merged, 2);
    EXPECT_TRUE(fit.dropped.empty());
    EXPECT_EQ(fit.segments[0].a.pos.ra, 1.0);
    EXPECT_EQ(fit.segments[0].b.pos.ra, 1.6);
    EXPECT_TRUE(UncoveredSegments(source, fit.segments, kCoverDegrees).empty());
    // A count it cannot reach by merging, with Cassiopeia whole and no large
    // figure: it stops where it is.
    fit = FitFigures(source, 1);
    EXPECT_EQ(fit.segments.size(), 2u);

    // A large figure (Hydra, 16 segments) and a small one (Lepus, 3): the
    // drop comes from the large one, its least visible segment (a short
    // spur to a faint star), never a link between its parts.
    source = Zigzag(41, 8.0, 16, 3.0);
    source.push_back(FigureSegment{41, {{8.3, 3.0}, 3.0}, {{8.31, 3.4}, 5.5}});  // the spur
    const std::vector<FigureSegment> small = Zigzag(47, 5.0, 3, 5.5);
    source.insert(source.end(), small.begin(), small.end());
    fit = FitFigures(source, source.size() - 2);
    ASSERT_EQ(fit.segments.size(), source.size() - 2);
    EXPECT_EQ(fit.merged, 0);
    ASSERT_EQ(fit.dropped.size(), 2u);
    EXPECT_EQ(fit.dropped[1], 16u) << "the spur";
    EXPECT_EQ(fit.dropped[0] == 0 || fit.dropped[0] == 15, true)
        << "then an end of the zigzag, which splits nothing: " << fit.dropped[0];
    EXPECT_EQ(fit.drops.size(), 2u);
    EXPECT_EQ(UncoveredSegments(source, fit.segments, kCoverDegrees), fit.dropped);
}

// --- the committed files -----------------------------------------------------------

TEST(DataFiles, HaveTheirRecordCountsCodesAndOrders) {
    // The sizes are record count times record size, for example 1572 * 18 = 28296 for the stars,
    // 682 * 25 = 17050 for the lines and 2202 * 13 = 28626 for the boundaries.
    const struct {
        const char* name;
        size_t size;
    } sizes[] = {{"STARS.DAT", 28296}, {"MESSIER.DAT", 1870}, {"STARNAME.DAT", 5005},
                 {"LINES.DAT", 17050}, {"BOUNDS.DAT", 28626}, {"CONST.DAT", 1144},
                 {"CONFIG.DAT", 44}};
    for (const auto& s : sizes) {
        EXPECT_EQ(DataFile(s.name).size(), s.size) << s.name;
    }
    const std::vector<uint8_t> stars = DataFile("STARS.DAT");
    // Each record is compared with the one before it, so the loop starts at the second. Equal
    // right ascensions are allowed.
    for (size_t at = kStarRecordSize; at < stars.size(); at += kStarRecordSize) {
        ASSERT_LE(DecodeReal6(&stars[at - kStarRecordSize]), DecodeReal6(&stars[at])) << at;
    }
    // One run per polygon code, in code order 0-88.
    const std::vector<uint8_t> bounds = DataFile("BOUNDS.DAT");
    // A code is noted only when it differs from the one before. If a polygon's vertices were split
    // into two places, its code would be noted twice, so 89 runs with run i holding code i prove
    // that each polygon is in one piece and in order.
    std::vector<int> runs;
    for (size_t at = 0; at < bounds.size(); at += kBoundaryRecordSize) {
        if (runs.empty() || runs.back() != bounds[at]) {
            runs.push_back(bounds[at]);
        }
    }
    ASSERT_EQ(runs.size(), 89u);
    for (int i = 0; i < 89; ++i) {
        EXPECT_EQ(runs[i], i);
    }
    const std::vector<uint8_t> lines = DataFile("LINES.DAT");
    std::vector<int> perFigure(89, 0);
    for (size_t at = 0; at < lines.size(); at += kLineRecordSize) {
        // Stopping here also keeps the index inside the counters. The second part of Serpens has
        // its own code, 88, only among the boundary polygons.
        ASSERT_LT(lines[at], 88) << "figures use index 75 for both parts of Serpens";
        ++perFigure[lines[at]];
    }
    for (int i = 0; i < 88; ++i) {
        EXPECT_GT(perFigure[i], 0) << chart::kAbbrevTable[i];
    }
    const std::vector<uint8_t> centres = DataFile("CONST.DAT");
    for (size_t k = 0; k < 88; ++k) {
        EXPECT_EQ(centres[k * kConstellationRecordSize], k);
    }
    const std::vector<uint8_t> config = DataFile("CONFIG.DAT");
    EXPECT_EQ(0, std::memcmp(config.data(), config::kDefaultRecords, config.size()));
}

TEST(DataFiles, ListsHaveCrLfLinesWithinTheirWindows) {
    const struct {
        const char* name;
        size_t lines;
        size_t longest;
    } lists[] = {{"CONSTLST.DAT", 88, 26}, {"STARLST.DAT", 143, 27}, {"MTYPELST.DAT", 6, 23}};
    for (const auto& l : lists) {
        const std::vector<uint8_t> text = DataFile(l.name);
        // The length counts the characters since the last line end, and a CR takes its LF along by
        // the extra step of i. An LF met on its own has therefore no CR before it and fails, and a
        // length left over at the end means the last line was not closed.
        size_t count = 0, length = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\r') {
                ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << l.name << " " << i;
                EXPECT_LE(length, l.longest) << l.name << " line " << count + 1;
                ++count;
                length = 0;
                ++i;
            } else {
                ASSERT_NE(text[i], '\n') << l.name << " " << i;
                ++length;
            }
        }
        EXPECT_EQ(length, 0u) << l.name << " ends with a whole line";
        EXPECT_EQ(count, l.lines) << l.name;
    }
    const std::vector<uint8_t> list = DataFile("CONSTLST.DAT");
    // The 16 bytes are the three letters, two spaces, nine letters of the name and CR LF.
    EXPECT_EQ(std::string(list.begin(), list.begin() + 16), "And  Andromeda\r\n");
}

// --- rebuilding data/ -------------------------------------------------------------

TEST(MakeData, RebuildsTheCommittedFilesByteForByte) {
    const fs::path out = fs::temp_directory_path() / ("zen-make-data-" + std::to_string(getpid()));
    fs::remove_all(out);
    const fs::path source = out.string() + "-source";
    fs::remove_all(source);
    const std::string command = std::string("ZEN_CATALOGUE='") + ZEN_CATALOGUE_TOOL +
                                "' ZEN_SOURCE_COPY='" + source.string() + "' '" + ZEN_MAKE_DATA +
                                "' '" + out.string() + "' > '" + out.string() + ".log' 2>&1";
    const int status = std::system(command.c_str());
    const std::vector<uint8_t> log = ReadAll(out.string() + ".log");
    fs::remove(out.string() + ".log");
    const std::string logText(log.begin(), log.end());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) {
        fs::remove_all(out);
        GTEST_SKIP() << "d3-celestial 0.7.35 cannot be fetched here (no npm or no network):\n"
                     << logText;
    }
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << logText;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(out)) {
        ++files;
        const std::string name = entry.path().filename().string();
        const std::vector<uint8_t> made = ReadAll(entry.path());
        const std::vector<uint8_t> committed = DataFile(name.c_str());
        ASSERT_EQ(made.size(), committed.size()) << name;
        for (size_t i = 0; i < made.size(); ++i) {
            ASSERT_EQ(made[i], committed[i]) << name << " differs first at byte " << i;
        }
    }
    EXPECT_EQ(files, 10);
    fs::remove_all(out);

    // The committed figures against the source's: every source segment lies
    // on a segment of its figure (within the merges' reach and the snap of
    // its ends to the stars), but for those the tool says it dropped, none
    // of them of the figures kept whole.
    std::vector<FigureSegment> figures;
    std::string error;
    ASSERT_TRUE(
        ReadSourceFigures((source / "constellations.lines.json").string(), &figures, &error))
        << error;
    fs::remove_all(source);
    ASSERT_EQ(figures.size(), 743u);
    const std::vector<FigureSegment> kept = SegmentsFromLinesFile(DataFile("LINES.DAT"));
    ASSERT_EQ(kept.size(), 682u);
    const std::vector<size_t> uncovered = UncoveredSegments(figures, kept, kCoverDegrees + 0.02);
    size_t listed = 0;
    for (size_t at = logText.find("    dropped "); at != std::string::npos;
         at = logText.find("    dropped ", at + 1)) {
        ++listed;
    }
    EXPECT_EQ(uncovered.size(), listed) << logText;
    EXPECT_LE(uncovered.size(), 10u);
    for (const size_t i : uncovered) {
        const FigureSegment& s = figures[i];
        EXPECT_FALSE(IsWholeFigure(s.code)) << chart::kAbbrevTable[s.code];
        const std::string abbrev = chart::kAbbrevTable[s.code];
        EXPECT_NE(logText.find("    dropped " + abbrev + ": "), std::string::npos) << abbrev;
    }
    for (const int k : WholeFigures()) {
        EXPECT_TRUE(IsWholeFigure(k));
    }
    EXPECT_EQ(WholeFigures().size(), 10u);
}

}  // namespace
}  // namespace catalogue
