// The window's copy of the picture: exactly nearest neighbour at whole
// multiples, no column or row lost at any other size, edges mixed from two
// neighbours only, and a redraw of a changed part the same as a whole copy.
#include "hosts/sdl/scaler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using hosts::PictureScaler;

constexpr uint32_t kColours[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Size {
    int w, h;
};

std::string Name(Size src, Size dst) {
    return std::to_string(src.w) + "x" + std::to_string(src.h) + " -> " + std::to_string(dst.w) +
           "x" + std::to_string(dst.h);
}

std::vector<uint8_t> Noise(Size s, uint32_t seed) {
    std::vector<uint8_t> p(static_cast<size_t>(s.w) * s.h);
    for (uint8_t& c : p) {
        seed = seed * 1103515245u + 12345u;
        c = static_cast<uint8_t>((seed >> 16) & 15);
    }
    return p;
}

std::vector<uint32_t> Copy(PictureScaler& scaler, const std::vector<uint8_t>& picture, Size src,
                           Size dst) {
    scaler.SetSizes(src.w, src.h, dst.w, dst.h);
    std::vector<uint32_t> out(static_cast<size_t>(dst.w) * dst.h, 0xDEADBEEF);
    scaler.Draw(picture.data(), kColours, out.data(), dst.w, 0, 0, dst.w, dst.h);
    return out;
}

TEST(PictureScaler, AtWholeMultiplesEachPixelIsItsSourcePixel) {
    const struct {
        Size src, dst;
    } cases[] = {
        {{640, 480}, {640, 480}},  {{640, 480}, {1280, 960}}, {{640, 480}, {2560, 1920}},
        {{720, 400}, {1440, 800}}, {{720, 400}, {720, 800}},  {{720, 400}, {2160, 1600}},
    };
    for (const auto& c : cases) {
        PictureScaler scaler;
        const std::vector<uint8_t> picture = Noise(c.src, 7);
        const std::vector<uint32_t> out = Copy(scaler, picture, c.src, c.dst);
        const int kx = c.dst.w / c.src.w;
        const int ky = c.dst.h / c.src.h;
        for (int y = 0; y < c.dst.h; ++y) {
            for (int x = 0; x < c.dst.w; ++x) {
                const uint8_t want = picture[static_cast<size_t>(y / ky) * c.src.w + x / kx];
                ASSERT_EQ(out[static_cast<size_t>(y) * c.dst.w + x], kColours[want])
                    << Name(c.src, c.dst) << " at " << x << "," << y;
            }
        }
    }
}

// One lit column (or row) at a time on black: at every other size each shows
// at half strength or more somewhere (a smaller rectangle: at half the share
// of a target pixel it has), and each target pixel mixes at most the two
// neighbours it lies between.
TEST(PictureScaler, AtOtherSizesNoColumnOrRowIsLost) {
    const struct {
        Size src, dst;
    } cases[] = {
        {{720, 400}, {1280, 960}}, {{640, 480}, {1384, 1038}}, {{720, 400}, {2880, 2160}},
        {{640, 480}, {1000, 750}}, {{720, 400}, {640, 480}},   {{640, 480}, {660, 495}},
    };
    for (const auto& c : cases) {
        PictureScaler scaler;
        scaler.SetSizes(c.src.w, c.src.h, c.dst.w, c.dst.h);
        for (const bool columns : {true, false}) {
            const int count = columns ? c.src.w : c.src.h;
            const int across = columns ? c.dst.w : c.dst.h;
            const PictureScaler::Axis& axis = columns ? scaler.Across() : scaler.Down();
            for (int d = 0; d < across; ++d) {
                ASSERT_LE(axis.count[d], 2) << Name(c.src, c.dst);
            }
            for (int lit = 0; lit < count; lit += (lit < 40 ? 1 : 37)) {
                std::vector<uint8_t> picture(static_cast<size_t>(c.src.w) * c.src.h, 0);
                for (int i = 0; i < (columns ? c.src.h : c.src.w); ++i) {
                    const int x = columns ? lit : i;
                    const int y = columns ? i : lit;
                    picture[static_cast<size_t>(y) * c.src.w + x] = 15;
                }
                const std::vector<uint32_t> out = Copy(scaler, picture, c.src, c.dst);
                uint32_t brightest = 0;
                for (int d = 0; d < across; ++d) {
                    const int x = columns ? d : c.dst.w / 2;
                    const int y = columns ? c.dst.h / 2 : d;
                    brightest =
                        std::max(brightest, out[static_cast<size_t>(y) * c.dst.w + x] & 0xFF);
                }
                // Half strength, or for a smaller rectangle half its share.
                const double share = std::min(1.0, static_cast<double>(across) / count);
                ASSERT_GE(brightest, static_cast<uint32_t>(255 * share / 2) - 1)
                    << Name(c.src, c.dst) << (columns ? " column " : " row ") << lit;
            }
        }
    }
}

TEST(PictureScaler, AnEdgeHalfwayBetweenTwoPixelsIsTheirMean) {
    // Two columns to five: the enlarged picture is four wide, so the middle
    // target column lies half on each.
    PictureScaler scaler;
    const std::vector<uint8_t> picture = {0, 15};
    const std::vector<uint32_t> out = Copy(scaler, picture, {2, 1}, {5, 1});
    EXPECT_EQ(out, (std::vector<uint32_t>{0x000000, 0x000000, 0x7F7F7F, 0xFFFFFF, 0xFFFFFF}));
}

// The backend redraws only the part that shows a changed source rectangle.
TEST(PictureScaler, RedrawingTheChangedPartGivesTheWholeCopy) {
    const struct {
        Size src, dst;
    } cases[] = {
        {{640, 480}, {1280, 960}}, {{720, 400}, {1280, 960}}, {{640, 480}, {1384, 1038}},
        {{720, 400}, {640, 480}},  {{720, 400}, {333, 250}},
    };
    for (const auto& c : cases) {
        PictureScaler scaler;
        std::vector<uint8_t> picture = Noise(c.src, 3);
        std::vector<uint32_t> shown = Copy(scaler, picture, c.src, c.dst);
        // A cell of the text screen, or a few pixels of a chart, change.
        const int sx0 = 99, sx1 = 108, sy0 = 48, sy1 = 64;
        for (int y = sy0; y < sy1; ++y) {
            for (int x = sx0; x < sx1; ++x) {
                picture[static_cast<size_t>(y) * c.src.w + x] ^= 5;
            }
        }
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
        scaler.TargetColumns(sx0, sx1, &x0, &x1);
        scaler.TargetRows(sy0, sy1, &y0, &y1);
        scaler.Draw(picture.data(), kColours, shown.data(), c.dst.w, x0, y0, x1, y1);
        PictureScaler fresh;
        EXPECT_EQ(shown, Copy(fresh, picture, c.src, c.dst)) << Name(c.src, c.dst);
    }
}

}  // namespace
