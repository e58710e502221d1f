/*
 * Drives the editor through its design, browse and source modes and checks what each lets through:
 * shortcuts, numbered commands, the context menu and saving. SetViewMode takes the source choice
 * first and the design choice second, and GetViewMode tells the outcome as 2127 for design, 2126
 * for browsing and 2139 for source. Text carried back from the source view passes the filter
 * again, so the tests look at the document as well as at the notifications.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/afx/CFileDialog.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/VirtualKeys.h"
#include "tests/info/htmledit/HtmlEditorFixture.h"

namespace htmledittest {
namespace {

using HtmlEditorModeTest = HtmlEditorTest;

TEST_F(HtmlEditorModeTest, ShortcutsWorkInEditModeOnly) {
    Load("<body><p>a</p></body>");
    CaretIn("P", true);
    // Ctrl+T puts in a table of four cells. Ctrl+R and Ctrl+O then add a row and a column, so the
    // count goes from 2 x 2 = 4 through 6 to 3 x 3 = 9. The caret has to be in a cell for these
    // two.
    EXPECT_TRUE(PreTranslateKey('T', true));
    EXPECT_EQ(Document().GetElementsByTagName("TD").size(), 4u);
    CaretIn("TD");
    EXPECT_TRUE(PreTranslateKey('R', true));
    EXPECT_TRUE(PreTranslateKey('O', true));
    EXPECT_EQ(Document().GetElementsByTagName("TD").size(), 9u);
    EXPECT_TRUE(PreTranslateKey('H', true));
    EXPECT_EQ(Document().GetElementsByTagName("HR").size(), 1u);
    EXPECT_TRUE(PreTranslateKey('Z', true));
    EXPECT_TRUE(Document().GetElementsByTagName("HR").empty());
    // Ctrl+N is eaten without touching the page, whereas Ctrl+C and a plain letter are passed on.
    const CString before = BodyHtml();
    EXPECT_TRUE(PreTranslateKey('N', true));
    EXPECT_EQ(BodyHtml(), before);
    EXPECT_FALSE(PreTranslateKey('C', true));
    EXPECT_FALSE(PreTranslateKey('A'));
    editor_->SetViewMode(FALSE, FALSE);
    EXPECT_EQ(editor_->GetViewMode(), 2126);
    EXPECT_FALSE(PreTranslateKey('T', true));
    EXPECT_FALSE(PreTranslateKey(VK_SPACE));
    editor_->SetViewMode(TRUE, FALSE);
    EXPECT_EQ(editor_->GetViewMode(), 2139);
    EXPECT_FALSE(PreTranslateKey('T', true));
}

TEST_F(HtmlEditorModeTest, SpaceAndCtrlSpaceInsertANonBreakingSpace) {
    Load("<body><p>ab</p></body>");
    // With the caret behind the text, each key press adds one reference, so the plain and the Ctrl
    // variant together leave two.
    CaretIn("P", true);
    EXPECT_TRUE(PreTranslateKey(VK_SPACE));
    EXPECT_TRUE(PreTranslateKey(VK_SPACE, true));
    EXPECT_EQ(First("P").GetInnerHtml(), "ab&nbsp;&nbsp;");
}

TEST_F(HtmlEditorModeTest, TheSourceViewRoundTripFiltersOnTheWayInAndAfterTheReload) {
    Load("<body><p>中<br>x<BR>y</p></body>");
    // Drops the notifications of the load, so that the next check sees the mode change alone.
    ClearLog();
    editor_->SetViewMode(TRUE, TRUE);
    EXPECT_EQ(Notifications(), (std::vector<WPARAM>{5003}));
    CString source;
    editor_->GetSourceView().GetWindowText(source);
    // The full source view shows the character itself, not its reference, and starts a new line
    // before each BR.
    EXPECT_NE(source.Find(">中\r\n<br>x\r\n<br>y</p>"), -1) << source;
    EXPECT_TRUE(editor_->GetSourceView().IsWindowVisible());
    EXPECT_FALSE(editor_->IsWindowVisible());
    EXPECT_EQ(editor_->QueryCommandState(2139), 4);
    // Lets messages still waiting from the first switch arrive before the log is cleared, or they
    // would be counted with the way back.
    Pump();
    ClearLog();
    editor_->SetViewMode(FALSE, TRUE);
    Poll();
    EXPECT_EQ(Notifications(), (std::vector<WPARAM>{5001, 5003, 5004}));
    EXPECT_TRUE(editor_->IsWindowVisible());
    // The reference comes back as literal text: its eight characters are what GetInnerText
    // returns, which is why Left takes 8.
    EXPECT_EQ(First("P").GetInnerText().Left(8), "&#x4E2D;");
    EXPECT_EQ(Document().GetElementsByTagName("BR").size(), 2u);
}

TEST_F(HtmlEditorModeTest, ABodyOnlySourceViewShowsReferences) {
    // This editor gets its own placeholder, since MakeEditor passes other flags: here the fourth
    // argument is TRUE and the fifth FALSE.
    const auto placeholder = MakeChild(host_, 300, {0, 0, 200, 100});
    CWnd holder;
    holder.Attach(placeholder);
    CHtmlEditor bodyOnly;
    ASSERT_TRUE(bodyOnly.CreateEditor(&holder, &hostWnd_, &hostWnd_, TRUE, FALSE, TRUE));
    Poll();
    bodyOnly.GetDocument().SetDocumentHtml("<body><p>中</p></body>");
    Poll();
    bodyOnly.SetViewMode(TRUE, TRUE);
    CString source;
    bodyOnly.GetSourceView().GetWindowText(source);
    EXPECT_EQ(source.Find("<html"), -1);
    EXPECT_NE(source.Find("&#x4E2D;"), -1) << source;
    // The edited source holds a SCRIPT. The switch back filters it at once, with no Poll: the text
    // is already clear of it and one box has been shown.
    bodyOnly.GetSourceView().SetWindowText("<p>new</p><script>x</script>");
    boxes_.clear();
    bodyOnly.SetViewMode(FALSE, TRUE);
    EXPECT_EQ(bodyOnly.GetDocument().GetBody(FALSE).GetInnerText(), "new");
    ASSERT_EQ(boxes_.size(), 1u);
    // The window was made as a child of the host, so the wrapper lets go of it before leaving
    // scope.
    holder.Detach();
}

TEST_F(HtmlEditorModeTest, ContextMenuOnlyOutsideDesignMode) {
    // The fixture's editor starts in design mode, where the call returns FALSE.
    EXPECT_FALSE(editor_->ShowContextMenu({1, 1}));
    editor_->SetViewMode(FALSE, FALSE);
    Poll();
    EXPECT_TRUE(editor_->ShowContextMenu({1, 1}));
}

TEST_F(HtmlEditorModeTest, CommandsByNumber) {
    Load("<body><p>ab</p></body>");
    // The state is 4 for the mode the editor is in and 0 for the other one. An unknown number such
    // as 12345 makes ExecCommand fail.
    EXPECT_EQ(editor_->QueryCommandState(2127), 4);
    EXPECT_EQ(editor_->QueryCommandState(2126), 0);
    EXPECT_FALSE(editor_->ExecCommand(12345, 0, TRUE));
    EXPECT_TRUE(editor_->ExecCommand(2400, true, TRUE));
    CaretIn("P", true);
    ASSERT_TRUE(editor_->ExecCommand(2150, 0, TRUE));
    EXPECT_EQ(Document().GetElementsByTagName("HR").size(), 1u);
    // Command 43 takes back the last change: bit 2 of its state is set once 2150 has put in the
    // HR, and running it removes the HR again. Outside design mode its state falls to 0.
    EXPECT_TRUE(editor_->QueryCommandState(43) & 2);
    ASSERT_TRUE(editor_->ExecCommand(43, 0, TRUE));
    EXPECT_TRUE(Document().GetElementsByTagName("HR").empty());
    // Starts non-empty to show that a failed query clears the value.
    CString value = "x";
    EXPECT_FALSE(editor_->QueryCommandValue(2400, value));
    EXPECT_EQ(value, "");
    editor_->SetViewMode(FALSE, FALSE);
    Poll();
    EXPECT_EQ(editor_->QueryCommandState(43), 0);
}

TEST_F(HtmlEditorModeTest, SaveAsProposesItsNameAndWritesThePage) {
    Load("<body><p>saved</p></body>");
    const std::string path = "C:\\JolenStar\\edit.htm";
    CString proposed;
    // Plays the file dialog: lpstrFile holds the proposed name on entry and the chosen path on
    // return, so the name must be read before it is overwritten.
    modalAnswer_ = [&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        auto* record = static_cast<OPENFILENAME*>(request.record);
        proposed = record->lpstrFile;
        std::strcpy(record->lpstrFile, path.c_str());
        return IDOK;
    };
    boxes_.clear();
    editor_->SaveAs();
    EXPECT_EQ(proposed, "DhtmlEdit.htm");
    EXPECT_TRUE(boxes_.empty());
    // The editor saved under a Windows path, which HostPath turns into one the standard stream can
    // open.
    std::ifstream file(plat::HostPath(path));
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find("saved"), std::string::npos);
    // The second path lies in a folder that was not made, so saving fails. The error box does not
    // reach this handler, because the fixture answers message boxes itself and records them.
    modalAnswer_ = [&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        std::strcpy(static_cast<OPENFILENAME*>(request.record)->lpstrFile, "C:\\JolenStar\\missing\\x\\y.htm");
        return IDOK;
    };
    editor_->SaveAs();
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].text, "Error saving the file");
    EXPECT_EQ(boxes_[0].caption, "Error");
}

}  // namespace
}  // namespace htmledittest
