/*
 * Checks how catalogue data are decoded: six-byte reals, loaded blocks, numbered records,
 * sequential constellation reading and the constant tables. The real decoder is compared with
 * worked bytes and with two separate calculations. The reading tests write a file in the fixture's
 * temporary folder, load it through chart and compare the fields with what the file can hold after
 * rounding. Damaged files must end the program, so those calls go through ExpectFileErrorStop,
 * which catches the end and returns the message.
 */
#include "chart/catalogue.h"

#include <cmath>
#include <cstring>
#include <random>

#include "chart_fixture.h"

namespace {

using charttest::Bytes;
using charttest::ChartTest;

// The double with the same sign, exponent and fraction bits, built directly
// from the IEEE layout: an independent statement of the six-byte format.
double FromBits(const uint8_t b[6]) {
    // Without this early return a zero exponent byte would go on to give a number of about 2^-129
    // instead of zero.
    if (b[0] == 0) {
        return 0.0;
    }
    uint64_t fraction = 0;
    // Bytes 1 to 4 hold the low 32 fraction bits, least significant first, so the loop runs from 4
    // down; byte 5 adds the top 7 below its sign bit.
    for (int i = 4; i >= 1; --i) {
        fraction = (fraction << 8) | b[i];
    }
    fraction |= static_cast<uint64_t>(b[5] & 0x7F) << 32;
    const uint64_t sign = (b[5] & 0x80) ? 1 : 0;
    // Moves the exponent from bias 129 to the double's 1023: 0x84 gives 132 - 129 + 1023 = 1026,
    // meaning 2^3. Bytes 1 to 255 give 895 to 1149, inside a double's normal range. Below 129 the
    // unsigned subtraction wraps, and adding 1023 wraps it back.
    const uint64_t exponent = static_cast<uint64_t>(b[0]) - 129 + 1023;
    const uint64_t bits = (sign << 63) | (exponent << 52) | (fraction << 13);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

TEST(Real6, ByteExamples) {
    struct Case {
        uint8_t b[6];
        double value;
    };
    // Worked case: 0x90 is 2^15, and the bytes 0x4B, 0x04 make the fraction 1099/32768, so the
    // value is 32768 + 1099 = 33867. The last row is the largest magnitude the format can hold.
    const Case cases[] = {
        {{0x81, 0, 0, 0, 0, 0}, 1.0},
        {{0x81, 0, 0, 0, 0, 0x80}, -1.0},
        {{0x80, 0, 0, 0, 0, 0}, 0.5},
        {{0x84, 0, 0, 0, 0, 0x20}, 10.0},
        {{0x86, 0, 0, 0, 0, 0x70}, 60.0},
        {{0x89, 0, 0, 0, 0, 0x20}, 320.0},
        {{0x90, 0, 0, 0, 0x4B, 0x04}, 33867.0},
        {{0x84, 0, 0, 0, 0, 0xF8}, -15.5},
        {{0x00, 0xFF, 0x12, 0x34, 0x56, 0xFF}, 0.0},  // exponent 0 is zero whatever follows
        {{0x01, 0, 0, 0, 0, 0}, std::ldexp(1.0, -128)},
        {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, std::ldexp(2.0 - std::ldexp(1.0, -39), 126)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chart::Real6ToDouble(c.b), c.value) << c.value;
    }
}

// 2.3 has no exact six-byte form, and the nearest one lies slightly below it. kPlusThreshold must
// equal that stored value, since the double 2.3 would make a stored 2.3 count as smaller.
TEST(Real6, NearestToTwoPointThreeIsNotTheDouble) {
    const uint8_t b[6] = {0x82, 0x33, 0x33, 0x33, 0x33, 0x13};
    const double v = chart::Real6ToDouble(b);
    EXPECT_LT(v, 2.3);
    EXPECT_NEAR(v, 2.29999999999927, 1e-14);
    EXPECT_EQ(v, chart::kPlusThreshold);
    EXPECT_EQ(charttest::EncodeReal6(2.3),
              (std::array<uint8_t, 6>{0x82, 0x33, 0x33, 0x33, 0x33, 0x13}));
}

TEST(Real6, ExactForEveryExponentAndRandomFractions) {
    std::mt19937_64 random(12345);
    uint8_t b[6];
    for (int e = 0; e < 256; ++e) {
        for (int trial = 0; trial < 400; ++trial) {
            const uint64_t r = random();
            b[0] = static_cast<uint8_t>(e);
            for (int i = 1; i < 6; ++i) {
                b[i] = static_cast<uint8_t>(r >> (8 * i));
            }
            if (trial == 0) {
                std::memset(b + 1, 0xFF, 5);  // every fraction bit and the sign
            }
            ASSERT_EQ(chart::Real6ToDouble(b), FromBits(b)) << "exponent " << e;
        }
    }
}

TEST(Real6, EqualsItsValueWorkedOutInArithmetic) {
    // +-(1 + f / 2^39) 2^(e - 129), computed with exact double arithmetic.
    std::mt19937_64 random(777);
    uint8_t b[6];
    // Starts at 1 because the formula has an implied leading 1 and cannot give the zero that
    // exponent byte 0 stands for.
    for (int e = 1; e < 256; ++e) {
        for (int trial = 0; trial < 100; ++trial) {
            const uint64_t r = random();
            b[0] = static_cast<uint8_t>(e);
            for (int i = 1; i < 6; ++i) {
                b[i] = static_cast<uint8_t>(r >> (8 * i));
            }
            // A fraction below 2^39 fits a double exactly, so multiplying and adding loses no bits
            // and the result can be compared for equality.
            double fraction = b[5] & 0x7F;
            for (int i = 4; i >= 1; --i) {
                fraction = fraction * 256.0 + b[i];
            }
            const double magnitude = std::ldexp(1.0 + std::ldexp(fraction, -39), e - 129);
            ASSERT_EQ(chart::Real6ToDouble(b), (b[5] & 0x80) ? -magnitude : magnitude)
                << "exponent " << e;
        }
    }
}

using CatalogueReading = ChartTest;

// The block must be cut to the size asked for: 1870 of 3000 bytes, which is 110 records of 17.
// blocksHeld has to rise to 1 on loading and return to 0 on release.
TEST_F(CatalogueReading, LoadTakesTheFirstBytesOfALongerFile) {
    Bytes b;
    for (int i = 0; i < 3000; ++i) {
        b.push_back(static_cast<uint8_t>(i * 7));
    }
    charttest::WriteBytes("MESSIER.DAT", b);
    chart::CatalogueBlock block = chart::LoadCatalogue("MESSIER.DAT", chart::kMessierBytes);
    ASSERT_EQ(block.bytes.size(), 1870u);
    EXPECT_TRUE(std::equal(block.bytes.begin(), block.bytes.end(), b.begin()));
    EXPECT_EQ(chart::CatalogueActivityLog().blocksHeld, 1);
    chart::ReleaseCatalogue(&block);
    EXPECT_TRUE(block.bytes.empty());
    EXPECT_EQ(chart::CatalogueActivityLog().blocksHeld, 0);
}

TEST_F(CatalogueReading, DamagedFilesStopTheProgramNamingTheFile) {
    struct Case {
        const char* what;
        long size;  // -1: no file at all
        const char* message;
    };
    const Case cases[] = {
        {"missing", -1, "Can't open file - STARS.DAT"},
        {"empty", 0, "Error reading file - STARS.DAT"},
        {"one byte short", chart::kStarsBytes - 1, "Error reading file - STARS.DAT"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove("STARS.DAT");
        if (c.size >= 0) {
            charttest::WriteBytes("STARS.DAT", Bytes(static_cast<size_t>(c.size), 0x81));
        }
        const std::string err = ExpectFileErrorStop(
            [] { chart::LoadCatalogue(chart::kStarsFile, chart::kStarsBytes); });
        EXPECT_EQ(err, std::string("ERROR\n") + c.message + "\n") << c.what;
    }
}

// Messier numbers count from 1, so number 102 is the record at offset 101 * 17. Expected values go
// through AsStored because a number such as 15.1 is rounded when written.
TEST_F(CatalogueReading, RecordsDecodeFieldsAndStrings) {
    charttest::WriteMessier({{102, 15.1, 55.7, 33, "GAL"}, {1, 5.575, 22.0, 77, "DFN"}});
    chart::CatalogueBlock m = chart::LoadCatalogue(chart::kMessierFile, chart::kMessierBytes);
    const chart::MessierRecord m102 = chart::MessierRecordAt(m, 102);
    EXPECT_EQ(m102.ra, charttest::AsStored(15.1));
    EXPECT_EQ(m102.dec, charttest::AsStored(55.7));
    EXPECT_EQ(m102.constellation, 33);
    EXPECT_EQ(m102.type, "GAL");
    EXPECT_EQ(chart::MessierRecordAt(m, 1).type, "DFN");
    EXPECT_EQ(chart::MessierRecordAt(m, 1).constellation, 77);

    // A short name ends at its length byte, whatever bytes follow it; a length
    // byte beyond the capacity of a damaged record is held to the capacity.
    Bytes b;
    for (int i = 0; i < chart::kNamedStarCount; ++i) {
        charttest::PutReal(&b, 6.75);
        charttest::PutReal(&b, -16.7);
        charttest::PutReal(&b, -1.46);
        b.push_back(13);
        // Record 1 has a true length of 6; the others claim 200, though 15 characters are stored.
        // Their name must come out as "Sirius" and nine X, without running into the next record.
        b.push_back(i == 0 ? 6 : 200);
        const char* chars = "SiriusXXXXXXXXXYYYY";
        b.insert(b.end(), chars, chars + 15);
    }
    charttest::WriteBytes(chart::kStarNameFile, b);
    chart::CatalogueBlock s = chart::LoadCatalogue(chart::kStarNameFile, chart::kStarNameBytes);
    const chart::NamedStarRecord sirius = chart::NamedStarRecordAt(s, 1);
    EXPECT_EQ(sirius.name, "Sirius");
    EXPECT_EQ(sirius.constellation, 13);
    EXPECT_EQ(sirius.magnitude, charttest::AsStored(-1.46));
    EXPECT_EQ(chart::NamedStarRecordAt(s, 2).name, "SiriusXXXXXXXXX");
    EXPECT_EQ(chart::NamedStarRecordAt(s, 143).name.size(), 15u);
}

TEST_F(CatalogueReading, ConstellationRecordsByIndexAndInSequence) {
    // Record 5 carries a wrong index byte: lookups by number do not consult it.
    charttest::WriteConst({{5, 17.4, -56.5}, {59, 5.6, 5.0}}, {{59, 1.0, 2.0}, {200, 3.0, 4.0}});
    charttest::Bytes bytes;
    {
        std::ifstream in(chart::kConstFile, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // A record is 13 bytes, an index byte and two reals, so offset 65 is the index byte of record
    // 5.
    bytes[5 * 13] = 44;
    charttest::WriteBytes(chart::kConstFile, bytes);

    const chart::ConstellationRecord r5 = chart::ReadConstellationRecord(5);
    EXPECT_EQ(r5.index, 44);
    EXPECT_EQ(r5.ra, charttest::AsStored(17.4));
    EXPECT_EQ(r5.dec, -56.5);
    EXPECT_EQ(chart::ReadConstellationRecord(89).ra, 3.0);

    chart::ConstellationFile f = chart::OpenConstellationFile();
    std::vector<chart::ConstellationRecord> all;
    chart::ConstellationRecord r;
    // The sequential reader returns the 88 numbered records and then the two extra ones, in file
    // order, so index 59 turns up twice with different positions.
    while (chart::ReadNextConstellation(&f, &r)) {
        all.push_back(r);
    }
    chart::CloseConstellationFile(&f);
    ASSERT_EQ(all.size(), 90u);
    EXPECT_EQ(all[59].index, 59);
    EXPECT_EQ(all[59].ra, charttest::AsStored(5.6));
    EXPECT_EQ(all[88].index, 59);
    EXPECT_EQ(all[88].dec, 2.0);
    EXPECT_EQ(all[89].index, 200);
}

TEST_F(CatalogueReading, DamagedConstellationFileStops) {
    EXPECT_EQ(ExpectFileErrorStop([] { chart::ReadConstellationRecord(3); }),
              "ERROR\nCan't open file - CONST.DAT\n");
    charttest::WriteConst({});
    // A file of 88 records ends at number 87, so 88 lies past the end; a negative number must stop
    // in the same way.
    EXPECT_EQ(ExpectFileErrorStop([] { chart::ReadConstellationRecord(88); }),
              "ERROR\nError reading file - CONST.DAT\n");
    EXPECT_EQ(ExpectFileErrorStop([] { chart::ReadConstellationRecord(-1); }),
              "ERROR\nError reading file - CONST.DAT\n");
    // Ends inside a record: the sequential reader stops before delivering any.
    charttest::Bytes b(88 * 13 + 5, 0x81);
    charttest::WriteBytes(chart::kConstFile, b);
    EXPECT_EQ(ExpectFileErrorStop([] { chart::OpenConstellationFile(); }),
              "ERROR\nError reading file - CONST.DAT\n");
    // Whole records this time, but 87 are too few, so opening must refuse the file too.
    charttest::WriteBytes(chart::kConstFile, charttest::Bytes(87 * 13, 0x81));
    EXPECT_EQ(ExpectFileErrorStop([] { chart::OpenConstellationFile(); }),
              "ERROR\nError reading file - CONST.DAT\n");
}

TEST(ConstantTables, Abbreviations) {
    EXPECT_EQ(chart::AbbrevFor(0), "And");
    EXPECT_EQ(chart::AbbrevFor(12), "CVn");
    EXPECT_EQ(chart::AbbrevFor(46), "LMi");
    EXPECT_EQ(chart::AbbrevFor(66), "PsA");
    EXPECT_EQ(chart::AbbrevFor(80), "TrA");
    EXPECT_EQ(chart::AbbrevFor(87), "Vul");
    // Ser covers two numbers, 75 and 88. The reverse lookup gives 75, which is why the loop below
    // stops at 87.
    EXPECT_EQ(chart::AbbrevFor(75), "Ser");
    EXPECT_EQ(chart::AbbrevFor(88), "Ser");
    EXPECT_EQ(chart::AbbrevFor(89), "");
    EXPECT_EQ(chart::AbbrevFor(-1), "");
    for (int k = 0; k < 88; ++k) {
        // Every abbreviation names its own index, so the table has no repeat.
        EXPECT_EQ(chart::ConstellationIndexOf(chart::AbbrevFor(k)), k);
    }
    // The reverse lookup ignores case but wants the full abbreviation: "Or" is no match for "Ori".
    EXPECT_EQ(chart::ConstellationIndexOf("ser"), 75);
    EXPECT_EQ(chart::ConstellationIndexOf("cvn"), 12);
    EXPECT_EQ(chart::ConstellationIndexOf("ORI"), 59);
    EXPECT_EQ(chart::ConstellationIndexOf("Xyz"), -1);
    EXPECT_EQ(chart::ConstellationIndexOf("Or"), -1);
}

TEST(ConstantTables, LabelOverridePositions) {
    struct Case {
        int entry;
        int index;
        double ra;
        double dec;
    };
    // Positions are decimal hours and degrees, so 8 h 40 min is 8.6667. South of the equator the
    // minutes are subtracted too: -59 degrees 1 minute is -59.0167, not -58.9833.
    const Case cases[] = {
        {0, 11, 8 + 40 / 60.0, 25 + 1 / 60.0},   {1, 22, 15.25, -59.0 - 1 / 60.0},
        {2, 33, 17.75, 62 + 35 / 60.0},          {3, 35, 3 + 55 / 60.0, -15 - 49 / 60.0},
        {4, 41, 10 + 7 / 60.0, -19 - 22 / 60.0}, {5, 75, 15.7, 12.75},
        {6, 88, 18 + 20 / 60.0, -2.0},
    };
    for (const Case& c : cases) {
        const chart::LabelOverride& e = chart::kLabelOverrideTable[c.entry];
        EXPECT_EQ(e.index, c.index);
        EXPECT_DOUBLE_EQ(chart::OverrideRa(e), c.ra) << c.index;
        EXPECT_DOUBLE_EQ(chart::OverrideDec(e), c.dec) << c.index;
    }
    EXPECT_NEAR(chart::OverrideDec(chart::kLabelOverrideTable[1]), -59.0167, 1e-4);
}

}  // namespace
