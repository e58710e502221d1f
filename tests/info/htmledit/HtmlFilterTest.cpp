/*
 * Loads pages with unwanted or odd markup and checks what the editor's filter leaves, what it
 * reports and how characters are written. Load sets the HTML and runs the poll that filters it, so
 * each check afterwards sees the filtered document. Removed tags are named in one warning box,
 * which LoadReport cuts down to the list of tags, while other removals happen without a box. The
 * last tests follow non-ASCII characters, which are references inside the document and characters
 * again in the whole page's HTML and in the clipboard's plain text.
 */
#include <gtest/gtest.h>

#include "info/htmledit/CHtmlStyle.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/GlobalMemoryApi.h"
#include "platform/net/UrlDownloadApi.h"
#include "platform/win/ClipboardApi.h"
#include "tests/info/htmledit/HtmlEditorFixture.h"

namespace htmledittest {
namespace {

// LoadReport uses only the length of this text, to skip to the list of tags behind it.
constexpr char kRemovedIntro[] = "The following tags have been removed as the Editor does not support them:\n";

class HtmlFilterTest : public HtmlEditorTest {
protected:
    // The report of the one box the load showed.
    CString LoadReport(const CString& html) {
        boxes_.clear();
        Load(html);
        // A count other than one is returned as text, such as "(0 boxes)", so that the caller's
        // comparison fails with a readable reason.
        if (boxes_.size() != 1) return "(" + CString(std::to_string(boxes_.size())) + " boxes)";
        EXPECT_EQ(boxes_[0].caption, "Unsupported Tags");
        EXPECT_EQ(boxes_[0].style & MB_ICONMASK, MB_ICONWARNING);
        return boxes_[0].text.Mid(static_cast<int>(std::strlen(kRemovedIntro)));
    }
};

TEST_F(HtmlFilterTest, RemovedTagsAreReportedOnceInTheOrderTheFilterMeetsThem) {
    // IFRAME is named before SCRIPT although it stands later in the page, so the later sibling is
    // met first. Two SCRIPTs are still named once.
    EXPECT_EQ(LoadReport("<body><script>a()</script><iframe src=x></iframe><p>t</p></body>"), " <IFRAME> <SCRIPT>");
    EXPECT_EQ(LoadReport("<body><script>a()</script><p>t</p><script>b()</script></body>"), " <SCRIPT>");
    // Children are met before the parent that is unwrapped.
    EXPECT_EQ(LoadReport("<body><marquee>go<script>x</script></marquee></body>"), " <SCRIPT> <MARQUEE>");
    EXPECT_EQ(Document().GetBody(FALSE).GetInnerText(), "go");
    // A header row goes whole.
    EXPECT_EQ(LoadReport("<body><table><tr><th>h</th></tr><tr><td>d</td></tr></table></body>"), " <TH>");
    EXPECT_EQ(Document().GetElementsByTagName("TR").size(), 1u);
    EXPECT_EQ(First("TD").GetInnerText(), "d");
}

TEST_F(HtmlFilterTest, SilentRemovalsAndWhatStays) {
    boxes_.clear();
    Load("<html><head><meta http-equiv=Refresh content=5><meta name=author content=x><style>p{}</style></head>"
         "<body><p><b></b><b>bold</b><span style='color:red'>s</span><font style='color:red'>f</font></p></body>"
         "</html>");
    // The refresh META, the STYLE, the empty B and the SPAN's style all went without a box. The
    // author META and the FONT's style stay.
    EXPECT_TRUE(boxes_.empty());
    const std::vector<CHtmlElement> metas = Document().GetElementsByTagName("META");
    ASSERT_EQ(metas.size(), 1u);
    EXPECT_EQ(metas[0].GetAttribute("name"), "author");
    EXPECT_TRUE(Document().GetElementsByTagName("STYLE").empty());
    ASSERT_EQ(Document().GetElementsByTagName("B").size(), 1u);
    EXPECT_EQ(First("B").GetInnerText(), "bold");
    EXPECT_EQ(First("SPAN").GetAttribute("style"), "");
    EXPECT_EQ(First("FONT").GetStyle().GetProperty(CHtmlStyle::kColor), "red");
}

TEST_F(HtmlFilterTest, HandlersClassesAndScriptAddressesGo) {
    // The second address has a leading blank, a tab inside the word and mixed case, and is still
    // taken for a script address. The attribute goes but the link and its text stay, and comparing
    // the whole outer HTML shows that no handler or class is left.
    Load("<body><p><a href='javascript:evil()' onclick='x()' onmouseenter='y()' class=c>a</a>"
         "<a href=' Java\tScript:x'>b</a><a href='http://a.example/'>c</a>"
         "<img src='vbscript:x' onerror='z()'></p></body>");
    const std::vector<CHtmlElement> links = Document().GetElementsByTagName("A");
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].GetOuterHtml(), "<a>a</a>");
    EXPECT_EQ(links[1].GetOuterHtml(), "<a>b</a>");
    EXPECT_EQ(links[2].GetAttribute("href"), "http://a.example/");
    EXPECT_EQ(First("IMG").GetOuterHtml(), "<img>");
}

TEST_F(HtmlFilterTest, HeadingsBecomeBoldParagraphsOfAFontSize) {
    Load("<body><h1>x</h1><p>m</p><h6>y</h6><h3>中</h3></body>");
    const CString body = BodyHtml();
    // The font size is 7 minus the heading's level: H1 gives 6, H3 gives 4 and H6 gives 1.
    EXPECT_NE(body.Find("<p><font size=\"6\"><b>x</b></font></p>"), -1) << body;
    EXPECT_NE(body.Find("<p><font size=\"1\"><b>y</b></font></p>"), -1) << body;
    EXPECT_NE(body.Find("<p><font size=\"4\"><b>&#x4E2D;</b></font></p>"), -1) << body;
    // The paragraph takes the heading's place in the page and is not moved to the end.
    EXPECT_LT(body.Find("size=\"6\""), body.Find(">m<"));
    EXPECT_TRUE(Document().GetElementsByTagName("H1").empty());
}

