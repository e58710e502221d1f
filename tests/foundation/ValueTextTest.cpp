#include <gtest/gtest.h>

#include <string>

#include "foundation/ValueText.h"

TEST(ValueTextTest, IntegerTexts) {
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
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatIntText(c.value, c.reference, c.divisor, c.decimals, c.flags), c.text)
            << c.value << " " << c.decimals << " " << c.flags;
    }
}

TEST(ValueTextTest, DoubleTexts) {
    EXPECT_EQ(FormatDoubleText(12.6, 0, 1, 0, 0), "+12");
    EXPECT_EQ(FormatDoubleText(0.4, 0, 1, 0, 0), "+0");
    EXPECT_EQ(FormatDoubleText(-3.26, -2, 1, 1, 0), "-3.3");
    EXPECT_EQ(FormatDoubleText(56.9, 0, 1, -5, 0), "+00056");
    EXPECT_EQ(FormatDoubleText(0.0, 0, 1, 2, 8), " ");
    EXPECT_EQ(FormatUIntText(4294967295u, 0, 1, 0, 0), "+4294967295");
    EXPECT_EQ(GetEmptyValueText(), " \xA3\xAD");
}

TEST(ValueTextTest, HugeValuesGiveWholeTexts) {
    const CString text = FormatDoubleText(1e300, 0, 1, 2, 4);
    EXPECT_EQ(text.GetLength(), 1 + 301 + 3 + 1);
    EXPECT_EQ(text.Left(2), "+1");
    EXPECT_EQ(text.Right(4), ".00%");
    EXPECT_EQ(FormatDoubleText(1e300, 0, 1, -3, 0).GetLength(), 1 + 301);
}

TEST(ValueTextTest, CategoryMarks) {
    EXPECT_EQ(GetCategoryMarkChar(0), '~');
    EXPECT_EQ(GetCategoryMarkChar(4), '`');
    EXPECT_EQ(GetCategoryMarkChar(5), '^');
    EXPECT_EQ(GetCategoryMarkChar(-1), '^');
    EXPECT_EQ(GetCategoryMarkChar(-3), '~');
}
