#include <gtest/gtest.h>

#include <iconv.h>

#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/base/GbkText.h"

namespace gbktext_test {

// Narrow literals are GBK in the binary; u8 literals stay UTF-8.
static_assert(std::string_view("宋体") == "\xCB\xCE\xCC\xE5");

// True when iconv takes all of text from the given encoding.
bool IsValidIn(const char* encoding, std::string_view text) {
    iconv_t cd = iconv_open("UTF-16LE", encoding);
    char* in = const_cast<char*>(text.data());
    std::size_t left = text.size();
    std::vector<char> out(text.size() * 4 + 4);
    char* dst = out.data();
    std::size_t room = out.size();
    bool ok = iconv(cd, &in, &left, &dst, &room) != static_cast<std::size_t>(-1) && left == 0;
    iconv_close(cd);
    return ok;
}

// Pieces of escapes, GBK pairs and UTF-8 sequences, and now and then any
// byte, so that escapes next to raw bytes and characters are common.
std::string RandomBytes(std::mt19937& rng) {
    static const char* const pieces[] = {
        "%",    "%25",  "25",   "80",   "FF",   "E4",   "B8",   "AD",   "B0",   "A1",
        "C3",   "41",   "x",    "\\",   "\x80", "\x81", "\xA1", "\xB0", "\xB8", "\xAD",
        "\xC3", "\xE4", "\xF0", "\x9F", "\xFF", "中",   u8"中", u8"😀"};
    std::string bytes;
    for (unsigned n = rng() % 8; n > 0; --n) {
        if (rng() % 6 == 0) bytes += static_cast<char>(rng());
        else bytes += pieces[rng() % std::size(pieces)];
    }
    return bytes;
}

}  // namespace gbktext_test

TEST(GbkTextTest, LeadTrailAndCharacterLength) {
    EXPECT_FALSE(plat::IsGbkLeadByte(0x80));
    EXPECT_TRUE(plat::IsGbkLeadByte(0x81));
    EXPECT_TRUE(plat::IsGbkLeadByte(0xFE));
    EXPECT_FALSE(plat::IsGbkLeadByte(0xFF));
    EXPECT_FALSE(plat::IsGbkTrailByte(0x3F));
    EXPECT_TRUE(plat::IsGbkTrailByte(0x40));
    EXPECT_FALSE(plat::IsGbkTrailByte(0x7F));
    EXPECT_TRUE(plat::IsGbkTrailByte(0x80));
    EXPECT_FALSE(plat::IsGbkTrailByte(0xFF));

    EXPECT_EQ(plat::GbkCharLength("乗", 0), 2u);       // trail byte '\'
    EXPECT_EQ(plat::GbkCharLength("a乗", 1), 2u);
    EXPECT_EQ(plat::GbkCharLength("\x81", 0), 1u);     // lead at the end
    EXPECT_EQ(plat::GbkCharLength("\x81" "0", 0), 1u); // '0' is no trail
    EXPECT_EQ(plat::GbkCharLength("\x81\x7F", 0), 1u);
}

