/*
 * Edits pages through a view in design mode: finding and changing elements, inline styles and
 * style sheets, the selection, the editing commands, undo and the clipboard. A test loads a small
 * page, acts on it by element id, by selection or by a named command, and compares the HTML
 * written back. That HTML is normalised, with quoted attributes and lower-case names, so it can
 * differ from what was loaded. Ids stop working when their element or page goes, so elements are
 * looked up again after each load.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GlobalMemoryApi.h"
#include "platform/html/HtmlControl.h"
#include "platform/html/HtmlDom.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/ClipboardApi.h"
#include "tests/platform/html/RecordingHtmlEvents.h"
#include "tests/support/ui/UiTest.h"

namespace htmltest {
namespace {

// A headless view in design mode and its document's elements.
class HeadlessHtmlEditingTest : public testsupport::UiTest {
protected:
    // Design mode is switched on for every test, since commands that change the page fail without
    // it. Two tests switch it off for a while to check that.
    void SetUp() override {
        UiTest::SetUp();
        view_ = plat::HtmlControl::Create(MakeTopLevel(), {0, 0, 300, 200}, 55554, events_);
        view_->SetEditable(true);
    }

    // The one element of the tag.
    plat::HtmlElementId Only(const char* tag) {
        const auto found = Dom().ElementsByTagName(tag);
        // This can't be an ASSERT, which needs a function without a result. On a wrong count the
        // test goes on with the first match, or with 0, the id that stands for no element.
        EXPECT_EQ(found.size(), 1u) << tag;
        return found.empty() ? 0 : found[0];
    }

    // What is inside the body is compared, so expected strings need no html or head around them.
    // Tag names are matched in any case here, while they are written back in lower case.
    std::string Body() { return Dom().InnerHtml(Only("BODY")).str(); }

    // Asked from the view at each use, so no test keeps a reference across the loading of another
    // page.
    plat::HtmlDom& Dom() { return view_->Dom(); }

    // Declared before the view that reports to it, so it outlives the view.
    RecordingHtmlEvents events_;
    std::unique_ptr<plat::HtmlControl> view_;
};

TEST_F(HeadlessHtmlEditingTest, ElementsAreFoundAndWalkedAcrossTextAndComments) {
    view_->SetDocumentHtml("<body><p id=a class=x>一</p> text <!-- note --><div>二<b>三</b></div></body>");
    const auto p = Only("p");
    const auto div = Only("DIV");
    EXPECT_EQ(Dom().TagName(p).str(), "P");
    // Between the two lie a text and a comment. Both are stepped over, as these walks tell
    // elements only.
    EXPECT_EQ(Dom().NextElement(p), div);
    EXPECT_EQ(Dom().PreviousElement(div), p);
    // The paragraph is the first element of the body, and 0 says there is none before it.
    EXPECT_EQ(Dom().PreviousElement(p), 0u);
    EXPECT_EQ(Dom().Parent(div), Only("body"));
    // The division also holds a text, which is not counted among its children.
    EXPECT_EQ(Dom().Children(div), std::vector<plat::HtmlElementId>{Only("b")});
    EXPECT_EQ(Dom().ElementsByTagName("b", div).size(), 1u);
    EXPECT_TRUE(Dom().ElementsByTagName("b", p).empty());
    // The star matches everything below the division but not the division itself, which leaves the
    // b.
    EXPECT_EQ(Dom().ElementsByTagName("*", div).size(), 1u);

    // The script name className reads the attribute written as class, and names are matched in any
    // case. An absent attribute gives no value, which differs from an empty one.
    EXPECT_EQ(Dom().Attribute(p, "className").value_or("none").str(), "x");
    EXPECT_EQ(Dom().Attribute(p, "ID").value_or("none").str(), "a");
    EXPECT_FALSE(Dom().Attribute(p, "align").has_value());
    // The names come in the order of the page and as the attribute is written, so class and not
    // className.
    EXPECT_EQ(Dom().AttributeNames(p), (std::vector<CString>{"id", "class"}));
    EXPECT_TRUE(Dom().SetAttribute(p, "Align", "center"));
    EXPECT_TRUE(Dom().RemoveAttribute(p, "className"));
    EXPECT_FALSE(Dom().RemoveAttribute(p, "className"));
    // The changed attribute was given as "Align" and is kept in lower case, after those already
    // there. The class is gone, and removing it a second time reported false.
    EXPECT_EQ(Dom().OuterHtml(p).str(), "<p id=\"a\" align=\"center\">一</p>");
}

TEST_F(HeadlessHtmlEditingTest, HtmlIsReadAndWrittenInAndAroundElements) {
    view_->SetDocumentHtml("<body><p>甲</p></body>");
    const auto p = Only("p");
    const struct {
        plat::HtmlAdjacent where;
        const char* html;
    } cases[] = {
        {plat::HtmlAdjacent::BeforeBegin, "<i>1</i>"},
        {plat::HtmlAdjacent::AfterBegin, "2"},
        {plat::HtmlAdjacent::BeforeEnd, "<u>3</u>"},
        {plat::HtmlAdjacent::AfterEnd, "4"},
    };
    // Two of the places are outside the paragraph and two inside, so the results read 1 before it,
    // 2 and 3 around its text and 4 behind it. The paragraph's id stays valid through all four.
    for (const auto& c : cases) EXPECT_TRUE(Dom().InsertAdjacentHtml(p, c.where, c.html));
    EXPECT_EQ(Body(), "<i>1</i><p>2甲<u>3</u></p>4");
    EXPECT_EQ(Dom().InnerText(p).str(), "2甲3");

    EXPECT_TRUE(Dom().SetInnerHtml(p, "<font size=3>乙&nbsp;</font>"));
    EXPECT_EQ(Dom().InnerHtml(p).str(), "<font size=\"3\">乙&nbsp;</font>");
    // With false just the element goes and its content moves up into the parent. With true, as
    // used for the division below, the content goes with it.
    EXPECT_TRUE(Dom().RemoveNode(Only("font"), false)) << "the text stays";
    EXPECT_EQ(Dom().InnerHtml(p).str(), "乙&nbsp;");

    const auto before = Dom().CreateElement(p, "span");
    // The third argument names the element to stand before, so the b comes ahead of the span
    // although it was made later.
    const auto made = Dom().CreateElement(p, "b", before);
    EXPECT_EQ(made, Only("b"));
    EXPECT_EQ(Dom().InnerHtml(p).str(), "乙&nbsp;<b></b><span></span>");
    EXPECT_TRUE(Dom().SetOuterHtml(p, "<div>丙</div>"));
    EXPECT_EQ(Dom().TagName(p).str(), "") << "the replaced element is gone";
    // The span was inside the replaced paragraph, so its id went with it. Calls on such an id fail
    // or give an empty result instead of reaching another element.
    EXPECT_FALSE(Dom().SetInnerHtml(before, "x"));
    EXPECT_TRUE(Dom().RemoveNode(Only("div"), true));
    EXPECT_EQ(Body(), "<i>1</i>4");
    // The root can't be removed. It is there to be found although the page was loaded without an
    // html tag.
    EXPECT_FALSE(Dom().RemoveNode(Only("html"), true));

    // A new page: no earlier id names anything.
    const auto old = Only("i");
    view_->SetDocumentHtml("<body><i>x</i></body>");
    EXPECT_EQ(Dom().TagName(old).str(), "");
    // Ids are not given out again for the new page, so an old id can't reach a new element by
    // accident.
    EXPECT_NE(Only("i"), old);
}

TEST_F(HeadlessHtmlEditingTest, AddressesResolveAgainstThePage) {
    ASSERT_TRUE(plat::CreateFolders("C:\\JolenStar\\信息\\"));
    ASSERT_TRUE(plat::ReplaceFileContents("C:\\JolenStar\\信息\\图.htm", "<img src=\"图片\\a.gif\"><img>"));
    ASSERT_TRUE(view_->Navigate("C:\\JolenStar\\信息\\图.htm"));
    const auto images = Dom().ElementsByTagName("IMG");
    ASSERT_EQ(images.size(), 2u);
    // The address is joined to the folder of the page, not to the page's own name. An image
    // without a source gives an empty address and not that folder.
    EXPECT_EQ(Dom().FullAddress(images[0], "src").str(), "C:\\JolenStar\\信息\\图片\\a.gif");
    EXPECT_EQ(Dom().FullAddress(images[1], "src").str(), "");
}

TEST_F(HeadlessHtmlEditingTest, BlankContentIsToldAsItsWrittenHtmlWouldTellIt) {
    // Blank, empty, a written blank, a comment, an element, text, an entity.
    view_->SetDocumentHtml(
        "<body><i> \n\t</i><i></i><i>&nbsp;</i><i><!----></i><i> <b></b></i><i>x</i><i>&amp;</i></body>");
    // One entry for each i element, in the order of the page. A written &nbsp; or a comment counts
    // as content, while blanks, tabs and line ends do not.
    const std::vector<bool> blank = {true, true, false, false, false, false, false};
    const auto items = Dom().ElementsByTagName("I");
    ASSERT_EQ(items.size(), blank.size());
    for (std::size_t k = 0; k < items.size(); ++k) {
        // The same question answered the long way: no child elements, and nothing left of the
        // written HTML after trimming. The comment is no child element, but it shows up in that
        // HTML, so both checks are needed. The short way must agree with this for every element.
        const bool written =
            Dom().Children(items[k]).empty() && Dom().InnerHtml(items[k]).Trim("\r\n \t").IsEmpty();
        EXPECT_EQ(Dom().IsContentBlank(items[k]), blank[k]) << k;
        EXPECT_EQ(written, blank[k]) << k;
    }
    // An id that names no element counts as blank.
    EXPECT_TRUE(Dom().IsContentBlank(0));
}

TEST_F(HeadlessHtmlEditingTest, SeveralInlineStylePropertiesAreSetInOrder) {
    view_->SetDocumentHtml("<body><p style=\"color:red; margin-top:2\">x</p></body>");
    const auto p = Only("p");
    // Applied one after another: margin-top becomes 1 in its place, the empty value removes color,
    // text-indent is added at the end, and margin-top becomes 3. It keeps its place ahead of
    // text-indent, though it is set last.
    const std::vector<std::pair<CString, CString>> properties = {
        {"margin-top", "1"}, {"COLOR", ""}, {"text-indent", "20"}, {"margin-top", "3"}};
    EXPECT_TRUE(Dom().SetStyleProperties(p, properties));
    EXPECT_EQ(Dom().Attribute(p, "style").value_or("").str(), "margin-top: 3; text-indent: 20");
    // A property without a name changes nothing.
    EXPECT_FALSE(Dom().SetStyleProperties(p, std::vector<std::pair<CString, CString>>{{"color", "red"}, {"", "1"}}));
    // The pair with color was valid and came first, yet it was not applied either: one bad name
    // turns down the whole list.
    EXPECT_EQ(Dom().Attribute(p, "style").value_or("").str(), "margin-top: 3; text-indent: 20");
    EXPECT_FALSE(Dom().SetStyleProperties(0, properties));
}

TEST_F(HeadlessHtmlEditingTest, InlineStylesAndStyleSheetRulesReadAndWrite) {
    view_->SetDocumentHtml(
        "<html><head><link rel=stylesheet href=\"a.css\"><style>BODY { font-size: 12pt }</style></head>"
        "<body><p style=\"color: red\">x</p></body></html>");
    const auto p = Only("p");
    EXPECT_TRUE(Dom().SetStyleProperty(p, "margin-top", "1"));
    // An empty value removes the property, whatever the case of its name.
    EXPECT_TRUE(Dom().SetStyleProperty(p, "COLOR", ""));
    EXPECT_EQ(Dom().StyleProperty(p, "margin-top").str(), "1");
    EXPECT_EQ(Dom().Attribute(p, "style").value_or("").str(), "margin-top: 1");

    // Sheets are numbered in page order. The linked one is known by its address, and one written
    // in the page has an empty address. The numbers in the calls below are positions in this list.
    EXPECT_EQ(Dom().StyleSheets(), (std::vector<CString>{"a.css", ""}));
    // The linked sheet is listed but shows no rules.
    EXPECT_TRUE(Dom().RuleSelectors(0).empty());
    ASSERT_EQ(Dom().RuleSelectors(1), std::vector<CString>{"BODY"});
    // The first number is the sheet and the second the rule within it, so this is the BODY rule of
    // the written sheet. Rules added later go behind it and leave its number as it was.
    EXPECT_EQ(Dom().RuleStyleProperty(1, 0, "font-size").str(), "12pt");
    EXPECT_TRUE(Dom().SetRuleStyleProperty(1, 0, "font-size", "16px"));
    EXPECT_TRUE(Dom().AddRule(1, "TABLE", "border-collapse: collapse"));
    EXPECT_FALSE(Dom().AddRule(0, "P", "color: red")) << "a linked sheet is not ours to change";
    EXPECT_EQ(Dom().RuleSelectors(1), (std::vector<CString>{"BODY", "TABLE"}));
    EXPECT_EQ(Dom().RuleStyleProperty(1, 0, "font-size").str(), "16px");

    // A STYLE element made in the head is a sheet at once.
    const auto style = Dom().CreateElement(Only("head"), "STYLE");
    ASSERT_NE(style, 0u);
    // It was made at the end of the head, behind the other two, so its number is 2 and theirs
    // don't change. It starts without rules, which makes the added one its rule 0.
    EXPECT_EQ(Dom().StyleSheets().size(), 3u);
    EXPECT_TRUE(Dom().AddRule(2, "BODY", "font-size:16"));
    EXPECT_EQ(Dom().RuleStyleProperty(2, 0, "font-size").str(), "16");
}

// An inline style's names match without regard to case and are kept in
// lower case; comments and blanks around names and values drop out.
TEST_F(HeadlessHtmlEditingTest, InlineStylePropertiesReplaceTheirNameInAnyCase) {
    struct Case {
        const char* style;
        const char* name;
        const char* value;
        const char* written;
    };
    // The first case changes margin-top in its place and drops the comment. In the third, color
    // appears twice and only the later value is kept. The last removes the sole property and
    // leaves nothing.
    const Case cases[] = {
        {"color: red /* old */; Margin-Top : 2", "MARGIN-top", "5", "color: red; margin-top: 5"},
        {"/* all */", "color", "blue", "color: blue"},
        {"COLOR:red;color:blue", "font-size", "9", "color: blue; font-size: 9"},
        {" a : 1 ", " B ", " 2 ", "a: 1; b: 2"},
        {"x:1", "X", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        view_->SetDocumentHtml(CString("<body><p style=\"") + c.style + "\">x</p></body>");
        const auto p = Only("p");
        EXPECT_TRUE(Dom().SetStyleProperty(p, c.name, c.value));
        // An empty attribute and an absent one look the same here, so the last case doesn't tell
        // which of them is left.
        EXPECT_EQ(Dom().Attribute(p, "style").value_or("").str(), c.written);
    }
}

