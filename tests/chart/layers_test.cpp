/*
 * Draws whole charts and single glyphs from small catalogues written on the spot, then checks
 * pixels, logged texts and the record of file loads. A typical test writes a full set of empty
 * files, replaces the ones it needs, calls Frame with centre, field and seven layer letters, and
 * then calls DrawChart. The letters switch, in order, grid, boundaries, figure lines,
 * constellation labels, star names, Messier objects and Messier numbers; stars have no letter.
 * Expected positions come from ProjectToScreen under the same frame, so what is checked is the
 * drawing at a projected point, not the projection itself.
 */
#include "chart/layers.h"

#include <algorithm>

#include "chart/chart_state.h"
#include "chart_fixture.h"
#include "common/text_recorder.h"
#include "gfx/screen_compare.h"

namespace {

using chart::ScreenPoint;
using charttest::ChartTest;
using charttest::CountColour;
using charttest::FindText;
using charttest::Pixel;

// Right ascension on the equator whose unrounded x is the wanted value, for
// a frame centred at 12 h 0 degrees.
double RaGiving(double x) {
    // Inverts x = 320 - 2 * scale * tan(angle / 2), with the angle counted from 12 h. An x of 320
    // gives exactly 12, and an x to the right of it gives less than 12, because right ascension
    // grows to the left. The scale is that of the frame in force, so the frame must be set before
    // the call.
    return 12 + 2 * std::atan((320 - x) / (2 * chart::Frame().scale)) / 0.261845;
}

using StarGlyph = ChartTest;

// Reports each glyph with its grade to a drawing observer.
class GradeRecorder : public gfx::DrawingObserver {
   public:
    std::vector<int> grades;
    // The other primitives are ignored, so a glyph reported as lines or bars would leave grades
    // empty and fail the comparison.
    void Cleared() override {}
    void Line(int, int, int, int, int, int) override {}
    void Circle(int, int, int, int) override {}
    void Bar(int, int, int, int, int) override {}
    void Text(int, int, const std::string&, int, gfx::TextJustify) override {}
    // The position is fixed to the one the test below draws at; another test reusing this recorder
    // would have to draw there too.
    void StarGlyph(int x, int y, int grade) override {
        EXPECT_EQ(x, 100);
        EXPECT_EQ(y, 50);
        grades.push_back(grade);
    }
};

TEST_F(StarGlyph, OnePatternPerGrade) {
    struct Case {
        double magnitude;
        int grade;
        const char* rows[3];  // columns x-2..x+2, rows y-1..y+1; '.' 0, 'g' 7, 'W' 15
    };
    // The magnitudes come in pairs around each limit, and the limit itself belongs to the fainter
    // grade: 3.0 is still grade 1, while 2.99 is grade 2. NaN compares false with every limit, so
    // its grade depends on how the comparisons are written; rewriting them in the opposite sense
    // could move it away from 4.
    const Case cases[] = {
        {4.0, 0, {".....", "..g..", "....."}},
        {6.5, 0, {".....", "..g..", "....."}},
        {3.99, 1, {".....", "..gW.", "....."}},
        {3.0, 1, {".....", "..gW.", "....."}},
        {2.99, 2, {".....", ".WWW.", "....."}},
        {chart::kPlusThreshold, 2, {".....", ".WWW.", "....."}},
        {2.3, 2, {".....", ".WWW.", "....."}},  // the double 2.3 lies above the threshold
        {2.2999, 3, {"..W..", ".WWW.", "..W.."}},
        {1.5, 3, {"..W..", ".WWW.", "..W.."}},
        {1.49, 4, {".WWW.", ".WWW.", ".WWW."}},
        {0.5, 4, {".WWW.", ".WWW.", ".WWW."}},
        {std::nan(""), 4, {".WWW.", ".WWW.", ".WWW."}},
        {0.49, 5, {".WWW.", "WWWWW", ".WWW."}},
        {-1.5, 5, {".WWW.", "WWWWW", ".WWW."}},
    };
    GradeRecorder recorder;
    // The observer is a local object, so it must be unregistered before the test returns. The loop
    // uses only EXPECT checks for that reason: an ASSERT would return early and leave a dangling
    // pointer registered.
    gfx::SetDrawingObserver(&recorder);
    for (const Case& c : cases) {
        gfx::ClearDevice();
        recorder.grades.clear();
        chart::DrawStarGlyph(100, 50, c.magnitude);
        testpix::Picture expected;
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 5; ++col) {
                const char ch = c.rows[row][col];
                // Column 0 is x - 2 = 98 and row 0 is y - 1 = 49, so the middle character,
                // rows[1][2], lands on the glyph's own point 100,50.
                expected.Set(98 + col, 49 + row, ch == 'W' ? 15 : ch == 'g' ? 7 : 0);
            }
        }
        EXPECT_EQ(testpix::FirstDifference(expected), "") << "magnitude " << c.magnitude;
        EXPECT_EQ(chart::StarGrade(c.magnitude), c.grade) << "magnitude " << c.magnitude;
        // Comparing with a list of one entry also checks that each call reports its glyph exactly
        // once.
        EXPECT_EQ(recorder.grades, std::vector<int>{c.grade}) << "magnitude " << c.magnitude;
    }
    gfx::SetDrawingObserver(nullptr);
}

