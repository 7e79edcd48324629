// Text in the 8x8 font: where each justification puts the glyphs, clipping at
// the screen's edges, the current position, and the record of texts.
#include "gfx/text.h"

#include <climits>
#include <string>
#include <vector>

#include "gfx/gfx_fixture.h"
#include "gfx/screen_compare.h"
#include "machine/fonts.h"
#include "machine/screen_text.h"

namespace {

using testpix::FirstDifference;
using testpix::Picture;

void ExpectGlyphs(Picture* p, long long left, long long top, const std::string& text, int colour) {
    for (size_t i = 0; i < text.size(); ++i) {
        const uint8_t* glyph = machine::kFont8x8[static_cast<uint8_t>(text[i])];
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                if (glyph[row] & (0x80 >> col)) {
                    p->Set(left + 8 * static_cast<long long>(i) + col, top + row, colour);
                }
            }
        }
    }
}

TEST_F(GraphicsScreenTest, JustificationPlacesTheGlyphs) {
    struct Horiz {
        int just;
        int dx;  // left edge of a 16-pixel text relative to the reference x
    };
    struct Vert {
        int just;
        int dy;  // top glyph row relative to the reference y
    };
    const Horiz horiz[] = {{gfx::kLeftText, 0}, {gfx::kCentreText, -8}, {gfx::kRightText, -15}};
    const Vert vert[] = {{gfx::kTopText, 0}, {gfx::kVCentreText, -4}, {gfx::kBottomText, -7}};
    for (const Horiz& h : horiz) {
        for (const Vert& v : vert) {
            gfx::ClearDevice();
            gfx::SetColor(10);
            gfx::SetTextJustify(h.just, v.just);
            gfx::OutTextXY(200, 150, "Ag");
            Picture want;
            ExpectGlyphs(&want, 200 + h.dx, 150 + v.dy, "Ag", 10);
            EXPECT_EQ(FirstDifference(want), "") << "justification " << h.just << "/" << v.just;
        }
    }
}

// Bounding box of the full block (219) written with one justification.
struct Box {
    int left = 640, top = 480, right = -1, bottom = -1;
};
Box BlockBox(int horiz, int vert, int x, int y) {
    gfx::ClearDevice();
    gfx::SetTextJustify(horiz, vert);
    gfx::OutTextXY(x, y, "\xDB");
    Box b;
    for (int py = 0; py < 480; ++py) {
        for (int px = 0; px < 640; ++px) {
            if (gfx::GetPixel(px, py)) {
                b.left = std::min(b.left, px);
                b.right = std::max(b.right, px);
                b.top = std::min(b.top, py);
                b.bottom = std::max(b.bottom, py);
            }
        }
    }
    return b;
}

TEST_F(GraphicsScreenTest, OneCharacterCellsOfEachJustification) {
    // The answer field writes left and vertically centred on y = 455.
    Box field = BlockBox(gfx::kLeftText, gfx::kVCentreText, 355, 455);
    EXPECT_EQ(field.left, 355);
    EXPECT_EQ(field.right, 362);
    EXPECT_EQ(field.top, 451);
    EXPECT_EQ(field.bottom, 458);
    Box top = BlockBox(gfx::kLeftText, gfx::kTopText, 5, 451);
    EXPECT_EQ(top.top, 451);
    EXPECT_EQ(top.bottom, 458);
    Box centre = BlockBox(gfx::kCentreText, gfx::kBottomText, 100, 100);
    EXPECT_EQ(centre.left, 96);
    EXPECT_EQ(centre.right, 103);
    EXPECT_EQ(centre.top, 93);
    EXPECT_EQ(centre.bottom, 100);
    Box right = BlockBox(gfx::kRightText, gfx::kTopText, 100, 100);
    EXPECT_EQ(right.left, 93);
    EXPECT_EQ(right.right, 100);
}

TEST_F(GraphicsScreenTest, TextIsClippedAtTheScreenEdges) {
    gfx::SetColor(7);
    gfx::OutTextXY(636, 476, "\xDB\xDB");  // only a 4 x 4 corner shows
    gfx::OutTextXY(-4, 10, "\xDB\xDB");    // the right half of the first block and the second
    gfx::OutTextXY(-20, -6, "ABCDE");
    gfx::OutTextXY(INT_MIN, 40, "far left");
    gfx::OutTextXY(INT_MAX, 40, "far right");
    gfx::OutTextXY(10, INT_MIN, "far up");
    gfx::SetTextJustify(gfx::kRightText, gfx::kBottomText);
    gfx::OutTextXY(INT_MIN, INT_MIN, "x");
    Picture want;
    for (int y = 476; y < 480; ++y) {
        for (int x = 636; x < 640; ++x) {
            want.Set(x, y, 7);
        }
    }
    for (int y = 10; y < 18; ++y) {
        for (int x = 0; x < 12; ++x) {
            want.Set(x, y, 7);
        }
    }
    ExpectGlyphs(&want, -20, -6, "ABCDE", 7);
    EXPECT_EQ(FirstDifference(want), "");
}

