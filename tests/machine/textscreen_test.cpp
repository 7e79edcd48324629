// The text screen drawn as a VGA shows it and written out for snapshots.
#include "machine/textscreen.h"

#include <string>
#include <vector>

#include "machine/codepage.h"
#include "machine/fonts.h"
#include "machine_fixture.h"

namespace {

class TextScreenTest : public MachineTest {
   protected:
    void SetUp() override {
        MachineTest::SetUp();
        ASSERT_TRUE(machine::SetVideoMode(machine::kModeText));
        pixels.assign(machine::kTextPixelWidth * machine::kTextPixelHeight, 0xEE);
    }
    void Put(int col, int row, uint8_t ch, uint8_t attr) {
        machine::TextCells()[row * machine::kTextCols + col] = machine::TextCell{ch, attr};
    }
    uint8_t At(int x, int y) const {
        return pixels[y * machine::kTextPixelWidth + x];
    }

    std::vector<uint8_t> pixels;
};

}  // namespace

TEST_F(TextScreenTest, CellsAreNinePixelsWideWithLineCharactersJoined) {
    Put(0, 0, 0xDB, 0x1E);  // full block, yellow on blue
    Put(1, 0, 'A', 0x1E);
    Put(2, 0, 0xC4, 0x4F);  // horizontal line, white on red
    machine::RenderTextScreen(pixels.data(), false);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(At(x, 5), 14) << x;
    }
    EXPECT_EQ(At(8, 5), 14);  // block characters fill the ninth column
    // 'A' leaves the ninth column in the background colour.
    for (int y = 0; y < 16; ++y) {
        EXPECT_EQ(At(9 + 8, y), 1) << y;
    }
    // The line character's row that has its line reaches the ninth column.
    int lineRow = -1;
    for (int y = 0; y < 16; ++y) {
        if (machine::kFont8x16[0xC4][y] == 0xFF) {
            lineRow = y;
        }
    }
    ASSERT_GE(lineRow, 0);
    EXPECT_EQ(At(18 + 8, lineRow), 15);
    EXPECT_EQ(At(18 + 8, 0), 4);
    // Every pixel was drawn.
    for (uint8_t p : pixels) {
        ASSERT_LT(p, 16);
    }
}

TEST_F(TextScreenTest, CursorShapesCoverTheirScanLinesInTheForeground) {
    Put(5, 3, ' ', 0x2C);  // light red on green
    machine::SetCursorPosition(5, 3);
    struct Case {
        machine::CursorShape shape;
        int first, last;
    };
    for (const Case c :
         {Case{machine::CursorShape::Underline, 13, 14}, Case{machine::CursorShape::Half, 8, 15},
          Case{machine::CursorShape::Block, 0, 15}, Case{machine::CursorShape::Hidden, 16, 15}}) {
        machine::SetCursorShape(c.shape);
        machine::RenderTextScreen(pixels.data(), true);
        for (int line = 0; line < 16; ++line) {
            const bool on = line >= c.first && line <= c.last;
            EXPECT_EQ(At(45 + 4, 48 + line), on ? 12 : 2)
                << machine::CursorShapeName() << " line " << line;
        }
        machine::RenderTextScreen(pixels.data(), false);  // the dark phase of the blink
        EXPECT_EQ(At(45 + 4, 48 + 15), 2);
    }
}

TEST_F(TextScreenTest, DumpGivesCharactersAttributesAndCursor) {
    Put(0, 0, 'H', 0x1F);
    Put(1, 0, 0xCD, 0x1F);  // double horizontal line
    Put(79, 24, 0x01, 0x70);
    machine::SetCursorPosition(9, 4);
    machine::SetCursorShape(machine::CursorShape::Block);
    const std::string dump = machine::TextScreenDump();
    std::vector<std::string> lines;
    for (size_t start = 0; start < dump.size();) {
        const size_t end = dump.find('\n', start);
        ASSERT_NE(end, std::string::npos);
        lines.push_back(dump.substr(start, end - start));
        start = end + 1;
    }
    ASSERT_EQ(lines.size(), 52u);
    EXPECT_EQ(lines[0], "H\xE2\x95\x90" + std::string(78, ' '));
    EXPECT_EQ(lines[24], std::string(79, ' ') + "\xE2\x98\xBA");  // smiling face
    EXPECT_EQ(lines[25], "--");
    EXPECT_EQ(lines[26].substr(0, 6), "1F1F07");
    EXPECT_EQ(lines[26].size(), 160u);
    EXPECT_EQ(lines[50].substr(156), "0770");
    EXPECT_EQ(lines[51], "cursor 10 5 block");
}

TEST(CodePage, EveryCodeSurvivesTheTripThroughUtf8) {
    for (int code = 1; code < 256; ++code) {
        std::string utf8;
        machine::AppendUtf8(&utf8, static_cast<uint8_t>(code));
        std::string back;
        ASSERT_TRUE(machine::Utf8ToCp437(utf8, &back)) << code;
        ASSERT_EQ(back.size(), 1u) << code;
        // Control codes show as graphic characters and read back as those codes.
        EXPECT_EQ(static_cast<uint8_t>(back[0]), code) << code;
    }
}
