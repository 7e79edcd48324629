// zenthora-chart's SVG and PDF from outside, held against the chart the same
// layers draw on the screen here in the test (its figures told to an
// observer, its texts in the record of texts) and against the program's own
// PNG of that chart; and its --help.
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "chart/catalogue.h"
#include "chart/chart_state.h"
#include "chart/frame.h"
#include "chart/layers.h"
#include "common/headless.h"
#include "config/options.h"
#include "hosts/headless/png.h"
#include "paper/vector_chart.h"
#include "paper_tools.h"

namespace {

using paper_test::RunChart;

// --- the chart drawn here -------------------------------------------------------

struct LineFigure {
    int x1, y1, x2, y2, colour, style;
};
struct CircleFigure {
    int x, y, radius, colour;
};
struct StarFigure {
    int x, y, grade;
};

class Figures : public gfx::DrawingObserver {
   public:
    std::vector<LineFigure> lines;
    std::vector<CircleFigure> circles;
    std::vector<StarFigure> stars;
    void Cleared() override {}
    void Line(int x1, int y1, int x2, int y2, int colour, int style) override {
        lines.push_back({x1, y1, x2, y2, colour, style});
    }
    void Circle(int x, int y, int radius, int colour) override {
        circles.push_back({x, y, radius, colour});
    }
    void Bar(int, int, int, int, int) override {}
    void Text(int, int, const std::string&, int, gfx::TextJustify) override {}
    void StarGlyph(int x, int y, int grade) override {
        stars.push_back({x, y, grade});
    }
};

// A chart as zenthora-chart is asked for it, and the same chart set up here.
struct ChartCase {
    std::vector<std::string> args;
    int mode;
    const char* layers;  // nullptr: the mode's own
    int fov;             // 0: the mode's own
    int scale;
    void (*target)(double* ra, double* dec, bool* marked);
};

void Orion(double*, double*, bool* marked) {
    chart::CurrentConstellation() = 59;
    chart::CentreOnConstellation();
    *marked = false;
}

void M42(double* ra, double* dec, bool* marked) {
    chart::CatalogueBlock block = chart::LoadCatalogue(chart::kMessierFile, chart::kMessierBytes);
    const chart::MessierRecord m = chart::MessierRecordAt(block, 42);
    chart::ReleaseCatalogue(&block);
    chart::CurrentConstellation() = m.constellation;
    *ra = m.ra;
    *dec = m.dec;
    *marked = true;
    chart::SetChartCentre(m.ra, m.dec);
}

void SerpensCauda(double*, double*, bool* marked) {
    chart::CurrentConstellation() = 75;
    chart::SetChartCentre(18.3, -2);
    *marked = false;
}

void Polaris(double* ra, double* dec, bool* marked) {
    chart::CatalogueBlock block = chart::LoadCatalogue(chart::kStarNameFile, chart::kStarNameBytes);
    for (int i = 1; i <= chart::kNamedStarCount; ++i) {
        const chart::NamedStarRecord s = chart::NamedStarRecordAt(block, i);
        if (s.name == "Polaris") {
            chart::CurrentConstellation() = s.constellation;
            *ra = s.ra;
            *dec = s.dec;
        }
    }
    chart::ReleaseCatalogue(&block);
    *marked = true;
    chart::SetChartCentre(*ra, *dec);
}

const ChartCase kCharts[] = {
    {{"--constellation", "Ori"}, 4, nullptr, 0, 1, Orion},
    {{"--messier", "42", "--fov", "30", "--layers", "YAAYYYY"}, 4, "YAAYYYY", 30, 1, M42},
    {{"--at", "18.3", "-2", "--fov", "90", "--layers", "YAAYYYY", "--current", "Ser", "--scale",
      "2"},
     4,
     "YAAYYYY",
     90,
     2,
     SerpensCauda},
    {{"--star", "Polaris", "--mode", "2", "--fov", "15", "--layers", "Y11YYYY"},
     2,
     "Y11YYYY",
     15,
     1,
     Polaris},
};

// What the chart drew on the screen here: the pixels, the figures and the
// texts, and how many of the figures left a pixel on the screen.
struct DrawnChart {
    std::string pixels;
    Figures figures;
    std::vector<gfx::TextRecord> texts;
    int linesShown = 0;
    int circlesShown = 0;
    int starsShown = 0;
};

bool AnyPixel() {
    const uint8_t* px = machine::Pixels();
    return std::any_of(px, px + machine::kScreenWidth * machine::kScreenHeight,
                       [](uint8_t c) { return c != 0; });
}

// Whether any pixel of a star's glyph lies on the screen: its pattern spans
// these columns and rows about the star, by grade.
bool GlyphShows(const StarFigure& s) {
    const int left[6] = {0, 0, -1, -1, -1, -2};
    const int right[6] = {0, 1, 1, 1, 1, 2};
    const int rows[6] = {0, 0, 0, 1, 1, 1};
    const int g = s.grade;
    for (int dy = -rows[g]; dy <= rows[g]; ++dy) {
        for (int dx = left[g]; dx <= right[g]; ++dx) {
            if (chart::IsOnScreen(s.x + dx, s.y + dy)) {
                return true;
            }
        }
    }
    return false;
}

class PaperChart : public ::testing::Test {
   protected:
    void SetUp() override {
        zentest::StartHeadless(backend_);
        chart::ResetProgramState();
        ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
        dir_ = e2e::MakeTempDir("paper");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override {
        gfx::SetDrawingObserver(nullptr);
    }

    DrawnChart DrawHere(const ChartCase& c) {
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(ZEN_DATA_DIR);
        config::PlotOptions& o = config::OptionsInForce();
        o = config::DefaultOptions(c.mode);
        config::LoadPlotOptions(c.mode);
        if (c.fov) {
            o.fieldOfView = static_cast<int16_t>(c.fov);
        }
        if (c.layers) {
            for (int k = 0; k < config::kLayerCount; ++k) {
                o.layers[k] = static_cast<uint8_t>(c.layers[k]);
            }
        }
        DrawnChart d;
        double ra = 0;
        double dec = 0;
        bool marked = false;
        c.target(&ra, &dec, &marked);
        gfx::SetDrawingObserver(&d.figures);
        chart::DrawChart();
        if (marked) {
            chart::MarkTarget(ra, dec);
        }
        gfx::SetDrawingObserver(nullptr);
        std::filesystem::current_path(here);
        const uint8_t* px = machine::Pixels();
        d.pixels.assign(px, px + machine::kScreenWidth * machine::kScreenHeight);
        d.texts = gfx::TextLog();
        // Each figure again, alone on a clear screen.
        for (const LineFigure& l : d.figures.lines) {
            gfx::ClearDevice();
            gfx::SetColor(15);
            gfx::SetLineStyle(l.style, 1);
            gfx::Line(l.x1, l.y1, l.x2, l.y2);
            d.linesShown += AnyPixel() ? 1 : 0;
        }
        for (const CircleFigure& c2 : d.figures.circles) {
            gfx::ClearDevice();
            gfx::SetColor(15);
            gfx::Circle(c2.x, c2.y, c2.radius);
            d.circlesShown += AnyPixel() ? 1 : 0;
        }
        for (const StarFigure& s : d.figures.stars) {
            d.starsShown += GlyphShows(s) ? 1 : 0;
        }
        return d;
    }

    e2e::ProgramResult Export(const ChartCase& c, const std::string& out,
                              std::vector<std::string> more = {}) {
        std::vector<std::string> args = {"--data", ZEN_DATA_DIR};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), more.begin(), more.end());
        args.push_back("--out");
        args.push_back(out);
        return RunChart(args, dir_);
    }