TEST_F(HeadlessHtmlEditingTest, TheSelectionIsTextACaretOrAWholeElement) {
    view_->SetDocumentHtml("<body><p>今日<b>要闻</b>一则</p><img src=a.gif></body>");
    EXPECT_EQ(Dom().Selection().kind, plat::HtmlSelectionKind::None);
    // Searching for text also selects it, and the selection's element is the innermost one that
    // holds it.
    ASSERT_TRUE(view_->SelectText("要闻"));
    plat::HtmlSelection selection = Dom().Selection();
    EXPECT_EQ(selection.kind, plat::HtmlSelectionKind::Text);
    EXPECT_EQ(selection.element, Only("b"));
    EXPECT_EQ(selection.html.str(), "要闻");
    EXPECT_EQ(selection.text.str(), "要闻");
    // Pasting replaces the selected text inside its element, so the b stays around the new i. The
    // caret then stands behind the pasted part, and the next paste is added after it.
    EXPECT_TRUE(Dom().PasteHtml("<i>新</i>"));
    EXPECT_EQ(Body(), "<p>今日<b><i>新</i></b>一则</p><img src=\"a.gif\">");
    EXPECT_EQ(Dom().Selection().kind, plat::HtmlSelectionKind::Caret) << "after what was pasted";
    EXPECT_TRUE(Dom().PasteHtml("&nbsp;"));
    EXPECT_EQ(Dom().InnerHtml(Only("b")).str(), "<i>新</i>&nbsp;");

    ASSERT_TRUE(Dom().PlaceCaret(Only("p"), true));
    selection = Dom().Selection();
    EXPECT_EQ(selection.kind, plat::HtmlSelectionKind::Caret);
    EXPECT_EQ(selection.element, Only("p"));
    EXPECT_EQ(selection.html.str(), "");

    ASSERT_TRUE(Dom().SelectElement(Only("img")));
    selection = Dom().Selection();
    EXPECT_EQ(selection.kind, plat::HtmlSelectionKind::Element);
    EXPECT_EQ(selection.element, Only("img"));
    // Pasting is refused while a whole element is selected. Deleting it works and leaves a caret,
    // so typing or pasting can go on from there.
    EXPECT_FALSE(Dom().PasteHtml("x"));
    EXPECT_TRUE(view_->ExecCommand("Delete", ""));
    EXPECT_TRUE(Dom().ElementsByTagName("img").empty());
    EXPECT_EQ(Dom().Selection().kind, plat::HtmlSelectionKind::Caret);
}

