/*
 * Drives a paragraph property dialog through window messages, then checks the editor font names
 * without it. The fixture fills the dialog's members before creating it, because creation shows
 * them in the controls; OK reads the controls back into the members and Cancel leaves the members
 * alone. Line height has two controls, an edit that holds the value and a list whose choices act
 * on that edit, so the tests look at both.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "info/CHyperParagraphProp.h"
#include "info/EditorFontApi.h"
#include "platform/afx/CWnd.h"
#include "platform/controls/ComboBoxConstants.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowPosApi.h"
#include "tests/support/ui/UiTest.h"

namespace {

class ParagraphPropTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        owner_ = MakeTopLevel();
        // These must be set before Create; the tests expect to find them in the controls right
        // after it.
        dialog_.m_strSpaceBefore = "5px";
        dialog_.m_strLineHeight = "3";
        dialog_.m_nAlignment = 3;
        ASSERT_TRUE(dialog_.Create(CHyperParagraphProp::IDD, CWnd::FromHandle(owner_)));
    }
    void TearDown() override {
        // gtest calls TearDown even when Create failed in SetUp, and then there is no window to
        // destroy.
        if (dialog_.m_hWnd) dialog_.DestroyWindow();
        UiTest::TearDown();
    }

    std::string ItemText(int id) const {
        CString text;
        dialog_.GetDlgItemText(id, text);
        return text.str();
    }
    // Builds the message a combo box sends its parent: notification code in the high word, control
    // id in the low word, list handle in lParam. It is sent, not posted, so the dialog has handled
    // it on return.
    void Notify(WORD code) {
        dialog_.SendMessage(WM_COMMAND, MAKEWPARAM(CHyperParagraphProp::IDC_LINE_HEIGHT_CHOICE, code),
                            static_cast<LPARAM>(dialog_.GetDlgItem(CHyperParagraphProp::IDC_LINE_HEIGHT_CHOICE)->m_hWnd.value));
    }
    // The user picks an item of the line height list: the notifications of
    // a choice made in the dropped list.
    void Choose(int item) {
        Notify(CBN_DROPDOWN);
        // CB_SETCURSEL sends no notification of its own, so the ones around it are sent by hand.
        // The selection has to be in place before those that follow.
        dialog_.SendDlgItemMessage(CHyperParagraphProp::IDC_LINE_HEIGHT_CHOICE, CB_SETCURSEL, static_cast<WPARAM>(item));
        Notify(CBN_SELENDOK);
        Notify(CBN_CLOSEUP);
        Notify(CBN_SELCHANGE);
    }
    // Gives CB_ERR when no item is selected.
    LRESULT Choice() const {
        return dialog_.SendDlgItemMessage(CHyperParagraphProp::IDC_LINE_HEIGHT_CHOICE, CB_GETCURSEL);
    }

    HWND owner_;
    CHyperParagraphProp dialog_;
};

TEST_F(ParagraphPropTest, TheDialogShowsTheParagraphsValuesAndGivesThemBack) {
    EXPECT_EQ(ItemText(CHyperParagraphProp::IDC_SPACE_BEFORE), "5px");
    EXPECT_EQ(ItemText(CHyperParagraphProp::IDC_ALIGNMENT), "居中对齐");
    EXPECT_EQ(ItemText(CHyperParagraphProp::IDC_LINE_HEIGHT), "3");
    // The edit shows 3, yet no list item is selected for it.
    EXPECT_EQ(Choice(), CB_ERR);
    RECT edit{};
    GetWindowRect(dialog_.GetDlgItem(CHyperParagraphProp::IDC_LINE_HEIGHT)->m_hWnd, &edit);
    // The dropped list is as wide as the line height edit, in pixels.
    EXPECT_EQ(dialog_.SendDlgItemMessage(CHyperParagraphProp::IDC_LINE_HEIGHT_CHOICE, CB_GETDROPPEDWIDTH),
              edit.right - edit.left);

    // One control is changed and the others left, to show that OK brings back the new value and
    // keeps the rest.
    dialog_.SetDlgItemText(CHyperParagraphProp::IDC_TEXT_INDENT, "2em");
    dialog_.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(dialog_.m_strTextIndent, "2em");
    EXPECT_EQ(dialog_.m_strSpaceBefore, "5px");
    EXPECT_EQ(dialog_.m_nAlignment, 3);
    // Untouched, the line height goes back as it came.
    EXPECT_EQ(dialog_.m_strLineHeight, "3");
}

TEST_F(ParagraphPropTest, ALineHeightChoiceFillsTheEditAndLeavesNoSelection) {
    struct Case {
        int item;
        const char* shown;
    };
    // The default item comes last, so the empty edit must come from clearing the 2 left by the
    // choice before it.
    for (const Case& c : {Case{CHyperParagraphProp::kOneAndHalf, "1.5"}, Case{CHyperParagraphProp::kSingle, "1"},
                          Case{CHyperParagraphProp::kDouble, "2"}, Case{CHyperParagraphProp::kDefault, ""}}) {
        SCOPED_TRACE(c.item);
        Choose(c.item);
        EXPECT_EQ(ItemText(CHyperParagraphProp::IDC_LINE_HEIGHT), c.shown);
        EXPECT_EQ(Choice(), CB_ERR);
        // Focus moves to the edit after a choice, ready for typing.
        EXPECT_EQ(GetFocus(), dialog_.GetDlgItem(CHyperParagraphProp::IDC_LINE_HEIGHT)->m_hWnd);
    }
    // "默认" confirmed gives an empty line height.
    dialog_.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(dialog_.m_strLineHeight, "");
}

TEST_F(ParagraphPropTest, AMultipleKeepsTheTypedLineHeight) {
    dialog_.SetDlgItemText(CHyperParagraphProp::IDC_LINE_HEIGHT, "2.5");
    // Unlike the other choices, this one writes nothing to the edit, so 2.5 survives and OK
    // returns it.
    Choose(CHyperParagraphProp::kMultiple);
    EXPECT_EQ(ItemText(CHyperParagraphProp::IDC_LINE_HEIGHT), "2.5");
    dialog_.SendMessage(WM_COMMAND, IDOK);
    EXPECT_EQ(dialog_.m_strLineHeight, "2.5");
}

TEST_F(ParagraphPropTest, CancellingDoesNotReadTheControls) {
    dialog_.SetDlgItemText(CHyperParagraphProp::IDC_SPACE_BEFORE, "9px");
    dialog_.SendMessage(WM_COMMAND, IDCANCEL);
    // The control held 9px when the dialog was cancelled; the member still has its starting value.
    EXPECT_EQ(dialog_.m_strSpaceBefore, "5px");
}

TEST(EditorFontTest, OnlyTheEightNamesExactlyAndOnlyInstalledOnesAreListed) {
    EXPECT_TRUE(IsEditorFontName("宋体"));
    EXPECT_TRUE(IsEditorFontName("Arial"));
    // A trailing space, a different case or a null pointer is enough to be refused.
    EXPECT_FALSE(IsEditorFontName("宋体 "));
    EXPECT_FALSE(IsEditorFontName("arial"));
    EXPECT_FALSE(IsEditorFontName(nullptr));
    // A null window gives the screen's device context, which must be released once the list is
    // built.
    const HDC dc = GetDC(HWND());
    const std::vector<CString> listed = ListEditorFonts(dc);
    ReleaseDC(HWND(), dc);
    for (const CString& name : listed) EXPECT_TRUE(IsEditorFontName(name)) << name.str();
    // The loop above would also pass on an empty list; this rules that out. Both this check and
    // the next depend on the fonts the test system reports.
    EXPECT_NE(std::find(listed.begin(), listed.end(), CString("宋体")), listed.end());
    // Not among the faces this system has.
    EXPECT_EQ(std::find(listed.begin(), listed.end(), CString("隶书")), listed.end());
}

}  // namespace
