// The line model the three editors share, on its own: where its policies make
// the editors differ (the end of a full field, a fresh text, what a field
// takes) and the deletions whose kind the answer line draws by.
#include "textkit/line_edit.h"

#include <gtest/gtest.h>

#include <string>

#include "textkit/keys.h"

namespace {

// Builds a line in exactly the state a case needs. The cursor counts the characters in front of
// it, so 3 with "abc" stands after the text. A line is not fresh unless asked for, because the
// first character taken would clear a fresh text.
tk::LineEdit Line(const std::string& text, int cursor, bool insert, bool fresh = false) {
    tk::LineEdit line;
    line.text = text;
    line.cursor = cursor;
    line.insert = insert;
    line.fresh = fresh;
    return line;
}

// Serves as the policy's rule for which characters a field takes. It gets the character by pointer
// but only reads it, and it ignores the line.
bool DigitsOnly(const tk::LineEdit&, char* ch) {
    return *ch >= '0' && *ch <= '9';
}

TEST(LineEdit, TypingUnderEachPolicy) {
    struct Case {
        const char* name;
        tk::LineEdit line;
        bool overwriteLast;
        bool digitsOnly;
        char ch;
        tk::Typed typed;
        std::string text;
        int cursor;
    };
    // The two rows that overwrite after a full "abc" differ only in overwriteLast: with it 'x'
    // gives "abx" and the cursor stays at 3, without it the text stays "abc".
    const Case cases[] = {
        {"insert inside the text shifts it", Line("ac", 1, true), false, false, 'b',
         tk::Typed::Shifted, "abc", 2},
        {"insert after the text goes in place", Line("ab", 2, true), false, false, 'c',
         tk::Typed::InPlace, "abc", 3},
        {"insert on a full field is refused", Line("abc", 1, true), true, false, 'x',
         tk::Typed::Refused, "abc", 1},
        {"insert after a full text is refused whatever the policy", Line("abc", 3, true), true,
         false, 'x', tk::Typed::Refused, "abc", 3},
        {"overwrite replaces the cursor's character", Line("abc", 1, false), false, false, 'x',
         tk::Typed::InPlace, "axc", 2},
        {"overwrite after a full text: the last cell takes it", Line("abc", 3, false), true, false,
         'x', tk::Typed::InPlace, "abx", 3},
        {"overwrite after a full text: refused", Line("abc", 3, false), false, false, 'x',
         tk::Typed::Refused, "abc", 3},
        {"a cursor past the text fills the gap with spaces", Line("a", 2, false), false, false, 'b',
         tk::Typed::InPlace, "a b", 3},
        {"a fresh text is cleared by the first character", Line("abc", 2, true, true), false, false,
         '7', tk::Typed::InPlace, "7", 1},
        {"a refused character leaves a fresh text as it was", Line("12", 1, true, true), false,
         true, 'x', tk::Typed::Refused, "12", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tk::LineEdit line = c.line;
        tk::LinePolicy policy;
        // With three cells "abc" is a full field, while "ab" has room for one character more.
        policy.width = 3;
        policy.overwriteLastWhenFull = c.overwriteLast;
        // Left unset, the default rule accepts the letters the other rows type.
        if (c.digitsOnly) {
            policy.takes = DigitsOnly;
        }
        EXPECT_EQ(tk::TypeCharacter(&line, c.ch, policy), c.typed);
        EXPECT_EQ(line.text, c.text);
        EXPECT_EQ(line.cursor, c.cursor);
        // A refused character must leave the line fresh, so that the next accepted one still
        // replaces the old text. An accepted one ends freshness.
        EXPECT_EQ(line.fresh, c.line.fresh && c.typed == tk::Typed::Refused);
    }
}

TEST(LineEdit, DeletionsSayWhatTheyRemoved) {
    tk::LineEdit line = Line("abc", 2, true);
    // The cursor at 2 stands on the "c", the last character, so nothing has to shift.
    EXPECT_EQ(tk::DeleteAt(&line), tk::Removed::Last);
    EXPECT_EQ(line.text, "ab");
    EXPECT_EQ(tk::DeleteAt(&line), tk::Removed::Nothing);  // after the text
    line.cursor = 1;
    // The "a" before the cursor goes and the "b" behind it moves left, hence Inside and a cursor
    // one lower.
    EXPECT_EQ(tk::DeleteBefore(&line), tk::Removed::Inside);
    EXPECT_EQ(line.text, "b");
    EXPECT_EQ(line.cursor, 0);
    EXPECT_EQ(tk::DeleteBefore(&line), tk::Removed::Nothing);
    EXPECT_EQ(line.cursor, 0);
}

TEST(LineEdit, TheCommonKeysEndFreshnessAndOthersChangeNothing) {
    tk::LineEdit line = Line("12.5", 4, true, true);
    EXPECT_FALSE(tk::EditWithKey(&line, tk::kKeyF1));
    EXPECT_TRUE(line.fresh);
    EXPECT_TRUE(tk::EditWithKey(&line, tk::kKeyHome));
    EXPECT_FALSE(line.fresh);
    EXPECT_EQ(line.cursor, 0);
    // From here the text goes "12.5", "2.5" by Del at the front, then "2." by Backspace at the
    // end. Ins finally turns insert mode off.
    EXPECT_TRUE(tk::EditWithKey(&line, tk::kKeyDel));
    EXPECT_TRUE(tk::EditWithKey(&line, tk::kKeyEnd));
    EXPECT_TRUE(tk::EditWithKey(&line, tk::kKeyBackspace));
    EXPECT_TRUE(tk::EditWithKey(&line, tk::kKeyIns));
    EXPECT_EQ(line.text, "2.");
    EXPECT_EQ(line.cursor, 2);
    EXPECT_FALSE(line.insert);
}

TEST(LineEdit, WordsAreRunsOfNonSpaces) {
    tk::LineEdit line = Line("ab cd", 1, true);
    tk::WordRight(&line);
    // The next word starts at the "c", index 3; from inside "cd" the step left stops at that same
    // index.
    EXPECT_EQ(line.cursor, 3);
    line.cursor = 4;
    tk::WordLeft(&line);
    EXPECT_EQ(line.cursor, 3);
    line.cursor = 1;
    // From index 1 the rest of the word and the space after it go together, "b " here, which joins
    // "a" to "cd".
    EXPECT_TRUE(tk::DeleteWordRight(&line));
    EXPECT_EQ(line.text, "acd");
    line.cursor = 3;
    // At the end of the text there is nothing to remove, and the result says so.
    EXPECT_FALSE(tk::DeleteWordRight(&line));
}

}  // namespace