TEST_F(HeadlessHtmlEditingTest, CommandsFormatTheSelectionAndReportTheirStates) {
    view_->SetDocumentHtml("<html><body><p>今日要闻一则</p></body></html>");
    ASSERT_TRUE(view_->SelectText("要闻"));
    // Selected while the view was still editable; the selection is kept through the switch, since
    // the commands below act on it.
    view_->SetEditable(false);
    EXPECT_FALSE(view_->QueryCommandEnabled("Bold"));
    EXPECT_FALSE(view_->ExecCommand("Bold", "")) << "not editable";
    view_->SetEditable(true);
    EXPECT_TRUE(view_->QueryCommandEnabled("Bold"));
    EXPECT_FALSE(view_->QueryCommandState("Bold"));
    EXPECT_TRUE(view_->ExecCommand("Bold", ""));
    EXPECT_TRUE(view_->QueryCommandState("bold"));
    // Each later format is put inside the earlier ones, closest to the text: bold outside, then
    // the colour, then the size. The expected body below depends on this order.
    EXPECT_TRUE(view_->ExecCommand("ForeColor", "#ff0000"));
    EXPECT_TRUE(view_->ExecCommand("FontSize", "7"));
    // Alignment belongs to the paragraph and not to the selected words, so it shows as an
    // attribute of the p.
    EXPECT_TRUE(view_->ExecCommand("JustifyCenter", ""));
    EXPECT_TRUE(view_->QueryCommandState("JustifyCenter"));
    EXPECT_FALSE(view_->QueryCommandState("JustifyLeft"));
    EXPECT_EQ(view_->QueryCommandValue("FontSize").str(), "7");
    EXPECT_EQ(view_->QueryCommandValue("ForeColor").str(), "#ff0000");
    EXPECT_EQ(view_->QueryCommandValue("FontName").str(), "");
    EXPECT_FALSE(view_->ExecCommand("FontName", "")) << "needs a value";
    EXPECT_FALSE(view_->ExecCommand("NoSuchCommand", ""));
    EXPECT_FALSE(view_->QueryCommandEnabled("NoSuchCommand"));
    EXPECT_EQ(Body(),
              "<p align=\"center\">今日<b><font color=\"#ff0000\"><font size=\"7\">要闻</font></font></b>一则</p>");

    // Bold again takes the bold away; RemoveFormat the rest.
    EXPECT_TRUE(view_->ExecCommand("Bold", ""));
    EXPECT_FALSE(view_->QueryCommandState("Bold"));
    // Colour and size are taken off the words, but the paragraph keeps its alignment, which this
    // command does not touch.
    EXPECT_TRUE(view_->ExecCommand("RemoveFormat", ""));
    EXPECT_EQ(Body(), "<p align=\"center\">今日要闻一则</p>");
}

