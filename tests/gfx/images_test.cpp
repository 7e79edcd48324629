// Saving a rectangle of pixels and putting it back in each put mode.
#include "gfx/gfx_fixture.h"
#include "gfx/screen_compare.h"

namespace {

using testpix::FirstDifference;
using testpix::Picture;
using testpix::Screen;

// Every colour somewhere in the area, in no simple order.
void PaintPattern() {
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            // Horizontal neighbours differ by 7 or 8 and vertical ones by 3, modulo 16, so an
            // image put back even one pixel off is noticed.
            gfx::PutPixel(x, y, (x * 7 + y * 3 + x / 5) % 16);
        }
    }
}

TEST_F(GraphicsScreenTest, InvertedPutThenCopyPutRestoresEveryPixel) {
    PaintPattern();
    const Picture before = Screen();
    gfx::Image cell;
    // Both corners are included: 355 to 362 is 8 columns and 457 to 459 is 3 rows.
    gfx::GetImage(355, 457, 362, 459, &cell);  // a cursor's lowest three rows
    ASSERT_EQ(cell.width, 8);
    ASSERT_EQ(cell.height, 3);
    // Writes the complement of each saved colour, 15 - c, so a saved 6 appears as 9.
    gfx::PutImage(355, 457, cell, gfx::kNotPut);
    Picture inverted = before;
    for (int y = 457; y <= 459; ++y) {
        for (int x = 355; x <= 362; ++x) {
            inverted.Set(x, y, 15 - before.At(x, y));
        }
    }
    EXPECT_EQ(FirstDifference(inverted), "");
    // The same image serves again, so putting it inverted must not have changed what it holds.
    gfx::PutImage(355, 457, cell, gfx::kCopyPut);
    EXPECT_EQ(FirstDifference(before), "");
}

TEST_F(GraphicsScreenTest, PutModesCombineWithTheScreen) {
    // The screen starts as 1010 and the image is 0110, a pair that covers every combination of two
    // bits, so each mode gives a different result: xor 1100, or 1110, and 0010.
    gfx::SetFillStyle(gfx::kSolidFill, 0b1010);
    gfx::Bar(0, 0, 4, 0);
    gfx::PutPixel(0, 1, 0b0110);
    gfx::Image one;
    gfx::GetImage(0, 1, 0, 1, &one);
    gfx::PutImage(0, 0, one, gfx::kCopyPut);
    gfx::PutImage(1, 0, one, gfx::kXorPut);
    gfx::PutImage(2, 0, one, gfx::kOrPut);
    gfx::PutImage(3, 0, one, gfx::kAndPut);
    // The complement of the saved 0110 is 1001; the complement of the screen would have been 0101.
    gfx::PutImage(4, 0, one, gfx::kNotPut);  // the saved colour's complement, not the screen's
    EXPECT_EQ(gfx::GetPixel(0, 0), 0b0110);
    EXPECT_EQ(gfx::GetPixel(1, 0), 0b1100);
    EXPECT_EQ(gfx::GetPixel(2, 0), 0b1110);
    EXPECT_EQ(gfx::GetPixel(3, 0), 0b0010);
    EXPECT_EQ(gfx::GetPixel(4, 0), 0b1001);
}

TEST_F(GraphicsScreenTest, ImagesAcrossTheEdgeSaveZeroAndPutOnlyOnTheScreen) {
    PaintPattern();
    gfx::Image corner;
    // The area is columns 636 to 643 and rows 476 to 483, so only the image's top left 4 by 4
    // pixels lie on the screen.
    gfx::GetImage(643, 483, 636, 476, &corner);  // corners in either order
    ASSERT_EQ(corner.width, 8);
    ASSERT_EQ(corner.height, 8);
    const Picture screen = Screen();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const int want = (x < 4 && y < 4) ? screen.At(636 + x, 476 + y) : 0;
            ASSERT_EQ(corner.pixels[y * 8 + x], want) << "image pixel " << x << ", " << y;
        }
    }
    gfx::ClearDevice();
    gfx::PutImage(-4, -4, corner, gfx::kCopyPut);
    Picture want;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // With the image's corner at (-4, -4), screen pixel (x, y) takes image pixel (x + 4, y
            // + 4).
            want.Set(x, y, corner.pixels[(y + 4) * 8 + x + 4]);
        }
    }
    EXPECT_EQ(FirstDifference(want), "");
}

TEST_F(GraphicsScreenTest, ImageSizeIsThePlanarCopysBytes) {
    // Four bytes of sides, then four planes of whole bytes per row.
    EXPECT_EQ(gfx::ImageSize(355, 457, 362, 459), 4 + 4 * 1 * 3);
    // 221 columns need 28 bytes per row in each plane, as 27 bytes hold only 216.
    EXPECT_EQ(gfx::ImageSize(410, 0, 630, 450), 4 + 4 * 28 * 451);
    EXPECT_EQ(gfx::ImageSize(0, 0, 639, 479), 4 + 4 * 80 * 480);
    gfx::Image huge;
    gfx::GetImage(-1000, 0, 1000, 10, &huge);
    EXPECT_EQ(huge.width, 0) << "a rectangle wider than the screen is not saved";
    // Only the four bytes of sides remain when the rectangle, here 2001 columns wide, cannot be
    // saved.
    EXPECT_EQ(gfx::ImageSize(-1000, 0, 1000, 10), 4);
}

}  // namespace