TEST_F(StarGlyph, StarsAloneWhenEveryLayerIsOff) {
    charttest::WriteEmptySky();
    charttest::WriteStars({{2.0, 20.0, -1.0}, {2.3, 24.0, 3.5}, {1.8, 16.0, 5.0}});
    charttest::WriteMessier({{42, 2.1, 21.0}});
    charttest::WriteLines({{5, 1.5, 18.0, 2.5, 22.0}});
    Frame(2.0, 20.0, 60, "NNNNNNN");
    // The figure line written above has code 5, so it belongs to the current constellation and
    // still must not show.
    chart::CurrentConstellation() = 5;
    const charttest::Star stars[] = {{2.0, 20.0, -1.0}, {2.3, 24.0, 3.5}, {1.8, 16.0, 5.0}};
    for (const charttest::Star& s : stars) {
        const ScreenPoint p = chart::ProjectToScreen(s.ra, s.dec);
        chart::DrawStarGlyph(p.x, p.y, s.mag);
    }
    // The expected picture is captured from directly drawn glyphs before DrawChart runs, so the
    // comparison covers the choice and placing of stars, not the glyph patterns.
    const testpix::Picture expected = testpix::Screen();
    chart::DrawChart();
    EXPECT_EQ(testpix::FirstDifference(expected), "");
    EXPECT_TRUE(gfx::TextLog().empty());
    // Guards against two equally blank pictures: the brightest star sits at the centre 320,240 and
    // its grade 5 glyph reaches x + 2 = 322.
    EXPECT_EQ(Pixel(322, 240), 15);
}

using MessierLayer = ChartTest;

TEST_F(MessierLayer, NumbersAndTheTwoExceptions) {
    charttest::WriteEmptySky();
    charttest::WriteMessier(
        {{42, 5.588, -5.39}, {43, 5.593, -5.27}, {102, 5.3, -3.0}, {1, 5.575, 2.0}});
    Frame(5.5, -3.0, 60, "NNNNNYY");
    chart::DrawChart();
    const ScreenPoint m42 = chart::ProjectToScreen(5.588, -5.39);
    const ScreenPoint m43 = chart::ProjectToScreen(5.593, -5.27);
    const ScreenPoint m102 = chart::ProjectToScreen(5.3, -3.0);
    const ScreenPoint m1 = chart::ProjectToScreen(5.575, 2.0);
    // All four circles are checked, 102 included, so the missing number further down cannot be
    // explained by a missing object.
    for (const ScreenPoint& p : {m42, m43, m102, m1}) {
        EXPECT_EQ(Pixel(p.x, p.y + 2), 2);
        EXPECT_EQ(Pixel(p.x - 2, p.y), 2);
    }
    const gfx::TextRecord* t42 = FindText("42");
    ASSERT_NE(t42, nullptr);
    EXPECT_EQ(t42->x, m42.x + 5);
    EXPECT_EQ(t42->y, m42.y);
    EXPECT_EQ(t42->colour, 2);
    // Objects 42 and 43 lie only 0.12 degrees apart in declination, so in a 60 degree field their
    // numbers would overprint if both stood at x + 5. Number 43 therefore goes 6 pixels above its
    // own centre.
    const gfx::TextRecord* t43 = FindText("43");
    ASSERT_NE(t43, nullptr);
    EXPECT_EQ(t43->x, m43.x);
    EXPECT_EQ(t43->y, m43.y - 6);
    EXPECT_EQ(FindText("102"), nullptr);
    ASSERT_NE(FindText("1"), nullptr);
    EXPECT_EQ(FindText("1")->x, m1.x + 5);
    EXPECT_EQ(gfx::TextLog().size(), 3u);  // parked objects are not numbered

    // Numbers without the objects: nothing at all.
    Frame(5.5, -3.0, 60, "NNNNNNY");
    chart::DrawChart();
    EXPECT_TRUE(gfx::TextLog().empty());
    EXPECT_EQ(CountColour(2), 0);
}

