/*
 * Loads small pages into the HTML editor and checks how the document finds, replaces and wraps
 * what is selected. Each test places the caret or a selection first, because the document's calls
 * work on the current selection.
 */
#include <gtest/gtest.h>

#include "tests/info/htmledit/HtmlEditorFixture.h"

namespace htmledittest {
namespace {

using HtmlDocumentTest = HtmlEditorTest;

TEST_F(HtmlDocumentTest, TheSelectedElementAndTheElementWalks) {
    Load("<body><p>a <font color=red>red</font> b</p><table><tr><td>c</td></tr></table></body>");
    CaretIn("P");
    // A caret selects no element, so FALSE finds nothing; TRUE falls back to the element around
    // the caret.
    EXPECT_FALSE(Document().GetSelectedElement(FALSE).IsValid());
    EXPECT_EQ(Document().GetSelectedElement(TRUE).GetTagName(), "P");
    const CHtmlElement td = First("TD");
    // The search begins with the element itself and compares names exactly: TD is found, td is
    // not.
    EXPECT_EQ(td.FindAncestor("TD"), td);
    EXPECT_FALSE(td.FindAncestor("td").IsValid());
    // FALSE removes only the tag and leaves its content in place.
    ASSERT_TRUE(First("FONT").RemoveNode(FALSE));
    EXPECT_EQ(First("P").GetInnerText(), "a red b");
    EXPECT_FALSE(First("FONT").IsValid());
}

TEST_F(HtmlDocumentTest, InsertingOverAWholeElementAndWrappingText) {
    Load("<body><p>one two</p><p><img src=a.gif></p></body>");
    Dom().SelectElement(First("IMG").GetId());
    ASSERT_TRUE(Document().InsertHtml("<b>new</b>"));
    EXPECT_TRUE(Document().GetElementsByTagName("IMG").empty());
    EXPECT_EQ(First("B").GetInnerText(), "new");
    ASSERT_TRUE(Document().GetControl()->SelectText("two"));
    ASSERT_TRUE(Document().WrapSelection("<Nobr>", "</Nobr>"));
    EXPECT_EQ(First("NOBR").GetInnerText(), "two");
    // With a mere caret there is no text to wrap, and the call fails.
    CaretIn("P");
    EXPECT_FALSE(Document().WrapSelection("<Nobr>", "</Nobr>"));
}

TEST_F(HtmlDocumentTest, SelectedParagraphsAreFoundOrMade) {
    Load("<body><p><b>x</b> y</p><table><tr><td>cell</td></tr></table></body>");
    std::vector<CHtmlElement> list;
    int count = -1;
    // From the caret in the B element the search goes up to the enclosing paragraph.
    CaretIn("B");
    EXPECT_EQ(Document().CollectSelectedParagraphs(list, &count), 1);
    EXPECT_EQ(list[0], First("P"));
    // A text selection gives its paragraph too.
    list.clear();
    ASSERT_TRUE(Document().GetControl()->SelectText("y"));
    EXPECT_EQ(Document().CollectSelectedParagraphs(list, &count), 1);
    EXPECT_EQ(count, 1);
    // A cell's content is wrapped; the cell is the result.
    list.clear();
    CaretIn("TD");
    EXPECT_EQ(Document().CollectSelectedParagraphs(list, &count), 1);
    EXPECT_EQ(list[0].GetTagName(), "TD");
    EXPECT_EQ(list[0].GetInnerHtml(), "<p>cell</p>");
}

TEST_F(HtmlDocumentTest, ImageAddressesStayOnABlankPage) {
    Load("<body><p><img src=a.gif></p></body>");
    editor_->SetViewMode(FALSE, TRUE);
    // The address has to stay relative as written, not completed to an absolute one.
    EXPECT_EQ(First("IMG").GetAttribute("src"), "a.gif");
}

}  // namespace
}  // namespace htmledittest
