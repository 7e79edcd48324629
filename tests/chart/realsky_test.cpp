// Charts of the real sky from the catalogue of the repository.
#include "chart/figures.h"
#include "chart_fixture.h"

namespace {

using chart::ScreenPoint;
using charttest::ChartTest;
using charttest::CountColour;
using charttest::FindText;
using charttest::Pixel;

class RealSky : public ChartTest {
   protected:
    void SetUp() override {
        ChartTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(std::string(ZEN_DATA_DIR) + "/STARS.DAT"));
        std::filesystem::current_path(ZEN_DATA_DIR);
    }
    void TearDown() override {
        ChartTest::TearDown();
    }

    chart::NamedStarRecord Named(const std::string& name) {
        chart::CatalogueBlock block =
            chart::LoadCatalogue(chart::kStarNameFile, chart::kStarNameBytes);
        chart::NamedStarRecord found{};
        for (int i = 1; i <= chart::kNamedStarCount; ++i) {
            const chart::NamedStarRecord s = chart::NamedStarRecordAt(block, i);
            if (s.name == name) {
                found = s;
            }
        }
        chart::ReleaseCatalogue(&block);
        EXPECT_EQ(found.name, name);
        return found;
    }

    // The eleven pixels of the brightest grade, all white.
    void ExpectBrightestGlyph(const ScreenPoint& p) {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                EXPECT_EQ(Pixel(p.x + dx, p.y + dy), 15) << p.x + dx << "," << p.y + dy;
            }
        }
        EXPECT_EQ(Pixel(p.x - 2, p.y), 15);
        EXPECT_EQ(Pixel(p.x + 2, p.y), 15);
    }
};

TEST_F(RealSky, Orion) {
    config::LoadPlotOptions(config::kChartMode);
    ASSERT_EQ(config::OptionsInForce().constBounds(), 'A');
    chart::CurrentConstellation() = 59;
    chart::CentreOnConstellation();
    chart::DrawChart();

    // The chart is centred on Orion's CONST.DAT point, where its label stands.
    const gfx::TextRecord* ori = FindText("Ori");
    ASSERT_NE(ori, nullptr);
    EXPECT_EQ(ori->x, 320);
    EXPECT_EQ(ori->y, 240);
    EXPECT_EQ(ori->colour, 4);

    // Betelgeuse and Rigel, both brighter than 0.5, east (left) and west of
    // the centre line of Orion, Betelgeuse the northern one.
    const chart::NamedStarRecord betelgeuse = Named("Betelgeuse");
    const chart::NamedStarRecord rigel = Named("Rigel");
    ASSERT_LT(betelgeuse.magnitude, 0.5);
    ASSERT_LT(rigel.magnitude, 0.5);
    const ScreenPoint b = chart::ProjectToScreen(betelgeuse.ra, betelgeuse.dec);
    const ScreenPoint r = chart::ProjectToScreen(rigel.ra, rigel.dec);
    ASSERT_TRUE(chart::IsOnScreen(b.x, b.y));
    ASSERT_TRUE(chart::IsOnScreen(r.x, r.y));
    EXPECT_LT(b.x, r.x);
    EXPECT_LT(b.y, r.y);
    ExpectBrightestGlyph(b);
    ExpectBrightestGlyph(r);
    const gfx::TextRecord* name = FindText("Betelgeuse");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, b.x + 5);
    EXPECT_EQ(name->y, b.y);
    EXPECT_EQ(name->colour, 5);

    // M42 numbered beside itself, M43 above its circle.
    chart::CatalogueBlock m = chart::LoadCatalogue(chart::kMessierFile, chart::kMessierBytes);
    const chart::MessierRecord m42 = chart::MessierRecordAt(m, 42);
    const chart::MessierRecord m43 = chart::MessierRecordAt(m, 43);
    chart::ReleaseCatalogue(&m);
    EXPECT_EQ(m42.constellation, 59);
    const ScreenPoint p42 = chart::ProjectToScreen(m42.ra, m42.dec);
    const ScreenPoint p43 = chart::ProjectToScreen(m43.ra, m43.dec);
    ASSERT_NE(FindText("42"), nullptr);
    EXPECT_EQ(FindText("42")->x, p42.x + 5);
    ASSERT_NE(FindText("43"), nullptr);
    EXPECT_EQ(FindText("43")->x, p43.x);
    EXPECT_EQ(FindText("43")->y, p43.y - 6);

    // Every layer shows: grid, both boundary passes, both figure passes,
    // Messier objects, star names, stars of several grades.
    for (int colour : {1, 2, 3, 4, 5, 7, 11, 12, 15}) {
        EXPECT_GT(CountColour(colour), 0) << colour;
    }
    // The hour labels follow the parallel of +10 degrees (Orion's point lies
    // at +5.7, and a centre degree of 5 rounds up).
    const gfx::TextRecord* fiveH = FindText("5h");
    ASSERT_NE(fiveH, nullptr);
    const ScreenPoint l = chart::ProjectToScreen(5.5, 10);
    EXPECT_EQ(fiveH->x, l.x - 5);
    EXPECT_EQ(fiveH->y, l.y);
}