TEST(GbkTextTest, ChineseRoundTripsBothWays) {
    const struct {
        const char* gbk;
        const char* utf8;
    } cases[] = {
        {"宋体", u8"宋体"},
        {"上证指数 600000", u8"上证指数 600000"},
        {"（全角）：、。", u8"（全角）：、。"},
        {"乗亅丄", u8"乗亅丄"},  // trail bytes '\', '|', 'A'
        {"€", u8"€"},            // the single byte 0x80
        {"12.50\t乗亅\t€3\r\n啊x", u8"12.50\t乗亅\t€3\r\n啊x"},  // ASCII runs between
        {"plain ascii", "plain ascii"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(plat::GbkToUtf8(c.gbk), c.utf8);
        EXPECT_EQ(plat::Utf8ToGbk(c.utf8), c.gbk);
    }
}

TEST(GbkTextTest, InvalidGbkBecomesReplacementCharacter) {
    const struct {
        std::string gbk;
        std::string utf8;
    } cases[] = {
        {"\xFF", u8"\uFFFD"},
        {"a\x81", u8"a\uFFFD"},                 // lead byte at the end
        {"\x81" "0中", u8"\uFFFD0中"},           // no trail: the '0' survives
        {"\xA1\x80x", u8"\uFFFDx"},             // unmapped pair, one replacement
        {"\xA1\x40x", u8"\uFFFD@x"},            // unmapped pair with ASCII trail
        {"1\xFF\xB0\xA1 2\x81", u8"1\uFFFD啊 2\uFFFD"},  // a pair after a stray byte
        {std::string("\x00\xFE", 2), std::string("\x00", 1) + u8"\uFFFD"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::GbkToUtf8(c.gbk), c.utf8);
    }
}

TEST(GbkTextTest, Utf8ToGbkDropsWhatGbkLacksAndInvalidBytes) {
    const struct {
        const char* utf8;
        const char* gbk;
    } cases[] = {
        {u8"中😀文", "中文"},        // outside GBK
        {"a\xC3(b", "a(b"},          // lead without continuation
        {"a\xE4\xB8", "a"},          // cut at the end
        {"\xC0\xAF/", "/"},          // overlong
        {"\xED\xA0\x80x", "x"},      // surrogate
        {"\x80\xBF" "abc", "abc"},   // stray continuations
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gbk);
        EXPECT_EQ(plat::Utf8ToGbk(c.utf8), c.gbk);
    }
}

TEST(GbkTextTest, ConversionsAgreeAcrossThreads) {
    std::string gbk;
    std::string utf8;
    for (int i = 0; i < 200; ++i) {
        gbk += "行情数据\xFF";
        utf8 += u8"行情数据\uFFFD";
    }
    std::vector<std::thread> threads;
    std::vector<int> failures(4, 0);
    for (int& failed : failures) {
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i) {
                if (plat::GbkToUtf8(gbk) != utf8) ++failed;
                if (plat::Utf8ToGbk(u8"证券") != "证券") ++failed;
            }
        });
    }
    for (std::thread& t : threads) t.join();
    EXPECT_EQ(failures, std::vector<int>(4, 0));
}

TEST(GbkTextTest, FileNameEscapes) {
    const struct {
        std::string gbk;
        std::string name;
    } cases[] = {
        {"行情.dat", u8"行情.dat"},
        {"50%", "50%25"},
        {"a\xFF", "a%FF"},                   // invalid GBK byte
        {"\x81.txt", "%81.txt"},             // lead without trail
        {"a%F0%9F%98%80b", u8"a😀b"},        // a character outside GBK
        {"%FF", "\xFF"},                     // an invalid UTF-8 byte on disk
        {"%41", "%2541"},                    // not an escapable byte
        {"%E4%B8%AD", "%25E4\xB8\xAD"},      // E4 B8 AD would read as 中
        {"%2580", "%80"},                    // 0x80 would read as the euro sign
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(plat::GbkToFileName(c.gbk), c.name);
        EXPECT_EQ(plat::FileNameToGbk(c.name), c.gbk);
    }
}

TEST(GbkTextTest, FileNameMappingIsExactBothWaysOnRandomBytes) {
    std::mt19937 rng(20240611);
    for (int i = 0; i < 20000; ++i) {
        std::string bytes = gbktext_test::RandomBytes(rng);
        std::string name = plat::GbkToFileName(bytes);
        std::string gbk = plat::FileNameToGbk(bytes);
        ASSERT_EQ(plat::FileNameToGbk(name), bytes) << testing::PrintToString(name);
        ASSERT_EQ(plat::GbkToFileName(gbk), bytes) << testing::PrintToString(gbk);
        if (bytes.find('%') == std::string::npos) {
            // Without escapes in the input, each side gets text valid for it.
            ASSERT_TRUE(gbktext_test::IsValidIn("UTF-8", name)) << testing::PrintToString(bytes);
            ASSERT_TRUE(gbktext_test::IsValidIn("GBK", gbk)) << testing::PrintToString(bytes);
        }
    }
}
