/*
 * Checks how font sizes, style rules, paragraph alignment and HR attributes are read and written
 * through the wrapper classes. Sizes are compared in pixels whatever unit the page used, at 96
 * pixels to 72 points. The setters tell by their result whether a property is accepted, and what
 * is accepted differs between a rule and an element. The wrappers refer to elements of the loaded
 * page, so a change through one shows up in the document.
 */
#include <gtest/gtest.h>

#include "info/htmledit/CHtmlParagraph.h"
#include "info/htmledit/CHtmlHr.h"
#include "info/htmledit/CHtmlStyle.h"
#include "tests/info/htmledit/HtmlEditorFixture.h"

namespace htmledittest {
namespace {

using HtmlStyleTest = HtmlEditorTest;

TEST_F(HtmlStyleTest, FontSizesAtTheSelectionInPixels) {
    Load("<body><p><font size=3>a</font><font style='font-size: 12pt'><b>b</b></font>"
         "<font size=5><font size=9>c</font></font><i>d</i></p></body>");
    const struct {
        const char* text;
        int px;
    } cases[] = {{"a", 16}, {"b", 16}, {"c", 24}, {"d", 16}};
    for (const auto& c : cases) {
        ASSERT_TRUE(Document().GetControl()->SelectText(c.text));
        EXPECT_EQ(Document().GetFontSizeAtSelection(), c.px) << c.text;
        CString value;
        ASSERT_TRUE(editor_->QueryCommandValue(5005, value));
        EXPECT_EQ(value, CString(std::to_string(c.px)));
    }
}

TEST_F(HtmlStyleTest, ThePixelSizeReplacesTheFontSizesBelowTheClimbedToElement) {
    Load("<body><p>one <font size=2>two</font> three</p></body>");
    ASSERT_TRUE(Document().GetControl()->SelectText("three"));
    // The command wants a number: the same size passed as a string is refused.
    EXPECT_FALSE(editor_->ExecCommand(5005, CString("20"), TRUE));
    ASSERT_TRUE(editor_->ExecCommand(5005, 20, TRUE));
    std::vector<CHtmlElement> fonts = Document().GetElementsByTagName("FONT");
    ASSERT_EQ(fonts.size(), 2u);
    // The selected word gets a FONT of its own with the size in its style, and the neighbour keeps
    // its size attribute.
    EXPECT_EQ(fonts[1].GetInnerText(), "three");
    EXPECT_EQ(fonts[1].GetAttribute("size"), "");
    EXPECT_EQ(fonts[1].GetStyle().GetProperty(CHtmlStyle::kFontSize), "20px");
    EXPECT_EQ(fonts[0].GetAttribute("size"), "2");
    EXPECT_EQ(Document().GetFontSizeAtSelection(), 20);
    // Every sized FONT below the element.
    First("P").ReplaceFontSizes("12px");
    fonts = Document().GetElementsByTagName("FONT");
    EXPECT_EQ(fonts[0].GetAttribute("size"), "");
    EXPECT_EQ(fonts[0].GetStyle().GetProperty(CHtmlStyle::kFontSize), "12px");
    EXPECT_EQ(fonts[1].GetStyle().GetProperty(CHtmlStyle::kFontSize), "20px");
}

TEST_F(HtmlStyleTest, TheBodyRuleIsMadeOnceThenChanged) {
    EXPECT_EQ(Document().GetBodyFontSize(), 16);
    ASSERT_TRUE(Document().SetStyleRule("BODY", CHtmlStyle::kFontSize, "2px"));
    // The rule was set, yet the body size still reads as 16. The later 18pt counts: 18 x 96 / 72 =
    // 24.
    EXPECT_EQ(Document().GetBodyFontSize(), 16);
    ASSERT_TRUE(Document().SetStyleRule("body", CHtmlStyle::kFontSize, "18pt"));
    EXPECT_EQ(Document().GetBodyFontSize(), 24);
    // Selectors match without regard to case, so the second call changed the existing rule: there
    // is still one STYLE with one selector.
    ASSERT_EQ(Document().GetElementsByTagName("STYLE").size(), 1u);
    EXPECT_EQ(Dom().RuleSelectors(0).size(), 1u);
    const CHtmlStyle rule = Document().GetStyleSheet().FindRuleStyle("Body");
    ASSERT_TRUE(rule.IsValid());
    // A rule refuses margin-top and border-collapse but accepts border. A refused property leaves
    // nothing behind, as the empty read shows.
    EXPECT_FALSE(rule.SetProperty(CHtmlStyle::kMarginTop, "1"));
    EXPECT_EQ(rule.GetProperty(CHtmlStyle::kMarginTop), "");
    EXPECT_FALSE(rule.SetProperty(CHtmlStyle::kBorderCollapse, "collapse"));
    ASSERT_TRUE(Document().SetStyleRule("TABLE", CHtmlStyle::kBorder, "1px solid"));
    EXPECT_EQ(Document().GetStyleSheet().FindRuleStyle("TABLE").GetProperty(CHtmlStyle::kBorder), "1px solid");
    EXPECT_FALSE(First("P").GetStyle().SetProperty(CHtmlStyle::kBorderCollapse, "collapse"));
    EXPECT_FALSE(First("P").GetStyle().SetProperty(20, "x"));
}

TEST_F(HtmlStyleTest, ParagraphAlignmentsAndRules) {
    Load("<body><p>a</p><hr></body>");
    const CHtmlParagraph p(First("P"));
    ASSERT_TRUE(p.IsValid());
    EXPECT_FALSE(CHtmlParagraph(First("BODY")).IsValid());
    const struct {
        int set;
        int read;
    } aligns[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {7, 0}, {0, 0}};
    for (const auto& a : aligns) {
        p.SetAlign(a.set);
        EXPECT_EQ(p.GetAlign(), a.read) << a.set;
    }
    p.SetAttribute("align", "middle");
    EXPECT_EQ(p.GetAlign(), -1);
    const CHtmlHr hr(First("HR"));
    // The page's HR has no attributes, so these are the defaults. A color reads back in upper
    // case.
    EXPECT_TRUE(hr.GetShade());
    EXPECT_EQ(hr.GetProperty(CHtmlHr::kSize), "2");
    EXPECT_EQ(hr.GetProperty(CHtmlHr::kWidth), "100%");
    hr.SetShade(FALSE);
    hr.SetProperty(CHtmlHr::kColor, "red");
    EXPECT_FALSE(hr.GetShade());
    EXPECT_EQ(hr.GetProperty(CHtmlHr::kColor), "RED");
    hr.SetShade(TRUE);
    EXPECT_TRUE(hr.GetShade());
}

}  // namespace
}  // namespace htmledittest
