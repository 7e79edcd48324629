// The title picture read back through the tutor's own decoder.
#include "shell/title.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "hosts/headless/headless.h"
#include "machine/machine.h"
#include "pcx.h"
#include "shell/shell_state.h"
#include "title_render.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class TitlePictureTest : public ::testing::Test {
   protected:
    void SetUp() override {
        machine::ResetMachine();
        machine::Install(&backend);
        shell::ResetProgramState();
        char pattern[] = "/tmp/zen-title-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
    }

    // "" when the screen shows the picture in its colours, else the first
    // difference.
    std::string Compare(const std::vector<uint8_t>& want, const machine::Rgb palette[16]) {
        const uint8_t* px = machine::Pixels();
        for (int i = 0; i < machine::kScreenWidth * machine::kScreenHeight; ++i) {
            if (px[i] != want[i]) {
                std::ostringstream out;
                out << "pixel (" << i % 640 << ", " << i / 640 << "): expected " << int(want[i])
                    << ", got " << int(px[i]);
                return out.str();
            }
        }
        for (int c = 0; c < 16; ++c) {
            const machine::Rgb shown = machine::ShownColour(c);
            if (shown.r != palette[c].r || shown.g != palette[c].g || shown.b != palette[c].b) {
                return "colour " + std::to_string(c) + " differs";
            }
        }
        return "";
    }

    hosts::HeadlessBackend backend;
    std::filesystem::path folder;
};

TEST_F(TitlePictureTest, WrittenPictureReadsBackPixelForPixel) {
    const title::TitlePicture picture = title::RenderTitle(ZEN_DATA_DIR);
    // The picture has its parts: stars, Orion highlighted, the title in
    // yellow, the line under it in light cyan, "Press any key" in white.
    int counts[16] = {};
    for (uint8_t c : picture.pixels) {
        ++counts[c];
    }
    for (int colour : {1, 2, 3, 4, 11, 12, 14, 15}) {
        EXPECT_GT(counts[colour], 0) << colour;
    }
    const auto bytes = title::EncodePcx(640, 480, picture.pixels.data(), picture.palette);
    const std::string path = (folder / "TITLE.DAT").string();
    ASSERT_TRUE(title::WritePcx(path, bytes));
    machine::ResetMachine();
    shell::ShowTitlePicture(path);
    EXPECT_EQ(machine::VideoMode(), machine::kModeGraphics);
    EXPECT_EQ(Compare(picture.pixels, picture.palette), "");
}

TEST_F(TitlePictureTest, RunsOfEveryLengthAndEscapedBytes) {
    // Stripes whose plane bytes are long runs, runs of 63 and 64 and single
    // bytes of C0 hex and above, which must be written as runs of one.
    std::vector<uint8_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            int c = (x * 7 + y) % 16;
            if (y % 3 == 0) {
                c = 15;
            } else if (y % 3 == 1 && x < 8 * 63) {
                c = x % 8 < 2 ? 15 : 0;  // plane bytes C0 in runs of 63
            }
            pixels[y * 640 + x] = static_cast<uint8_t>(c);
        }
    }
    machine::Rgb palette[16];
    for (int c = 0; c < 16; ++c) {
        palette[c] = machine::Rgb{static_cast<uint8_t>(c * 16), static_cast<uint8_t>(255 - c * 16),
                                  static_cast<uint8_t>(c * 4)};
    }
    const std::string path = (folder / "STRIPES.DAT").string();
    ASSERT_TRUE(title::WritePcx(path, title::EncodePcx(640, 480, pixels.data(), palette)));
    shell::ShowTitlePicture(path);
    // The DAC keeps six bits: the colours come back with their low bits cleared.
    machine::Rgb shown[16];
    for (int c = 0; c < 16; ++c) {
        const machine::Rgb dac = machine::DacEntry(c);
        EXPECT_EQ(dac.r, palette[c].r >> 2);
        EXPECT_EQ(dac.g, palette[c].g >> 2);
        EXPECT_EQ(dac.b, palette[c].b >> 2);
        shown[c] = machine::ShownColour(c);
    }
    EXPECT_EQ(Compare(pixels, shown), "");
}

TEST_F(TitlePictureTest, RepositoryFileIsTheToolsOutput) {
    const std::string committed = std::string(ZEN_DATA_DIR) + "/TITLE.DAT";
    ASSERT_TRUE(std::filesystem::exists(committed)) << "make title_data writes it";
    const title::TitlePicture picture = title::RenderTitle(ZEN_DATA_DIR);
    const auto bytes = title::EncodePcx(640, 480, picture.pixels.data(), picture.palette);
    EXPECT_TRUE(ReadAll(committed) == bytes)
        << "data/TITLE.DAT is not what the title tool writes now: run make title_data";
}

}  // namespace