TEST_F(HtmlFilterTest, ParagraphsGetTheStandardLook) {
    Load("<body><p align=center>t</p></body>");
    const CHtmlElement p = First("P");
    // The page's own alignment is overwritten, not kept as a preference.
    EXPECT_EQ(p.GetAttribute("align"), "left");
    const CHtmlStyle style = p.GetStyle();
    EXPECT_EQ(style.GetProperty(CHtmlStyle::kMarginTop), "1");
    EXPECT_EQ(style.GetProperty(CHtmlStyle::kMarginRight), "1");
    EXPECT_EQ(style.GetProperty(CHtmlStyle::kTextIndent), "20");
    EXPECT_EQ(style.GetProperty(CHtmlStyle::kLineHeight), "1");
    EXPECT_EQ(style.GetProperty(CHtmlStyle::kLetterSpacing), "0");
}

// The whole body as written, where the filter meets tags left open, names
// in upper case, escaped script addresses, a style with a comment and
// blanks that are or are not only blanks.
TEST_F(HtmlFilterTest, AMixedPageIsWrittenBackWhole) {
    // The paragraph's own margin-top of 5 gives way to the standard 1 while its color stays. The
    // escaped address decodes to a script address and loses its href, but the target remains. The
    // SPAN of mere blanks and the empty U disappear, whereas the SPAN with a non-breaking space
    // counts as filled.
    EXPECT_EQ(LoadReport("<body><P STYLE='COLOR: red; /* was */ Margin-Top : 5' ONCLICK=x() title=\"a&amp;b\">"
                         "one<b>open<i>ital<p class=c><A HREF='java&#115;cript:x()' Target=_blank>l</A>"
                         "<span>\t\r\n </span><span>&nbsp;</span><FONT size=2 Class=k style='color:blue'>f<u></u></FONT>"
                         "<marquee><em>m</em></marquee><table><tr><td onclick=y() style='width:5'>c</td></tr></table>"
                         "</body>"),
              " <MARQUEE>");
    constexpr char kLook[] =
        "margin-top: 1; margin-bottom: 1; margin-left: 1; margin-right: 1; text-indent: 20; line-height: 1; "
        "letter-spacing: 0";
    // Properties that the standard look does not set come first, followed by the look, so the
    // first paragraph begins with its color and the second has the look alone.
    EXPECT_EQ(BodyHtml(), CString("<p style=\"color: red; ") + kLook +
                              "\" title=\"a&amp;b\" align=\"left\">one<b>open<i>ital</i></b></p><p style=\"" + kLook +
                              "\" align=\"left\"><a target=\"_blank\">l</a><span>&nbsp;</span>"
                              "<font size=\"2\" style=\"color:blue\">f</font><em>m</em></p>"
                              "<table rules=\"all\" bgcolor=\"#FFFFFF\" bordercolor=\"#000000\" cellspacing=\"1\" "
                              "cellpadding=\"1\" border=\"1\" style=\"border-collapse: collapse\"><tr><td>c</td></tr>"
                              "</table>");
}

TEST_F(HtmlFilterTest, ABlankBodyGetsAnEmptyParagraphAndCharactersComeBack) {
    Load("<html><body> \r\n </body></html>");
    // A body of blanks alone gets one P, which gives the caret a place.
    EXPECT_EQ(Document().GetElementsByTagName("P").size(), 1u);
    Load("<body><p>中文</p></body>");
    EXPECT_NE(Document().GetDocumentHtml().Find("<p"), -1);
    // GetDocumentHtml turns the references back into characters, while the element's inner HTML
    // still shows them.
    EXPECT_NE(Document().GetDocumentHtml().Find(">中文</p>"), -1) << Document().GetDocumentHtml();
    EXPECT_EQ(First("P").GetInnerHtml(), "&#x4E2D;&#x6587;");
}

TEST_F(HtmlFilterTest, CopyPutsTheHtmlFormatAndTheText) {
    Load("<body><p>中文</p></body>");
    ASSERT_TRUE(Document().GetControl()->SelectText("中文"));
    ASSERT_EQ(Document().CopyToClipboard(), S_OK);
    ASSERT_TRUE(OpenClipboard(HWND()));
    const HGLOBAL html = HGLOBAL(GetClipboardData(RegisterClipboardFormat("HTML Format")).value);
    const HGLOBAL text = HGLOBAL(GetClipboardData(CF_TEXT).value);
    ASSERT_TRUE(html && text);
    const std::string htmlText = static_cast<const char*>(GlobalLock(html));
    // The fragment starts at offset 111 and the selected text 23 characters later, at 134. Two
    // references of eight characters make 16.
    EXPECT_EQ(htmlText.substr(134, 16), "&#x4E2D;&#x6587;");
    EXPECT_NE(htmlText.find("StartFragment:00000111"), std::string::npos);
    EXPECT_STREQ(static_cast<const char*>(GlobalLock(text)), "中文");
    // The handles still belong to the clipboard, so they are unlocked but not freed, and this is
    // done before it is closed.
    GlobalUnlock(html);
    GlobalUnlock(text);
    CloseClipboard();
    // A caret copies nothing.
    CaretIn("P");
    EXPECT_EQ(Document().CopyToClipboard(), E_FAIL);
}

}  // namespace
}  // namespace htmledittest
