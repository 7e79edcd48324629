// The title picture: PCX files written by the test, decoded onto the screen
// and compared pixel by pixel; damaged and missing files.
#include "shell/title.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "common/keys.h"
#include "common/runtime_fixture.h"
#include "common/scratch.h"
#include "gfx/screen_compare.h"
#include "shell/shell_state.h"

namespace {

using testpix::FirstDifference;
using testpix::Picture;

struct PcxFile {
    int version = 5;
    int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    int planes = 4;
    int bytesPerLine = 0;
    uint8_t palette[48] = {};
    std::vector<uint8_t> data;  // everything after the 128-byte header

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out(128 + data.size(), 0);
        out[0] = 10;
        out[1] = static_cast<uint8_t>(version);
        out[2] = 1;
        out[3] = 1;
        auto word = [&out](int at, int v) {
            out[at] = static_cast<uint8_t>(v & 0xFF);
            out[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
        };
        word(4, xmin);
        word(6, ymin);
        word(8, xmax);
        word(10, ymax);
        std::copy(palette, palette + 48, out.begin() + 16);
        out[65] = static_cast<uint8_t>(planes);
        word(66, bytesPerLine);
        std::copy(data.begin(), data.end(), out.begin() + 128);
        return out;
    }
};

// One scan line in runs of equal bytes that stay within the line.
void EncodeLine(const std::vector<uint8_t>& line, std::vector<uint8_t>* out) {
    size_t i = 0;
    while (i < line.size()) {
        size_t run = 1;
        while (i + run < line.size() && run < 63 && line[i + run] == line[i]) {
            ++run;
        }
        if (run == 1 && line[i] < 192) {
            out->push_back(line[i]);
        } else {
            out->push_back(static_cast<uint8_t>(192 + run));
            out->push_back(line[i]);
        }
        i += run;
    }
}

// A picture's scan line as planes of bytes: bit 7 - (x % 8) of byte x / 8 of
// plane p holds bit p of pixel x. Bits past the width are set in every plane.
std::vector<uint8_t> PlaneLine(int width, int bytesPerLine, int planes,
                               const std::function<int(int)>& colourAt) {
    std::vector<uint8_t> line(static_cast<size_t>(planes * bytesPerLine), 0);
    for (int p = 0; p < planes; ++p) {
        for (int x = 0; x < bytesPerLine * 8; ++x) {
            const int bit = x < width ? (colourAt(x) >> p) & 1 : 1;
            if (bit) {
                line[p * bytesPerLine + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
            }
        }
    }
    return line;
}

// Colour of pixel x from four plane bytes strings of one scan line.
int PlaneColour(const std::vector<uint8_t>& line, int bytesPerLine, int x) {
    int c = 0;
    for (int p = 0; p < 4; ++p) {
        if (line[p * bytesPerLine + x / 8] & (0x80 >> (x % 8))) {
            c |= 1 << p;
        }
    }
    return c;
}

int PatternColour(int x, int y) {
    return (x * 5 + y * 3 + x / 7) % 16;
}

class TitleTest : public RuntimeTest {
   protected:
    void SetUp() override {
        RuntimeTest::SetUp();
        shell::ResetProgramState();
        ASSERT_TRUE(scratch_.Enter("zen_title"));
    }
    void TearDown() override {
        shell::ResetProgramState();
        scratch_.Leave();
    }

    static void Write(const std::vector<uint8_t>& bytes) {
        std::ofstream out("TITLE.DAT", std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }

    // Shows TITLE.DAT, which must end the program; returns how, with stderr.
    static machine::ProgramEnd ShowExpectingEnd(std::string* err) {
        zentest::PressKey(tk::kKeyEnter);  // the key that closes the report
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        const machine::ProgramEnd end = RunToEnd([] { shell::ShowTitlePicture("TITLE.DAT"); });
        testing::internal::GetCapturedStdout();
        *err = testing::internal::GetCapturedStderr();
        return end;
    }

    zentest::ScratchFolder scratch_;
};

TEST_F(TitleTest, WidthsAreCopiedMaskedOrCutAsTheyFit) {
    const int widths[] = {100, 633, 639, 640, 700};
    for (int width : widths) {
        shell::ResetProgramState();
        machine::ResetMachine();
        PcxFile pcx;
        pcx.xmin = 3;  // the picture is always placed at the left edge
        pcx.xmax = pcx.xmin + width - 1;
        pcx.ymin = 0;
        pcx.ymax = 5;
        pcx.bytesPerLine = (width + 7) / 8;
        for (int y = 0; y <= pcx.ymax; ++y) {
            EncodeLine(
                PlaneLine(width, pcx.bytesPerLine, 4, [y](int x) { return PatternColour(x, y); }),
                &pcx.data);
        }
        Write(pcx.Bytes());
        shell::ShowTitlePicture("TITLE.DAT");
        // Fewer than 80 bytes: the bits past the width are cleared. 80 or more:
        // 80 whole bytes, so widths 633-639 show their padding bits (all set).
        const bool masked = (width + 7) / 8 < 80;
        Picture want;
        for (int y = 0; y <= 5; ++y) {
            for (int x = 0; x < std::min(640, pcx.bytesPerLine * 8); ++x) {
                if (x < width) {
                    want.Set(x, y, PatternColour(x, y));
                } else {
                    want.Set(x, y, masked ? 0 : 15);
                }
            }
        }
        EXPECT_EQ(FirstDifference(want), "") << "width " << width;
        EXPECT_EQ(machine::VideoMode(), machine::kModeGraphics);
    }
}

TEST_F(TitleTest, RunsCrossScanLinesAndACountOfZeroWritesNothing) {
    PcxFile pcx;
    pcx.xmax = 7;
    pcx.ymax = 2;
    pcx.bytesPerLine = 1;  // four bytes a scan line
    pcx.data = {
        0xC6, 0xFF,              // six bytes of FF: all of line 0 and two of line 1
        0xC0, 0x33,              // a run of none: its value byte is used up
        0x0F, 0x01,              // the rest of line 1
        0x05, 0xC1, 0xC6, 0x07,  // line 2: a literal, a run of one C6, a literal
        0x08,
    };
    Write(pcx.Bytes());
    shell::ShowTitlePicture("TITLE.DAT");
    const std::vector<uint8_t> lines[3] = {
        {0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0x0F, 0x01}, {0x05, 0xC6, 0x07, 0x08}};
    Picture want;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 8; ++x) {
            want.Set(x, y, PlaneColour(lines[y], 1, x));
        }
    }
    EXPECT_EQ(FirstDifference(want), "");
}

TEST_F(TitleTest, TheHeaderPaletteIsLoadedOnlyForVersionFive) {
    for (int version : {5, 3}) {
        shell::ResetProgramState();
        machine::ResetMachine();
        PcxFile pcx;
        pcx.version = version;
        pcx.xmax = 7;
        pcx.bytesPerLine = 1;
        for (int i = 0; i < 48; ++i) {
            pcx.palette[i] = static_cast<uint8_t>(255 - 5 * i);
        }
        pcx.data = {1, 2, 3, 4};
        Write(pcx.Bytes());
        shell::ShowTitlePicture("TITLE.DAT");
        for (int i = 0; i < 16; ++i) {
            const machine::Rgb dac = machine::DacEntry(i);
            const machine::Rgb shown = machine::ShownColour(i);
            const machine::Rgb standard = machine::DefaultColour(i);
            if (version == 5) {
                EXPECT_EQ(machine::PaletteRegister(i), i);
                EXPECT_EQ(dac.r, pcx.palette[3 * i] >> 2) << "colour " << i;
                EXPECT_EQ(dac.g, pcx.palette[3 * i + 1] >> 2) << "colour " << i;
                EXPECT_EQ(dac.b, pcx.palette[3 * i + 2] >> 2) << "colour " << i;
            } else {
                EXPECT_EQ(shown.r, standard.r) << "colour " << i;
                EXPECT_EQ(shown.g, standard.g) << "colour " << i;
                EXPECT_EQ(shown.b, standard.b) << "colour " << i;
            }
        }
    }
}

TEST_F(TitleTest, OnlyScreenRowsAreShown) {
    struct Case {
        int ymin, ymax;
    };
    for (const Case c : {Case{0, 599}, Case{470, 520}}) {
        shell::ResetProgramState();
        machine::ResetMachine();
        PcxFile pcx;
        pcx.xmax = 639;
        pcx.ymin = c.ymin;
        pcx.ymax = c.ymax;
        pcx.bytesPerLine = 80;
        for (int y = c.ymin; y <= c.ymax; ++y) {
            EncodeLine(PlaneLine(640, 80, 4, [y](int x) { return PatternColour(x, y); }),
                       &pcx.data);
        }
        Write(pcx.Bytes());
        shell::ShowTitlePicture("TITLE.DAT");
        Picture want;
        for (int y = c.ymin; y <= std::min(479, c.ymax); ++y) {
            for (int x = 0; x < 640; ++x) {
                want.Set(x, y, PatternColour(x, y));
            }
        }
        EXPECT_EQ(FirstDifference(want), "") << "rows " << c.ymin << "-" << c.ymax;
    }
}

TEST_F(TitleTest, AShortFileShowsWhatTheReadBufferStillHolds) {
    // Two scan lines of single bytes (no runs); the picture asks for 480.
    PcxFile pcx;
    pcx.xmax = 639;
    pcx.ymax = 479;
    pcx.bytesPerLine = 80;
    for (int i = 0; i < 640; ++i) {
        pcx.data.push_back(static_cast<uint8_t>((i * 37 + 11) % 192));
    }
    Write(pcx.Bytes());
    shell::ShowTitlePicture("TITLE.DAT");  // not an error: returns
    // The stream the decoder sees: the buffer's 4096 bytes over and over,
    // the file's bytes at its start and the zeros it began with after them.
    std::vector<uint8_t> buffer(4096, 0);
    std::copy(pcx.data.begin(), pcx.data.end(), buffer.begin());
    Picture want;
    for (int y = 0; y < 480; ++y) {
        std::vector<uint8_t> line(320);
        for (int j = 0; j < 320; ++j) {
            line[j] = buffer[(320 * y + j) % 4096];
        }
        for (int x = 0; x < 640; ++x) {
            want.Set(x, y, PlaneColour(line, 80, x));
        }
    }
    EXPECT_EQ(FirstDifference(want), "");
    EXPECT_EQ(machine::VideoMode(), machine::kModeGraphics);
}

TEST_F(TitleTest, AMissingFileIsReportedInTextMode) {
    std::string err;
    const machine::ProgramEnd end = ShowExpectingEnd(&err);
    EXPECT_EQ(end.code, 1);
    EXPECT_EQ(err, "ERROR\nCan't open file - TITLE.DAT\n");
    EXPECT_EQ(TextRow(0), "ERROR");
    EXPECT_EQ(TextRow(1), "Can't open file - TITLE.DAT");
    for (const std::string& e : backend.Events()) {
        EXPECT_NE(e, "mode graphics") << "the picture's mode was never set";
    }
}

TEST_F(TitleTest, ShortOrOverrunningHeadersAreReadErrors) {
    PcxFile planes5;
    planes5.planes = 5;
    planes5.xmax = 7;
    planes5.bytesPerLine = 1;
    planes5.data = std::vector<uint8_t>(5, 1);
    PcxFile tooLong;  // 4 x 986 bytes and a run's overhang exceed the line buffer
    tooLong.xmax = 639;
    tooLong.bytesPerLine = 986;
    tooLong.data = std::vector<uint8_t>(4 * 986, 1);
    std::vector<uint8_t> shortHeader = PcxFile{}.Bytes();
    shortHeader.resize(100);
    for (const std::vector<uint8_t>& file : {planes5.Bytes(), tooLong.Bytes(), shortHeader}) {
        shell::ResetProgramState();
        machine::ResetMachine();
        Write(file);
        const int openBefore = zentest::OpenFiles();
        std::string err;
        const machine::ProgramEnd end = ShowExpectingEnd(&err);
        EXPECT_EQ(end.code, 1);
        EXPECT_EQ(err, "ERROR\nError reading file - TITLE.DAT\n");
        EXPECT_EQ(TextRow(1), "Error reading file - TITLE.DAT");
        EXPECT_EQ(zentest::OpenFiles(), openBefore) << "the stop left the picture open";
    }
}

TEST_F(TitleTest, TheLongestScanLineThatFitsIsDecoded) {
    // 4 x 985 bytes plus a run of 63 starting on the last byte fill the
    // 4002-byte line buffer exactly.
    PcxFile pcx;
    pcx.xmax = 639;
    pcx.ymax = 1;
    pcx.bytesPerLine = 985;
    for (int i = 0; i < 4 * 985 - 1; ++i) {
        pcx.data.push_back(static_cast<uint8_t>(i % 2 ? 0x55 : 0x0F));
    }
    pcx.data.push_back(0xFF);  // a run of 63 bytes of AA from the line's last byte on
    pcx.data.push_back(0xAA);
    for (int i = 0; i < 4 * 985 - 62; ++i) {
        pcx.data.push_back(0x3C);
    }
    Write(pcx.Bytes());
    shell::ShowTitlePicture("TITLE.DAT");
    std::vector<uint8_t> line0(4 * 985);
    for (int i = 0; i < 4 * 985 - 1; ++i) {
        line0[i] = i % 2 ? 0x55 : 0x0F;
    }
    line0.back() = 0xAA;
    std::vector<uint8_t> line1(4 * 985, 0x3C);
    std::fill(line1.begin(), line1.begin() + 62, 0xAA);
    Picture want;
    for (int x = 0; x < 640; ++x) {
        want.Set(x, 0, PlaneColour(line0, 985, x));
        want.Set(x, 1, PlaneColour(line1, 985, x));
    }
    EXPECT_EQ(FirstDifference(want), "");
}

TEST_F(TitleTest, ADisplayThatCannotOpenIsAGraphicsFailure) {
    PcxFile pcx;
    pcx.xmax = 7;
    pcx.bytesPerLine = 1;
    pcx.data = {1, 2, 3, 4};
    Write(pcx.Bytes());
    backend.FailDisplay("No available video device");
    testing::internal::CaptureStdout();
    const machine::ProgramEnd end = RunToEnd([] { shell::ShowTitlePicture("TITLE.DAT"); });
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(end.code, 2);
    EXPECT_EQ(out,
              "Graphics error:No available video device\n"
              "    System error: 2\n"
              " - Unable to continue, program aborted -\n");
}

}  // namespace
