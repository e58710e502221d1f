/*
 * Checks how an analysis page's view divides into nested splitter panes and joins up again. The
 * fixture opens a page whose active view is the root of a tree. Splitting a view gives it a
 * splitter with two panes, and those that are units can be split in turn or hold tabs. Tests act
 * on this tree by direct calls or by menu commands sent to the frame, which reach the unit holding
 * the active view, so the active tab matters before a command. They then read back pane sizes, tab
 * owners and the ids of the views below the root.
 */
#include <memory>
#include <string>
#include <vector>

#include "frame/CKxChildFrame.h"
#include "frame/SystemCommandIds.h"
#include "platform/base/CRect.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CKxMultiDocTemplate.h"
#include "shell/COrielDoc.h"
#include "shell/PageTypeApi.h"
#include "shell/ST_SplitterWnd.h"
#include "tests/views/PageFrameFixture.h"
#include "views/CKxSplitViewBase.h"

namespace panesplittest {
namespace {

// A split analysis page: its top view a unit, in a frame of 600 by 400.
class PaneSplitTest : public viewtest::PageAppTest {
protected:
    void SetUp() override {
        // An ASSERT that fails in the base SetUp returns only from that function, so the failure
        // has to be tested here before a page is opened.
        PageAppTest::SetUp();
        if (HasFatalFailure()) return;
        frame_ = viewtest::OpenLinkedPage("CKxSplitViewBase", kPageTypeSplit, &template_, &document_);
        ASSERT_NE(frame_, nullptr);
        frame_->MoveWindow(0, 0, 600, 400);
        top_ = dynamic_cast<CKxSplitViewBase*>(frame_->GetActiveView());
        ASSERT_NE(top_, nullptr);
    }
    void TearDown() override {
        // The frame is null when SetUp stopped early, and its window may already be gone. It is
        // destroyed before the base teardown and before the members, so the template outlives it.
        if (frame_ && ::IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
        PageAppTest::TearDown();
    }
    // Gives null for a view that is not split. The two size helpers below use the result
    // unchecked, so they need a view that has been split.
    static ST_SplitterWnd* Splitter(CViewCutPage* view) { return dynamic_cast<ST_SplitterWnd*>(view->GetPaneGrid()); }
    static int RowHeight(CViewCutPage* view, int row) {
        int current = 0;
        int minimum = 0;
        Splitter(view)->GetRowInfo(row, current, minimum);
        return current;
    }
    static int ColumnWidth(CViewCutPage* view, int col) {
        int current = 0;
        int minimum = 0;
        Splitter(view)->GetColumnInfo(col, current, minimum);
        return current;
    }
    // Null for a missing pane as well as for one of another class, so a test that expects null has
    // to check the pane itself first.
    static CKxSplitViewBase* Unit(CViewCutPage* view) { return dynamic_cast<CKxSplitViewBase*>(view); }
    // The unit commands as the frame's menu sends them to its active view.
    void Command(UINT id) { frame_->SendMessage(WM_COMMAND, id, 0); }
    // Lists ids in the order of the frame's view list. The root view and tab views are not in it,
    // but a unit that has itself been split still is.
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (HWND view : frame_->PageViews()) {
            ids.push_back(static_cast<CViewCutPage*>(CWnd::FromHandlePermanent(view))->GetSplitViewId());
        }
        return ids;
    }

    std::unique_ptr<CKxMultiDocTemplate> template_;
    CDocument* document_ = nullptr;
    CLinkedPageFrame* frame_ = nullptr;
    CKxSplitViewBase* top_ = nullptr;
};

TEST_F(PaneSplitTest, AViewSplitsIntoEqualPanesOfNewUnitsOnlyWhenEmpty) {
    CRect client;
    top_->GetClientRect(&client);
    CRect content;
    top_->GetContentRect(&content);
    // The added difference is the height taken up outside the content area, which leaves 301 for
    // the content. One pixel goes to the splitter bar and the other 300 divide into 150 and 150.
    top_->MoveWindow(0, 0, 400, 301 + client.Height() - content.Height());
    // Values that are not a split direction are refused and leave no layout or splitter behind, so
    // the view can still be split afterwards.
    EXPECT_EQ(top_->SplitView(0), 0);
    EXPECT_EQ(top_->SplitView(3), 0);
    EXPECT_EQ(top_->GetLayoutKind(), 0);
    EXPECT_EQ(top_->GetPaneGrid(), nullptr);

    ASSERT_EQ(top_->SplitView(CViewCutPage::kSplitRows), 1);
    EXPECT_EQ(RowHeight(top_, 0), 150);
    EXPECT_EQ(RowHeight(top_, 1), 150);
    ASSERT_TRUE(Unit(top_->GetPane1()) && Unit(top_->GetPane2()));
    EXPECT_EQ(Splitter(top_)->GetPaneChecked(1, 0), top_->GetPane2());
    EXPECT_EQ(top_->GetLayoutKind(), CViewCutPage::kSplitRows);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3}));
    // Split already.
    EXPECT_EQ(top_->SplitView(CViewCutPage::kSplitColumns), 0);
}

