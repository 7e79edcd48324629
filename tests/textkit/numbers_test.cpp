// The toolkit's conversions between numbers and text.
#include "textkit/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NumberText, WholeNumbers) {
    EXPECT_EQ(tk::IntToText(0), "0");
    EXPECT_EQ(tk::IntToText(-90), "-90");
    EXPECT_EQ(tk::IntToText(180), "180");
    // The second argument is a minimum width: 7 gets two blanks on its left to fill three columns,
    // while -1234 below is longer than that and comes out whole.
    EXPECT_EQ(tk::IntToText(7, 3), "  7");
    EXPECT_EQ(tk::IntToText(-1234, 3), "-1234");
}

TEST(NumberText, RealsWithFixedDecimals) {
    EXPECT_EQ(tk::RealToText(5.0, 2), "5.00");
    EXPECT_EQ(tk::RealToText(1.0, 2), "1.00");
    EXPECT_EQ(tk::RealToText(3.456, 2), "3.46");
    // The value rounds to zero at two decimals, and the minus sign goes with it, so no "-0.00"
    // comes out.
    EXPECT_EQ(tk::RealToText(-0.001, 2), "0.00");
    EXPECT_EQ(tk::RealToText(-2.5, 1), "-2.5");
    EXPECT_EQ(tk::RealToText(66.6, 0), "67");
    EXPECT_EQ(tk::RealToText(2.0, 6, 2), "  2.00");
}

TEST(NumberText, TextToInteger) {
    // A "$" after the optional sign marks hexadecimal: "$6E" is 6 * 16 + 14 = 110. The limits are
    // those of 32 bits even where long is wider, so 2147483648 fails and -2147483648 passes.
    struct Case {
        const char* text;
        bool ok;
        long value;
    } cases[] = {
        {"12", true, 12},
        {"-5", true, -5},
        {"+7", true, 7},
        {"$6E", true, 110},
        {"$ff", true, 255},
        {"-$10", true, -16},
        {"", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"1 2", false, 0},
        {"M1", false, 0},
        {"12a", false, 0},
        {"2147483647", true, 2147483647L},
        {"2147483648", false, 0},
        {"-2147483648", true, -2147483648L},
        {"1.5", false, 0},
    };
    for (const Case& c : cases) {
        // No row expects -999, so finding it afterwards shows that the conversion wrote nothing.
        long value = -999;
        EXPECT_EQ(tk::TextToInteger(c.text, &value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        } else {
            EXPECT_EQ(value, -999) << c.text << ": a failed conversion leaves the value";
        }
    }
}

TEST(NumberText, TextToReal) {
    // Digits may be missing on one side of the point but not on both. A leading blank, an exponent
    // without digits and a number too large for a double ("1e999") all fail.
    struct Case {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"3", true, 3.0},       {"0.5", true, 0.5}, {".5", true, 0.5},    {"3.", true, 3.0},
        {"-1.25", true, -1.25}, {"+4", true, 4.0},  {"1e2", true, 100.0}, {"", false, 0},
        {"+", false, 0},        {"-", false, 0},    {".", false, 0},      {"1.2.3", false, 0},
        {"1e", false, 0},       {"a", false, 0},    {" 1", false, 0},     {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        double value = -999.0;
        EXPECT_EQ(tk::TextToReal(c.text, &value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -999.0) << c.text;
    }
}

}  // namespace
