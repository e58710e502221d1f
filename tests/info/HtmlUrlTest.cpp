/*
 * Checks how command URLs are taken apart: the argument behind a command name, the first query
 * name, the parameter list and the number of a link kind. The calls work on literal strings
 * without a window or fixture.
 */
#include <gtest/gtest.h>

#include "info/HtmlUrlApi.h"
#include "info/UrlParamList.h"

namespace infotest {
namespace {

TEST(HtmlUrlTest, CommandArgumentsAreTheSegmentAfterTheLastSeparatorLessTheName) {
    struct Case {
        const char* url;
        const char* name;
        char separator;
        const char* argument;
    };
    // In the first row the last slash leaves ZelExpressCommandAB&CD, and dropping the name leaves
    // AB&CD. A name before the last separator, or a URL without one, gives an empty argument.
    const Case cases[] = {
        {"http://h/p/ZelExpressCommandAB&CD", "ZelExpressCommand", '-', "AB&CD"},
        {"http://h/p/x.htm?zelexpresscommandAB", "ZelExpressCommand", '-', "AB"},
        {"http://h/ZelExpressCommand/x.htm", "ZelExpressCommand", '-', ""},
        {"ZelExpressCommandAB", "ZelExpressCommand", '-', ""},
        {"http://h/Zel", "ZelExpressCommand", '-', ""},
        {"a?b?q=1&w", "", '?', "q=1&w"},
        {"no separator", "", '?', ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetUrlCommandArg(c.url, c.name, c.separator), c.argument) << c.url;
    }
}

TEST(HtmlUrlTest, TheFirstQueryNameNeedsAFollowingPartAndLosesItsLastCharacter) {
    struct Case {
        const char* url;
        const char* name;
    };
    // Between ? and & the first row has ZelAddUsrCommand=1, and losing its last character leaves
    // the bare command. With 12 the 1 stays behind, so that name no longer equals the command.
    const Case cases[] = {
        {"p.htm?ZelAddUsrCommand=1&user=a&limit=3", "ZelAddUsrCommand="},
        {"p.htm?ZelAddUsrCommand=12&user=a", "ZelAddUsrCommand=1"},
        {"p.htm?ZelHttpConnectCommand=&x=1", "ZelHttpConnectCommand"},
        {"p.htm?ZelHttpConnectCommand=", ""},
        {"p.htm?a=1&", ""},
        {"p.htm&x=1", ""},
        {"p.htm?a?b&x=1", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(GetFirstQueryName(c.url), c.name) << c.url;
}

TEST(HtmlUrlTest, ParametersAreFoundByTheirFirstNameWithoutRegardToCase) {
    const UrlParamList list("a=1&B&c=&A=2&&d=x=y");
    // The empty piece between the two & signs counts as an entry too.
    ASSERT_EQ(list.Entries().size(), 6u);
    ASSERT_NE(list.Find("A"), nullptr);
    EXPECT_EQ(*list.Find("A")->value, "1");
    ASSERT_NE(list.Find("b"), nullptr);
    // B has no equals sign and so no value, while c= has an empty one.
    EXPECT_FALSE(list.Find("b")->value);
    EXPECT_EQ(*list.Find("c")->value, "");
    // Only the first equals sign splits name from value.
    EXPECT_EQ(*list.Find("d")->value, "x=y");
    EXPECT_EQ(list.Find("e"), nullptr);
}

TEST(HtmlUrlTest, LinkKindsAreNumberedWithoutRegardToCase) {
    EXPECT_EQ(ParseLinkKind("TXT"), 1);
    EXPECT_EQ(ParseLinkKind("urlie"), 2);
    EXPECT_EQ(ParseLinkKind("url"), 3);
    EXPECT_EQ(ParseLinkKind("xiadan"), 4);
    EXPECT_EQ(ParseLinkKind("urlNotBar"), 5);
    EXPECT_EQ(ParseLinkKind("b"), 0);
}

}  // namespace
}  // namespace infotest