TEST_F(PaneSplitTest, ASideSplitGivesTheSidePaneItsWidth) {
    top_->MoveWindow(0, 0, 600, 300);
    ASSERT_EQ(top_->CreateSideSplit(CViewCutPage::kSplitColumns), 1);
    // The widths add up with a bar of one pixel: 420 + 1 + 179 = 600.
    EXPECT_EQ(ColumnWidth(top_, 0), 420);
    // The side pane has what is left beside the bar.
    EXPECT_EQ(ColumnWidth(top_, 1), 179);
    // Both panes must exist first, otherwise the null result of the cast below would not show that
    // the main pane is something other than a unit.
    ASSERT_TRUE(top_->GetPane1() && top_->GetPane2());
    EXPECT_FALSE(Unit(top_->GetPane1()));
    EXPECT_EQ(top_->CreateSideSplit(CViewCutPage::kSplitColumns), 0);
}

TEST_F(PaneSplitTest, InsertedUnitsTakeTheTabsAsTheCommandSaysAndAreNumberedInTreeOrder) {
    CRuntimeClass* detail = CRuntimeClass::FromName("CViewDetail");
    CViewCutPage* first = top_->AddTab(detail, "甲", TRUE, -1);
    CViewCutPage* second = top_->AddTab(detail, "乙", TRUE, -1);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(frame_->GetActiveView(), second);
    // "左插入": the tabs move right, the shown one still shown; a new unit
    // on the left.
    Command(syscmd::kInsertUnitLeft);
    // The root now holds only the splitter; its tabs belong to the right unit, in their old order
    // and with the same one active.
    CKxSplitViewBase* left = Unit(top_->GetPane1());
    CKxSplitViewBase* right = Unit(top_->GetPane2());
    ASSERT_TRUE(left && right);
    EXPECT_EQ(top_->GetLayoutKind(), CViewCutPage::kSplitColumns);
    EXPECT_TRUE(left->GetTabWindows().empty());
    EXPECT_EQ(right->GetTabWindows(), (std::vector<CWnd*>{first, second}));
    EXPECT_EQ(right->GetActiveTabView(), second);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3}));

    // "右插入" from the shown tab: the tabs stay on the left.
    ASSERT_EQ(frame_->GetActiveView(), second);
    // The active tab lies in the right unit, so that unit is split and not the root. It stays in
    // the tree as the parent of two new panes, with ids 4 and 5 below its own 3.
    Command(syscmd::kInsertUnitRight);
    ASSERT_TRUE(Unit(right->GetPane1()) && Unit(right->GetPane2()));
    EXPECT_EQ(Unit(right->GetPane1())->GetTabWindows(), (std::vector<CWnd*>{first, second}));
    EXPECT_TRUE(Unit(right->GetPane2())->GetTabWindows().empty());
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4, 5}));

    // "上插入" in the empty unit on the left: split into rows; the ids
    // follow the tree (pane 1 = 2, its panes 3 and 4, pane 2 = 5).
    EXPECT_EQ(left->SplitRowsByCommand(1), 1);
    EXPECT_EQ(left->GetLayoutKind(), CViewCutPage::kSplitRows);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3, 4, 5, 6, 7}));
    // The list of ids alone would look the same under another numbering. Splitting the left unit
    // puts its panes at 3 and 4, which moves this unit from 3 to 5 and its own panes from 4 and 5
    // to 6 and 7.
    EXPECT_EQ(right->GetSplitViewId(), 5);
}