TEST_F(MessierLayer, ExactScreenTestUnlikeStars) {
    charttest::WriteEmptySky();
    Frame(12, 0, 60, "NNNNNYY");
    const double at640 = RaGiving(640.5);
    const double at639 = RaGiving(639.5);
    // Columns run from 0 to 639, so these two positions are the first column outside the screen
    // and the last one inside. The asserts settle that before anything is drawn, since the rest of
    // the test means nothing otherwise.
    ASSERT_EQ(chart::ProjectToScreen(at640, 0).x, 640);
    ASSERT_EQ(chart::ProjectToScreen(at639, 0).x, 639);
    // At x = 640 the object is not drawn at all, while a star there is drawn
    // and clipped: its left half shows.
    charttest::WriteMessier({{7, at640, 0.0}});
    charttest::WriteStars({{at640, 0.0, -1.0}});
    chart::DrawChart();
    EXPECT_EQ(CountColour(2), 0);
    EXPECT_EQ(FindText("7"), nullptr);
    // The grade 5 glyph spans x - 2 to x + 2, here 638 to 642, of which only 638 and 639 are on
    // the screen.
    EXPECT_EQ(Pixel(639, 240), 15);
    EXPECT_EQ(Pixel(638, 240), 15);
    // At x = 639 it is drawn, the circle and number clipped by the screen edge.
    charttest::WriteMessier({{8, at639, 0.0}});
    chart::DrawChart();
    EXPECT_EQ(Pixel(637, 240), 2);
    ASSERT_NE(FindText("8"), nullptr);
    // 639 + 5 = 644: the log keeps the position asked for, even when it lies beyond the edge.
    EXPECT_EQ(FindText("8")->x, 644);
}

using StarNames = ChartTest;

TEST_F(StarNames, EveryNameIsWrittenUnlessItHasNoPixel) {
    charttest::WriteEmptySky();
    // Distance from the centre grows with the tangent of half the angle. From the pole, the first
    // name is 15 degrees away (tan 7.5 = 0.13), the second 150 degrees (tan 75 = 3.73, far outside
    // but finite), and the third 180 degrees, where the tangent has no value.
    charttest::WriteStarNames({{2.0, 75.0, 0.1, 7, "Capella"},
                               {14.0, -60.0, 0.1, 18, "Far"},
                               {12.0, -90.0, 1.0, 57, "Opposite"}});
    Frame(2.0, 90.0, 60, "NNNNYNN");
    zentest::TextRecorder drawn;  // the padding names share a point: the screen shows the last
    drawn.Start();
    chart::DrawChart();
    const gfx::TextRecord* near = FindText("Capella");
    ASSERT_NE(near, nullptr);
    const ScreenPoint p = chart::ProjectToScreen(2.0, 75.0);
    EXPECT_EQ(near->x, p.x + 5);
    EXPECT_EQ(near->y, p.y);
    EXPECT_EQ(near->colour, 5);
    EXPECT_GT(CountColour(5), 0);
    // Far outside the field: still projected and written, clipped by the screen.
    const gfx::TextRecord* far = FindText("Far");
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(chart::IsOnScreen(far->x, far->y));
    // The point opposite the centre has no pixel: it is written nowhere.
    EXPECT_EQ(FindText("Opposite"), nullptr);
    EXPECT_EQ(std::count_if(drawn.texts.begin(), drawn.texts.end(),
                            [](const gfx::TextRecord& t) { return t.text == "Pad3"; }),
              1);
}

using WholeChart = ChartTest;

