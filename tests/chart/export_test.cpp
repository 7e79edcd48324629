// zenthora-chart run as a user runs it, its picture compared with the chart
// drawn here in the test by the same layers.
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "chart/grid.h"
#include "chart_fixture.h"
#include "config/config_state.h"
#include "hosts/headless/png.h"

namespace {

using charttest::ChartTest;

// Must be an absolute path: the fixture moves into a temporary folder before SetUp looks for the
// program and before each run, so a relative one would be looked up there.
const std::string kProgram = ZEN_CHART_BIN;

// A code of -1 stands for no normal exit. No test expects it, so a crash cannot pass for a
// refusal, which is exit 1.
struct Result {
    int code = -1;
    std::string err;
};

// Single quotes make the shell take spaces and other special characters in a path literally; s
// itself must hold no single quote.
std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// Runs the program in the test's folder with the data of the repository
// unless the arguments name another folder.
Result RunExport(const std::string& args) {
    // A relative name, so it lands in the test's folder; each run overwrites it and TearDown
    // removes it with the folder.
    const std::string errFile = "stderr.txt";
    // args goes in unquoted so that the shell splits it into separate arguments; a path inside it
    // must bring its own quotes, as kData does.
    const std::string command = Quote(kProgram) + " " + args + " 2>" + errFile;
    const int status = std::system(command.c_str());
    Result r;
    // system() returns a packed wait status, not the exit code, so it has to be unpacked before it
    // is compared with 0 or 1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    r.err = text.str();
    return r;
}

// The trailing space lets a test append its own arguments directly.
const std::string kData = std::string("--data ") + Quote(ZEN_DATA_DIR) + " ";

class Export : public ChartTest {
   protected:
    void SetUp() override {
        ChartTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram << " is not built";
        ASSERT_TRUE(std::filesystem::exists(std::string(ZEN_DATA_DIR) + "/STARS.DAT"));
    }
    // The chart drawn here with the data of the repository, as colour numbers.
    std::string DrawHere(config::PlotOptions options, void (*target)()) {
        // The catalogue files are opened by bare name, so drawing has to happen inside the data
        // folder. The way back leads to folder_, where the next run's picture is written and read.
        std::filesystem::current_path(ZEN_DATA_DIR);
        config::OptionsInForce() = options;
        // Runs after the options are set, because centring the frame derives its scale from the
        // field of view in force. As a plain function pointer, target can only be a lambda without
        // captures.
        target();
        chart::DrawChart();
        std::filesystem::current_path(folder_);
        const uint8_t* px = machine::Pixels();
        // A copy, one char a pixel row by row, so a later drawing cannot change a picture already
        // taken.
        return std::string(px, px + machine::kScreenWidth * machine::kScreenHeight);
    }
};

// The options of mode 4 in the repository's CONFIG.DAT with other letters.
config::PlotOptions Mode4With(const char* letters) {
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(ZEN_DATA_DIR);
    // Cleared first so that no field of view left by earlier loading can be mistaken for the
    // file's.
    config::FloorState().options = {};
    config::LoadPlotOptions(config::kChartMode);
    std::filesystem::current_path(here);
    // Only the field of view comes from the file: Options() sets the south limit to -90 and takes
    // every layer from letters, which must hold one character for each layer.
    config::PlotOptions o = charttest::Options(config::OptionsInForce().fieldOfView, letters);
    return o;
}

// The index of the first pixel that differs, or -1.
long FirstDifference(const std::string& a, const std::string& b) {
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) {
            return static_cast<long>(i);
        }
    }
    // With equal beginnings but different lengths the answer is the shorter length, so "abc"
    // against "abcd" gives 3. In a picture 640 wide, index 1290 means x = 1290 % 640 = 10, y =
    // 1290 / 640 = 2.
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()));
}