TEST_F(PaneSplitTest, ZoomingAUnitTwoLevelsDeepMaximisesItInBothSplitters) {
    ASSERT_EQ(top_->SplitView(CViewCutPage::kSplitColumns), 1);
    CViewCutPage* right = top_->GetPane2();
    ASSERT_EQ(right->SplitView(CViewCutPage::kSplitRows), 1);
    CViewCutPage* deep = right->GetPane2();
    CViewCutPage* tab = Unit(deep)->AddTab(CRuntimeClass::FromName("CViewDetail"), "甲", TRUE, -1);
    // The zoom command goes through the active view, so the new tab has to be active for the deep
    // unit to be the one zoomed.
    ASSERT_EQ(frame_->GetActiveView(), tab);
    Command(syscmd::kZoomUnit);
    // The deep unit is row 1 of the inner splitter, which is in column 1 of the outer one. Row 0
    // and column 0 must both hide for it to fill the page, and the same command shows them again.
    EXPECT_TRUE(Splitter(right)->IsHidden(0));
    EXPECT_TRUE(Splitter(top_)->IsHidden(0));
    Command(syscmd::kZoomUnit);
    EXPECT_FALSE(Splitter(right)->IsHidden(0));
    EXPECT_FALSE(Splitter(top_)->IsHidden(0));
}

TEST_F(PaneSplitTest, DeletingAUnitGivesItsPlaceToTheOtherPane) {
    ASSERT_EQ(top_->SplitView(CViewCutPage::kSplitColumns), 1);
    CViewCutPage* left = top_->GetPane1();
    CViewCutPage* right = top_->GetPane2();
    ASSERT_EQ(right->SplitView(CViewCutPage::kSplitRows), 1);
    CViewCutPage* upper = right->GetPane1();
    CViewCutPage* lower = right->GetPane2();
    // Inside a split unit: the closed unit's sibling takes its cell.
    lower->ClosePaneByCommand();
    // The inner split is dissolved: its remaining pane moves up into column 1 of the root's
    // splitter, and the ids close up to 2 and 3.
    EXPECT_EQ(top_->GetPane2(), upper);
    EXPECT_EQ(upper->GetParent(), Splitter(top_));
    EXPECT_EQ(Splitter(top_)->GetPane(0, 1), upper);
    EXPECT_EQ(Ids(), (std::vector<int>{2, 3}));

    // The only split of the page: the remaining pane becomes the page's
    // view, fills the frame and joins the page's document.
    const int firstChildId = top_->GetDlgCtrlID();
    // The root's control id is read before this call because the remaining pane replaces the root
    // and must take over that id.
    upper->ClosePaneByCommand();
    EXPECT_EQ(left->GetParent(), frame_);
    EXPECT_EQ(left->GetDlgCtrlID(), firstChildId);
    EXPECT_EQ(left->GetDocument(), document_);
    CRect client;
    frame_->GetClientRect(&client);
    CRect placed;
    left->GetClientRect(&placed);
    EXPECT_EQ(placed.Size(), client.Size());
    EXPECT_TRUE(frame_->PageViews().empty());
    // Without a unit around it nothing closes.
    left->ClosePaneByCommand();
    EXPECT_EQ(left->GetParent(), frame_);
}

TEST_F(PaneSplitTest, PanesCollapseExpandAndGoWithTheSplitter) {
    ASSERT_EQ(top_->SplitView(CViewCutPage::kSplitColumns), 1);
    CViewCutPage* left = top_->GetPane1();
    CViewCutPage* right = top_->GetPane2();
    CRect content;
    top_->GetContentRect(&content);
    EXPECT_EQ(top_->SetPaneSize(right, TRUE), 1);
    // Giving one pane the full size collapses its sibling to width 0 without removing it.
    EXPECT_EQ(ColumnWidth(top_, 0), 0);
    EXPECT_TRUE(left->IsPaneCollapsed());
    EXPECT_FALSE(right->IsPaneCollapsed());
    // A pane two levels down is collapsed with its unit.
    ASSERT_EQ(left->SplitView(CViewCutPage::kSplitRows), 1);
    EXPECT_TRUE(left->GetPane1()->IsPaneCollapsed());
    // Works from the inner pane outwards: the column of its unit opens again, and within that unit
    // the pane takes the full height, leaving row 1 at 0.
    left->GetPane1()->ExpandParentPanes();
    EXPECT_FALSE(left->IsPaneCollapsed());
    EXPECT_EQ(RowHeight(left, 1), 0);

    // Message 1127: the splitter goes with its panes.
    const HWND pane = right->m_hWnd;
    // WM_USER is 1024, so adding 103 gives 1127. The pane's handle was saved beforehand so that
    // its destruction can be checked without going through the view object.
    EXPECT_EQ(top_->SendMessage(WM_USER + 103, 7, 7), 0);
    EXPECT_FALSE(::IsWindow(pane));
    EXPECT_EQ(top_->GetPaneGrid(), nullptr);
    EXPECT_EQ(top_->GetLayoutKind(), 0);
    EXPECT_TRUE(frame_->PageViews().empty());
    EXPECT_EQ(top_->SetPaneSize(right, TRUE), 0);
}

}  // namespace
}  // namespace panesplittest
