/*
 * Drives a rich edit control through its wrapper class inside a visible popup parent. One run
 * carries a single text through insertion, colouring, selection, reading back, searching and
 * measuring, so later checks depend on the text and selection left by earlier ones.
 */
#include "platform/afx/CRichEditCtrl.h"
#include "platform/gdi/SystemColorApi.h"
#include "tests/platform/afx/AfxTest.h"

namespace afxtest {
namespace {

class RichEditCtrlTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        ASSERT_TRUE(parent_.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU()));
    }

    CWnd parent_;
};

// A log line as the program adds one: the caret at the end, the
// insertion point's colour, the text; then the text read back.
TEST_F(RichEditCtrlTest, MembersDriveTheRichEditControl) {
    CRichEditCtrl rich;
    ASSERT_TRUE(rich.Create(WS_VISIBLE | ES_MULTILINE | ES_READONLY | WS_VSCROLL, CRect(10, 10, 200, 100), &parent_, 5));
    EXPECT_TRUE(rich.IsKindOf(RUNTIME_CLASS(CRichEditCtrl)));
    rich.SetWindowText("行情");
    // Positions count bytes: two Chinese characters of two bytes each make 4, which is also the
    // offset where the next text goes in.
    const long end = rich.GetTextLength();
    EXPECT_EQ(end, 4);
    rich.HideSelection(TRUE, FALSE);
    rich.SetSel(end, end);
    CHARFORMAT cf;
    cf.dwMask = CFM_COLOR;
    cf.crTextColor = RGB(255, 0, 0);
    EXPECT_TRUE(rich.SetSelectionCharFormat(cf));
    rich.ReplaceSel("\r\n资讯");
    rich.HideSelection(FALSE, FALSE);
    EXPECT_EQ(rich.GetLineCount(), 2);
    // The second line starts after 4 bytes of text and 2 for the line break.
    EXPECT_EQ(rich.LineIndex(1), 6);
    EXPECT_EQ(rich.LineFromChar(7), 1);
    // An end of -1 means the end of the text, so this selects 6 to 10.
    rich.SetSel(6, -1);
    EXPECT_EQ(rich.GetSelText(), "资讯");
    EXPECT_EQ(rich.GetSelectionType(), SEL_TEXT | SEL_MULTICHAR);
    CHARFORMAT read;
    EXPECT_EQ(rich.GetSelectionCharFormat(read) & CFM_COLOR, CFM_COLOR);
    EXPECT_EQ(read.crTextColor, RGB(255, 0, 0));
    long start = -1, stop = -1;
    rich.GetSel(start, stop);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(stop, 10);
    CString range;
    EXPECT_EQ(rich.GetTextRange(0, 2, range), 2);
    EXPECT_EQ(range, "行");
    // The setter returns the mask it replaces, here the initial empty one.
    EXPECT_EQ(rich.SetEventMask(ENM_LINK), ENM_NONE);
    EXPECT_EQ(rich.GetEventMask(), ENM_LINK);
    EXPECT_TRUE(rich.SetAutoURLDetect());
    EXPECT_EQ(rich.SetBackgroundColor(FALSE, RGB(0, 0, 0)), GetSysColor(COLOR_WINDOW));
    // The range 0 to -1 searches the whole text.
    FINDTEXTEX find{{0, -1}, "资讯", {}};
    EXPECT_EQ(rich.FindText(1, &find), 6);
    EXPECT_EQ(rich.GetCharPos(6).y, rich.GetCharPos(0).y + 12);
}

}  // namespace
}  // namespace afxtest