TEST_F(GraphicsScreenTest, OutTextAdvancesThePositionOnlyWhenLeftJustified) {
    gfx::SetColor(11);
    gfx::MoveTo(20, 30);
    gfx::OutText("AB");
    EXPECT_EQ(gfx::GetX(), 36);
    EXPECT_EQ(gfx::GetY(), 30);
    gfx::OutText("C");
    Picture want;
    ExpectGlyphs(&want, 20, 30, "ABC", 11);
    EXPECT_EQ(FirstDifference(want), "");

    gfx::SetTextJustify(gfx::kCentreText, gfx::kVCentreText);
    gfx::OutText("DE");
    EXPECT_EQ(gfx::GetX(), 44);
    gfx::OutTextXY(300, 300, "F");
    EXPECT_EQ(gfx::GetX(), 44) << "OutTextXY leaves the position";
    EXPECT_EQ(gfx::TextWidth("DE"), 16);
    EXPECT_EQ(gfx::TextHeight("DE"), 8);
}

TEST_F(GraphicsScreenTest, EveryTextIsRecordedUntilTheScreenIsCleared) {
    gfx::SetColor(14);
    gfx::OutTextXY(5, 451, "Enter star name (F1=list): ");
    gfx::SetColor(5);
    gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
    gfx::MoveTo(700, -3);
    gfx::OutText("Vega");  // off the screen, recorded all the same
    ASSERT_EQ(gfx::TextLog().size(), 2u);
    const gfx::TextRecord& a = gfx::TextLog()[0];
    EXPECT_EQ(a.x, 5);
    EXPECT_EQ(a.y, 451);
    EXPECT_EQ(a.colour, 14);
    EXPECT_EQ(a.horiz, gfx::kLeftText);
    EXPECT_EQ(a.vert, gfx::kTopText);
    EXPECT_EQ(a.text, "Enter star name (F1=list): ");
    const gfx::TextRecord& b = gfx::TextLog()[1];
    EXPECT_EQ(b.x, 700);
    EXPECT_EQ(b.y, -3);
    EXPECT_EQ(b.colour, 5);
    EXPECT_EQ(b.vert, gfx::kVCentreText);
    EXPECT_EQ(b.text, "Vega");

    gfx::ClearDevice();
    EXPECT_TRUE(gfx::TextLog().empty());
    gfx::OutTextXY(1, 1, "again");
    gfx::CloseGraph();
    ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
    EXPECT_TRUE(gfx::TextLog().empty()) << "starting graphics empties the record";
}

// The record holds what the screen shows, within a fixed bound: a field
// redrawn on every key at one question leaves one text, not one per key, and
// texts at ever new points stop at one per cell of the screen, the newest
// kept.
TEST_F(GraphicsScreenTest, TheRecordOfTextsStaysWithinOneScreen) {
    gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
    gfx::OutTextXY(5, 459, "Enter constellation abbreviation (F1=list): ");
    for (int key = 0; key < 400000; ++key) {
        gfx::MoveTo(355, 459);
        gfx::OutText(key % 2 == 0 ? "U" : "");  // U, Backspace, U, ...
    }
    ASSERT_EQ(gfx::TextLog().size(), 2u);
    EXPECT_EQ(gfx::TextLog()[0].text, "Enter constellation abbreviation (F1=list): ");
    EXPECT_EQ(gfx::TextLog()[1].text, "");
    gfx::SetTextJustify(gfx::kCentreText, gfx::kVCentreText);
    gfx::OutTextXY(355, 459, "Uma");  // another justification: another text
    EXPECT_EQ(gfx::TextLog().size(), 3u);

    gfx::ClearDevice();
    const int many = static_cast<int>(gfx::kTextLogBound) + 1000;
    for (int i = 0; i < many; ++i) {
        gfx::OutTextXY(i % 640, i / 640, std::to_string(i));
    }
    ASSERT_EQ(gfx::TextLog().size(), gfx::kTextLogBound);
    EXPECT_EQ(gfx::TextLog().front().text, "1000");
    EXPECT_EQ(gfx::TextLog().back().text, std::to_string(many - 1));
}

}  // namespace

namespace {

std::vector<std::string> ShownAnswers() {
    std::vector<std::string> texts;
    for (const machine::ShownText& t : machine::ShownAnswerTexts()) {
        texts.push_back(std::to_string(t.x) + "," + std::to_string(t.y) + " " + t.text);
    }
    return texts;
}

}  // namespace

// What a host may repeat as text: the texts drawn in the answer lines' area
// that still show, however they were drawn over.
TEST_F(GraphicsScreenTest, TheAnswerLinesHoldTheTextsStillShown) {
    gfx::SetColor(14);
    gfx::OutTextXY(5, 300, "a chart label");  // before there is an area: not noted
    machine::SetAnswerLines({4, 446, 640, 480});
    gfx::OutTextXY(5, 200, "above the area");
    gfx::OutTextXY(5, 463, "Wrong!");
    gfx::OutTextXY(5, 451, "Enter name: ");
    gfx::OutTextXY(5, 473, "Press any key");
    EXPECT_EQ(ShownAnswers(), (std::vector<std::string>{"5,451 Enter name: ", "5,463 Wrong!",
                                                        "5,473 Press any key"}));
    // A bar over a text, another text over one, each hides it.
    gfx::SetFillStyle(gfx::kSolidFill, 0);
    gfx::Bar(4, 470, 639, 479);
    gfx::SetColor(12);
    gfx::OutTextXY(5, 463, "Correct!");
    EXPECT_EQ(ShownAnswers(), (std::vector<std::string>{"5,451 Enter name: ", "5,463 Correct!"}));
    // A new mode forgets the area and its texts.
    ASSERT_EQ(gfx::InitGraph(), gfx::kGrOk);
    EXPECT_TRUE(ShownAnswers().empty());
    gfx::OutTextXY(5, 463, "Wrong!");
    EXPECT_TRUE(ShownAnswers().empty());
}