TEST_F(WholeChart, EachLayerLoadsAndReleasesItsFileInOrder) {
    charttest::WriteEmptySky();
    Frame(2.0, 20.0, 60, "YAAYYYY");
    chart::DrawChart();
    const chart::CatalogueActivity& a = chart::CatalogueActivityLog();
    // The letter A reads its file twice, once for all constellations and once for the current one.
    // CONST.DAT does not appear in this log although the fourth letter asks for its labels.
    const std::vector<std::string> order = {"BOUNDS.DAT",  "BOUNDS.DAT",   "LINES.DAT", "LINES.DAT",
                                            "MESSIER.DAT", "STARNAME.DAT", "STARS.DAT"};
    EXPECT_EQ(a.loads, order);
    EXPECT_EQ(a.blocksHeld, 0);
    // At most one block at a time means each layer releases its file before the next one loads.
    EXPECT_EQ(a.mostBlocksHeld, 1);

    // The activity log adds up over charts, so it is emptied to make the next comparison cover one
    // chart only.
    chart::FloorState().catalogue = {};
    Frame(2.0, 20.0, 60, "N11NNNN");
    chart::DrawChart();
    EXPECT_EQ(chart::CatalogueActivityLog().loads,
              (std::vector<std::string>{"BOUNDS.DAT", "LINES.DAT", "STARS.DAT"}));
    // Lower-case letters count as off.
    chart::FloorState().catalogue = {};
    Frame(2.0, 20.0, 60, "yaayyyy");
    chart::DrawChart();
    EXPECT_EQ(chart::CatalogueActivityLog().loads, (std::vector<std::string>{"STARS.DAT"}));
}

TEST_F(WholeChart, LaterLayersDrawOverEarlierOnes) {
    charttest::WriteEmptySky();
    // A boundary and a figure line along the equator through the centre, a
    // Messier object and a star on them.
    charttest::WriteBounds({{5, 1.0, 0.0}, {5, 3.0, 0.0}});
    charttest::WriteLines({{5, 1.0, 0.0, 3.0, 0.0}});
    charttest::WriteMessier({{50, 2.2, 0.0}});
    charttest::WriteStars({{2.0, 0.0, 1.0}});
    Frame(2.0, 0.0, 60, "N11NNYN");
    chart::CurrentConstellation() = 5;
    chart::DrawChart();
    const ScreenPoint m = chart::ProjectToScreen(2.2, 0.0);
    EXPECT_EQ(Pixel(m.x - 2, 240), 2);  // the circle over the lines
    // Magnitude 1.0 is grade 4, three pixels wide, so it covers 319 to 321 around the centre.
    EXPECT_EQ(Pixel(319, 240), 15);     // the star over everything
    EXPECT_EQ(Pixel(321, 240), 15);
    // The dotted figure line over the solid boundary: its gaps show cyan.
    int red = 0;
    int cyan = 0;
    // This stretch lies on the line but left of the Messier circle and the star. Dots of two on
    // and two off split its 100 columns about evenly, so the limit of 40 holds wherever the
    // pattern starts; the sum of 100 shows that the boundary has no gaps.
    for (int x = 180; x < 280; ++x) {
        red += Pixel(x, 240) == 4 ? 1 : 0;
        cyan += Pixel(x, 240) == 3 ? 1 : 0;
    }
    EXPECT_GT(red, 40);
    EXPECT_GT(cyan, 40);
    EXPECT_EQ(red + cyan, 100);
}

TEST_F(WholeChart, LabelsUseTheJustificationInForce) {
    charttest::WriteEmptySky();
    charttest::WriteConst({{59, 2.0, 20.0}});
    charttest::WriteStarNames({{2.1, 21.0, 0.1, 59, "Named"}});
    charttest::WriteMessier({{20, 1.9, 19.0}});
    Frame(2.0, 20.0, 60, "YNNYYYY");
    chart::DrawChart();  // as on the first chart of a run: left and top
    ASSERT_FALSE(gfx::TextLog().empty());
    for (const gfx::TextRecord& t : gfx::TextLog()) {
        EXPECT_EQ(t.horiz, gfx::kLeftText) << t.text;
        EXPECT_EQ(t.vert, gfx::kTopText) << t.text;
    }
    gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);  // as an answer field leaves it
    chart::DrawChart();
    // One label of each kind must be present, or the loop below could pass without having looked
    // at that layer.
    ASSERT_NE(FindText("Ori"), nullptr);
    ASSERT_NE(FindText("Named"), nullptr);
    ASSERT_NE(FindText("20"), nullptr);
    ASSERT_NE(FindText("2h"), nullptr);
    for (const gfx::TextRecord& t : gfx::TextLog()) {
        EXPECT_EQ(t.vert, gfx::kVCentreText) << t.text;
    }
    // DrawChart takes the justification as it finds it and leaves it unchanged, so a caller's
    // setting carries over into later charts.
    EXPECT_EQ(gfx::GetTextJustify().vert, gfx::kVCentreText);
}

TEST_F(WholeChart, TargetMarker) {
    Frame(2.0, 20.0, 60);
    chart::MarkTarget(2.0, 20.0);
    EXPECT_EQ(Pixel(320, 235), 13);
    EXPECT_EQ(Pixel(325, 240), 13);
    // The centre stays black, so the marker does not hide the target. Its colour remains in force
    // afterwards.
    EXPECT_EQ(Pixel(320, 240), 0);
    EXPECT_EQ(gfx::GetColor(), 13);
}

}  // namespace