    hosts::HeadlessBackend backend_;
    std::string dir_;
};

// A text of the chart that shows on the screen (its 8 x 8 box meets the
// screen), as UTF-8, with that box.
struct ShownText {
    std::string utf8;
    long left, top, right, bottom;  // pixels, inclusive
};

std::vector<ShownText> TextsShown(const DrawnChart& d) {
    std::vector<ShownText> shown;
    for (const gfx::TextRecord& t : d.texts) {
        const long width = static_cast<long>(t.text.size()) * 8;
        long left = t.x;
        if (t.horiz == gfx::kCentreText) {
            left -= width / 2;
        } else if (t.horiz == gfx::kRightText) {
            left -= width - 1;
        }
        const long top = t.vert == gfx::kTopText       ? t.y
                         : t.vert == gfx::kVCentreText ? t.y - 4
                                                       : t.y - 7;
        if (left + width > 0 && left <= gfx::kMaxX && top + 8 > 0 && top <= gfx::kMaxY) {
            shown.push_back({paper::Utf8Of(t.text), left, top, left + width - 1, top + 7});
        }
    }
    return shown;
}

std::vector<std::string> SortedTexts(const DrawnChart& d) {
    std::vector<std::string> texts;
    for (const ShownText& t : TextsShown(d)) {
        texts.push_back(t.utf8);
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

TEST_F(PaperChart, HelpNamesTheFormatsThePrintPaletteAndWorksheets) {
    const e2e::ProgramResult r = RunChart({"--help"}, dir_);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, "");
    for (const char* word :
         {"FILE.png|FILE.svg|FILE.pdf", "--print", "--worksheet", "constellation|star|messier",
          "--count", "--seed", "--faintest", "--paper a4|letter"}) {
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

// --- the SVG ---------------------------------------------------------------------

int Count(const std::string& svg, const std::string& path) {
    return std::stoi(paper_test::XPath(svg, "count(" + path + ")"));
}

// The paths of the drawing itself (the glyph outlines are kept in defs).
const std::string kDrawnPath = "//*[local-name()='path'][not(ancestor::*[local-name()='defs'])]";

std::vector<std::string> SvgTexts(const std::string& svg) {
    const std::string nodes = paper_test::XPath(svg, "//*[local-name()='text']");
    std::vector<std::string> texts;
    const std::regex text("<text[^>]*>([^<]*)</text>");
    for (auto it = std::sregex_iterator(nodes.begin(), nodes.end(), text);
         it != std::sregex_iterator(); ++it) {
        std::string t = (*it)[1];
        t = std::regex_replace(t, std::regex("&lt;"), "<");
        t = std::regex_replace(t, std::regex("&gt;"), ">");
        t = std::regex_replace(t, std::regex("&quot;"), "\"");
        t = std::regex_replace(t, std::regex("&amp;"), "&");
        texts.push_back(t);
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Vector figures are cut at the frame by their geometry, the screen's by
// their pixels: the two part only for a figure that grazes an edge of the
// frame (a disc of a star just off the screen, a line passing a corner), so
// the counts may differ by two and one in a hundred.
int PathTolerance(int figures) {
    return 2 + figures / 100;
}

TEST_F(PaperChart, SvgHoldsAPathForEachLineAndADiscForEachStar) {
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const DrawnChart here = DrawHere(c);
        const e2e::ProgramResult r = Export(c, "chart.svg");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string svg = dir_ + "/chart.svg";
        // Parses as XML, and is 640 x 480 scaled.
        const std::string size = std::to_string(640 * c.scale) + "pt";
        EXPECT_EQ(paper_test::XPath(svg, "string(/*[local-name()='svg']/@width)"), size + "\n");

        const int strokes = Count(svg, kDrawnPath + "[contains(@style,'stroke-width')]");
        const int discs = Count(svg, kDrawnPath + "[starts-with(@style,' stroke:none')]");
        const int figures = here.linesShown + here.circlesShown;
        EXPECT_GT(here.linesShown, 10);
        EXPECT_LE(std::abs(strokes - figures), PathTolerance(figures))
            << strokes << " stroked paths for " << here.linesShown << " lines and "
            << here.circlesShown << " circles";
        EXPECT_GT(here.starsShown, 5);
        EXPECT_LE(std::abs(discs - here.starsShown), PathTolerance(here.starsShown))
            << discs << " discs for " << here.starsShown << " stars";
        EXPECT_EQ(SvgTexts(svg), SortedTexts(here));
    }
}

// --- the PDF ---------------------------------------------------------------------

// How a raster of the vector drawing holds up against the screen's picture
// of the same chart at the same scale, away from the texts (whose fonts
// differ): the share of the picture's line and circle pixels with ink of the
// raster within a pixel, and the share of the raster's ink with something of
// the picture within a pixel.
struct Likeness {
    double linesCovered;
    double inkExplained;
};

Likeness Compare(const hosts::IndexedImage& png, const paper_test::Raster& raster,
                 const std::vector<ShownText>& texts, int scale, bool (*ink)(const uint8_t*),
                 int reach = 1) {
    const int w = png.width;
    const int h = png.height;
    std::vector<bool> nearText(static_cast<size_t>(w) * h, false);
    constexpr int kTextMargin = 3;  // screen pixels: descenders and the real font's extents
    for (const ShownText& t : texts) {
        for (long y = (t.top - kTextMargin) * scale; y < (t.bottom + 1 + kTextMargin) * scale;
             ++y) {
            for (long x = (t.left - kTextMargin) * scale; x < (t.right + 1 + kTextMargin) * scale;
                 ++x) {
                if (x >= 0 && x < w && y >= 0 && y < h) {
                    nearText[y * w + x] = true;
                }
            }
        }
    }
    auto pictureAt = [&](int x, int y) { return static_cast<uint8_t>(png.indices[y * w + x]); };
    auto within1 = [&](int x, int y, auto test) {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                const int px = x + dx;
                const int py = y + dy;
                if (px >= 0 && px < w && py >= 0 && py < h && test(px, py)) {
                    return true;
                }
            }
        }
        return false;
    };
    long lines = 0;
    long covered = 0;
    long inked = 0;
    long explained = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (nearText[y * w + x]) {
                continue;
            }
            const uint8_t c = pictureAt(x, y);
            if (c != 0 && c != 7 && c != 15) {
                ++lines;
                covered += within1(x, y, [&](int px, int py) { return ink(raster.At(px, py)); });
            }
            if (ink(raster.At(x, y))) {
                ++inked;
                explained += within1(x, y, [&](int px, int py) { return pictureAt(px, py) != 0; });
            }
        }
    }
    return Likeness{lines ? static_cast<double>(covered) / lines : 0,
                    inked ? static_cast<double>(explained) / inked : 0};
}

