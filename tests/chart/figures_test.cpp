#include "chart/figures.h"

#include "chart_fixture.h"
#include "gfx/screen_compare.h"

namespace {

using chart::ScreenPoint;
using charttest::ChartTest;
using charttest::FindText;
using charttest::Vertex;

ScreenPoint P(double ra, double dec) {
    return chart::ProjectToScreen(ra, dec);
}

// What the screen should show, drawn straight through the graphics layer
// between projected positions.
void ExpectLine(double ra1, double dec1, double ra2, double dec2, int colour, int style) {
    gfx::SetColor(colour);
    gfx::SetLineStyle(style, 1);
    const ScreenPoint a = P(ra1, dec1);
    const ScreenPoint b = P(ra2, dec2);
    gfx::Line(a.x, a.y, b.x, b.y);
}

// A closed polygon as the boundary layer draws it: edges in file order, then
// the closing edge from the last vertex to the first.
void ExpectPolygon(const std::vector<Vertex>& v, int colour) {
    for (size_t i = 1; i < v.size(); ++i) {
        ExpectLine(v[i - 1].ra, v[i - 1].dec, v[i].ra, v[i].dec, colour, gfx::kSolidLine);
    }
    ExpectLine(v.back().ra, v.back().dec, v.front().ra, v.front().dec, colour, gfx::kSolidLine);
}

std::vector<Vertex> Square(int code, double ra, double dec, double half) {
    return {{code, ra - half / 15, dec - half},
            {code, ra + half / 15, dec - half},
            {code, ra + half / 15, dec + half},
            {code, ra - half / 15, dec + half}};
}

std::vector<Vertex> Join(std::vector<Vertex> a, const std::vector<Vertex>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class Constellations : public ChartTest {
   protected:
    void SetUp() override {
        ChartTest::SetUp();
        charttest::WriteEmptySky();
    }
    // Draws the chart; returns "" when the screen equals the picture that
    // draw() makes on a cleared screen with the stars of the chart on top.
    template <typename F>
    std::string Compare(F draw) {
        chart::DrawChart();
        const testpix::Picture got = testpix::Screen();
        gfx::ClearDevice();
        draw();
        chart::BuildGridNodes();
        chart::DrawStars();
        const testpix::Picture want = testpix::Screen();
        std::copy(got.pixels.begin(), got.pixels.end(), machine::Pixels());
        return testpix::FirstDifference(want);
    }
};

TEST_F(Constellations, BoundaryPassesAndColours) {
    const auto a = Square(5, 2.0, 20.0, 4);
    const auto b = Square(6, 2.6, 22.0, 3);
    charttest::WriteBounds(Join(a, b));
    chart::CurrentConstellation() = 5;
    Frame(2.0, 20.0, 60, "NANNNNN");
    EXPECT_EQ(Compare([&] {
                  ExpectPolygon(a, 3);
                  ExpectPolygon(b, 3);
                  ExpectPolygon(a, 11);
              }),
              "");
    Frame(2.0, 20.0, 60, "N1NNNNN");
    EXPECT_EQ(Compare([&] { ExpectPolygon(a, 3); }), "");
    // A selection that takes no record draws nothing.
    chart::CurrentConstellation() = 40;
    EXPECT_EQ(Compare([] {}), "");
}

TEST_F(Constellations, FigurePassesAreDotted) {
    charttest::WriteLines(
        {{5, 1.8, 18.0, 2.2, 22.0}, {6, 2.2, 22.0, 2.5, 19.0}, {5, 2.2, 22.0, 1.7, 23.0}});
    chart::CurrentConstellation() = 5;
    Frame(2.0, 20.0, 60, "NNANNNN");
    EXPECT_EQ(Compare([] {
                  ExpectLine(1.8, 18.0, 2.2, 22.0, 4, gfx::kDottedLine);
                  ExpectLine(2.2, 22.0, 2.5, 19.0, 4, gfx::kDottedLine);
                  ExpectLine(2.2, 22.0, 1.7, 23.0, 4, gfx::kDottedLine);
                  ExpectLine(1.8, 18.0, 2.2, 22.0, 12, gfx::kDottedLine);
                  ExpectLine(2.2, 22.0, 1.7, 23.0, 12, gfx::kDottedLine);
              }),
              "");
    Frame(2.0, 20.0, 60, "NN1NNNN");
    EXPECT_EQ(Compare([] {
                  ExpectLine(1.8, 18.0, 2.2, 22.0, 4, gfx::kDottedLine);
                  ExpectLine(2.2, 22.0, 1.7, 23.0, 4, gfx::kDottedLine);
              }),
              "");
}

TEST_F(Constellations, SegmentDrawnWhenEitherEndsCellTouchesTheScreen) {
    // The first end lies far outside the field, the second near the centre.
    charttest::WriteLines({{5, 8.0, 60.0, 2.1, 21.0}, {5, 8.0, 60.0, 9.0, 50.0}});
    chart::CurrentConstellation() = 5;
    Frame(2.0, 20.0, 60, "NN1NNNN");
    chart::BuildGridNodes();
    ASSERT_TRUE(chart::CellOffScreen(8.0, 60.0));
    ASSERT_TRUE(chart::CellOffScreen(9.0, 50.0));
    EXPECT_EQ(Compare([] { ExpectLine(8.0, 60.0, 2.1, 21.0, 4, gfx::kDottedLine); }), "");
}

TEST_F(Constellations, ClosingEdgeWhenTheLastVertexIsFarOff) {
    // First vertex on screen, last vertex in a cell with no corner on screen:
    // the first vertex alone decides the closing edge.
    const std::vector<Vertex> poly = {{5, 2.0, 20.0}, {5, 1.8, 24.0}, {5, 7.0, 50.0}};
    charttest::WriteBounds(poly);
    chart::CurrentConstellation() = 5;
    Frame(2.0, 20.0, 60, "N1NNNNN");
    chart::BuildGridNodes();
    ASSERT_TRUE(chart::CellOffScreen(7.0, 50.0));
    EXPECT_EQ(Compare([&] { ExpectPolygon(poly, 3); }), "");
    // With the first vertex off screen too, and its cell and the last's off,
    // the closing edge is left out; the edges into the field remain.
    const std::vector<Vertex> away = {{5, 7.5, 55.0}, {5, 2.0, 20.0}, {5, 7.0, 50.0}};
    charttest::WriteBounds(away);
    EXPECT_EQ(Compare([] {
                  ExpectLine(7.5, 55.0, 2.0, 20.0, 3, gfx::kSolidLine);
                  ExpectLine(2.0, 20.0, 7.0, 50.0, 3, gfx::kSolidLine);
              }),
              "");
}

TEST_F(Constellations, SerpensSelectionsOneWayOnly) {
    const auto caput = Square(75, 2.0, 20.0, 3);
    const auto other = Square(76, 2.5, 22.0, 2);
    const auto cauda = Square(88, 1.6, 17.0, 2);
    charttest::WriteBounds(Join(Join(caput, other), cauda));
    charttest::WriteLines({{75, 1.9, 19.0, 2.1, 21.0}, {88, 1.5, 16.0, 1.7, 18.0}});
    Frame(2.0, 20.0, 60, "N11NNNN");
    chart::CurrentConstellation() = 75;
    EXPECT_EQ(Compare([&] {
                  ExpectPolygon(caput, 3);
                  ExpectPolygon(cauda, 3);
                  ExpectLine(1.9, 19.0, 2.1, 21.0, 4, gfx::kDottedLine);
              }),
              "");
    chart::CurrentConstellation() = 88;
    EXPECT_EQ(Compare([&] {
                  ExpectPolygon(cauda, 3);
                  ExpectLine(1.5, 16.0, 1.7, 18.0, 4, gfx::kDottedLine);
              }),
              "");
}

TEST_F(Constellations, FarVerticesAreDrawnNowhere) {
    // In a 15-degree field a vertex 170 degrees away has no 16-bit pixel.
    const std::vector<Vertex> poly = {{5, 2.0, 20.0}, {5, 2.1, 21.0}, {5, 14.0, -30.0}};
    charttest::WriteBounds(poly);
    chart::CurrentConstellation() = 5;
    Frame(2.0, 20.0, 15, "N1NNNNN");
    ASSERT_TRUE(chart::IsFar(P(14.0, -30.0)));
    EXPECT_EQ(Compare([] { ExpectLine(2.0, 20.0, 2.1, 21.0, 3, gfx::kSolidLine); }), "");
    // A polygon whose first vertex is far is never closed.
    const std::vector<Vertex> farFirst = {{5, 14.0, -30.0}, {5, 2.0, 20.0}, {5, 2.1, 21.0}};
    charttest::WriteBounds(farFirst);
    EXPECT_EQ(Compare([] { ExpectLine(2.0, 20.0, 2.1, 21.0, 3, gfx::kSolidLine); }), "");
}

using Labels = Constellations;

TEST_F(Labels, OverridesSerpensTwiceAndEveryRecord) {
    // Cancer's and Serpens' own positions are never used; record 88 and a
    // record past it are labelled by their own index bytes; a byte beyond the
    // table has no label.
    charttest::WriteConst({{11, 9.6, 9.0}, {75, 9.4, 11.0}, {45, 10.5, 12.0}},
                          {{88, 9.5, 5.0}, {45, 11.0, 15.0}, {200, 9.0, 9.0}});
    struct Want {
        const char* text;
        double ra, dec;
    };
    struct Case {
        double ra, dec;
        std::vector<Want> wants;
    };
    const Case cases[] = {
        {17.0, 5.0, {{"Ser", 15.7, 12.75}, {"Ser", 18 + 20 / 60.0, -2.0}}},
        {9.5,
         10.0,
         {{"Cnc", 8 + 40 / 60.0, 25 + 1 / 60.0},
          {"Ser", 9.5, 5.0},
          {"Leo", 10.5, 12.0},
          {"Leo", 11.0, 15.0},
          {"Hya", 10 + 7 / 60.0, -19 - 22 / 60.0}}},
    };
    for (const Case& c : cases) {
        Frame(c.ra, c.dec, 180, "NNNYNNN");
        chart::DrawChart();
        for (const Want& w : c.wants) {
            const ScreenPoint p = P(w.ra, w.dec);
            ASSERT_TRUE(chart::IsOnScreen(p.x, p.y)) << w.text;
            int count = 0;
            bool atPlace = false;
            for (const gfx::TextRecord& t : gfx::TextLog()) {
                if (t.text == w.text) {
                    ++count;
                    atPlace = atPlace || (t.x == p.x && t.y == p.y && t.colour == 4);
                }
            }
            EXPECT_TRUE(atPlace) << w.text << " at " << w.ra << " " << w.dec;
            int wanted = 0;
            for (const Want& o : c.wants) {
                wanted += std::string(o.text) == w.text ? 1 : 0;
            }
            EXPECT_EQ(count, wanted) << w.text << " centred at " << c.ra;
        }
    }
}

TEST_F(Labels, ScreenEdgeIsExact) {
    Frame(12.0, 0.0, 60, "NNNYNNN");
    const double scale = chart::Frame().scale;
    auto raGiving = [&](double x) {
        return 12 + 2 * std::atan((320 - x) / (2 * scale)) / 0.261845;
    };
    ASSERT_EQ(P(raGiving(639.5), 0).x, 639);
    ASSERT_EQ(P(raGiving(640.5), 0).x, 640);
    charttest::WriteConst({{45, raGiving(639.5), 0.0}, {46, raGiving(640.5), 0.0}});
    chart::DrawChart();
    ASSERT_NE(FindText("Leo"), nullptr);
    EXPECT_EQ(FindText("Leo")->x, 639);
    EXPECT_EQ(FindText("LMi"), nullptr);
}

TEST(Selections, TakenBytes) {
    chart::ResetProgramState();
    chart::CurrentConstellation() = 75;
    EXPECT_TRUE(chart::BoundaryTaken(chart::Selection::Current, 75));
    EXPECT_TRUE(chart::BoundaryTaken(chart::Selection::Current, 88));
    EXPECT_FALSE(chart::BoundaryTaken(chart::Selection::Current, 74));
    EXPECT_TRUE(chart::FigureTaken(chart::Selection::Current, 75));
    EXPECT_FALSE(chart::FigureTaken(chart::Selection::Current, 88));
    chart::CurrentConstellation() = 88;
    EXPECT_FALSE(chart::BoundaryTaken(chart::Selection::Current, 75));
    EXPECT_TRUE(chart::BoundaryTaken(chart::Selection::Current, 88));
    EXPECT_TRUE(chart::BoundaryTaken(chart::Selection::All, 3));
    chart::CurrentConstellation() = -1;  // none: the current selections take nothing
    for (int b = 0; b < 256; ++b) {
        EXPECT_FALSE(chart::BoundaryTaken(chart::Selection::Current, b));
        EXPECT_FALSE(chart::FigureTaken(chart::Selection::Current, b));
    }
}

}  // namespace
