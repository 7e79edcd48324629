// What the program shows as text on the graphics screen, for a host that
// shows it another way too (a phone's page repeats the lines at the foot of a
// chart as its own text, which screen readers read, and magnifies a window
// drawn over the chart). The program says where these parts lie; the
// graphics layer notes each text it draws inside the answer lines' area, and
// the editor of a field says what it holds. A host asks what is shown now;
// it decides how to show it, never what it holds.
//
// Boxes are in pixels of the 640 x 480 graphics screen, x0 and y0
// inclusive, x1 and y1 exclusive. Setting a video mode forgets everything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace machine {

struct ScreenBox {
    int x0, y0, x1, y1;
};

// A text drawn in 8x8 glyphs from its top left pixel, still whole on the
// screen: every set bit of its glyphs still shows its colour.
struct ShownText {
    int x, y;
    int colour;      // 0-15
    int background;  // the colour under its first glyph where no bit is set; -1 unknown
    std::string text;
};

// The field the program edits now: its box, its text (code page 437) and
// the 0-based cell of the cursor.
struct EditedText {
    ScreenBox box;
    std::string text;
    int cursor;
    bool insert;     // the cursor inserts (a block) rather than overwrites
    int colour;      // of the text
    int background;  // of the field
};

// The area of the program's lines at the foot of a chart (prompt, answer,
// results); none after a mode is set.
void SetAnswerLines(const ScreenBox& box);
bool AnswerLines(ScreenBox* box);  // false when there is none

// The graphics layer: a text has been drawn (left, top as the glyphs lie;
// the text as drawn). Kept when it lies in the answer lines' area.
void NoteDrawnText(int left, int top, const std::string& text, int colour);
// The noted texts still whole on the screen, top to bottom, left to right.
std::vector<ShownText> ShownAnswerTexts();

// The editor: the field it edits (nullptr: none now).
void SetEditedText(const EditedText* field);
const EditedText* CurrentEditedText();  // nullptr when no field is edited

// A window the program has drawn over the graphics screen for the person to
// read (a list), for as long as it shows, and the ones before it again after.
class ReadingWindowWhile {
   public:
    explicit ReadingWindowWhile(const ScreenBox& box);
    ~ReadingWindowWhile();
    ReadingWindowWhile(const ReadingWindowWhile&) = delete;
    ReadingWindowWhile& operator=(const ReadingWindowWhile&) = delete;

   private:
    std::vector<ScreenBox> before_;
};
bool ReadingWindow(ScreenBox* box);  // the newest; false when none shows

void ResetScreenText();  // nothing noted, no areas (SetVideoMode calls it)

}  // namespace machine