namespace {

using charttest::ChartTest;

using DamagedCatalogue = ChartTest;

TEST_F(DamagedCatalogue, EachLayerStopsOnAMissingOrShortFile) {
    struct Case {
        const char* file;
        bool missing;
        const char* message;
    };
    const Case cases[] = {
        {"BOUNDS.DAT", true, "Can't open file - BOUNDS.DAT"},
        {"BOUNDS.DAT", false, "Error reading file - BOUNDS.DAT"},
        {"LINES.DAT", false, "Error reading file - LINES.DAT"},
        {"MESSIER.DAT", true, "Can't open file - MESSIER.DAT"},
        {"CONST.DAT", false, "Error reading file - CONST.DAT"},
        {"STARNAME.DAT", false, "Error reading file - STARNAME.DAT"},
        {"STARS.DAT", true, "Can't open file - STARS.DAT"},
        {"STARS.DAT", false, "Error reading file - STARS.DAT"},
    };
    for (const Case& c : cases) {
        // The full set is rewritten for each case, because the previous case left one file removed
        // or cut short and that file could stop the chart first.
        charttest::WriteEmptySky();
        if (c.missing) {
            std::filesystem::remove(c.file);
        } else {
            // One missing byte is enough: a layer must refuse a file that is not complete rather
            // than draw the records it did get.
            std::filesystem::resize_file(c.file, std::filesystem::file_size(c.file) - 1);
        }
        ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
        Frame(2.0, 20.0, 60, "YAAYYYY");
        const std::string err = ExpectFileErrorStop([] { chart::DrawChart(); });
        EXPECT_EQ(err, std::string("ERROR\n") + c.message + "\n") << c.file;
    }
}

TEST_F(DamagedCatalogue, ValuesOutsideTheSkyDrawNothingAndNeverCrash) {
    // As declinations 30, -5 and 24 would be valid, but none of the values is a valid right
    // ascension, which must be at least 0 and below 24. Every pair is therefore outside the sky,
    // whichever value comes first.
    const double wild[] = {30.0, -5.0, 24.0, 100.0, -1e38, 1e38, 1.7e38};
    std::vector<charttest::Star> stars;
    std::vector<charttest::Segment> lines;
    std::vector<charttest::Vertex> bounds;
    std::vector<charttest::Messier> messier;
    for (double a : wild) {
        for (double b : wild) {
            stars.push_back({a, b, -1.0});
            lines.push_back({255, a, b, b, a});
            // The codes 200 and 201 alternate, so every vertex starts a new polygon and is its
            // only point.
            bounds.push_back({200, a, b});
            bounds.push_back({201, b, a});
        }
    }
    for (int n = 1; n <= 40; ++n) {
        // The remainder and the quotient by 7 pick the two values, so the 40 objects get 40
        // different pairs; n = 8, for example, takes wild[1] for both.
        messier.push_back({n, wild[n % 7], wild[(n / 7) % 7], 255});
    }
    charttest::WriteStars(stars);
    charttest::WriteLines(lines);
    charttest::WriteBounds(bounds);
    charttest::WriteMessier(messier);
    charttest::WriteStarNames({});
    charttest::WriteConst({{0, 1e38, -1e38}, {1, 30.0, 100.0}}, {{250, 2.0, 20.0}});
    // Records 0 and 1 have wild positions in CONST.DAT, 255 is the code given to the lines and
    // Messier objects above, and -1 lies below any code.
    for (int current : {0, 1, 88, 255, -1}) {
        for (int fov : {15, 180}) {
            // Centred on a sane position, then on the wild records themselves.
            Frame(2.0, 20.0, fov, "YAAYNYY");
            chart::CurrentConstellation() = static_cast<int16_t>(current);
            chart::DrawChart();
            // Stars, Messier objects and figure segments go through the cell
            // test, which has no cell for them. (A boundary polygon's first
            // vertex is projected as it stands and may leave a dot.)
            for (int colour : {2, 7, 11, 12, 15}) {
                EXPECT_EQ(charttest::CountColour(colour), 0) << colour;
            }
            // Only these two take their centre from a wild record. Nothing is checked about the
            // picture, only that the calls return; the next pass sets a sane frame again.
            if (current == 0 || current == 1) {
                chart::CentreOnConstellation();
                chart::DrawChart();
            }
        }
    }
}

}  // namespace