TEST_F(HeadlessHtmlEditingTest, ListsRulesImagesLinksAndDeletionReplaceTheSelection) {
    // The middle character is selected in each case. List commands turn the whole paragraph into
    // an item, inserting commands and Delete replace the selected character, and the last two wrap
    // it.
    const struct {
        const char* command;
        const char* value;
        const char* expected;
    } cases[] = {
        {"InsertUnorderedList", "", "<ul><li>甲乙丙</li></ul>"},
        {"InsertOrderedList", "", "<ol><li>甲乙丙</li></ol>"},
        {"InsertHorizontalRule", "", "<p>甲<hr>丙</p>"},
        {"InsertImage", "a.gif", "<p>甲<img src=\"a.gif\">丙</p>"},
        {"InsertHTML", "<b>丁</b>", "<p>甲<b>丁</b>丙</p>"},
        {"Delete", "", "<p>甲丙</p>"},
        {"BackColor", "#00ff00", "<p>甲<font style=\"background-color: #00ff00\">乙</font>丙</p>"},
        {"CreateLink", "x.htm", "<p>甲<a href=\"x.htm\">乙</a>丙</p>"},
    };
    // Each round starts from a new page. CreateLink has to stay the last case, as the Unlink after
    // the loop works on the link and the selection it leaves.
    for (const auto& c : cases) {
        view_->SetDocumentHtml("<body><p>甲乙丙</p></body>");
        ASSERT_TRUE(view_->SelectText("乙"));
        ASSERT_TRUE(view_->ExecCommand(c.command, c.value)) << c.command;
        EXPECT_EQ(Body(), c.expected) << c.command;
    }
    // Unlink takes the last link away; the list command again turns the
    // item back into a paragraph.
    EXPECT_TRUE(view_->ExecCommand("Unlink", ""));
    EXPECT_EQ(Body(), "<p>甲乙丙</p>");
    ASSERT_TRUE(view_->SelectText("乙"));
    ASSERT_TRUE(view_->ExecCommand("InsertOrderedList", ""));
    // The item keeps the selection, so the state can be asked and the same command can undo the
    // list.
    EXPECT_TRUE(view_->QueryCommandState("InsertOrderedList"));
    ASSERT_TRUE(view_->ExecCommand("InsertOrderedList", ""));
    EXPECT_EQ(Body(), "<p>甲乙丙</p>");
}