TEST_F(Export, ConstellationChartIsTheTutorsChart) {
    const Result r = RunExport(kData + "--constellation ori --out ori.png");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    hosts::IndexedImage image;
    ASSERT_TRUE(hosts::ReadIndexedPng("ori.png", &image));
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 480);
    ASSERT_EQ(image.paletteSize, 16);
    for (int c = 0; c < 16; ++c) {
        const machine::Rgb want = machine::DefaultColour(c);
        EXPECT_EQ(image.palette[c].r, want.r);
        EXPECT_EQ(image.palette[c].g, want.g);
        EXPECT_EQ(image.palette[c].b, want.b);
    }
    // Mode 4 from CONFIG.DAT, top-aligned labels, Orion (59) current.
    std::filesystem::current_path(ZEN_DATA_DIR);
    // Loaded whole rather than through Mode4With, since this chart must also match in the layers
    // the file selects.
    config::LoadPlotOptions(config::kChartMode);
    const config::PlotOptions mode4 = config::OptionsInForce();
    const std::string here = DrawHere(mode4, [] {
        // The number must be set first: centring reads the CONST.DAT record of the current
        // constellation.
        chart::CurrentConstellation() = 59;
        chart::CentreOnConstellation();
    });
    EXPECT_EQ(FirstDifference(image.indices, here), -1);
}

TEST_F(Export, MessierTargetIsCircledAndScaled) {
    const Result r =
        RunExport(kData + "--messier 42 --fov 30 --layers NNNNNYN --scale 2 --out m42.png");
    ASSERT_EQ(r.code, 0) << r.err;
    hosts::IndexedImage image;
    ASSERT_TRUE(hosts::ReadIndexedPng("m42.png", &image));
    ASSERT_EQ(image.width, 1280);
    ASSERT_EQ(image.height, 960);
    auto at = [&](int x, int y) { return static_cast<int>(image.indices[y * 1280 + x]); };
    // The marker of radius 5 about the centre, each pixel a 2 x 2 block.
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            EXPECT_EQ(at(2 * 320 + dx, 2 * 235 + dy), 13);
            EXPECT_EQ(at(2 * 325 + dx, 2 * 240 + dy), 13);
        }
    }
    // The object's own circle of radius 2 inside it, in green; no numbers.
    EXPECT_EQ(at(2 * 320, 2 * 242), 2);
    // One flag for each colour number, set once a pixel has that colour; pixel values must stay
    // within 0 to 15.
    std::string colours(16, '0');
    for (char c : image.indices) {
        colours[static_cast<uint8_t>(c)] = '1';
    }
    EXPECT_EQ(colours[1], '0');  // no grid
    EXPECT_EQ(colours[4], '0');  // no figures, no constellation labels
}

TEST_F(Export, StarAndPositionTargets) {
    Result r = RunExport(kData + "--star SIRIUS --fov 40 --out s.png");
    ASSERT_EQ(r.code, 0) << r.err;
    hosts::IndexedImage star;
    ASSERT_TRUE(hosts::ReadIndexedPng("s.png", &star));
    // The topmost pixel of the marker, 5 above the centre, as for a Messier target.
    EXPECT_EQ(static_cast<int>(star.indices[235 * 640 + 320]), 13);

    // --at draws no marker; "current constellation only" takes nothing
    // without --current.
    r = RunExport(kData + "--at 5.6 -1.2 --layers N11NNNN --out at.png");
    ASSERT_EQ(r.code, 0) << r.err;
    hosts::IndexedImage none;
    ASSERT_TRUE(hosts::ReadIndexedPng("at.png", &none));
    for (char c : none.indices) {
        // Leaves no room for boundaries (3, 11), figures (4, 12) or the marker (13). ASSERT ends
        // the test at the first wrong pixel instead of reporting thousands.
        ASSERT_TRUE(c == 0 || c == 7 || c == 15) << static_cast<int>(c);
    }
    r = RunExport(kData + "--at 5.6 -1.2 --layers N11NNNN --current Ori --out at2.png");
    ASSERT_EQ(r.code, 0) << r.err;
    hosts::IndexedImage ori;
    ASSERT_TRUE(hosts::ReadIndexedPng("at2.png", &ori));
    // The run names neither --mode nor --fov, so a match also shows that the program falls back on
    // the field of view of mode 4.
    const std::string here = DrawHere(Mode4With("N11NNNN"), [] {
        chart::CurrentConstellation() = 59;
        chart::SetChartCentre(5.6, -1.2);
    });
    EXPECT_EQ(FirstDifference(ori.indices, here), -1);
    // Colour 3 is the boundary colour; without this check two charts that both lack boundaries
    // would pass as equal.
    EXPECT_NE(here.find('\x03'), std::string::npos);
}

