/*
 * Checks the editor's text helpers as plain functions, without a window: character references, tag
 * and affix removal, CSS lengths and the HTML clipboard format.
 */
#include <gtest/gtest.h>

#include "info/htmledit/HtmlEditText.h"

namespace htmledittest {
namespace {

TEST(HtmlEditTextTest, CharactersAboveAsciiTravelAsReferencesAndComeBack) {
    EXPECT_EQ(EncodeCharRefs("a中文<b>"), "a&#x4E2D;&#x6587;<b>");
    EXPECT_EQ(DecodeCharRefs("<p>&#x4E2D;&#x6587;</p>"), "<p>中文</p>");
    // A reference at the very end is decoded too.
    EXPECT_EQ(DecodeCharRefs("x&#x4E2D;"), "x中");
    // A character GBK lacks comes back as the default character.
    EXPECT_EQ(DecodeCharRefs("&#x0E01;!"), "?!");
    // A surrogate pair is one character.
    EXPECT_EQ(DecodeCharRefs("&#xD83D;&#xDE00;"), "?");
    EXPECT_EQ(DecodeCharRefs("&#x4E2"), "&#x4E2");
}

TEST(HtmlEditTextTest, StripOuterTagKeepsWhatLiesBetweenOneElementsTags) {
    EXPECT_EQ(StripOuterTag("  <DIV class=x>abc</DIV>\r\n", "Div"), "abc");
    // The first opening and the last closing tag are cut without matching them as a pair.
    EXPECT_EQ(StripOuterTag("<div>a</div><div>b</div>", "Div"), "a</div><div>b");
    EXPECT_EQ(StripOuterTag(" <P>x</P> ", "Div"), "<P>x</P>");
    EXPECT_EQ(RemoveAffix("a&nbsp;", "&NBSP;", TRUE), "a");
    EXPECT_EQ(RemoveAffix("&nbsp;b", "&nbsp;", FALSE), "b");
    EXPECT_EQ(RemoveAffix("b", "&nbsp;", FALSE), "b");
    // Only a percent sign with two hex digits is decoded; %zz and the short %4 stay.
    EXPECT_EQ(UrlUnescape("a%20b%zz%4"), "a b%zz%4");
}

// At 96 pixels an inch, 12pt is 12 * 96 / 72 = 16, and 10mm is 37.8, rounded to 38. The negative
// limit is -2147483647, one above the smallest int.
TEST(HtmlEditTextTest, CssLengthsInPixels) {
    const struct {
        const char* text;
        int px;
    } cases[] = {{"12pt", 16}, {"10mm", 38}, {"1cm", 38}, {"2pc", 32}, {"1in", 96},
                 {"14px", 14}, {"1.5em", 1}, {"x-small", 0}, {" 20", 20},
                 // A page's huge lengths saturate instead of overflowing.
                 {"99999999999in", 2147483647}, {"-3000000000pt", -2147483647}, {"2147483647in", 2147483647}};
    for (const auto& c : cases) EXPECT_EQ(CssLengthToPixels(c.text), c.px) << c.text;
}

TEST(HtmlEditTextTest, TheHtmlClipboardTextHasItsOffsets) {
    // Offsets count bytes from the start of the text. Their eight digits keep the header at 97
    // bytes whatever the values, and the fragment offsets point at the marker comments themselves.
    const std::string text = HtmlClipboardText("&#x4E2D;&#x6587;");
    EXPECT_EQ(text.substr(0, 97),
              "Version:0.9\r\nStartHTML:00000097\r\nEndHTML:00000188\r\nStartFragment:00000111\r\n"
              "EndFragment:00000152\r\n");
    EXPECT_EQ(text.size(), 188u);
    EXPECT_EQ(text.substr(111, 21), "<!--StartFragment -->");
    EXPECT_EQ(text.substr(152, 11), "<!--EndFrag");
}

}  // namespace
}  // namespace htmledittest