// Measured: every line pixel covered and at least 99.9 in a hundred of the
// ink explained on the charts below; the drawing shifted by two pixels
// brings both under 0.82.
constexpr double kLinesCovered = 0.99;
constexpr double kInkExplained = 0.98;

bool LitOnBlack(const uint8_t* rgb) {
    return std::max({rgb[0], rgb[1], rgb[2]}) > 48;
}

TEST_F(PaperChart, PdfIsOnePageOfTheChartsLinesAndTexts) {
    for (const ChartCase& c : kCharts) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const DrawnChart here = DrawHere(c);
        e2e::ProgramResult r = Export(c, "chart.pdf");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        r = Export(c, "chart.png");
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string pdf = dir_ + "/chart.pdf";
        const paper_test::PdfInfo info = paper_test::ReadPdfInfo(pdf);
        EXPECT_EQ(info.pages, 1);
        EXPECT_EQ(info.width, 640 * c.scale);
        EXPECT_EQ(info.height, 480 * c.scale);

        const std::string text = paper_test::PdfText(pdf, 1);
        const std::vector<ShownText> texts = TextsShown(here);
        EXPECT_FALSE(texts.empty());
        // The texts wholly on the page can be read back; the others are cut.
        int whole = 0;
        for (const ShownText& t : texts) {
            if (t.left >= 0 && t.right <= gfx::kMaxX && t.top >= 0 && t.bottom <= gfx::kMaxY) {
                EXPECT_NE(text.find(t.utf8), std::string::npos) << t.utf8;
                ++whole;
            }
        }
        EXPECT_GT(whole, 0);

        hosts::IndexedImage png;
        ASSERT_TRUE(hosts::ReadIndexedPng(dir_ + "/chart.png", &png));
        const paper_test::Raster raster = paper_test::RasterOf(pdf, 72, dir_);
        ASSERT_EQ(raster.width, png.width);
        ASSERT_EQ(raster.height, png.height);
        const Likeness likeness = Compare(png, raster, texts, c.scale, LitOnBlack);
        EXPECT_GE(likeness.linesCovered, kLinesCovered);
        EXPECT_GE(likeness.inkExplained, kInkExplained);
    }
}

