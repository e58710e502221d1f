/*
 * Checks the text packets exchanged with the consulting service, byte for byte. Requests are built
 * from a template and a list of values and then wrapped in headers. Answers go the other way:
 * CheckTextAnswer tests prefix, transport header, check value and lengths before it reads the
 * table into a map from column name to values. The splitting functions are tested on their own
 * with double-byte text.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "comm/TextAnswerApi.h"
#include "comm/TextPacket.h"

namespace commtest {
namespace {

// The byte that ends every field of a table text.
const std::string kSep(1, '\x01');

// Adds default arguments to BuildTextAnswerData, so that most cases need to name only their text.
std::string TextAnswerData(const std::string& text, int result = 0, SHORT function = 20054) {
    return BuildTextAnswerData(text, result, function);
}

TEST(TextPacketTest, ARequestFillsItsTemplateIntoAWrappedTable) {
    const std::string request =
        SendTextRequest({"A1", "17"}, "2,1,\r\nvc_user_no,l_crc_zx,\r\n%s,%d,\r\n", 0x10203, 20054);
    const std::string text =
        "2" + kSep + "1" + kSep + "vc_user_no" + kSep + "l_crc_zx" + kSep + "A1" + kSep + "17" + kSep;
    ASSERT_EQ(text.size(), 30u);
    // 20 bytes of packet header, 4 of length, 19 of text header and 30 of text.
    ASSERT_EQ(request.size(), 73u);
    EXPECT_EQ(request.substr(0, 2), std::string("\x0A\x0C", 2));
    // The window key 0x10203, low byte first.
    EXPECT_EQ(request.substr(4, 4), std::string("\x03\x02\x01\x00", 4));
    EXPECT_EQ(request.substr(16, 2), std::string("\x49\x00", 2));  // the total size
    // 0x31 is 49, the text header's 19 bytes plus the 30 of text, while the total of 73 at offset
    // 16 counts everything.
    EXPECT_EQ(request.substr(20, 4), std::string("\x31\x00\x00\x00", 4));
    EXPECT_EQ(request.substr(24, 19), BuildTextPacket(20054, text).substr(0, 19));
    EXPECT_EQ(request.substr(28, 2), std::string("\x56\x4E", 2));  // 20054
    EXPECT_EQ(request.substr(43), text);

    // A comma inside a value separates too; a piece without a letter drops its value.
    const std::string split = SendTextRequest({"a,b"}, "%s", 0, 1);
    // The template has no comma at its end, so no separator follows "b".
    EXPECT_EQ(split.substr(43), "a" + kSep + "b");
    EXPECT_EQ(SendTextRequest({"x", "y"}, "t%s,%", 0, 1).substr(43), "tx" + kSep);
    // The values must match the template's conversions in number; one too many or one too few
    // gives an empty request.
    EXPECT_TRUE(SendTextRequest({"x", "y"}, "%s", 0, 1).empty());
    EXPECT_TRUE(SendTextRequest({}, "%s", 0, 1).empty());
    // The conversion letter counts in either case; an upper-case one is
    // still printed as the narrow text, number or character it names.
    EXPECT_EQ(SendTextRequest({"A1", "17", "x"}, "%S,%D,%C,", 0, 1).substr(43),
              "A1" + kSep + "17" + kSep + "x" + kSep);
}

TEST(TextPacketTest, TaggedPacketsAndActionTextsAreWrappedByteForByte) {
    const std::string tagged = BuildTaggedTextPacket("ab", 20100, 0x11223344);
    // 20100 is 0x4E84 and the tag follows it, both low byte first. The text length 2 stands at
    // offset 11, and the text starts at 19. The explicit size 21 is needed because the literal
    // contains zero bytes.
    EXPECT_EQ(tagged, std::string("\x01\x00\x01\x00\x84\x4E\x44\x33\x22\x11\x00\x02\x00\x00\x00\x00\x00\x00\x00"
                                  "ab",
                                  21));
    EXPECT_TRUE(BuildTaggedTextPacket("", 20100, 0x11223344).empty());

    const std::string action = WrapActionRequest("Action=x", 0x0A0B0C0D);
    // The total is 20 + 4 + 2 + 4 + 8 = 38. The inner length is n + 6 because it also covers the
    // two-byte 1974 and the four-byte n.
    EXPECT_EQ(action, std::string("\x0A\x0C\x00\x00\x0D\x0C\x0B\x0A\0\0\0\0\0\0\0\0\x26\x00\x00\x00"  // header, size 38
                                  "\x0E\x00\x00\x00"                                                  // n + 6
                                  "\xB6\x07"                                                          // 1974
                                  "\x08\x00\x00\x00"                                                  // n
                                  "Action=x",
                                  38));
}

TEST(TextPacketTest, SplittingKeepsInnerEmptyPiecesAndStepsByWholeCharacters) {
    const struct {
        std::string text;
        std::string separator;
        // A separator at the very end adds no empty last piece, but one at the start or doubled
        // inside does.
        std::vector<std::string_view> pieces;
    } cases[] = {
        {"a,b,", ",", {"a", "b"}},
        {"a,,b", ",", {"a", "", "b"}},
        {",a", ",", {"", "a"}},
        {"ab", ",", {"ab"}},
        {"", ",", {}},
        {"a;;b;;", ";;", {"a", "b"}},
        // The separator's bytes stand across two characters here: no match.
        {"\xC8\xB0\xA1\xA2", "\xB0\xA1", {"\xC8\xB0\xA1\xA2"}},
        {"\xC8\xB0\xB0\xA1x", "\xB0\xA1", {"\xC8\xB0", "x"}},
    };
    for (const auto& c : cases) {
        // The old entry shows that SplitText replaces the vector's contents and does not append.
        std::vector<std::string_view> pieces{"stale"};
        EXPECT_EQ(SplitText(c.text, pieces, c.separator), static_cast<int>(c.pieces.size())) << c.text;
        EXPECT_EQ(pieces, c.pieces) << c.text;
    }
    std::string_view head = "h";
    std::string_view tail = "t";
    EXPECT_EQ(SplitFirst("abc", head, tail, ""), 0);
    EXPECT_EQ(SplitFirst("abc", head, tail, "b"), 1);
    EXPECT_EQ(head, "a");
    EXPECT_EQ(tail, "c");
}

// One answer with the return code and the error text expected for it.
struct CheckCase {
    const char* name;
    std::string data;
    int code;
    const char* error;
};

// Puts "2003" and a four-byte length in front; the stated length need not be the true one.
std::string WithPrefix(const std::string& data, std::uint32_t stated) {
    return "2003" + std::string(reinterpret_cast<const char*>(&stated), 4) + data;
}

TEST(TextPacketTest, AnswersAreCheckedBeforeTheirTableIsRead) {
    const std::string good = TextAnswerData(BuildTableText({"a"}, {{"1"}}));
    std::string badCheck = good;
    // Byte 12 is the first of the check value, so one flipped bit there spoils nothing else.
    badCheck[12] ^= 1;
    std::string shortLength = good;
    // 18 is one less than the text header needs. The check value is computed anew for it;
    // otherwise the answer would fail earlier with -4 and never reach the length test.
    const DWORD eighteen = __builtin_bswap32(18);
    std::memcpy(shortLength.data() + 4, &eighteen, 4);
    const DWORD check = TextPacketCheckValue(eighteen, 0x5A5A1234);
    std::memcpy(shortLength.data() + 12, &check, 4);
    std::string longForm = TextAnswerData("x", 0, -30000);
    // The header still states the full length, one byte more than is there.
    std::string cutText = good.substr(0, good.size() - 1);
    // Counts are tried beyond 32 bits because they could wrap: 4294967297 would become 1, and with
    // 0 rows and the name "a" the text would pass as a proper table. The row cut to 9 bytes ends
    // after its first field, with the second missing.
    const std::vector<CheckCase> cases = {
        {"good", good, 0, ""},
        {"prefixed", WithPrefix(good, static_cast<std::uint32_t>(good.size())), 0, ""},
        {"prefix cut", "2003", -1, ""},
        {"prefix wrong", WithPrefix(good, 3), -2, "Worning!!!!"},
        {"no transport header", "0123456789", -3, "数据Tcp头长度错误"},
        {"check value", badCheck, -4, "数据头校验错误"},
        {"length below 19", shortLength, -5, "数据包Packet数据长度错误"},
        {"text cut", cutText, -5, "数据包Packet数据长度错误"},
        {"long form short", longForm, -10, "验证(-30000)长度错误"},
        {"no separator", TextAnswerData("只有一句话"), -99, "只有一句话"},
        {"no columns", TextAnswerData("0" + kSep + "0" + kSep), -1, "行列返回错误！"},
        {"rows do not fit", TextAnswerData(BuildTableText({"a", "b"}, {{"1", "2"}}).substr(0, 9)), -99,
         "行列返回错误！"},
        {"negative rows", TextAnswerData("1" + kSep + "-1" + kSep), -99, "行列返回错误！"},
        // Counts no packet could hold, from fuzzing.
        {"most rows", TextAnswerData("1" + kSep + "2147483647" + kSep + "name" + kSep), -99, "行列返回错误！"},
        {"most of both", TextAnswerData("2147483647" + kSep + "2147483647" + kSep + "a" + kSep + "b" + kSep), -99,
         "行列返回错误！"},
        {"beyond int", TextAnswerData("99999999999" + kSep + "18446744073709551615" + kSep + "a" + kSep), -99,
         "行列返回错误！"},
        {"2^32 + 1 columns", TextAnswerData("4294967297" + kSep + "0" + kSep + "a" + kSep), -99, "行列返回错误！"},
    };
    for (const CheckCase& c : cases) {
        TextAnswerMap map;
        CString error;
        EXPECT_EQ(CheckTextAnswer(map, reinterpret_cast<const BYTE*>(c.data.data()), c.data.size(), error), c.code)
            << c.name;
        // The text is compared as well because codes are shared: -1 stands for a cut prefix
        // without a message and also for a table without columns.
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(TextPacketTest, TablesFillTheMapByColumnAndErrorsKeepTheirColumns) {
    TextAnswerMap map;
    CString error;
    const std::string empty = TextAnswerData(BuildTableText({"x", "y", "z"}, {}));
    ASSERT_EQ(CheckTextAnswer(map, reinterpret_cast<const BYTE*>(empty.data()), empty.size(), error), 0);
    // A table without rows still names its columns, each with an empty list.
    EXPECT_EQ(map, (TextAnswerMap{{"x", {}}, {"y", {}}, {"z", {}}}));

    map.clear();
    const std::string rows = TextAnswerData(BuildTableText({"名", "号"}, {{"甲", "1"}, {"", "2"}}));
    ASSERT_EQ(CheckTextAnswer(map, reinterpret_cast<const BYTE*>(rows.data()), rows.size(), error), 0);
    // The empty field is kept, so that index 1 means the second row in both columns.
    EXPECT_EQ(map, (TextAnswerMap{{"名", {"甲", ""}}, {"号", {"1", "2"}}}));

    map.clear();
    const std::string failed = TextAnswerData(BuildTableText({"error_no", "error_info"}, {{"5", "用户不存在"}}), 5);
    // The header's result 5 becomes the return code and error_info the message, yet the table is
    // still put into the map.
    EXPECT_EQ(CheckTextAnswer(map, reinterpret_cast<const BYTE*>(failed.data()), failed.size(), error), 5);
    EXPECT_EQ(error, "用户不存在");
    EXPECT_EQ(map["error_no"], (std::vector<CString>{"5"}));
}

}  // namespace
}  // namespace commtest
