/*
 * Checks how a tree with check boxes spreads a check over a subtree, by mouse and by keyboard, and
 * how a scroll bar control hands on its scroll messages. Each tree test builds the same six items,
 * acts on one of them with simulated input, and compares all six checks at once, so a change that
 * reaches too far shows as well as one that falls short. The scroll bar test shares only the
 * parent window.
 */
#include <vector>

#include "platform/base/CRect.h"
#include "platform/controls/ScrollBarConstants.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/sys/Clock.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CCheckTreeCtrl.h"
#include "widgets/CScrollBarEx.h"

namespace widgetstest {
namespace {

class CheckTreeTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        parent_ = MakeChild(owner_, 1, {10, 10, 400, 400});
        parentWnd_.SubclassWindow(parent_);
    }
    // 上海 (A股 with 600000 and 600001, B股) and 深圳, 上海's branches
    // collapsed.
    void MakeTree() {
        tree_.Create(WS_CHILD | WS_VISIBLE | TVS_CHECKBOXES | TVS_HASBUTTONS | TVS_LINESATROOT,
                     CRect(10, 10, 300, 300), &parentWnd_, 800);
        shanghai_ = tree_.InsertItem("上海");
        aShares_ = tree_.InsertItem("A股", shanghai_);
        leaves_ = {tree_.InsertItem("600000", aShares_), tree_.InsertItem("600001", aShares_)};
        bShares_ = tree_.InsertItem("B股", shanghai_);
        shenzhen_ = tree_.InsertItem("深圳");
        Pump();
    }
    std::vector<BOOL> Checks() const {
        std::vector<BOOL> checks;
        // Top to bottom as in the opened tree. The expected vectors in the tests rely on this
        // order.
        for (HTREEITEM item : {shanghai_, aShares_, leaves_[0], leaves_[1], bShares_, shenzhen_}) {
            checks.push_back(tree_.GetCheck(item));
        }
        return checks;
    }
    // Finds the check box without knowing its size: it steps left from the label, one pixel at a
    // time at half the row's height, until the hit test reports the state icon of this very item.
    // The item must be showing, since a hidden one has no label rectangle to start from.
    POINT StateIcon(HTREEITEM item) const {
        CRect label;
        tree_.GetItemRect(item, &label, TRUE);
        for (int x = label.left - 1; x >= 0; --x) {
            UINT flags = 0;
            if (tree_.HitTest(CPoint(x, label.CenterPoint().y), &flags) == item && (flags & TVHT_ONITEMSTATEICON)) {
                return {x, label.CenterPoint().y};
            }
        }
        ADD_FAILURE() << "no check box";
        return {0, 0};
    }

    // The same window twice: the handle for comparing message records, the object for creating
    // controls in it.
    HWND parent_;
    CWnd parentWnd_;
    CCheckTreeCtrl tree_;
    HTREEITEM shanghai_, aShares_, bShares_, shenzhen_;
    std::vector<HTREEITEM> leaves_;
};

TEST_F(CheckTreeTest, ClickingABoxChecksAndClearsTheWholeSubtreeCollapsedBranchesToo) {
    MakeTree();
    Click(tree_, StateIcon(shanghai_));
    EXPECT_EQ(Checks(), (std::vector<BOOL>{TRUE, TRUE, TRUE, TRUE, TRUE, FALSE}));
    EXPECT_EQ(tree_.GetSelectedItem(), shanghai_);
    // Lets time pass between the clicks, so that two presses on one spot don't pair up as a double
    // click.
    plat::Clock::Advance(1000);
    Click(tree_, StateIcon(shanghai_));
    // The round brackets matter: they make six FALSE values, while braces would make a list of
    // two.
    EXPECT_EQ(Checks(), (std::vector<BOOL>(6, FALSE)));
    // A click on the label selects without checking.
    CRect label;
    tree_.GetItemRect(shenzhen_, &label, TRUE);
    Click(tree_, label.CenterPoint());
    EXPECT_EQ(tree_.GetSelectedItem(), shenzhen_);
    EXPECT_FALSE(tree_.GetCheck(shenzhen_));
}

TEST_F(CheckTreeTest, SpaceGivesTheSelectedItemsSubtreeTheOppositeOfItsCheck) {
    MakeTree();
    tree_.Expand(shanghai_, TVE_EXPAND);
    // Starts with a mixed subtree. The selected item is itself unchecked, so the first space
    // checks it and both leaves, including the one already checked. 上海 above it stays clear.
    tree_.SetCheck(leaves_[1]);
    tree_.SelectItem(aShares_);
    tree_.SetFocus();
    PressKey(VK_SPACE);
    EXPECT_EQ(Checks(), (std::vector<BOOL>{FALSE, TRUE, TRUE, TRUE, FALSE, FALSE}));
    PressKey(VK_SPACE);
    EXPECT_EQ(Checks(), (std::vector<BOOL>(6, FALSE)));
}

TEST_F(CheckTreeTest, AScrollBarPassesItsNotificationsToItsNotifyWindowOrDropsThem) {
    CScrollBarEx bar;
    bar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(10, 350, 300, 366), &parentWnd_, 801);
    bar.SetScrollRange(0, 100);
    bar.SetScrollPos(40);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 40);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    bar.GetScrollInfo(&info, SIF_RANGE | SIF_POS);
    EXPECT_EQ(info.nMax, 100);
    EXPECT_EQ(info.nPos, 40);

    ClearLog();
    // Sent to the parent, where a scroll bar control reports. With no notify window set, neither
    // window may have a record of it.
    parentWnd_.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 55), static_cast<LPARAM>(bar.m_hWnd.value));
    EXPECT_TRUE(Messages(owner_, {WM_HSCROLL}).empty());
    EXPECT_TRUE(Messages(parent_, {WM_HSCROLL}).empty());

    bar.SetNotifyWnd(owner_);
    parentWnd_.SendMessage(WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 55), static_cast<LPARAM>(bar.m_hWnd.value));
    const auto records = Records(WM_HSCROLL);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].hwnd, owner_);
    EXPECT_EQ(records[0].wParam, MAKEWPARAM(SB_THUMBPOSITION, 55));
    // The notify window gets the same wParam, but lParam is now the address of the bar object and
    // no longer its window handle.
    EXPECT_EQ(records[0].lParam, reinterpret_cast<LPARAM>(&bar));
}

}  // namespace
}  // namespace widgetstest
