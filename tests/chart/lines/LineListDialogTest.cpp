/*
 * Checks the dialog that lists the lines drawn on a figure: its rows, the properties of the
 * selected line, and deleting one line or all of them. Each test adds its lines first, then opens
 * the dialog and presses its buttons by message. Deletions and confirmed pens have to reach the
 * stock's drawings file at once, which the tests see by reading the file or loading the lines
 * again. The owner window stands in for the chart view, notes what it is asked to show and
 * supplies the pen a user would confirm.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/lines/CDlgDrawLineList.h"
#include "chart/figure/CDrawLineTool.h"
#include "foundation/AppPath.h"
#include "platform/afx/CWnd.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "tests/chart/lines/LineToolFixture.h"
#include "widgets/PropertyListItem.h"

namespace {

// The chart page view the list belongs to: a window that is the view
// object too.
class ListOwnerView : public CWnd, public linestest::LineView {};

class LineListDialogTest : public linestest::LineToolTest {
protected:
    void SetUp() override {
        LineToolTest::SetUp();
        owner.CreateEx(0, testsupport::kTestClass, "chart", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 300), nullptr, 0);
        stock.code.marketType = 1;
        stock.code.SetCode("600050");
        owner.stock = &stock;
        // Replaces the view from the base fixture, so that requests made through the figure reach
        // the owner too.
        figure.SetView(&owner);
        // Starts without a file, so one found later was written by the test itself.
        DeleteFile(DrawingsFile().c_str());
    }
    void TearDown() override {
        // The dialog goes first, while its owner window and the figure's lines still exist. The
        // handle is tested because a test may end before the dialog was created.
        if (dialog.GetSafeHwnd()) dialog.DestroyWindow();
        figure.DeleteUserLines();
        owner.DestroyWindow();
        LineToolTest::TearDown();
    }
    CDrawLineTool* AddLine(int type, const char* name, int left) {
        CDrawLineTool* line = figure.CreateLineTool(type, CRect(left, 40, left + 30, 80));
        line->SetLineType(type);
        line->SetLineName(name);
        figure.AddUserLine(line);
        return line;
    }
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    void Open() { ASSERT_TRUE(dialog.Create(CDlgDrawLineList::IDD, &owner)); }
    // SendMessage returns after the command has been handled, so the result can be checked on the
    // next line. The high word of 0 is BN_CLICKED, as from a real button.
    void Press(int button) { dialog.SendMessage(WM_COMMAND, static_cast<WPARAM>(button), 0); }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        for (int i = 0; i < dialog.m_list.GetCount(); ++i) rows.push_back(dialog.m_list.GetItemRecord(i)->text.str());
        return rows;
    }
    // The name is the stock code, so it has to stay in step with the code given in SetUp.
    std::string DrawingsFile() const { return (GetAppPath(kPathSaveDrawInfo) + "600050.dawline").str(); }

    ListOwnerView owner;
    CStockInfo stock;
    // Declared after owner, whose address it holds, and so destroyed before it.
    CDlgDrawLineList dialog{&figure, &owner};
};

TEST_F(LineListDialogTest, TheListShowsEachLineByNameAndColourAndOpensTheSelectedOnesProperties) {
    AddLine(30084, "线段", 10);
    CDrawLineTool* golden = AddLine(30087, "黄金分割线", 50);
    Open();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"线段", "黄金分割线"}));
    EXPECT_EQ(dialog.m_list.GetCurSel(), 0);
    // The row's extra value is the colour of the line's pen.
    EXPECT_EQ(dialog.m_list.GetItemRecord(1)->extra, golden->GetPen().lopnColor);
    EXPECT_EQ(dialog.m_list.GetItemRecord(1)->kind, 0);
    dialog.m_list.SetCurSel(1);
    Press(CDlgDrawLineList::kPropertiesButton);
    // The selected row's line becomes the figure's current line.
    EXPECT_EQ(figure.GetCurrentLine(), golden);
    EXPECT_EQ(owner.kinds, (std::vector<int>{32, 1, 2, 3}));
    EXPECT_TRUE(::IsWindow(dialog.m_hWnd)) << "the list stays open";
}

// The row that takes the deleted one's place is selected (the one before
// it when the last went), so 删除 can be pressed again.
TEST_F(LineListDialogTest, DeleteRemovesTheRowAndItsLineAndWritesTheDrawings) {
    AddLine(30084, "线段", 10);
    CDrawLineTool* kept = AddLine(30085, "直线", 50);
    AddLine(30093, "周期线", 90);
    Open();
    // The first row is selected when the list opens, so this deletes 线段.
    Press(CDlgDrawLineList::kDeleteButton);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"直线", "周期线"}));
    EXPECT_EQ(dialog.m_list.GetCurSel(), 0);
    EXPECT_TRUE(plat::ReadFileContents(DrawingsFile()));
    // Now the last row goes and no row follows it, so the selection falls back to row 0.
    dialog.m_list.SetCurSel(1);
    Press(CDlgDrawLineList::kDeleteButton);
    EXPECT_EQ(Rows(), std::vector<std::string>{"直线"});
    // Compares pointers: the remaining line is the same object, not one read back from the file.
    EXPECT_EQ(figure.GetUserLines(), std::vector<CDrawLineTool*>{kept});
    EXPECT_EQ(dialog.m_list.GetCurSel(), 0);
    Press(CDlgDrawLineList::kDeleteButton);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(figure.GetUserLines().empty());
    EXPECT_EQ(dialog.m_list.GetCurSel(), LB_ERR);
    // With an empty list both buttons have to cope with a selection of LB_ERR.
    Press(CDlgDrawLineList::kDeleteButton);
    Press(CDlgDrawLineList::kPropertiesButton);
    EXPECT_TRUE(owner.kinds.empty()) << "nothing without a row";
}

// A pen the user confirms in the sheet is stored with the stock's
// drawings at once; a cancelled sheet writes nothing.
TEST_F(LineListDialogTest, APenConfirmedInThePropertiesIsStoredWithTheDrawings) {
    CDrawLineTool* line = AddLine(30084, "线段", 10);
    Open();
    Press(CDlgDrawLineList::kPropertiesButton);
    // No confirmedPen is set yet, which makes this the cancelled sheet.
    EXPECT_FALSE(plat::ReadFileContents(DrawingsFile()));
    owner.confirmedPen = LOGPEN{PS_DASH, {2, 0}, RGB(0, 255, 0)};
    Press(CDlgDrawLineList::kPropertiesButton);
    EXPECT_TRUE(CDrawLineTool::IsSamePen(line->GetPen(), *owner.confirmedPen));
    // Empties the figure in memory, so the pen compared below can only come from the file.
    figure.DeleteUserLines();
    ASSERT_EQ(figure.LoadUserLines(&stock, FALSE), 1);
    ASSERT_EQ(figure.GetUserLines().size(), 1U);
    EXPECT_TRUE(CDrawLineTool::IsSamePen(figure.GetUserLines()[0]->GetPen(), *owner.confirmedPen));
}

// The drawings are read again at every stock or period change, so the
// deletion is written at once or the lines come back.
TEST_F(LineListDialogTest, DeleteAllEmptiesTheListAndTheFigureAndWritesTheDrawings) {
    AddLine(30084, "线段", 10);
    AddLine(30093, "周期线", 50);
    ASSERT_EQ(figure.LoadUserLines(&stock, TRUE), 1);
    Open();
    Press(CDlgDrawLineList::kDeleteAllButton);
    EXPECT_TRUE(Rows().empty());
    EXPECT_TRUE(figure.GetUserLines().empty());
    // The current line must not go on pointing at a deleted one.
    EXPECT_EQ(figure.GetCurrentLine(), nullptr);
    // Answers 1 although no line comes back, so the answer is not the number of lines.
    ASSERT_EQ(figure.LoadUserLines(&stock, FALSE), 1);
    EXPECT_TRUE(figure.GetUserLines().empty()) << "the deleted lines stay deleted";
}

}  // namespace
