// Text from outside made safe to draw: one case a row.
#include "runtime/safetext.h"

#include <gtest/gtest.h>

namespace {

TEST(SafeText, InvalidBytesControlsAndDirectionMarksBecomeReplacementsAndLongTextIsCut) {
    const struct {
        std::string in;
        size_t limit;
        std::string out;
    } cases[] = {
        {"Vega", 0, "Vega"},
        {"caf\xC3\xA9", 0, "caf\xC3\xA9"},  // valid UTF-8 stays
        {"a\xFF"
         "b",
         0,
         "a\uFFFD"
         "b"},                                                // a stray byte
        {"\xC3", 0, "\uFFFD"},                                // a cut sequence
        {"\xC0\xAF", 0, "\uFFFD\uFFFD"},                      // an overlong form
        {"\xED\xA0\x80", 0, "\uFFFD\uFFFD\uFFFD"},            // a surrogate
        {"\xF4\x90\x80\x80", 0, "\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
        {"a\tb\x7F", 0,
         "a\uFFFD"
         "b\uFFFD"},  // controls
        {"\u202Eabc\u2066d\u2069\u200F", 0,
         "\uFFFD"
         "abc\uFFFD"
         "d\uFFFD\uFFFD"},
        {"abcdef", 4, "abc\u2026"},
        {"abcd", 4, "abcd"},                                // exactly the limit: whole
        {"\xC3\xA9\xC3\xA9\xC3\xA9", 2, "\xC3\xA9\u2026"},  // characters, not bytes
    };
    for (const auto& c : cases) {
        EXPECT_EQ(runtime::SafeText(c.in, c.limit), c.out) << c.in;
    }
}

}  // namespace
