/*
 * Checks CString, a byte string for GBK text, where a character takes one or two bytes and the
 * second byte can look like an ASCII letter or backslash. Lengths, indexes and search results
 * count bytes, so 乙 in 甲乙丙 is found at 2, yet searching, trimming, replacing and case folding must
 * treat a pair as one unit. Many tests run a table of inputs and expected results through one
 * loop, while others change a single string step by step, so the order of their lines matters.
 * Null pointers, negative counts and positions past the end are ordinary inputs here with defined
 * results.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/CString.h"

namespace cstring_test {

// Double-byte characters whose trail byte is an ASCII character.
static_assert(std::string_view("乗") == "\x81\x5C");  // trail '\'
// These asserts hold only if the compiler stores narrow literals as GBK. In a UTF-8 build each of
// these characters would take three bytes, and the byte offsets expected below would be wrong.
static_assert(std::string_view("亅") == "\x81\x7C");  // trail '|'
static_assert(std::string_view("乤") == "\x81\x61");  // trail 'a'
static_assert(std::string_view("丄") == "\x81\x41");  // trail 'A'

// Packs its arguments into a va_list, the only form FormatV takes. The string starts as "old" so
// that the result shows FormatV replacing the content, even for a null format.
CString FormatThroughV(const char* format, ...) {
    va_list args;
    va_start(args, format);
    CString text("old");
    text.FormatV(format, args);
    va_end(args);
    return text;
}

}  // namespace cstring_test

TEST(CStringTest, ConstructionAndConversion) {
    EXPECT_TRUE(CString(static_cast<const char*>(nullptr)).IsEmpty());
    // An explicit length wins over the embedded null, so all five bytes count.
    EXPECT_EQ(CString("ab\0cd", 5).GetLength(), 5);
    EXPECT_TRUE(CString(nullptr, 3).IsEmpty());
    EXPECT_EQ(CString('x', 3), "xxx");
    EXPECT_TRUE(CString('x', -1).IsEmpty());
    EXPECT_EQ(CString(std::string("行情")).GetLength(), 4);
    EXPECT_EQ(CString(std::string_view("abc").substr(1)), "bc");

    CString s;
    EXPECT_STREQ(static_cast<const char*>(s), "");
    // Gives the null assignment below something to clear.
    s = "abc";
    s = static_cast<const char*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    s = 'z';
    EXPECT_EQ(s, "z");
    EXPECT_EQ(s.GetAt(0), 'z');
    // Index 1 equals the length and -1 lies before the start; both read as '\0' instead of
    // touching memory outside the text.
    EXPECT_EQ(s.GetAt(1), '\0');
    EXPECT_EQ(s[-1], '\0');
    s.SetAt(5, 'q');  // ignored
    EXPECT_EQ(s, "z");
}

TEST(CStringTest, ConcatenationInEveryOrder) {
    CString a("甲");
    EXPECT_EQ(a + "乙", "甲乙");
    EXPECT_EQ("乙" + a, "乙甲");
    EXPECT_EQ(a + CString("丙"), "甲丙");
    EXPECT_EQ(a + ',', "甲,");
    EXPECT_EQ(',' + a, ",甲");
    // The appended text is the string's own buffer, which has to survive the buffer growing. One 甲
    // becomes two here and four on the next line, where only a raw pointer is passed.
    a += a;
    a += a.GetString();
    a += '!';
    EXPECT_EQ(a, "甲甲甲甲!");
}

TEST(CStringTest, ComparisonIsUnsignedByteOrder) {
    // As a signed char 0x81 would be negative and sort before 'z', so the comparison has to use
    // unsigned bytes.
    CString high("\x81\x40");
    EXPECT_TRUE(high > "z");  // 0x81 sorts after ASCII
    EXPECT_TRUE("z" < high);
    EXPECT_TRUE(CString("abc") == "abc");
    EXPECT_TRUE("abc" == CString("abc"));
    EXPECT_TRUE(CString("abc") != "abd");
    EXPECT_TRUE(CString("ab") < CString("abc"));
    EXPECT_TRUE(CString("b") >= "a");
    EXPECT_TRUE(CString("a") <= "a");
    EXPECT_TRUE(CString() == static_cast<const char*>(nullptr));
    // The result is exactly -1, 0 or 1, not just a value with the right sign.
    EXPECT_EQ(CString("a").Compare("b"), -1);
    EXPECT_EQ(CString("b").Compare("a"), 1);
    EXPECT_EQ(CString("b").Collate("b"), 0);
}

TEST(CStringTest, CompareNoCaseFoldsAsciiOnly) {
    EXPECT_EQ(CString("Hello中文").CompareNoCase("hELLO中文"), 0);
    // '_' is 0x5F, between 'A' (0x41) and 'a' (0x61). Folding to lower case puts it before the
    // letter; folding to upper case would give 1.
    EXPECT_EQ(CString("_").CompareNoCase("A"), -1);  // folds to lower case, like _stricmp
    // Trail bytes 'a' and 'A' belong to different characters.
    EXPECT_NE(CString("x乤").CompareNoCase("X丄"), 0);
}

TEST(CStringTest, CaseFoldingAndReverseKeepDoubleByteCharacters) {
    // Changing the trail byte 0x61 of 乤 to 0x41 would turn it into 丄, so folding has to step over
    // whole pairs.
    EXPECT_EQ(CString("ab乤丄yz").MakeUpper(), "AB乤丄YZ");
    EXPECT_EQ(CString("AB乤丄YZ").MakeLower(), "ab乤丄yz");
    // A pair moves as a unit; reversing single bytes would put trail bytes in front of their
    // leads.
    EXPECT_EQ(CString("ab中c乗").MakeReverse(), "乗c中ba");
    EXPECT_EQ(CString("\x81").MakeReverse(), "\x81");  // a lone lead byte
}

TEST(CStringTest, SearchesNeverHitTrailBytes) {
    const struct {
        const char* text;
        char ch;
        int find;
        int reverseFind;
    } cases[] = {
        {"乗", '\\', -1, -1},
        {"乗\\", '\\', 2, 2},
        {"C:\\乗\\x\\", '\\', 2, 7},
        {"亅|亅", '|', 2, 2},
        {"乤a", 'a', 2, 2},
        {"\x81\x40", '\x81', -1, -1},  // a lead byte is no character by itself
        {"\x81" "0", '0', 1, 1},       // a lead without trail stands alone
    };
    // In "C:\乗\x\" the backslashes stand at 2, 5 and 7, and the trail byte at 4 has the same value
    // but must not match. A backward search can't tell a trail byte from the byte alone, so it
    // depends on where the characters before it begin.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CString s(c.text);
        EXPECT_EQ(s.Find(c.ch), c.find);
        EXPECT_EQ(s.ReverseFind(c.ch), c.reverseFind);
    }
    EXPECT_EQ(CString("乗亅x|\\").FindOneOf("|\\"), 5);
    // The earliest position in the text wins, not the order of the set: 乙 at 2 comes before 丙 at
    // 4.
    EXPECT_EQ(CString("甲乙丙").FindOneOf("丙乙"), 2);
    EXPECT_EQ(CString("甲乙").FindOneOf("\xD2"), -1);  // lead byte of 乙 alone
}

TEST(CStringTest, FindTextMatchesWholeCharactersOnly) {
    CString s("乗\\a中文b");
    EXPECT_EQ(s.Find("\\a"), 2);
    // The bytes are 81 5C 61, so a plain byte search would find "\a" at 1, inside 乗.
    EXPECT_EQ(CString("乗a").Find("\\a"), -1);
    EXPECT_EQ(s.Find("文b"), 6);
    EXPECT_EQ(s.Find("\xD6"), -1);  // first byte of 中 only
    // 中 occupies bytes 4 and 5, so a search from 5 has already passed its first byte.
    EXPECT_EQ(s.Find("中", 5), -1);
    EXPECT_EQ(s.Find("中", 4), 4);
}

TEST(CStringTest, FindStartOutOfRange) {
    CString s("abca");
    EXPECT_EQ(s.Find('a', 1), 3);
    // A start equal to the length is valid but leaves no character to find; the empty text further
    // down is found there.
    EXPECT_EQ(s.Find('a', 4), -1);
    // A negative start is not clamped to 0, or the 'a' at 0 would match.
    EXPECT_EQ(s.Find('a', -1), -1);
    EXPECT_EQ(s.Find("a", 5), -1);
    EXPECT_EQ(s.Find("", 4), 4);
    EXPECT_EQ(s.Find(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(CString().Find('a'), -1);
}

TEST(CStringTest, MidLeftRightClamp) {
    const CString s("abcdef");
    // A negative start moves to 0 and keeps the whole count, so Mid(-2, 3) gives "abc" and not
    // "a". With INT_MAX as count, start plus count would overflow an int, so the count has to be
    // limited by what remains.
    const struct {
        CString result;
        const char* expected;
    } cases[] = {
        {s.Mid(-2, 3), "abc"},     {s.Mid(2, -1), ""},         {s.Mid(4, 100), "ef"},
        {s.Mid(10, 2), ""},        {s.Mid(1, INT_MAX), "bcdef"}, {s.Mid(INT_MAX, INT_MAX), ""},
        {s.Mid(3), "def"},         {s.Mid(-1), "abcdef"},      {s.Mid(7), ""},
        {s.Left(-1), ""},          {s.Left(2), "ab"},          {s.Left(100), "abcdef"},
        {s.Right(-5), ""},         {s.Right(2), "ef"},         {s.Right(100), "abcdef"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(CStringTest, InsertAndDeleteClamp) {
    CString s("abc");
    // Insert and Delete return the new length. Positions clamp to the ends, so -5 inserts in front
    // and 99 appends.
    EXPECT_EQ(s.Insert(-5, 'x'), 4);
    EXPECT_EQ(s.Insert(99, "yz"), 6);
    EXPECT_EQ(s.Insert(1, static_cast<const char*>(nullptr)), 6);
    EXPECT_EQ(s, "xabcyz");
    // A negative position deletes from the start with the full count: "xabcyz" loses "xa".
    EXPECT_EQ(s.Delete(-1, 2), 4);
    EXPECT_EQ(s, "bcyz");
    EXPECT_EQ(s.Delete(3, 100), 3);
    EXPECT_EQ(s.Delete(10), 3);
    EXPECT_EQ(s.Delete(1, -3), 3);
    EXPECT_EQ(s.Delete(1), 2);
    EXPECT_EQ(s, "by");
}

TEST(CStringTest, TrimVariants) {
    // The argument is a set of characters, not bytes or a prefix. The ideographic space is the
    // pair A1 A1, and a lone \xA1 matches neither half of it.
    const struct {
        CString result;
        const char* expected;
    } cases[] = {
        {CString(" \t\r\n a b\v\f ").Trim(), "a b"},
        {CString("  ab  ").TrimLeft(), "ab  "},
        {CString("  ab  ").TrimRight(), "  ab"},
        {CString("xxaxx").Trim('x'), "a"},
        {CString("xyaxy").Trim("yx"), "a"},
        {CString("xyaxy").TrimRight("x"), "xyaxy"},
        {CString("乗").TrimRight('\\'), "乗"},           // a trail byte stays
        {CString("a\\乗\\\\").TrimRight("\\"), "a\\乗"},
        {CString("　中　").Trim("　"), "中"},             // ideographic space
        {CString("\xA1\xA1x").TrimLeft("\xA1"), "\xA1\xA1x"},
        {CString("ab").Trim(static_cast<const char*>(nullptr)), "ab"},
        {CString(" \t ").Trim(), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.result, c.expected);
}

TEST(CStringTest, ReplaceAndRemoveCount) {
    CString path("C:\\乗\\x");
    // Bytes 2 and 5 are replaced; byte 4, the trail of 乗, stays.
    EXPECT_EQ(path.Replace('\\', '/'), 2);
    EXPECT_EQ(path, "C:/乗/x");
    EXPECT_EQ(path.Replace('x', 'x'), 0);

    // Scanning goes on behind each match and never rereads the replacement, so "aa" in "aaa"
    // matches once and replacing "a" with "aa" comes to an end. An empty or null search text
    // matches nothing, while a null replacement deletes.
    const struct {
        const char* text;
        const char* from;
        const char* to;
        int count;
        const char* result;
    } cases[] = {
        {"ababab", "ab", "x", 3, "xxx"},
        {"aaa", "aa", "b", 1, "ba"},
        {"aXa", "a", "aa", 2, "aaXaa"},
        {"乗x", "\\x", "!", 0, "乗x"},
        {"中文中", "中", "", 2, "文"},
        {"abc", "", "x", 0, "abc"},
        {"abc", nullptr, "x", 0, "abc"},
        {"abc", "b", nullptr, 1, "ac"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to), c.count);
        EXPECT_EQ(s, c.result);
    }

    CString s("乗\\a\\");
    EXPECT_EQ(s.Remove('\\'), 2);
    EXPECT_EQ(s, "乗a");
}

TEST(CStringTest, Spans) {
    EXPECT_EQ(CString("123abc").SpanIncluding("0123456789"), "123");
    EXPECT_EQ(CString("ab;cd").SpanExcluding(",;"), "ab");
    // The span ends at the real backslash at 4, not at the trail byte at 1.
    EXPECT_EQ(CString("乗ab\\c").SpanExcluding("\\"), "乗ab");
    EXPECT_EQ(CString("甲甲乙").SpanIncluding("甲"), "甲甲");
}

TEST(CStringTest, Tokenize) {
    const struct {
        const char* text;
        const char* delimiters;
        std::vector<std::string> tokens;
    } cases[] = {
        {"  a,,b;c  ", ",; ", {"a", "b", "c"}},
        {"甲、乙、、丙", "、", {"甲", "乙", "丙"}},
        {"亅|x", "|", {"亅", "x"}},
        {",,,", ",", {}},
        {"", ",", {}},
        {"a b", nullptr, {"a b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CString s(c.text);
        std::vector<std::string> tokens;
        // Tokenize reads and advances start, and sets it to -1 when no token is left. The loop
        // therefore tests start, not the token.
        int start = 0;
        for (CString token = s.Tokenize(c.delimiters, start); start != -1;
             token = s.Tokenize(c.delimiters, start)) {
            tokens.push_back(token.str());
            // Ends the test instead of looping forever if start stops advancing.
            ASSERT_LE(tokens.size(), 10u);
        }
        EXPECT_EQ(tokens, c.tokens);
    }
    // A start before the text or past its end gives an empty token and -1 at once.
    int start = -2;
    EXPECT_TRUE(CString("abc").Tokenize(",", start).IsEmpty());
    EXPECT_EQ(start, -1);
    start = 9;
    EXPECT_TRUE(CString("abc").Tokenize(",", start).IsEmpty());
    EXPECT_EQ(start, -1);
}

TEST(CStringTest, FormatTakesCStringArguments) {
    CString s;
    s.Format("%s-%d-%s-%c", CString("价格"), 42, std::string("ab"), 'z');
    EXPECT_EQ(s, "价格-42-ab-z");
    // The arguments have to be read before the old content is overwritten.
    s.Format("[%s|%s]", s, s);  // the argument is the string being formatted
    EXPECT_EQ(s, "[价格-42-ab-z|价格-42-ab-z]");
    s.AppendFormat("%05.1f", 2.5);
    EXPECT_EQ(s, "[价格-42-ab-z|价格-42-ab-z]002.5");

    // "<", 5000 x's and ">" make 5002 bytes, and %6000d pads the 7 to 6000 more, so the output
    // must grow well past a small fixed buffer.
    CString big('x', 5000);
    s.Format("<%s>%6000d", big, 7);
    ASSERT_EQ(s.GetLength(), 5002 + 6000);
    EXPECT_EQ(s.Left(3), "<xx");
    EXPECT_EQ(s.Right(2), " 7");

    s.Format(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    EXPECT_EQ(cstring_test::FormatThroughV("%s=%u", "n", 5u), "n=5");
    EXPECT_TRUE(cstring_test::FormatThroughV(nullptr).IsEmpty());
}

TEST(CStringTest, BufferAccess) {
    CString s("abc");
    // Writing through the pointer doesn't change the length; ReleaseBuffer without an argument
    // measures it again up to the first null.
    char* buffer = s.GetBuffer(260);
    std::strcpy(buffer, "C:\\JolenStar\\");
    s.ReleaseBuffer();
    EXPECT_EQ(s, "C:\\JolenStar\\");

    std::strcpy(s.GetBuffer(0), "xy");  // shorter than the string
    s.ReleaseBuffer();
    EXPECT_EQ(s, "xy");

    s.GetBuffer(10)[5] = 'q';
    // An explicit length is taken as it is, though the text "xy" ends earlier.
    s.ReleaseBuffer(3);
    EXPECT_EQ(s.GetLength(), 3);
    s.ReleaseBuffer(100);  // past the buffer: clamped
    EXPECT_EQ(s.GetLength(), 3);

    // Sets the length to 5 at once, so the five bytes need neither a terminator nor ReleaseBuffer.
    char* fixed = s.GetBufferSetLength(5);
    std::memcpy(fixed, "12345", 5);
    EXPECT_EQ(s, "12345");
    EXPECT_EQ(s.GetString()[5], '\0');
    s.GetBufferSetLength(-1);
    EXPECT_TRUE(s.IsEmpty());
}
