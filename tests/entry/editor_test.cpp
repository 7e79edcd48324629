// The answer editor driven by queued keys: the final text, where the cursor
// stood for the last key, which cells were drawn, and the field left on screen.
#include "entry/editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/text_recorder.h"
#include "entry/entry_fixture.h"
#include "entry/field.h"
#include "machine/keyboard.h"

namespace entrytest {
namespace {

// Cell n of the field starts at kX + 8 * (n - 1), so cells 1, 2 and 3 start at 355, 363 and 371.
// The cell arithmetic in Drawn() and CursorCell() and the reference bar in Run() all rest on this
// origin and the 8-pixel cell.
constexpr int16_t kX = 355;
constexpr int16_t kY = 448;

// The 14 and the 1 come back in Run() as the text colour and the fill of the reference picture, so
// a change of look here has to be made there too.
entry::FieldStyle AnswerLook() {
    entry::FieldStyle s;
    entry::MakeFieldStyle(&s, 0, 14, 1, 1);
    return s;
}

// Every text drawn, in order (the graphics layer's record keeps only what the
// screen still shows).
zentest::TextRecorder& Recorder() {
    // One recorder lives for the whole program, which is why Run() calls Start() on it before each
    // case.
    static zentest::TextRecorder recorder;
    return recorder;
}

// The texts written since the screen was cleared, as "cell:text" joined by "|".
std::string Drawn() {
    std::string out;
    for (const gfx::TextRecord& t : Recorder().texts) {
        if (!out.empty()) {
            out += '|';
        }
        // Turns a pixel column into a cell counted from 1: x = 371 gives (371 - 355) / 8 + 1 = 3.
        // A blanked cell shows up as a space after the colon, as in "2: ".
        out += std::to_string((t.x - kX) / 8 + 1) + ":" + t.text;
    }
    return out;
}

// An edit of text in the answer field at (kX, kY), maxLength long: text
// takes the result; the key that ended it is returned.
entry::EditKey Edit(int16_t maxLength, std::string* text) {
    // The edit starts at position 1 in an editable field, with the old *text as the preset. A
    // first printable key therefore replaces that text, while a first cursor key keeps it.
    const entry::EditResult result =
        entry::EditLine(kX, kY, maxLength, 1, true, AnswerLook(), *text);
    *text = result.text;
    return result.key;
}

// Meant to be read after an edit has returned: the cursor is hidden by then, but its coordinates
// still tell where it stood for the last key.
int CursorCell() {
    return (entry::CursorX() - kX) / 8 + 1;
}

// The cases fill this by position, so the order of the members matters. The two members with
// defaults stand last so that a case may leave them out.
struct EditCase {
    const char* name;
    std::string preset;
    int16_t maxLength;
    bool insertAtStart;
    // The last key must be Enter and the edit must use up the whole list: Run() expects Enter as
    // the ending key and no key left over.
    std::vector<int> keys;
    std::string text;   // what the caller gets back
    // Counted from 1. On a full field the cursor stays on the last cell, so three letters in a
    // field of 3 give 3, not 4.
    int cell;           // the cursor's cell when the last key was read
    std::string drawn;  // every text drawn in the field, in order
    int clicks;
    // A position counted from 1. It may lie past the text, or past the field, where the cursor is
    // put on the last cell.
    uint16_t startPos = 1;
    bool editable = true;
};

class EditLineTest : public EntryTest {
   protected:
    // Runs one case on a cleared screen and checks everything it lists.
    void Run(const EditCase& c) {
        SCOPED_TRACE(c.name);
        Recorder().Start();
        gfx::ClearDevice();
        // Events left from an earlier case would otherwise be read as the first keys of this one.
        backend.ClearEvents();
        // The setting outlasts an edit, so it is set for each case instead of being taken over
        // from the one before.
        entry::SetInsertAtStart(c.insertAtStart);
        // The whole key list is queued before the edit begins, so the editor finds its next key
        // ready each time and need not wait.
        for (int k : c.keys) {
            zentest::PressKey(k);
        }
        const entry::EditResult result =
            entry::EditLine(kX, kY, c.maxLength, c.startPos, c.editable, AnswerLook(), c.preset);
        EXPECT_EQ(result.key, tk::kKeyEnter);
        EXPECT_FALSE(result.Escaped());
        EXPECT_EQ(result.text, c.text);
        EXPECT_EQ(CursorCell(), c.cell);
        // Has to come before the reference picture below, which draws a text of its own.
        EXPECT_EQ(Drawn(), c.drawn);
        EXPECT_EQ(Clicks(), c.clicks);
        EXPECT_FALSE(entry::CursorShown());
        EXPECT_FALSE(machine::KeyPressed()) << "keys left over";

        // The field left on screen is the bar with the text and nothing else.
        const Picture shown = Screen();
        // The reference is built from a cleared screen, so anything the edit left outside the bar,
        // or a cursor still inverted in it, counts as a difference.
        gfx::ClearDevice();
        gfx::SetFillStyle(gfx::kSolidFill, 1);
        // Both corners belong to the bar: a field of 3 covers columns 355 to 379 and rows 448 to
        // 460.
        gfx::Bar(kX, kY, kX + 8 * c.maxLength, kY + 12);
        gfx::SetColor(14);
        gfx::SetTextJustify(gfx::kLeftText, gfx::kVCentreText);
        gfx::OutTextXY(kX, kY + 7, c.text);
        const Picture expected = Screen();
        // Puts the edit's picture back in place of the reference, because FirstDifference() is
        // given only the expected picture and the screen has to hold the other one.
        std::copy(shown.begin(), shown.end(), machine::Pixels());
        EXPECT_EQ(FirstDifference(expected), "");
    }
};

// Letters as key codes for the lists below. The underscore in c_ keeps it apart from c, the name
// the loops and Run() give to a case.
const int a = 'a';
const int b = 'b';
const int c_ = 'c';
const int d = 'd';
const int q = 'q';
const int x = 'x';

// How to read the drawn texts, by the first case: "1:" is the empty preset, the second "1:" is the
// first printable key clearing it, then a, b and c land in cells 1 to 3, d lands in cell 3 again,
// and Enter redraws the whole text as "1:abd". Typing at the end draws one cell, while an
// insertion inside the text redraws it from cell 1. The four clicks of the second case are F2, Up,
// Tab and Ctrl+B.
TEST_F(EditLineTest, TypingAndOverwriting) {
    const EditCase cases[] = {
        {"fourth key overwrites the last cell",
         "",
         3,
         false,
         {a, b, c_, d, tk::kKeyEnter},
         "abd",
         3,
         "1:|1:|1:a|2:b|3:c|3:d|1:abd",
         0},
        {"insert on a full field is ignored without a click; unlisted keys click",
         "",
         3,
         true,
         {a, b, c_, tk::kKeyHome, x, tk::FunctionKey(2), tk::kKeyUp, tk::kKeyTab, tk::CtrlKey('B'),
          tk::kKeyEnter},
         "abc",
         1,
         "1:|1:|1:a|2:b|3:c|1:abc",
         4},
        {"insert shifts the text right",
         "",
         5,
         true,
         {a, b, tk::kKeyHome, x, tk::kKeyEnter},
         "xab",
         2,
         "1:|1:|1:a|2:b|1:xab|1:xab",
         0},
        {"Ins switches to insert mode",
         "abc",
         5,
         false,
         {tk::kKeyRight, tk::kKeyIns, x, tk::kKeyEnter},
         "axbc",
         3,
         "1:abc|1:axbc|1:axbc",
         0},
        {"a character typed past the end leaves spaces before it",
         "",
         5,
         false,
         {tk::kKeyLeft, x, tk::kKeyEnter},
         " x",
         3,
         "1:|2:x|1: x",
         0,
         3},
    };
    for (const EditCase& c : cases) {
        Run(c);
    }
}

// Moving draws nothing, so a preset text appears just twice, at the start and on Enter. In "ab cd"
// the words start at 1 and 4: word right goes from 1 to 4 and then to 6, just after the text, if
// the field has a sixth cell. Word left goes from 5 to 4, and from 4 to 1.
TEST_F(EditLineTest, CursorMovement) {
    const EditCase cases[] = {
        {"End on a full field stays on the last cell",
         "",
         3,
         false,
         {a, b, c_, tk::kKeyHome, tk::kKeyEnd, tk::kKeyEnter},
         "abc",
         3,
         "1:|1:|1:a|2:b|3:c|1:abc",
         0},
        {"End goes just after a shorter text",
         "",
         3,
         false,
         {a, tk::kKeyHome, tk::kKeyEnd, tk::kKeyEnter},
         "a",
         2,
         "1:|1:|1:a|1:a",
         0},
        {"Left stops at 1, Right just after the text",
         "ab",
         5,
         false,
         {tk::kKeyLeft, tk::kKeyLeft, tk::kKeyRight, tk::kKeyRight, tk::kKeyRight, tk::kKeyRight,
          tk::kKeyEnter},
         "ab",
         3,
         "1:ab|1:ab",
         0},
        {"Ctrl+D and Ctrl+S move like Right and Left",
         "ab",
         5,
         false,
         {tk::CtrlKey('D'), tk::CtrlKey('D'), tk::CtrlKey('S'), tk::kKeyEnter},
         "ab",
         2,
         "1:ab|1:ab",
         0},
        {"word right from inside a word",
         "ab cd",
         5,
         false,
         {tk::kKeyRight, tk::kKeyCtrlRight, tk::kKeyEnter},
         "ab cd",
         4,
         "1:ab cd|1:ab cd",
         0},
        {"Ctrl+F is word right; the last word goes just after the text",
         "ab cd",
         6,
         false,
         {tk::CtrlKey('F'), tk::CtrlKey('F'), tk::kKeyEnter},
         "ab cd",
         6,
         "1:ab cd|1:ab cd",
         0},
        {"word left from the last cell",
         "ab cd",
         5,
         false,
         {tk::kKeyEnd, tk::kKeyCtrlLeft, tk::kKeyEnter},
         "ab cd",
         4,
         "1:ab cd|1:ab cd",
         0},
        {"Ctrl+A is word left, across the spaces before the cursor",
         "ab cd",
         5,
         false,
         {tk::kKeyCtrlRight, tk::CtrlKey('A'), tk::kKeyEnter},
         "ab cd",
         1,
         "1:ab cd|1:ab cd",
         0},
        {"a start position past the field stands on the last cell",
         "ab",
         3,
         false,
         {tk::kKeyEnter},
         "ab",
         3,
         "1:ab|1:ab",
         0,
         9},
    };
    for (const EditCase& c : cases) {
        Run(c);
    }
}

// Removing the last character draws one space over its cell, while a deletion further left redraws
// the text from cell 1. A redrawn text is shorter than the old one, and the picture check in Run()
// shows that no old letters remain behind it. For Ctrl+T, "ab cd" with the cursor on 2 loses "b "
// and becomes "acd". A deletion with nothing to delete draws nothing.
TEST_F(EditLineTest, Deleting) {
    const EditCase cases[] = {
        {"Backspace after the text blanks the last cell",
         "",
         3,
         false,
         {a, b, tk::kKeyBackspace, tk::kKeyEnter},
         "a",
         2,
         "1:|1:|1:a|2:b|2: |1:a",
         0},
        {"Backspace inside the text closes the gap",
         "",
         3,
         false,
         {a, b, c_, tk::kKeyLeft, tk::kKeyBackspace, tk::kKeyEnter},
         "bc",
         1,
         "1:|1:|1:a|2:b|3:c|1:bc|1:bc",
         0},
        {"Ctrl+Backspace is Backspace; at position 1 it does nothing",
         "ab",
         3,
         false,
         {tk::kKeyCtrlBackspace, tk::kKeyEnd, tk::kKeyCtrlBackspace, tk::kKeyEnter},
         "a",
         2,
         "1:ab|2: |1:a",
         0},
        {"Del on the last character blanks it",
         "",
         3,
         false,
         {a, b, c_, tk::kKeyDel, tk::kKeyEnter},
         "ab",
         3,
         "1:|1:|1:a|2:b|3:c|3: |1:ab",
         0},
        {"Del past the end does nothing",
         "",
         3,
         false,
         {a, b, tk::kKeyDel, tk::kKeyEnter},
         "ab",
         3,
         "1:|1:|1:a|2:b|1:ab",
         0},
        {"Ctrl+G inside the text closes the gap",
         "abc",
         3,
         false,
         {tk::kKeyHome, tk::CtrlKey('G'), tk::kKeyEnter},
         "bc",
         1,
         "1:abc|1:bc|1:bc",
         0},
        {"Ctrl+T deletes the rest of the word and its spaces",
         "ab cd",
         5,
         false,
         {tk::kKeyRight, tk::CtrlKey('T'), tk::kKeyEnter},
         "acd",
         2,
         "1:ab cd|1:acd|1:acd",
         0},
        {"Ctrl+T past the text does nothing",
         "ab",
         5,
         false,
         {tk::kKeyEnd, tk::CtrlKey('T'), tk::kKeyEnter},
         "ab",
         3,
         "1:ab|1:ab",
         0},
        {"Ctrl+End deletes from the cursor on",
         "abc",
         3,
         false,
         {tk::kKeyRight, tk::kKeyCtrlEnd, tk::kKeyEnter},
         "a",
         2,
         "1:abc|1:a|1:a",
         0},
        {"Ctrl+Home deletes before the cursor",
         "abc",
         3,
         false,
         {tk::kKeyRight, tk::kKeyRight, tk::kKeyCtrlHome, tk::kKeyEnter},
         "c",
         1,
         "1:abc|1:c|1:c",
         0},
        {"Ctrl+Y empties the text",
         "abc",
         3,
         false,
         {tk::kKeyRight, tk::CtrlKey('Y'), tk::kKeyEnter},
         "",
         1,
         "1:abc|1:|1:",
         0},
    };
    for (const EditCase& c : cases) {
        Run(c);
    }
}

// Only a printable first key replaces the preset. In the Ctrl+Y case Right comes first, so q adds
// no further "1:" to the record. In the last case the edit starts at 2, yet a is drawn in cell 1,
// since replacing the preset also moves the cursor there; Ctrl+R then returns it to 2.
TEST_F(EditLineTest, PresetTextAndRestore) {
    const EditCase cases[] = {
        {"a first printable key replaces a preset text",
         "xyz",
         3,
         false,
         {a, tk::kKeyEnter},
         "a",
         2,
         "1:xyz|1:|1:a|1:a",
         0},
        {"a first cursor key keeps it",
         "xyz",
         3,
         false,
         {tk::kKeyRight, a, tk::kKeyEnter},
         "xaz",
         3,
         "1:xyz|2:a|1:xaz",
         0},
        {"a preset longer than the field is cut to it",
         "abcdef",
         3,
         false,
         {tk::kKeyEnter},
         "abc",
         1,
         "1:abc|1:abc",
         0},
        {"Ctrl+R brings back the refused text",
         "xyz",
         3,
         false,
         {tk::kKeyRight, tk::CtrlKey('Y'), q, tk::CtrlKey('R'), tk::kKeyEnter},
         "xyz",
         1,
         "1:xyz|1:|1:q|1:xyz|1:xyz",
         0},
        {"Ctrl+R brings back an empty start and the start position",
         "",
         3,
         false,
         {a, b, tk::CtrlKey('R'), tk::kKeyEnter},
         "",
         2,
         "1:|1:|1:a|2:b|1:|1:",
         0,
         2},
    };
    for (const EditCase& c : cases) {
        Run(c);
    }
}

// The x comes first here, yet the preset stays: in a read-only field a printable key does not
// replace it. In the second case the cursor goes 1, 2, 3, back to 2 by Backspace, and to the start
// position 1 by Ctrl+R. The one click is F2's.
TEST_F(EditLineTest, ReadOnlyFieldOnlyMovesAndRestores) {
    const EditCase cases[] = {
        {"editing keys do nothing and do not click",
         "abc",
         3,
         false,
         {x, tk::kKeyDel, tk::CtrlKey('Y'), tk::CtrlKey('T'), tk::kKeyCtrlEnd, tk::kKeyCtrlHome,
          tk::kKeyIns, tk::kKeyEnter},
         "abc",
         1,
         "1:abc|1:abc",
         0,
         1,
         false},
        {"Backspace only moves; Ctrl+R redraws; unlisted keys click",
         "abc",
         3,
         false,
         {tk::kKeyRight, tk::kKeyRight, tk::kKeyBackspace, tk::CtrlKey('R'), tk::FunctionKey(2),
          tk::kKeyEnter},
         "abc",
         1,
         "1:abc|1:abc|1:abc",
         1,
         1,
         false},
    };
    for (const EditCase& c : cases) {
        Run(c);
        // A read-only edit leaves cursor type 0, where overwrite mode leaves 1 and insert mode 3.
        EXPECT_EQ(entry::CursorType(), 0);
    }
}

TEST_F(EntryTest, StartModeAndCursorShapeFollowInsertAtStart) {
    std::string text;
    entry::SetInsertAtStart(false);
    Keys({tk::kKeyEnter});
    Edit(3, &text);
    EXPECT_EQ(entry::CursorType(), 1);
    entry::SetInsertAtStart(true);
    Keys({tk::kKeyEnter});
    Edit(3, &text);
    EXPECT_EQ(entry::CursorType(), 3);
    // The start mode is still insert from the call above, so Ins switches to overwriting and the
    // type goes from 3 to 1.
    Keys({tk::kKeyIns, tk::kKeyEnter});
    Edit(3, &text);
    EXPECT_EQ(entry::CursorType(), 1);
}

// The edit says what ended it; the key waits' shared LastKey is not its
// business, whichever key ends it.
TEST_F(EntryTest, EscapeKeepsTheEditsAndSaysSoLastKeyStaysAsItWas) {
    // 99 is neither of the keys that end the two edits, so a write to LastKey by either of them
    // would show.
    runtime::SetLastKey(99);
    entry::SetInsertAtStart(false);
    Keys({a, b, tk::kKeyEnter});
    entry::EditResult result = entry::EditLine(kX, kY, 3, 1, true, AnswerLook(), "xyz");
    EXPECT_EQ(result.key, tk::kKeyEnter);
    EXPECT_FALSE(result.Escaped());
    EXPECT_EQ(result.text, "ab");
    EXPECT_EQ(runtime::LastKey(), 99);

    // End comes first so that the letter does not replace the preset "ab". Backspace then removes
    // b, c_ makes it "ac", and Escape returns that text instead of the old one.
    Keys({tk::kKeyEnd, tk::kKeyBackspace, c_, tk::kKeyEscape});
    result = entry::EditLine(kX, kY, 3, 1, true, AnswerLook(), result.text);
    EXPECT_EQ(result.key, tk::kKeyEscape);
    EXPECT_TRUE(result.Escaped());
    EXPECT_EQ(result.text, "ac");
    EXPECT_EQ(runtime::LastKey(), 99);
}

TEST_F(EntryTest, TheCursorBlinksInTheFieldWhileTheEditorWaits) {
    std::string text;
    entry::SetInsertAtStart(false);
    Keys({a});
    int waits = 0;
    bool shownOnCellTwo = false;
    // Called when the editor waits with no input queued. Each call queues one tick, until the
    // blink shows the cursor on cell 2, just after the typed a; only then is Enter pressed. The
    // ticks stop after 19 calls.
    backend.SetStarved([&] {
        ++waits;
        if (entry::CursorShown() && entry::CursorX() == kX + 8 && entry::CursorY() == kY) {
            shownOnCellTwo = true;
            // Lower quarter of the cell, inverted over the blue fill.
            EXPECT_EQ(gfx::GetPixel(kX + 9, kY + 9), 14);
            EXPECT_EQ(gfx::GetPixel(kX + 9, kY + 11), 14);
            // Cell 2 is empty, so its pixels have the fill colour 1, and inverting the four colour
            // bits gives 15 - 1 = 14. Row 8 lies just above the overwrite cursor and keeps the
            // fill.
            EXPECT_EQ(gfx::GetPixel(kX + 9, kY + 8), 1);
            zentest::PressKey(tk::kKeyEnter);
        } else if (waits < 20) {
            backend.QueueTicks(1);
        }
    });
    entry::ResetCursorClock();
    EXPECT_EQ(Edit(3, &text), 13);
    EXPECT_TRUE(shownOnCellTwo);
    EXPECT_EQ(text, "a");
}

TEST_F(EntryTest, F1ShowsTheChosenListAndChangesNothingInTheField) {
    WriteFile("MTYPELST.DAT", "GC Globular cluster\r\nOC Open cluster\r\n");
    WriteFile("CONSTLST.DAT", "And Andromeda\r\n");
    // The pattern gives the list something to cover, so a part that is not restored shows up in
    // the comparison with this picture.
    DrawPattern();
    const Picture chart = Screen();
    std::string text = "ab";
    entry::SetInsertAtStart(false);
    entry::SetPickListKind('M');  // even where the prompt does not offer F1
    Picture withList;
    Picture afterList;
    int waits = 0;
    // The first wait is the open list's and the second the field's, after the list has closed.
    // Each picture is taken before the key that ends its wait.
    backend.SetStarved([&] {
        if (++waits == 1) {
            withList = Screen();
            zentest::PressKey('z');  // any key closes the object-type list
        } else {
            afterList = Screen();
            zentest::PressKey(tk::kKeyEnter);
        }
    });
    Keys({tk::kKeyRight, tk::kKeyF1});
    EXPECT_EQ(Edit(3, &text), 13);
    ASSERT_EQ(waits, 2);
    EXPECT_EQ(text, "ab");
    // Right moved the cursor from 1 to 2 before F1, and opening and closing the list left it
    // there.
    EXPECT_EQ(CursorCell(), 2);
    // The list's own wait does set LastKey, unlike the edit, and the z that closed it is not typed
    // into the field.
    EXPECT_EQ(runtime::LastKey(), 'z');
    EXPECT_EQ(withList[0 * 640 + 500], 14);  // the window's frame
    EXPECT_EQ(gfx::TextLog().back().text, "ab");
    // The chart is back as it was, and the field as it was before F1.
    for (int y = 0; y < 480; ++y) {
        for (int px = 0; px < 640; ++px) {
            // The field was drawn after the chart picture was taken, so its columns 355 to 379 and
            // rows 448 to 460 are compared with the picture taken while the list was open. This
            // needs a list that does not cover the field.
            const bool inField = y >= kY && y <= kY + 12 && px >= kX && px <= kX + 24;
            const Picture& want = inField ? withList : chart;
            ASSERT_EQ(afterList[y * 640 + px], want[y * 640 + px]) << px << ", " << y;
        }
    }
    EXPECT_EQ(Clicks(), 0);

    // Any other kind: F1 does nothing at all.
    entry::SetPickListKind('X');
    backend.SetStarved(nullptr);
    // Had F1 opened a list, Enter would have gone to closing it and the edit would have had no key
    // to end it.
    Keys({tk::kKeyF1, tk::kKeyEnter});
    EXPECT_EQ(Edit(3, &text), 13);
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(Clicks(), 0);
}

// While a field is edited a paste may type no more than the field holds (the
// hosts cut pasted text to this room); afterwards the room is a screen row.
TEST_F(EntryTest, APasteTypesNoMoreThanTheFieldHolds) {
    std::string text;
    int room = 0;
    // The room is read from inside the wait, since it has the field's length only while the edit
    // runs.
    backend.SetStarved([&] {
        room = machine::PasteRoom();
        zentest::PressKey(tk::kKeyEnter);
    });
    EXPECT_EQ(machine::PasteRoom(), machine::kPasteRoomOutsideFields);
    Edit(15, &text);
    EXPECT_EQ(room, 15);
    EXPECT_EQ(machine::PasteRoom(), machine::kPasteRoomOutsideFields);
    backend.SetStarved(nullptr);
}

// While a field is edited, a tap on its line (or within a line's height of
// it) is a tap where text is typed, which brings up a phone's keyboard; a tap
// anywhere else, or once the field is done, is not.
TEST_F(EntryTest, TheFieldsLineTakesTypedTextOnlyWhileItIsEdited) {
    struct Tap {
        int x, y;
        int width, height;  // the picture the host shows
        bool typing;
    };
    // The field of 15 ends at column 475, so column 600 is beside it on the same line. At half
    // size (359, 452) becomes (179, 226), which scales back to (358, 452), still on the field.
    const Tap taps[] = {
        {kX + 4, kY + 4, 640, 480, true},              // on the field
        {600, kY + 4, 640, 480, true},                 // on its line, beside it
        {kX, kY - 4, 640, 480, true},                  // a finger's width above
        {kX, kY - 20, 640, 480, false},                // the chart above the bar
        {(kX + 4) / 2, (kY + 4) / 2, 320, 240, true},  // a picture shown at half size
        {-1, -1, 640, 480, false},                     // outside the picture
    };
    std::vector<bool> seen;
    // The answers are only collected during the wait and are compared after the edit has ended.
    backend.SetStarved([&] {
        for (const Tap& t : taps) {
            seen.push_back(machine::InTypingArea(t.x, t.y, t.width, t.height));
        }
        zentest::PressKey(tk::kKeyEnter);
    });
    EXPECT_FALSE(machine::InTypingArea(kX + 4, kY + 4, 640, 480));
    std::string text;
    Edit(15, &text);
    backend.SetStarved(nullptr);
    // Also shows that the callback ran exactly once, and keeps the index into taps below within
    // its range.
    ASSERT_EQ(seen.size(), std::size(taps));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i], taps[i].typing) << taps[i].x << ", " << taps[i].y;
    }
    EXPECT_FALSE(machine::InTypingArea(kX + 4, kY + 4, 640, 480));
}

}  // namespace
}  // namespace entrytest
