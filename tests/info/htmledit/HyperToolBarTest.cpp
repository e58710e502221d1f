/*
 * Drives the HTML editor's toolbar through its command codes, button ids and window messages, and
 * checks what becomes of an edited page. A test loads a page, sets a selection or caret, runs a
 * command through ExecuteCommand or OnToolCommand, and reads the document back. Menus and dialogs
 * that a command opens are answered by a hook that consults menuChoice_ and dialogAnswer_, so
 * these have to be set before the command runs. Error boxes gather in boxes_ until Errors() drains
 * them. The last part of the file covers the property dialogs, which are filled from the page and
 * written back to it on OK.
 */
#include <gtest/gtest.h>

#include "info/CHyperParagraphProp.h"
#include "info/htmledit/CHtmlHr.h"
#include "info/htmledit/CHtmlStyle.h"
#include "info/htmledit/CHtmlTable.h"
#include "info/htmledit/CHyperHrProperties.h"
#include "info/htmledit/CHyperTableProperties.h"
#include "info/htmledit/CHyperToolBar.h"
#include "info/htmledit/HyperPropertyText.h"
#include "platform/afx/CToolBar.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/sys/Clock.h"
#include "platform/win/MessageApi.h"
#include "tests/info/htmledit/HtmlEditorFixture.h"
#include "widgets/CDlgPublicInput.h"

namespace htmledittest {
namespace {

// Puts a toolbar and an address box into the fixture's host window beside the editor. The bar is
// handed pointers to both the editor and address_, which is why they are set up before it and
// taken down after it.
class HyperToolBarTest : public HtmlEditorTest {
protected:
    void SetUp() override {
        HtmlEditorTest::SetUp();
        // A real edit control, because the bar writes the page's address into it when told to
        // update.
        address_.Attach(MakeControl("Edit", "", WS_CHILD | WS_VISIBLE, {0, 340, 400, 360}, host_, 400));
        ASSERT_TRUE(bar_.Create(&hostWnd_));
        ASSERT_TRUE(bar_.CreateButtons(468, editor_.get(), &address_, FALSE));
        // Dialogs and menus answer as the test says.
        modalAnswer_ = [this](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            // With menuChoice_ left at 0 the menu behaves as one dismissed without a choice.
            if (request.kind == plat::ModalKind::PopupMenu) return menuChoice_;
            // The callback receives the live dialog object, so a test can read what the bar filled
            // in and change members before it returns IDOK. Without a callback the request falls
            // through to IDCANCEL.
            if (request.kind == plat::ModalKind::Dialog && dialogAnswer_) return dialogAnswer_(request.object);
            return IDCANCEL;
        };
    }
    void TearDown() override {
        // The bar goes first because it was given address_ and the editor. Detaching address_
        // afterwards leaves its window to the base class and keeps the CWnd from destroying it a
        // second time.
        bar_.DestroyWindow();
        address_.Detach();
        HtmlEditorTest::TearDown();
    }

    // Asks the toolbar control itself by command id, so the checks see the state on screen and not
    // a flag held by the bar.
    bool Enabled(UINT id) { return bar_.SendMessage(TB_ISBUTTONENABLED, id) != 0; }
    bool Pressed(UINT id) { return bar_.SendMessage(TB_ISBUTTONCHECKED, id) != 0; }
    // The error boxes' texts since the last look.
    std::vector<CString> Errors() {
        std::vector<CString> texts;
        for (const ShownBox& box : boxes_) texts.push_back(box.text);
        boxes_.clear();
        return texts;
    }