TEST_F(HeadlessHtmlEditingTest, UndoAndRedoStepThroughTheCommands) {
    view_->SetDocumentHtml("<body><p>甲乙丙</p></body>");
    // Loading a page is not a step that can be undone.
    EXPECT_FALSE(view_->QueryCommandEnabled("Undo"));
    ASSERT_TRUE(view_->SelectText("乙"));
    ASSERT_TRUE(view_->ExecCommand("Italic", ""));
    // A new selection is no step either: two commands were given, so two undos empty the list and
    // the third fails.
    ASSERT_TRUE(view_->SelectText("丙"));
    ASSERT_TRUE(view_->ExecCommand("Underline", ""));
    ASSERT_TRUE(view_->ExecCommand("Undo", ""));
    EXPECT_EQ(Body(), "<p>甲<i>乙</i>丙</p>");
    ASSERT_TRUE(view_->ExecCommand("Undo", ""));
    EXPECT_EQ(Body(), "<p>甲乙丙</p>");
    EXPECT_FALSE(view_->ExecCommand("Undo", ""));
    // Redo brings back the step undone last, which is the italic. The underline would take a
    // second redo.
    ASSERT_TRUE(view_->ExecCommand("Redo", ""));
    EXPECT_EQ(Body(), "<p>甲<i>乙</i>丙</p>");
}

