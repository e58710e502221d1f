/*
 * Checks how numbers become signed display texts, for integers, unsigned values and doubles, and
 * which mark stands for a category. The value is compared with a reference for its sign, then
 * divided, and its size is printed with the wanted decimals. Rounding differs by decimals and by
 * type, so the tables pin down single cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/ValueText.h"

TEST(ValueTextTest, IntegerTexts) {
    // The sign tells how the value compares with the reference: 1150 against 1200 over 100 gives
    // "-11.50". Flag 1 blanks the plus, 2 blanks the minus, 4 adds a percent sign and 8 leaves out
    // the dash for an empty value. Negative decimals pad with zeros, so -5 turns 56 into 00056.
    struct Case {
        int value, reference, divisor;
        short decimals;
        int flags;
        const char* text;
    } cases[] = {
        {1234, 1200, 100, 2, 0, "+12.34"},
        {1150, 1200, 100, 2, 0, "-11.50"},
        {1200, 1200, 100, 2, 0, " 12.00"},
        {1234, 1200, 100, 2, 1, " 12.34"},
        {1150, 1200, 100, 2, 2, " 11.50"},
        {523, 0, 100, 2, 4, "+5.23%"},
        {-56, 0, 1, -5, 0, "-00056"},
        {5, 10, 1, 0, 0, "-5"},
        {1260, 0, 100, 0, 0, "+13"},
        {40, 0, 100, 0, 0, " －"},
        {40, 0, 100, 0, 4, " －%"},
        {40, 0, 100, 0, 12, " %"},
        {0, 5, 100, 2, 4, " －"},
        {0, 5, 100, 2, 8, " "},
        {7, 0, 0, 0, 0, "+7"},
        {7, 0, -1, 2, 0, " －"},
        {-2147483647 - 1, 0, 100, 2, 0, "-21474836.48"},
        // Quotients with more digits than shown round as printf rounds.
        {150, 0, 100, 0, 0, "+2"},
        {250, 0, 100, 0, 0, "+2"},
        {5, 0, 1000, 2, 0, "+0.01"},
        {1, 0, 3, 2, 0, "+0.33"},
        {100, 0, 4, 2, 0, "+25.00"},
        {7, 0, 8, 3, 4, "+0.875%"},
        {-7, 0, 10, 12, 0, "-0.700000000000"},
        {1234, 0, 1000, 2, 0, "+1.23"},
        {-1236, 0, 1000, 2, 0, "-1.24"},
        {1005, 0, 1000, 2, 0, "+1.00"},
        {1015, 0, 1000, 2, 0, "+1.01"},
        {996, 0, 1000, 2, 0, "+1.00"},
        {2147483647, 0, 7, 3, 0, "+306783378.143"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatIntText(c.value, c.reference, c.divisor, c.decimals, c.flags), c.text)
            << c.value << " " << c.decimals << " " << c.flags;
    }
}

TEST(ValueTextTest, DoubleTexts) {
    // With no decimals a double is cut, not rounded: 12.6 gives 12, whereas the integer 1260 over
    // 100 gives 13.
    EXPECT_EQ(FormatDoubleText(12.6, 0, 1, 0, 0), "+12");
    EXPECT_EQ(FormatDoubleText(0.4, 0, 1, 0, 0), "+0");
    // -3.26 is below the reference -2, hence the minus; with one decimal it is rounded.
    EXPECT_EQ(FormatDoubleText(-3.26, -2, 1, 1, 0), "-3.3");
    EXPECT_EQ(FormatDoubleText(56.9, 0, 1, -5, 0), "+00056");
    EXPECT_EQ(FormatDoubleText(0.0, 0, 1, 2, 8), " ");
    EXPECT_EQ(FormatUIntText(4294967295u, 0, 1, 0, 0), "+4294967295");
    EXPECT_EQ(FormatUIntText(1999, 0, 1000, 0, 0), "+1");
    EXPECT_EQ(FormatUIntText(5, 0, 1000, 2, 0), "+0.01");
    EXPECT_EQ(FormatDoubleText(9.0e15, 0, 1, 4, 0), "+9000000000000000.0000");
    EXPECT_EQ(GetEmptyValueText(), " \xA3\xAD");
}

TEST(ValueTextTest, HugeValuesGiveWholeTexts) {
    const CString text = FormatDoubleText(1e300, 0, 1, 2, 4);
    // One sign, 301 digits, three characters for the point and two decimals, and the percent sign.
    EXPECT_EQ(text.GetLength(), 1 + 301 + 3 + 1);
    EXPECT_EQ(text.Left(2), "+1");
    EXPECT_EQ(text.Right(4), ".00%");
    // Padding to three digits is a minimum and cuts nothing off.
    EXPECT_EQ(FormatDoubleText(1e300, 0, 1, -3, 0).GetLength(), 1 + 301);
}

TEST(ValueTextTest, CategoryMarks) {
    EXPECT_EQ(GetCategoryMarkChar(0), '~');
    EXPECT_EQ(GetCategoryMarkChar(4), '`');
    EXPECT_EQ(GetCategoryMarkChar(5), '^');
    // Negative categories give a mark too: -1 the same as 5, and -3 the same as 0.
    EXPECT_EQ(GetCategoryMarkChar(-1), '^');
    EXPECT_EQ(GetCategoryMarkChar(-3), '~');
}
