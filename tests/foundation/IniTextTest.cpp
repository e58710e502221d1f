/*
 * Checks ParseIniText on a small text that mixes well-formed and malformed lines, asking for one
 * key's value, for a section's keys and for the section names. Output variables are reused from
 * call to call, so the expectations also show what a later call does to earlier results. The last
 * test covers line ends and the length argument, which has to count the terminating zero.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "foundation/IniText.h"

namespace initext_test {

// "[C" opens section C even without its bracket, while "[ ]" gives no section, and ";x=0", "x 1"
// and "=5" give no key. The last line has no line break, so the terminating zero is what ends it.
constexpr char kText[] =
    "  \r\n[A]\r\n;x=0\r\nx 1\r\n=5\r\nx=1\r\n y = two words \r\n[B]\r\nx=2\r\n[ ]\r\n[C\r\nz=3";

int FullLength() { return static_cast<int>(sizeof kText); }

}  // namespace initext_test

using initext_test::FullLength;
using initext_test::kText;

TEST(IniTextTest, ValuesOfOneKey) {
    CString value = "old";
    EXPECT_TRUE(ParseIniText("B", "x", &value, nullptr, kText, FullLength()));
    EXPECT_EQ(value, "2");
    EXPECT_TRUE(ParseIniText("A", "x", &value, nullptr, kText, FullLength()));
    EXPECT_EQ(value, "1");
    EXPECT_TRUE(ParseIniText("A", "y", &value, nullptr, kText, FullLength()));
    EXPECT_EQ(value, "two words");
    EXPECT_TRUE(ParseIniText("C", "z", &value, nullptr, kText, FullLength()));
    EXPECT_EQ(value, "3");
    // Section names are compared with their letter case: "a" does not find [A].
    EXPECT_FALSE(ParseIniText("a", "x", &value, nullptr, kText, FullLength()));
    EXPECT_FALSE(ParseIniText("A", "x", &value, nullptr, nullptr, 5));
    EXPECT_FALSE(ParseIniText("A", "x", &value, nullptr, kText, 0));
}

TEST(IniTextTest, KeysAndSections) {
    std::vector<CString> keys{"old"};
    EXPECT_TRUE(ParseIniText("A", nullptr, nullptr, &keys, kText, FullLength()));
    EXPECT_EQ(keys, (std::vector<CString>{"x", "y"}));
    EXPECT_TRUE(ParseIniText(nullptr, nullptr, nullptr, &keys, kText, FullLength()));
    EXPECT_EQ(keys, (std::vector<CString>{"A", "B", "C"}));
    CString value;
    EXPECT_TRUE(ParseIniText("A", "x", &value, &keys, kText, FullLength()));
    EXPECT_EQ(value, "1");
    EXPECT_EQ(keys, (std::vector<CString>{"x", "y"}));
    // An unknown section empties the list; the x and y of the call before do not survive.
    EXPECT_FALSE(ParseIniText("D", nullptr, nullptr, &keys, kText, FullLength()));
    EXPECT_TRUE(keys.empty());
}

TEST(IniTextTest, CarriageReturnsAloneEndLines) {
    const char text[] = "[S]\rk=v\rm=w";
    const int length = static_cast<int>(sizeof text);
    CString value;
    EXPECT_TRUE(ParseIniText("S", "m", &value, nullptr, text, length));
    EXPECT_EQ(value, "w");
    // A length without the terminating zero cuts the last line short.
    EXPECT_FALSE(ParseIniText("S", "m", &value, nullptr, text, length - 1));
    EXPECT_EQ(value, "");
    // A length beyond the text's zero stops at the zero.
    EXPECT_TRUE(ParseIniText("S", "k", &value, nullptr, text, 1000));
    EXPECT_EQ(value, "v");
}
