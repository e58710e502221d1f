/*
 * Checks percent-encoding of whole addresses, of single parts and of form bodies, with non-ASCII
 * text sent as GBK bytes: 代码 becomes %B4%FA%C2%EB.
 */
#include <gtest/gtest.h>

#include "platform/net/UrlEncodingApi.h"

namespace nettest {
namespace {

TEST(UrlEncodingTest, AddressesKeepTheirStructureAndEscapesAndEncodeTheRestByteWise) {
    struct Case {
        const char* given;
        const char* sent;
    };
    // Delimiters such as ? and = stay, and so does the ready-made %41, which would otherwise turn
    // into %2541.
    const Case cases[] = {
        {"http://h/a b?x=1&y=%41#top", "http://h/a%20b?x=1&y=%41#top"},
        {"http://h/代码?名=值", "http://h/%B4%FA%C2%EB?%C3%FB=%D6%B5"},
        {"http://h/<\"{|}\\^`>", "http://h/%3C%22%7B%7C%7D%5C%5E%60%3E"},
        {"http://h/\t\x7F", "http://h/%09%7F"},
    };
    for (const Case& c : cases) EXPECT_EQ(plat::EncodeUrl(c.given), c.sent) << c.given;
}

TEST(UrlEncodingTest, PartsAndFormsEscapeEverythingButUnreservedCharacters) {
    EXPECT_EQ(plat::EncodeUrlPart("a-b_c.d~e/f?g&h=i j"), "a-b_c.d~e%2Ff%3Fg%26h%3Di%20j");
    EXPECT_EQ(plat::EncodeUrlPart("a b", true), "a+b");
    // An empty pair still adds its separator and =.
    EXPECT_EQ(plat::EncodeForm({{"代码", "600000"}, {"q", "+&="}, {"", ""}}), "%B4%FA%C2%EB=600000&q=%2B%26%3D&=");
    EXPECT_EQ(plat::EncodeForm({}), "");
}

}  // namespace
}  // namespace nettest