// --- the print palette ---------------------------------------------------------

bool InkOnWhite(const uint8_t* rgb) {
    return std::min({rgb[0], rgb[1], rgb[2]}) < 235;
}

// A PNG of any kind as RGB, through libpng's simple reader.
paper_test::Raster ReadRgbPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    paper_test::Raster r;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        ADD_FAILURE() << "cannot read " << path;
        return r;
    }
    image.format = PNG_FORMAT_RGB;
    r.width = static_cast<int>(image.width);
    r.height = static_cast<int>(image.height);
    r.rgb.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, r.rgb.data(), 0, nullptr)) {
        ADD_FAILURE() << "cannot decode " << path;
        r = paper_test::Raster{};
    }
    return r;
}

// The print palette's promises on a raster of a chart, against the screen's
// picture of it: grey only, mostly white, the current constellation black,
// the grid dark enough to pass a copier's 50 % threshold, and the same lines as on the screen, the
// thicker print lines looked for within two pixels. Measured on these charts: over 98 in a hundred
// of the highlight black, most of the grid darker than half, and the likeness as on the screen.
void ExpectPrinted(const paper_test::Raster& raster, const hosts::IndexedImage& png,
                   const std::vector<ShownText>& texts, int scale) {
    ASSERT_EQ(raster.width, png.width);
    ASSERT_EQ(raster.height, png.height);
    long white = 0;
    long highlight = 0;
    long highlightBlack = 0;
    long grid = 0;
    long gridGrey = 0;
    for (int y = 0; y < raster.height; ++y) {
        for (int x = 0; x < raster.width; ++x) {
            const uint8_t* p = raster.At(x, y);
            ASSERT_LE(std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}), 2)
                << "colour at " << x << ", " << y;
            white += p[0] >= 250;
            const int c = static_cast<uint8_t>(png.indices[y * png.width + x]);
            if (c == 11 || c == 12) {
                ++highlight;
                highlightBlack += p[0] < 60;
            } else if (c == 1) {
                ++grid;
                gridGrey += p[0] < 128;
            }
        }
    }
    EXPECT_GT(white, raster.width * raster.height * 6L / 10);
    ASSERT_GT(highlight, 0);
    // The white edges of labels crossing the highlight take a few pixels.
    EXPECT_GE(static_cast<double>(highlightBlack) / highlight, 0.9);
    ASSERT_GT(grid, 0);
    // Dotted and thin, many of the grid's pixels are only partly inked.
    EXPECT_GE(static_cast<double>(gridGrey) / grid, 0.4);
    const Likeness likeness = Compare(png, raster, texts, scale, InkOnWhite, 2);
    EXPECT_GE(likeness.linesCovered, kLinesCovered);
    EXPECT_GE(likeness.inkExplained, kInkExplained);
}

TEST_F(PaperChart, PrintPaletteInBlackAndGreyOnWhite) {
    for (const ChartCase& c : kCharts) {
        if (c.layers && (c.layers[0] != 'Y' || c.layers[1] != 'A')) {
            continue;  // the palette's test needs the grid and the highlight
        }
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const DrawnChart here = DrawHere(c);
        ASSERT_EQ(Export(c, "screen.png").exitCode, 0);
        ASSERT_EQ(Export(c, "print.pdf", {"--print"}).exitCode, 0);
        ASSERT_EQ(Export(c, "print.png", {"--print"}).exitCode, 0);
        hosts::IndexedImage png;
        ASSERT_TRUE(hosts::ReadIndexedPng(dir_ + "/screen.png", &png));
        const std::vector<ShownText> texts = TextsShown(here);
        ExpectPrinted(paper_test::RasterOf(dir_ + "/print.pdf", 72, dir_), png, texts, c.scale);
        ExpectPrinted(ReadRgbPng(dir_ + "/print.png"), png, texts, c.scale);
    }
}

}  // namespace
