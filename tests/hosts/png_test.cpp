// Indexed PNG files written and read back through libpng.
#include "hosts/headless/png.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

// Writes small indexed PNG files into the test's temporary folder, reads them back and compares
// size, palette and colour numbers with what went in. The expected value of an enlarged pixel
// comes from dividing its column and row by the scale, so writer and reader are checked together,
// not against a stored picture. The last test covers the failures, which both functions report by
// returning false.
TEST(IndexedPng, KeepsColourNumbersAndPaletteAndEnlarges) {
    const std::string path = ::testing::TempDir() + "png_test.png";
    const uint8_t pixels[6] = {0, 1, 15, 7, 9, 3};  // 3 x 2
    machine::Rgb palette[16];
    for (int i = 0; i < 16; ++i) {
        // Red rises and green falls with the number, so a shifted or reordered palette shows;
        // entry 15 has red 15 * 16 = 240 and green 255 - 15 = 240.
        palette[i] = machine::Rgb{static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i), 7};
    }
    ASSERT_TRUE(hosts::WriteIndexedPng(path, 3, 2, pixels, palette, 2));
    hosts::IndexedImage image;
    ASSERT_TRUE(hosts::ReadIndexedPng(path, &image));
    EXPECT_EQ(image.width, 6);
    EXPECT_EQ(image.height, 4);
    ASSERT_EQ(image.paletteSize, 16);
    EXPECT_EQ(image.palette[15].r, 240);
    EXPECT_EQ(image.palette[15].g, 240);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Whole division undoes the enlargement: target 5,3 comes from source 2,1, which is
            // pixels[5], colour 3.
            EXPECT_EQ(static_cast<uint8_t>(image.indices[y * 6 + x]), pixels[(y / 2) * 3 + x / 2])
                << x << "," << y;
        }
    }
    std::remove(path.c_str());
}

// Every enlargement the writer has its own way for (none, up to eight, more),
// on a width that is no multiple of eight and with bytes above 15, whose
// colour number is their low four bits.
TEST(IndexedPng, EnlargesEveryPixelAtEveryScale) {
    const std::string path = ::testing::TempDir() + "png_scales.png";
    constexpr int kWidth = 13;
    constexpr int kHeight = 3;
    uint8_t pixels[kWidth * kHeight];
    for (int i = 0; i < kWidth * kHeight; ++i) {
        // The cast keeps the low byte: pixel 38 is 1411, stored as 131 (0x83), and must come back
        // as colour 3.
        pixels[i] = static_cast<uint8_t>(i * 37 + 5);
    }
    machine::Rgb palette[16] = {};
    for (int scale : {1, 2, 3, 8, 9, 16}) {
        ASSERT_TRUE(hosts::WriteIndexedPng(path, kWidth, kHeight, pixels, palette, scale));
        hosts::IndexedImage image;
        ASSERT_TRUE(hosts::ReadIndexedPng(path, &image));
        // The sizes are asserted, not just expected, because the loops below index the picture by
        // them.
        ASSERT_EQ(image.width, kWidth * scale);
        ASSERT_EQ(image.height, kHeight * scale);
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                ASSERT_EQ(static_cast<uint8_t>(image.indices[y * image.width + x]),
                          pixels[(y / scale) * kWidth + x / scale] & 15)
                    << "scale " << scale << " at " << x << "," << y;
            }
        }
    }
    std::remove(path.c_str());
}

TEST(IndexedPng, ReportsFilesItCannotWriteOrRead) {
    const uint8_t pixel = 0;
    machine::Rgb palette[16] = {};
    EXPECT_FALSE(hosts::WriteIndexedPng("/nonexistent-dir/x.png", 1, 1, &pixel, palette));
    EXPECT_FALSE(hosts::WriteIndexedPng(::testing::TempDir() + "empty.png", 0, 1, &pixel, palette));
    hosts::IndexedImage image;
    EXPECT_FALSE(hosts::ReadIndexedPng("/nonexistent-dir/x.png", &image));
    const std::string notPng = ::testing::TempDir() + "not.png";
    std::FILE* f = std::fopen(notPng.c_str(), "wb");
    // This file exists and opens, so the refusal must come from its contents, unlike the missing
    // file above.
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_FALSE(hosts::ReadIndexedPng(notPng, &image));
    std::remove(notPng.c_str());
}