TEST_F(HeadlessHtmlEditingTest, CopyPutsHtmlAndTextOnTheClipboardAndPasteTakesThemBack) {
    view_->SetDocumentHtml("<body><p>今日要闻</p><p>一则</p></body>");
    ASSERT_TRUE(view_->SelectText("要闻"));
    view_->SetEditable(false);
    ASSERT_TRUE(view_->ExecCommand("Copy", "")) << "copying needs no design mode";
    ASSERT_TRUE(OpenClipboard(HWND()));
    // The clipboard owns the memory, so the text is copied while it is locked and the clipboard is
    // open, and nothing is freed here. A format that is not there reads as an empty string.
    const auto read = [](UINT format) {
        const HGLOBAL memory = HGLOBAL(GetClipboardData(format).value);
        const auto* data = static_cast<const char*>(GlobalLock(memory));
        std::string text = data ? data : "";
        GlobalUnlock(memory);
        return text;
    };
    // Registering a name again gives the number it already has, so this finds the format the view
    // used.
    const std::string html = read(RegisterClipboardFormat("HTML Format"));
    EXPECT_EQ(read(CF_TEXT), "要闻");
    // Closed before the Paste below, as an open clipboard can't be opened by someone else.
    CloseClipboard();
    // The header gives the fragment's start and end as byte offsets from the beginning of the
    // data. 14 and 12 are the lengths of the two labels, and the number is read up to its first
    // non-digit.
    const std::size_t start = std::stoul(html.substr(html.find("StartFragment:") + 14));
    const std::size_t end = std::stoul(html.substr(html.find("EndFragment:") + 12));
    // This format carries UTF-8, so two characters take six bytes, while the plain text format
    // above holds the same words in GBK.
    EXPECT_EQ(html.substr(start, end - start), "\xE8\xA6\x81\xE9\x97\xBB") << "UTF-8 between the markers";

    view_->SetEditable(true);
    ASSERT_TRUE(view_->SelectText("一则"));
    ASSERT_TRUE(view_->ExecCommand("Paste", ""));
    // The pasted words replace the selected ones, and the paragraph around them stays.
    EXPECT_EQ(Body(), "<p>今日要闻</p><p>要闻</p>");
    ASSERT_TRUE(view_->SelectText("今日"));
    ASSERT_TRUE(view_->ExecCommand("Cut", ""));
    // Cut takes the words out of the first paragraph alone and leaves the rest of it in place.
    EXPECT_EQ(Body(), "<p>要闻</p><p>要闻</p>");
}

}  // namespace
}  // namespace htmltest