TEST_F(RealSky, SerpensHighlightsBothParts) {
    config::OptionsInForce() = charttest::Options(120, "NANNNNN");
    chart::CurrentConstellation() = 75;
    chart::CentreOnConstellation();
    chart::DrawChart();
    // Both parts in light cyan: pixels of the highlight on both sides of
    // Ophiuchus, whose boundary lies between them.
    int west = 0;
    int east = 0;
    const uint8_t* px = machine::Pixels();
    const ScreenPoint caput = chart::ProjectToScreen(15.7, 12.75);
    const ScreenPoint cauda = chart::ProjectToScreen(18.33, -2.0);
    ASSERT_LT(cauda.x, caput.x);
    const int middle = (caput.x + cauda.x) / 2;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (px[y * 640 + x] == 11) {
                (x < middle ? east : west) += 1;
            }
        }
    }
    EXPECT_GT(west, 100);
    EXPECT_GT(east, 100);
    // With Serpens Cauda current only its own part.
    chart::CurrentConstellation() = 88;
    chart::SetChartCentre(15.8, 10.0);  // CONST.DAT has no record 88
    chart::DrawChart();
    int caputSide = 0;
    int caudaSide = 0;
    const ScreenPoint caput2 = chart::ProjectToScreen(15.7, 12.75);
    const ScreenPoint cauda2 = chart::ProjectToScreen(18.33, -2.0);
    const int middle2 = (caput2.x + cauda2.x) / 2;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (px[y * 640 + x] == 11) {
                (x < middle2 ? caudaSide : caputSide) += 1;
            }
        }
    }
    EXPECT_EQ(caputSide, 0);
    EXPECT_GT(caudaSide, 100);
}

// Nothing one chart works out may leak into the next. With every position
// projected, the boundary and figure layers are exactly a line between the
// pixels of the two ends of each edge or segment of the files, whatever
// charts were drawn before.
TEST_F(RealSky, LayersAfterOtherChartsFollowTheFiles) {
    chart::SetCellTest(false);
    auto segment = [](double ra1, double dec1, double ra2, double dec2) {
        const ScreenPoint a = chart::ProjectToScreen(ra1, dec1);
        const ScreenPoint b = chart::ProjectToScreen(ra2, dec2);
        if (!chart::IsFar(a) && !chart::IsFar(b)) {
            gfx::Line(a.x, a.y, b.x, b.y);
        }
    };
    // The boundary polygons: each run of one code, closed.
    auto boundaries = [&segment]() {
        gfx::SetLineStyle(gfx::kSolidLine, 1);
        chart::CatalogueBlock block = chart::LoadCatalogue(chart::kBoundsFile, chart::kBoundsBytes);
        int first = 1;
        for (int i = 1; i <= chart::kBoundaryCount; ++i) {
            const chart::BoundaryRecord v = chart::BoundaryRecordAt(block, i);
            const bool closes =
                i == chart::kBoundaryCount || chart::BoundaryRecordAt(block, i + 1).code != v.code;
            const chart::BoundaryRecord next =
                chart::BoundaryRecordAt(block, closes ? first : i + 1);
            segment(v.ra, v.dec, next.ra, next.dec);
            if (closes) {
                first = i + 1;
            }
        }
        chart::ReleaseCatalogue(&block);
    };
    auto figures = [&segment]() {
        gfx::SetLineStyle(gfx::kDottedLine, 1);
        chart::CatalogueBlock block = chart::LoadCatalogue(chart::kLinesFile, chart::kLinesBytes);
        for (int i = 1; i <= chart::kFigureLineCount; ++i) {
            const chart::FigureLineRecord r = chart::FigureLineRecordAt(block, i);
            segment(r.ra1, r.dec1, r.ra2, r.dec2);
        }
        chart::ReleaseCatalogue(&block);
    };
    auto screen = []() {
        const uint8_t* px = machine::ReadPixels();
        return std::vector<uint8_t>(px, px + 640 * 480);
    };
    const int charts[][2] = {{17, 180}, {59, 60}, {82, 15}, {59, 180}, {17, 60}};
    for (int n = 1; n < 5; ++n) {
        config::OptionsInForce() = charttest::Options(charts[n - 1][1], "YAAYYYY");
        chart::CurrentConstellation() = static_cast<int16_t>(charts[n - 1][0]);
        chart::CentreOnConstellation();
        chart::DrawChart();
        config::OptionsInForce() = charttest::Options(charts[n][1], "YAAYYYY");
        chart::CurrentConstellation() = static_cast<int16_t>(charts[n][0]);
        chart::CentreOnConstellation();
        gfx::ClearDevice();
        gfx::SetColor(3);
        boundaries();
        const std::vector<uint8_t> wantBoundaries = screen();
        gfx::ClearDevice();
        chart::DrawBoundaries(chart::Selection::All, 3);
        EXPECT_EQ(screen(), wantBoundaries) << "boundaries of chart " << n;
        gfx::ClearDevice();
        gfx::SetColor(4);
        figures();
        const std::vector<uint8_t> wantFigures = screen();
        gfx::ClearDevice();
        chart::DrawFigureLines(chart::Selection::All, 4);
        EXPECT_EQ(screen(), wantFigures) << "figures of chart " << n;
    }
    chart::SetCellTest(true);
}

}  // namespace