    CWnd address_;
    CHyperToolBar bar_;
    INT_PTR menuChoice_ = 0;
    std::function<INT_PTR(CObject*)> dialogAnswer_;
};

// Runs command codes directly, without the buttons, and looks for the element that should result.
TEST_F(HyperToolBarTest, FormatCodesRunTheirEditorCommands) {
    const struct {
        UINT code;
        const char* tag;
    } cases[] = {{5, "B"}, {6, "I"}, {7, "U"}, {8, "STRIKE"}, {9, "FONT"}, {22, "OL"}, {23, "UL"}};
    // The page is loaded anew for each code, so the count of 1 belongs to that code alone and is
    // not fed by the markup of the one before.
    for (const auto& c : cases) {
        Load("<body><p>one two</p></body>");
        ASSERT_TRUE(Document().GetControl()->SelectText("two"));
        bar_.ExecuteCommand(c.code);
        EXPECT_EQ(Document().GetElementsByTagName(c.tag).size(), 1u) << c.code;
    }
    Load("<body><p>one two</p></body>");
    ASSERT_TRUE(Document().GetControl()->SelectText("two"));
    // Code 9 is given no colour here, and the result is red, so this pins the colour the bar
    // starts with.
    bar_.ExecuteCommand(9);
    EXPECT_EQ(First("FONT").GetAttribute("color"), "red");
    bar_.ExecuteCommand(11);
    EXPECT_EQ(First("BODY").GetAttribute("bgcolor"), "#FFDDAA");
    CaretIn("P", true);
    bar_.ExecuteCommand(0x1000);
    EXPECT_EQ(Document().GetElementsByTagName("HR").size(), 1u);
    // Code 30 makes the rule inserted by 0x1000 disappear again. It has to follow directly, since
    // it acts on the latest edit.
    bar_.ExecuteCommand(30);
    EXPECT_TRUE(Document().GetElementsByTagName("HR").empty());
    EXPECT_TRUE(Errors().empty());
    // Bold needs a selection; a caret in the page does not suit.
    Dom().SelectElement(First("BODY").GetId());
    // The error list was found empty just before, so the single box read next must come from this
    // command.
    bar_.ExecuteCommand(5);
    EXPECT_EQ(Errors(), std::vector<CString>{"The selection or cursor position is invalid for this function!"});
    // These codes should pass without an error box. The list is read once after the loop, so a box
    // from one of them is enough to fail the check.
    for (const UINT nothing : {13u, 17u, 18u, 25u, 28u, 29u, 0x100Eu, 0x100Fu, 0x2000u}) bar_.ExecuteCommand(nothing);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(HyperToolBarTest, LinksAskForTheirAddress) {
    Load("<body><p>one two</p></body>");
    ASSERT_TRUE(Document().GetControl()->SelectText("two"));
    dialogAnswer_ = [](CObject* object) -> INT_PTR {
        // The cast makes sure the link command opens this input dialog; a different dialog would
        // be cancelled and the href check would fail.
        auto* input = dynamic_cast<CDlgPublicInput*>(object);
        if (!input) return IDCANCEL;
        input->m_strText = "http://a.example/";
        return IDOK;
    };
    bar_.ExecuteCommand(14);
    EXPECT_EQ(First("A").GetAttribute("href"), "http://a.example/");
    // With the callback gone the next dialog is cancelled. The count of 1 afterwards is the link
    // made on "two", so cancelling neither adds a link to "one" nor raises an error box.
    dialogAnswer_ = nullptr;
    ASSERT_TRUE(Document().GetControl()->SelectText("one"));
    bar_.ExecuteCommand(14);
    EXPECT_EQ(Document().GetElementsByTagName("A").size(), 1u);
    EXPECT_TRUE(Errors().empty());
}

// Checks the states in edit, source and browse mode. The buttons are read after a call of
// UpdateButtonStates, so every change of mode or selection here is followed by one.
TEST_F(HyperToolBarTest, ButtonsFollowTheViewModeAndTheSelection) {
    Load("<body><p>one <b>two</b></p></body>");
    bar_.UpdateButtonStates(5001);
    EXPECT_FALSE(Enabled(33374));
    EXPECT_FALSE(Enabled(33386));
    EXPECT_FALSE(Enabled(33394));
    EXPECT_FALSE(Enabled(33395));
    EXPECT_TRUE(Enabled(33375));
    EXPECT_TRUE(Enabled(33393));
    // The pressed button among 33393 and 33394 shows the mode: 33393 for editing, 33394 for the
    // source view, and 33393 is released in browse mode.
    EXPECT_TRUE(Pressed(33393));
    EXPECT_TRUE(bar_.GetFontNameCombo().IsWindowEnabled());
    ASSERT_TRUE(Document().GetControl()->SelectText("two"));
    bar_.UpdateButtonStates(5001);
    EXPECT_TRUE(Pressed(33375));
    CString size;
    bar_.GetFontSizeCombo().GetWindowText(size);
    // The text has no size of its own, so the box shows the page default in pixels, the same 16
    // that the test of the page defaults finds in the BODY rule.
    EXPECT_EQ(size, "16");
    ASSERT_TRUE(Document().GetControl()->SelectText("one"));
    bar_.UpdateButtonStates(5001);
    // "one" lies outside the B element, so the button pressed for "two" must be released again.
    EXPECT_FALSE(Pressed(33375));
    // The first argument switches the source view, the second editing: TRUE, TRUE shows the
    // source, FALSE, TRUE edits the page, and FALSE, FALSE browses it.
    editor_->SetViewMode(TRUE, TRUE);
    bar_.UpdateButtonStates(5001);
    EXPECT_FALSE(Enabled(33375));
    EXPECT_FALSE(Enabled(33396));
    EXPECT_FALSE(Enabled(33393));
    EXPECT_FALSE(Enabled(33394));
    // The button of the current mode stays pressed although it is disabled, so Enabled and Pressed
    // have to be checked apart.
    EXPECT_TRUE(Pressed(33394));
    EXPECT_FALSE(bar_.GetFontSizeCombo().IsWindowEnabled());
    // Back from the source first, then to browse mode.
    editor_->SetViewMode(FALSE, TRUE);
    // Lets the editor's poll run after the switch, before the next mode is set or the buttons are
    // read.
    Poll();
    editor_->SetViewMode(FALSE, FALSE);
    Poll();
    bar_.UpdateButtonStates(5001);
    EXPECT_TRUE(Enabled(33393));
    EXPECT_FALSE(Pressed(33393));
    EXPECT_FALSE(Enabled(33375));
}

TEST_F(HyperToolBarTest, ThePageDefaultsAndTheAddressFollowTheEditor) {
    // Code 5003 writes the default font rules and margins into the page. The style sheet is
    // fetched after this call so that it holds them.
    bar_.UpdateButtonStates(5003);
    const CHtmlStyleSheet sheet = Document().GetStyleSheet();
    EXPECT_EQ(sheet.FindRuleStyle("BODY").GetProperty(CHtmlStyle::kFontSize), "16");
    EXPECT_EQ(sheet.FindRuleStyle("TABLE").GetProperty(CHtmlStyle::kFontFamily), "宋体");
    EXPECT_EQ(First("BODY").GetAttribute("topMargin"), "2");
    EXPECT_EQ(First("BODY").GetAttribute("leftMargin"), "3");
    // Code 5004 copies the document's address into the box given to CreateButtons. The test loads
    // no page of its own, so the address is about:blank.
    bar_.UpdateButtonStates(5004);
    CString address;
    address_.GetWindowText(address);
    EXPECT_EQ(address, "about:blank");
}

TEST_F(HyperToolBarTest, APickedPageColourBecomesTheBodysColourText) {
    // The command has to come before the colour message: it settles that the chosen colour is
    // meant for the page background.
    bar_.OnToolCommand(33381);
    // The palette tells the bar its choice.
    bar_.SendMessage(CHyperToolBar::kColorChosenMessage, 0x0A0B0C);
    // A COLORREF keeps red in its lowest byte. For 0x0A0B0C that gives red 0C, green 0B and blue
    // 0A, so the text reads in the opposite order to the number.
    EXPECT_EQ(First("BODY").GetAttribute("bgcolor"), "#0C0B0A");
    EXPECT_EQ(bar_.GetColorText(2), "#0C0B0A");
    // The same swap with unequal bytes: red 02, green 01, blue FF.
    EXPECT_EQ(ColorToHtml(0x00FF0102), "#0201FF");
}

// The size is applied by a timer that starts with the edit notification, so that typing does not
// reformat the text at every key. The test moves the clock by hand to see both sides of the delay.
TEST_F(HyperToolBarTest, TheSizeBoxSetsPixelsAfterItsDelay) {
    Load("<body><p>one two</p></body>");
    ASSERT_TRUE(Document().GetControl()->SelectText("two"));
    CComboBox& sizes = bar_.GetFontSizeCombo();
    // Two sizes outside the accepted range and one text that is no number. The clock passes the
    // full delay, so a missing FONT element means the value was dropped and not merely late.
    for (const char* ignored : {"3", "100", "x"}) {
        sizes.SetWindowText(ignored);
        // Sends the notification as a combo box would: control id in the low word, event code in
        // the high word, control handle in lParam.
        bar_.SendMessage(WM_COMMAND, MAKEWPARAM(CHyperToolBar::kFontSizeCombo, CBN_EDITCHANGE),
                         static_cast<LPARAM>(sizes.GetSafeHwnd().value));
        plat::Clock::Advance(CHyperToolBar::kFontSizeDelayMs);
        Pump();
        EXPECT_TRUE(Document().GetElementsByTagName("FONT").empty()) << ignored;
    }
    sizes.SetWindowText("12");
    bar_.SendMessage(WM_COMMAND, MAKEWPARAM(CHyperToolBar::kFontSizeCombo, CBN_EDITCHANGE),
                     static_cast<LPARAM>(sizes.GetSafeHwnd().value));
    // One millisecond short of the delay nothing may have happened yet; the last millisecond sets
    // off the change.
    plat::Clock::Advance(CHyperToolBar::kFontSizeDelayMs - 1);
    Pump();
    EXPECT_TRUE(Document().GetElementsByTagName("FONT").empty());
    plat::Clock::Advance(1);
    Pump();
    EXPECT_EQ(First("FONT").GetStyle().GetProperty(CHtmlStyle::kFontSize), "12px");
}

// Walks one small table through the cell and row commands. The steps build on each other, so the
// expected counts depend on their order.
TEST_F(HyperToolBarTest, TheTableMenuEditsTheCellAtTheCaret) {
    Load("<body><table><tr><td>a</td><td>b</td></tr></table></body>");
    CaretIn("TD");
    menuChoice_ = 0x100B;
    bar_.OnToolCommand(33384);
    // The table has one row, so merging its two cells leaves a single column and the span is 1,
    // not 2.
    EXPECT_EQ(CHtmlTableCell(First("TD")).GetColSpan(), 1);
    EXPECT_EQ(Document().GetElementsByTagName("TD").size(), 1u);
    // The merged cell is now alone in its row, so the same menu choice has nothing to merge with
    // and must answer with the error box.
    CaretIn("TD");
    bar_.OnToolCommand(33384);
    EXPECT_EQ(Errors(), std::vector<CString>{"You can only combine cells which have a right neighbour."});
    menuChoice_ = 0x1005;
    bar_.OnToolCommand(33384);
    // The new row has one cell like the first, which makes two cells in all for the steps below.
    EXPECT_EQ(Document().GetElementsByTagName("TR").size(), 2u);
    CaretIn("TD");
    bar_.ExecuteCommand(0x100A);
    // The count goes from 2 to 3, so the command adds one cell to the current row; a whole column
    // would have given 4.
    EXPECT_EQ(Document().GetElementsByTagName("TD").size(), 3u);
    // Runs at the caret the previous command left behind and brings the count back from 3 to 2.
    bar_.ExecuteCommand(0x1009);
    EXPECT_EQ(Document().GetElementsByTagName("TD").size(), 2u);
    CaretIn("TD");
    // The menu choice marks the cell as the target of the next colour message, as 33381 does for
    // the page.
    menuChoice_ = CHyperToolBar::kColorCell;
    bar_.OnToolCommand(33384);
    bar_.SendMessage(CHyperToolBar::kColorChosenMessage, 0x00FF00);
    EXPECT_EQ(First("TD").GetAttribute("bgColor"), "#00FF00");
    CaretIn("TD");
    bar_.ExecuteCommand(0x1008);
    EXPECT_EQ(Document().GetElementsByTagName("TR").size(), 1u);
}

TEST_F(HyperToolBarTest, InsertedTablesTakeTheDialogsValues) {
    const struct {
        // A percentage is kept as typed and a bare number gets px, so 300 becomes 300px. The bare
        // 8 yields no width at all, just as an empty field does.
        const char* width;
        const char* height;
        const char* rows;
        const char* style;  // null: no style
    } cases[] = {{"50%", "", "2", "width: 50%"}, {"300", "", "2", "width: 300px"}, {"8", "", "2", nullptr},
                 {"", "", "2", nullptr},        {"", "40px", "2", "height: 40px"}};
    for (const auto& c : cases) {
        Load("<body><p>x</p></body>");
        CaretIn("P", true);
        dialogAnswer_ = [&c](CObject* object) -> INT_PTR {
            auto* table = dynamic_cast<CHyperTableProperties*>(object);
            // A set m_bNewTable tells the insertion dialog from the one that edits an existing
            // table.
            if (!table || !table->m_bNewTable) return IDCANCEL;
            table->m_strWidth = c.width;
            table->m_strHeight = c.height;
            table->m_strRows = c.rows;
            table->m_strColumns = "3";
            table->m_strBackground = "red";
            return IDOK;
        };
        bar_.ExecuteCommand(0x1002);
        const CHtmlTable table(First("TABLE"));
        ASSERT_TRUE(table.IsValid()) << c.width;
        EXPECT_EQ(table.GetRowCount(), 2);
        EXPECT_EQ(table.GetColumnCount(), 3);
        // Compared in lower case, since the insertion text spells the property WIDTH in capitals.
        const CString style = CString(table.GetAttribute("style")).MakeLower();
        if (c.style) {
            EXPECT_NE(style.Find(c.style), -1) << style;
        } else {
            EXPECT_EQ(style.Find("width"), -1) << style;
        }
        // The filter ran: the standard look.
        EXPECT_EQ(table.GetAttribute("rules"), "all");
    }
    Load("<body><p>x</p></body>");
    CaretIn("P", true);
    dialogAnswer_ = [](CObject* object) -> INT_PTR {
        // The other fields stay as the bar filled them, so the 101 rows alone are the reason that
        // no table is inserted although OK was pressed.
        dynamic_cast<CHyperTableProperties*>(object)->m_strRows = "101";
        return IDOK;
    };
    bar_.ExecuteCommand(15);
    EXPECT_TRUE(Document().GetElementsByTagName("TABLE").empty());
}

// Checks the generated markup without a page: the dialog object is never shown and serves as a
// plain holder of values.
TEST_F(HyperToolBarTest, TableInsertionTexts) {
    CHyperTableProperties properties(nullptr);
    properties.m_strRows = "1";
    properties.m_strColumns = "2";
    // The blanks around the value must be gone in the markup, where it reads WIDTH: 50%.
    properties.m_strWidth = " 50% ";
    properties.m_strCellSpacing = "2";
    properties.m_strCellPadding = "3";
    properties.m_nRules = 2;
    properties.m_strBorder = "1";
    properties.m_strBorderColor = "#12345";
    properties.m_strBackground = "red";
    EXPECT_EQ(TableInsertionHtml(properties),
              "<TABLE  style=\"WIDTH: 50%;\" cellSpacing=2 cellPadding=3 rules=cols border=1 borderColor=#123450"
              " bgColor=#0ed000><TR><TD><P>&nbsp;</P></TD><TD><P>&nbsp;</P></TD></TR></TABLE>");
    const struct {
        const char* text;
        const char* color;
    } colors[] = {{"red", "#0ed000"}, {"#12345", "#123450"}, {"", ""}, {"xyz", ""}, {"#AABBCCDD", "#AABBCC"}};
    // The text is read as hex digits, not as a colour name. "red" comes out as 0, e, d filled up
    // with zeros to 0ed000, "#12345" gains one zero, and eight digits are cut to six. With no
    // usable digit the result is empty.
    for (const auto& c : colors) EXPECT_EQ(NormalizeColorText(c.text), c.color) << c.text;
}

TEST_F(HyperToolBarTest, TablePropertiesReadAndWriteTheTable) {
    Load("<body><table rules=rows bgcolor=#FFFFFF style=\"width: 120px\"><tr><td>a</td><td>b</td><td>c</td></tr>"
         "<tr><td>d</td><td>e</td><td>f</td></tr></table></body>");
    // Keep the page as loaded: no standard look here.
    CaretIn("TD");
    // Holds a copy of what the dialog showed, because the dialog object belongs to the running
    // command and the checks come after it.
    CHyperTableProperties seen(nullptr);
    dialogAnswer_ = [&seen](CObject* object) -> INT_PTR {
        auto* table = dynamic_cast<CHyperTableProperties*>(object);
        seen.m_strRows = table->m_strRows;
        seen.m_strColumns = table->m_strColumns;
        seen.m_strWidth = table->m_strWidth;
        seen.m_bNewTable = table->m_bNewTable;
        table->m_nRules = 3;
        table->m_strBorder = "2";
        table->m_strWidth = "80%";
        table->m_strHeight = "60";
        return IDOK;
    };
    bar_.ExecuteCommand(0x1003);
    EXPECT_EQ(seen.m_strRows, "2");
    EXPECT_EQ(seen.m_strColumns, "3");
    // The page says 120px and the dialog shows the bare number. On the way back 80% keeps its sign
    // and the bare 60 is written as 60px.
    EXPECT_EQ(seen.m_strWidth, "120");
    EXPECT_FALSE(seen.m_bNewTable);
    const CHtmlTable table(First("TABLE"));
    EXPECT_EQ(table.GetRules(), 3);
    EXPECT_EQ(table.GetBorder(), "2");
    EXPECT_EQ(table.GetStyle().GetProperty(CHtmlStyle::kWidth), "80%");
    EXPECT_EQ(table.GetStyle().GetProperty(CHtmlStyle::kHeight), "60px");
    Load("<body><p>x</p></body>");
    // The caret is outside a table here, so the command has to report that instead of opening the
    // dialog.
    CaretIn("P");
    bar_.ExecuteCommand(0x1003);
    EXPECT_EQ(Errors(), std::vector<CString>{"Please set the cursor into a table!"});
}

TEST_F(HyperToolBarTest, RulePropertiesKeepTheShade) {
    Load("<body><p>x</p><hr color=red></body>");
    Dom().SelectElement(First("HR").GetId());
    int format = -1;
    dialogAnswer_ = [&format](CObject* object) -> INT_PTR {
        auto* rule = dynamic_cast<CHyperHrProperties*>(object);
        format = rule->m_nFormat;
        rule->m_strSize = "4";
        return IDOK;
    };
    bar_.ExecuteCommand(0x1001);
    // The loaded rule has a colour but no noshade attribute, so the dialog opens as shaded.
    // Pressing OK with that format unchanged must leave the shade on and the colour in place.
    EXPECT_EQ(format, CHyperHrProperties::kShaded);
    EXPECT_TRUE(CHtmlHr(First("HR")).GetShade());
    EXPECT_EQ(First("HR").GetAttribute("size"), "4");
    EXPECT_EQ(First("HR").GetAttribute("color"), "RED");
    CaretIn("P");
    bar_.ExecuteCommand(0x1001);
    EXPECT_EQ(Errors(), std::vector<CString>{"Please select a <HR> element. (horizontal line)"});
}

TEST_F(HyperToolBarTest, ParagraphPropertiesComeFromAndGoToTheStyle) {
    Load("<body><p>one</p><p>two</p></body>");
    ASSERT_TRUE(Document().GetControl()->SelectText("two"));
    CHyperParagraphProp seen(nullptr);
    dialogAnswer_ = [&seen](CObject* object) -> INT_PTR {
        auto* dialog = dynamic_cast<CHyperParagraphProp*>(object);
        seen.m_strTextIndent = dialog->m_strTextIndent;
        seen.m_nAlignment = dialog->m_nAlignment;
        dialog->m_strSpaceBefore = "5px";
        dialog->m_nAlignment = 3;
        return IDOK;
    };
    bar_.ExecuteCommand(0x1013);
    // The paragraph carries no style, so the 20 and the alignment 1 are the values the bar offers
    // when none are set.
    EXPECT_EQ(seen.m_strTextIndent, "20");
    EXPECT_EQ(seen.m_nAlignment, 1);
    const CHtmlElement second = Document().GetElementsByTagName("P")[1];
    EXPECT_EQ(second.GetStyle().GetProperty(CHtmlStyle::kMarginTop), "5px");
    // Alignment 3 is written as center. The first paragraph is outside the selection and still
    // reads left, so the change reached the selected paragraph alone.
    EXPECT_EQ(second.GetAttribute("align"), "center");
    EXPECT_EQ(First("P").GetAttribute("align"), "left");
}

}  // namespace
}  // namespace htmledittest