TEST_F(Export, CentredLabels) {
    const Result r =
        RunExport(kData + "--constellation Ori --centred-labels --layers NNNYNNN --out c.png");
    ASSERT_EQ(r.code, 0) << r.err;
    hosts::IndexedImage image;
    ASSERT_TRUE(hosts::ReadIndexedPng("c.png", &image));
    // DrawHere does not touch the text alignment, so what is set here holds for the drawing that
    // follows.
    gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
    const std::string here = DrawHere(Mode4With("NNNYNNN"), [] {
        chart::CurrentConstellation() = 59;
        chart::CentreOnConstellation();
    });
    EXPECT_EQ(FirstDifference(image.indices, here), -1);
    gfx::SetTextJustify(gfx::kLeftText, gfx::kTopText);
    const std::string top = DrawHere(Mode4With("NNNYNNN"), [] {
        chart::CurrentConstellation() = 59;
        chart::CentreOnConstellation();
    });
    // The same chart with top-aligned labels must differ, or the match above would not show that
    // --centred-labels has any effect.
    EXPECT_NE(FirstDifference(image.indices, top), -1);
}

TEST_F(Export, RefusalsAndFileErrors) {
    struct Case {
        const char* args;
        const char* message;
    };
    // Several cases sit just past a limit: Messier 111, field 14, mode 5, and 24 hours, which is
    // refused although 23.999 would be in range. "4x" shows that a number with trailing characters
    // is not cut to 4.
    const Case cases[] = {
        {"--out x.png", "zenthora-chart: give one of --constellation, --messier, --star, --at\n"},
        {"--constellation Ori", "zenthora-chart: give --out FILE.png, FILE.svg or FILE.pdf\n"},
        {"--constellation Xyz --out x.png", "zenthora-chart: unknown constellation Xyz\n"},
        {"--star Nosuchstar --out x.png", "zenthora-chart: unknown star Nosuchstar\n"},
        {"--messier 111 --out x.png", "zenthora-chart: --messier takes a number from 1 to 110\n"},
        {"--messier 4x --out x.png", "zenthora-chart: --messier takes a number from 1 to 110\n"},
        {"--fov 14 --messier 1 --out x.png",
         "zenthora-chart: --fov takes whole degrees from 15 to 180\n"},
        {"--mode 5 --messier 1 --out x.png", "zenthora-chart: --mode takes 1 to 4\n"},
        {"--layers YYY --messier 1 --out x.png",
         "zenthora-chart: --layers takes seven letters, one a layer (see --help), for example "
         "NAAYNYN\n"},
        {"--at 24 0 --out x.png",
         "zenthora-chart: --at takes a right ascension of 0 to 24 hours and a declination of -90 "
         "to 90 degrees\n"},
        {"--messier 1 --star Vega --out x.png",
         "zenthora-chart: give exactly one of --constellation, --messier, --star, --at\n"},
        {"--messier 1 --out x.png --bogus",
         "zenthora-chart: unknown option --bogus (see zenthora-chart --help)\n"},
        {"--messier 1 --out x.png bogus", "zenthora-chart: unknown argument bogus\n"},
        {"--messier 1 --out", "zenthora-chart: --out needs a value\n"},
        {"--at 1 1 --current Xyz --out x.png", "zenthora-chart: unknown constellation Xyz\n"},
    };
    for (const Case& c : cases) {
        const Result r = RunExport(kData + c.args);
        EXPECT_EQ(r.code, 1) << c.args;
        EXPECT_EQ(r.err, c.message) << c.args;
        // Holds for each case because no run in this test succeeds; a picture written before a
        // refusal would show up here.
        EXPECT_FALSE(std::filesystem::exists("x.png")) << c.args;
    }
    // A folder without the catalogue: the file-error report as one line of
    // the tool's, exit 1.
    std::filesystem::create_directory("empty");
    Result r = RunExport("--data empty --messier 1 --out x.png");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "zenthora-chart: Can't open file - MESSIER.DAT\n");
    // The file opens but is too short. A record is 1 + 6 + 6 = 13 bytes, so 100 bytes hold seven
    // whole ones, while Vul, number 87, would start at byte 87 * 13 = 1131. That gives the reading
    // error instead of the opening error.
    charttest::WriteBytes("empty/CONST.DAT", charttest::Bytes(100, 0x81));
    r = RunExport("--data empty --constellation Vul --out x.png");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, "zenthora-chart: Error reading file - CONST.DAT\n");
    EXPECT_FALSE(std::filesystem::exists("x.png"));
}

}  // namespace
