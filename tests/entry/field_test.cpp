// Field geometry, field drawing and the blinking cursor.
#include "entry/field.h"

#include <gtest/gtest.h>

#include "entry/editor.h"
#include "entry/entry_fixture.h"
#include "runtime/runtime_state.h"

namespace entrytest {
namespace {

using entry::FieldRect;
using entry::FieldStyle;

// Both corners belong to the rectangle, so a field from x 355 to 379 is 25 pixels wide, not 24.
FieldRect Rect(int16_t x1, int16_t y1, int16_t x2, int16_t y2) {
    FieldRect r;
    entry::MakeFieldRect(&r, x1, y1, x2, y2);
    return r;
}

// Placement 0 starts the text at the left edge, so with this look the cell at position n begins at
// x1 + 8 * (n - 1).
FieldStyle AnswerLook() {
    FieldStyle s;
    entry::MakeFieldStyle(&s, 0, 14, 1, 1);
    return s;
}

// The values in each record differ from one another, so two swapped fields would show. The -5 and
// the 300 also need a signed type wider than a byte.
TEST(FieldRecords, KeepTheirValuesInOrder) {
    FieldStyle s;
    entry::MakeFieldStyle(&s, 3, 14, 1, 2);
    EXPECT_EQ(s.placement, 3);
    EXPECT_EQ(s.textColour, 14);
    EXPECT_EQ(s.fillColour, 1);
    EXPECT_EQ(s.fillPattern, 2);
    const FieldRect r = Rect(-5, 7, 300, 9);
    EXPECT_EQ(r.x1, -5);
    EXPECT_EQ(r.y1, 7);
    EXPECT_EQ(r.x2, 300);
    EXPECT_EQ(r.y2, 9);
}

// The first two members are passed to PlaceFieldText; x and cells are what it must return.
struct PlaceCase {
    uint8_t placement;
    uint16_t maxChars;
    int16_t x;
    int16_t cells;
};

// A field 64 pixels wide: eight cells.
TEST(PlaceFieldText, StartAndCellsForEachPlacement) {
    const FieldRect r = Rect(100, 10, 163, 22);
    // With more characters than cells the cells count; no characters still
    // places one cell.
    const PlaceCase cases[] = {
        {0, 3, 100, 8},  {1, 3, 120, 8}, {2, 3, 140, 8},  {3, 3, 104, 7},
        {4, 3, 136, 7},  {5, 3, 101, 8}, {6, 3, 139, 8},  {9, 3, 100, 8},
        {1, 20, 100, 8}, {2, 0, 156, 8}, {4, 20, 104, 7},
    };
    // With three characters the text takes 24 of the 64 pixels and leaves 40: placement 1 puts
    // half of that before it (120), placement 2 all of it (140). Placements 3 and 4 keep 4 pixels
    // free at each side, which leaves 56 pixels or 7 cells; 5 and 6 move in by one pixel and still
    // report 8. Placement 9 acts like 0. Twenty characters are limited to the cells, so the
    // centred text starts at 100.
    for (const PlaceCase& c : cases) {
        const entry::TextStart t = entry::PlaceFieldText(r, c.placement, c.maxChars);
        EXPECT_EQ(t.x, c.x) << "placement " << int{c.placement} << " max " << c.maxChars;
        EXPECT_EQ(t.cells, c.cells) << "placement " << int{c.placement} << " max " << c.maxChars;
    }
}

TEST(LocateCell, PositionsOfTheAnswerField) {
    // The three-character answer field spans 25 pixels.
    const FieldRect r = Rect(355, 448, 379, 460);
    struct {
        uint16_t position;
        int16_t x;
    } cases[] = {{1, 355}, {2, 363}, {3, 371}, {4, 371}, {200, 371}, {0, 371}};
    // Positions count from 1, so position 2 is 355 + 8 = 363. Those past the last cell, and 0 as
    // well, end up on the last cell at 371 and not outside the field.
    for (const auto& c : cases) {
        const entry::CellSpot s = entry::LocateCell(r, 0, c.position, 3);
        EXPECT_EQ(s.x, c.x) << "position " << c.position;
        EXPECT_EQ(s.y, 448);
        EXPECT_EQ(s.cells, 3);
    }
}

TEST(LocateCell, ACellCrossingTheRightEdgeMovesOneCellLeft) {
    // 24 pixels with a one-pixel inset: the last cell would end on x2 + 1.
    const FieldRect r = Rect(100, 0, 123, 12);
    EXPECT_EQ(entry::LocateCell(r, 5, 1, 3).x, 101);
    EXPECT_EQ(entry::LocateCell(r, 5, 2, 3).x, 109);
    // Position 3 would start at 101 + 16 = 117 and run to 124, past the edge at 123. Moved back by
    // 8 it lands on 109, the same spot as position 2.
    EXPECT_EQ(entry::LocateCell(r, 5, 3, 3).x, 109);
}

TEST_F(EntryTest, DrawFieldTextFillsTheFieldAndCutsTheTextToItsCells) {
    DrawPattern();
    const Picture before = Screen();
    const FieldRect r = Rect(355, 448, 379, 460);
    entry::DrawFieldText("abcdef", r, AnswerLook());
    ASSERT_FALSE(gfx::TextLog().empty());
    const gfx::TextRecord& t = gfx::TextLog().back();
    EXPECT_EQ(t.text, "abc");
    EXPECT_EQ(t.x, 355);
    // The middle row of 448 to 460 is 454; the text is anchored one row below it.
    EXPECT_EQ(t.y, 455);
    EXPECT_EQ(t.colour, 14);
    EXPECT_EQ(t.horiz, gfx::kLeftText);
    EXPECT_EQ(t.vert, gfx::kVCentreText);
    // The bar covers the rectangle exactly; glyph rows stay within it.
    EXPECT_EQ(gfx::GetPixel(355, 448), 1);
    EXPECT_EQ(gfx::GetPixel(379, 460), 1);
    // The pattern has colours 4, 4 and 15 at these three neighbours, none of them the fill colour
    // 1, so a bar one pixel too large would be noticed.
    EXPECT_EQ(gfx::GetPixel(380, 460), before[460 * 640 + 380]);
    EXPECT_EQ(gfx::GetPixel(354, 448), before[448 * 640 + 354]);
    EXPECT_EQ(gfx::GetPixel(379, 461), before[461 * 640 + 379]);
}

TEST_F(EntryTest, DrawFieldCharRedrawsOnlyItsCell) {
    const FieldRect r = Rect(355, 448, 379, 460);
    entry::DrawFieldText("abc", r, AnswerLook());
    const Picture field = Screen();
    // The position comes before the maximum here, while LocateCursor takes the maximum first.
    entry::DrawFieldChar('x', r, AnswerLook(), 2, 3);
    const gfx::TextRecord& t = gfx::TextLog().back();
    EXPECT_EQ(t.text, "x");
    EXPECT_EQ(t.x, 363);
    EXPECT_EQ(t.y, 455);
    for (int y = 440; y < 470; ++y) {
        for (int x = 340; x < 400; ++x) {
            // Cell 2 covers x 363 to 370 over the full height of the field; its pixels may change,
            // those around it may not.
            if (x >= 363 && x <= 370 && y >= 448 && y <= 460) {
                continue;
            }
            ASSERT_EQ(gfx::GetPixel(x, y), field[y * 640 + x]) << x << ", " << y;
        }
    }
    // Drawing the old character back gives the old field.
    entry::DrawFieldChar('b', r, AnswerLook(), 2, 3);
    EXPECT_EQ(FirstDifference(field), "");
}

// Which rows of the 12-row cell each cursor type inverts.
TEST_F(EntryTest, ShowInvertsTheCursorRowsAndHideLeavesEveryPixelAsItWas) {
    DrawPattern();
    const FieldRect r = Rect(355, 448, 379, 460);
    entry::DrawFieldText("abc", r, AnswerLook());
    const Picture before = Screen();
    struct {
        uint16_t type;
        int firstRow;
    } cases[] = {{1, 9}, {2, 5}, {3, 0}, {7, 0}};
    // The cell is 12 rows high but the field has 13, so row 460 stays as it was for each type.
    // Type 1 inverts rows 457 to 459, type 2 rows 453 to 459, and type 7 behaves like 3 and takes
    // the whole cell.
    for (const auto& c : cases) {
        entry::SetCursorType(c.type);
        EXPECT_EQ(entry::LocateCursor(r, 3, 2, AnswerLook()), 3);
        entry::ShowCursor();
        EXPECT_TRUE(entry::CursorShown());
        for (int y = 0; y < 480; ++y) {
            for (int x = 0; x < 640; ++x) {
                const int old = before[y * 640 + x];
                const bool inverted = x >= 363 && x <= 370 && y >= 448 + c.firstRow && y <= 459;
                // Inverting takes the colour from 15, so text colour 14 and fill colour 1 change
                // places.
                ASSERT_EQ(gfx::GetPixel(x, y), inverted ? 15 - old : old)
                    << "type " << c.type << " at " << x << ", " << y;
            }
        }
        entry::ShowCursor();  // already shown: nothing more happens
        // Shows do not nest: one hide after two shows must bring back the picture, and the further
        // hide below must change nothing.
        entry::HideCursor();
        EXPECT_FALSE(entry::CursorShown());
        EXPECT_EQ(FirstDifference(before), "") << "type " << c.type;
        entry::HideCursor();
        EXPECT_EQ(FirstDifference(before), "") << "type " << c.type;
    }
}

TEST_F(EntryTest, NoCursorWithTypeZeroOrWithoutMemoryForTheCell) {
    DrawPattern();
    const Picture before = Screen();
    // No type has been set yet, so it is still 0 from the reset in SetUp, and a located cursor
    // alone is not enough to show one.
    entry::LocateCursor(Rect(355, 448, 379, 460), 3, 1, AnswerLook());
    entry::ShowCursor();  // type 0
    EXPECT_FALSE(entry::CursorShown());
    EXPECT_EQ(FirstDifference(before), "");

    entry::SetCursorType(3);
    // The cell at position 1 is 8 by 12 pixels. Free memory equal to its image size is the largest
    // amount that must still be refused.
    machine::SetMaxAvail(gfx::ImageSize(355, 448, 362, 459));  // not larger than the image
    entry::ShowCursor();
    EXPECT_FALSE(entry::CursorShown());
    EXPECT_EQ(FirstDifference(before), "");

    // The refused show must leave nothing behind that blocks a later one once memory is there.
    machine::SetMaxAvail(600000);
    entry::ShowCursor();
    EXPECT_TRUE(entry::CursorShown());
    EXPECT_NE(FirstDifference(before), "");
}

// Polls without pause between ticks: on at phase 1, off at phase 6, round after 8.
TEST_F(EntryTest, BlinkIsOnForFiveTicksAndOffForThree) {
    DrawPattern();
    const Picture before = Screen();
    entry::SetCursorType(1);
    entry::LocateCursor(Rect(355, 448, 379, 460), 3, 1, AnswerLook());
    entry::ResetCursorClock();
    std::string seen;
    for (int tick = 1; tick <= 16; ++tick) {
        backend.AdvanceTicks(1);
        // Three polls in one tick may move the phase by one step only; if each poll counted, the
        // pattern below would run three times too fast.
        entry::CursorTick();
        entry::CursorTick();
        entry::CursorTick();
        seen += entry::CursorShown() ? '1' : '0';
    }
    // Ticks 1 to 5 are on and 6 to 8 off; tick 9 is phase 1 again, so 16 ticks make two full
    // rounds.
    EXPECT_EQ(seen, "1111100011111000");
    entry::HideCursor();
    EXPECT_EQ(FirstDifference(before), "");
}

TEST_F(EntryTest, APollAdvancesThePhaseByOneHoweverManyTicksPassed) {
    entry::SetCursorType(1);
    entry::ResetCursorClock();
    entry::CursorTick();
    EXPECT_EQ(entry::CursorPhase(), 0);  // the clock has not moved
    // Counting all 40 ticks would make five whole rounds of eight. A late poll does not catch up,
    // it takes one step from phase 0 to 1.
    backend.AdvanceTicks(40);
    entry::CursorTick();
    EXPECT_EQ(entry::CursorPhase(), 1);
    entry::CursorTick();
    EXPECT_EQ(entry::CursorPhase(), 1);
    EXPECT_TRUE(entry::CursorShown());
}

TEST_F(EntryTest, TheClockIsNotPolledWithoutACursorOrOutsideGraphics) {
    DrawPattern();
    const Picture before = Screen();
    entry::ResetCursorClock();
    // Ten ticks are more than a whole round, so a running clock would pass through phases that
    // show a cursor.
    for (int i = 0; i < 10; ++i) {
        backend.AdvanceTicks(1);
        entry::CursorTick();
    }
    EXPECT_EQ(entry::CursorPhase(), 0);

    // With a type set, the missing graphics are the one thing left to hold the clock still.
    entry::SetCursorType(3);
    runtime::FloorState().graphics = {};  // graphics not started
    for (int i = 0; i < 10; ++i) {
        backend.AdvanceTicks(1);
        entry::CursorTick();
    }
    EXPECT_EQ(entry::CursorPhase(), 0);
    EXPECT_FALSE(entry::CursorShown());
    EXPECT_EQ(FirstDifference(before), "");
}

// ReadEditKey waits for each tick instead of spinning, and blinks as it waits.
TEST_F(EntryTest, ReadEditKeyBlinksWhileItWaitsForEachTick) {
    DrawPattern();
    const FieldRect r = Rect(355, 448, 379, 460);
    entry::DrawFieldText("ab", r, AnswerLook());
    const Picture before = Screen();
    entry::SetCursorType(1);
    entry::LocateCursor(r, 3, 3, AnswerLook());
    entry::ResetCursorClock();
    std::string seen;
    // The callback runs when the key reader waits with nothing queued. It notes the cursor, then
    // supplies one tick, or F1 on the 18th wait so that the read can end.
    backend.SetStarved([&] {
        seen += entry::CursorShown() ? '1' : '0';
        if (seen.size() < 18) {
            backend.QueueTicks(1);
        } else {
            zentest::PressKey(tk::kKeyF1);
        }
    });
    entry::EditKey key = 0;
    entry::ReadEditKey(&key);
    EXPECT_EQ(key, tk::kKeyF1);
    // The first wait comes before any tick; then one wait for each tick.
    EXPECT_EQ(seen, "011111000111110001");
    EXPECT_EQ(backend.WaitCount(), 18);
    // F1 comes while the cursor is on, as the last 1 in the record shows, so the read itself has
    // to hide it before it returns.
    EXPECT_FALSE(entry::CursorShown());
    EXPECT_EQ(FirstDifference(before), "");
}

TEST_F(EntryTest, ReadEditKeyCodesOrdinaryAndExtendedKeys) {
    Keys({'a', tk::kKeyCtrlEnd, tk::kKeyEscape});
    // The low byte 0xE0 marks an extended key here. Taken as an ordinary character it would come
    // back as 224 instead of 128 plus the scan code.
    machine::PushKey(machine::BiosKey(machine::kScanUp, 0xE0));  // a grey arrow key's word
    entry::EditKey key = 0;
    entry::ReadEditKey(&key);
    EXPECT_EQ(key, 'a');
    entry::ReadEditKey(&key);
    // Extended keys are 128 plus their scan code: Ctrl+End has scan code 117, which gives 245.
    EXPECT_EQ(key, 245);
    entry::ReadEditKey(&key);
    EXPECT_EQ(key, 27);
    entry::ReadEditKey(&key);
    EXPECT_EQ(key, 128 + 0x48);
}

TEST_F(EntryTest, ClickSoundsEvenWhenErrorBeepsAreOff) {
    runtime::SetErrorBeepOn(false);
    entry::Click();
    // Clicks counts one exact tone in the backend's events, so a different pitch or length would
    // fail as well as silence.
    EXPECT_EQ(Clicks(), 1);
}

}  // namespace
}  // namespace entrytest
