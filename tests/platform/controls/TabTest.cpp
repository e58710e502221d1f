/*
 * Exercises a tab control through its messages, mouse and keyboard, and compares selection, item
 * states, tab rectangles, notifications and pixels. The fixture's WM_NOTIFY handler gives a
 * settable answer to one chosen code, which is how a test lets the parent refuse a change of
 * selection. MakeTabs fills the control and clears the log, so the codes read afterwards belong to
 * the test's own steps. Narrow controls force the row to wrap or to scroll, and wider ones show
 * the plain layout.
 */
#include <string>
#include <vector>

#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/TabConstants.h"
#include "platform/controls/TabStructs.h"
#include "platform/controls/UpDownConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ScrollBarApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/support/ui/UiTest.h"

namespace controlstest {
namespace {

constexpr int kTabId = 41;

// A tab control 300 x 120 at (10, 10) of a recording window with the tabs
// "功能", "公式", "股票" and "资讯" (item data 1..4).
class TabTest : public testsupport::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        parent_ = MakeTopLevel();
        Handle(parent_, WM_NOTIFY, [this](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            const UINT code = reinterpret_cast<const NMHDR*>(lParam)->code;
            // The control is asked for its selection in the middle of the notification, to show
            // which tab counts as selected before the change is made.
            if (code == TCN_SELCHANGING) seenDuringChange_ = Selected();
            return code == answered_ ? answer_ : 0;
        });
    }

    // The height is fixed at 120. A width of 120 or 130 is too little for the four tabs in one
    // row.
    HWND MakeTabs(DWORD style = 0, int width = 300) {
        tabs_ = MakeControl(WC_TABCONTROL, "", style, {10, 10, 10 + width, 130}, parent_, kTabId);
        const char* titles[] = {"功能", "公式", "股票", "资讯"};
        for (int i = 0; i < 4; ++i) Insert(i, titles[i], i + 1);
        Pump();
        ClearLog();
        return tabs_;
    }

    int Insert(int index, const char* text, LPARAM data) const {
        TCITEM item;
        item.mask = TCIF_TEXT | TCIF_PARAM;
        item.pszText = const_cast<char*>(text);
        item.lParam = data;
        return static_cast<int>(SendMessage(tabs_, TCM_INSERTITEM, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(&item)));
    }

    int Selected() const { return static_cast<int>(SendMessage(tabs_, TCM_GETCURSEL, 0, 0)); }

    RECT TabRect(int index) const {
        RECT rect{};
        SendMessage(tabs_, TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    // The point is in the tab control's client coordinates and is worked out afresh on each call,
    // so it follows tabs that have scrolled or changed rows.
    POINT OnTab(int index) const {
        const RECT rect = TabRect(index);
        return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2 + 1};
    }

    // The mask asks for all state bits, so a comparison with one flag also shows that no other is
    // set.
    DWORD State(int index) const {
        TCITEM item;
        item.mask = TCIF_STATE;
        item.dwStateMask = ~0u;
        SendMessage(tabs_, TCM_GETITEM, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
        return item.dwState;
    }

    std::vector<UINT> Codes() const {
        std::vector<UINT> codes;
        for (const auto& notification : Notifications(parent_)) codes.push_back(notification.code);
        return codes;
    }

    HWND parent_;
    HWND tabs_;
    // The notification code that gets answer_; other codes get 0, which agrees to a change of
    // selection.
    UINT answered_ = 0;
    LRESULT answer_ = 0;
    // Starts at -2, a value the control does not answer, since -1 already stands for no selection.
    int seenDuringChange_ = -2;
};

TEST_F(TabTest, TabsHoldTextsDataAndStatesAndTheFirstStartsSelected) {
    MakeTabs();
    EXPECT_EQ(SendMessage(tabs_, TCM_GETITEMCOUNT, 0, 0), 4);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(State(0), TCIS_BUTTONPRESSED);
    char text[16] = {};
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_PARAM;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    ASSERT_TRUE(SendMessage(tabs_, TCM_GETITEM, 2, reinterpret_cast<LPARAM>(&item)));
    EXPECT_STREQ(text, "股票");
    EXPECT_EQ(item.lParam, 3);
    // Setting the selection says nothing and answers the previous one.
    EXPECT_EQ(SendMessage(tabs_, TCM_SETCURSEL, 2, 0), 0);
    EXPECT_EQ(State(0), 0u);
    EXPECT_EQ(State(2), TCIS_BUTTONPRESSED);
    EXPECT_TRUE(Codes().empty());
    // An index past the end answers -1 and leaves tab 2 selected, as the move to 3 below shows.
    EXPECT_EQ(SendMessage(tabs_, TCM_SETCURSEL, 9, 0), -1);
    // Inserting before the selection moves it along; deleting it leaves none.
    Insert(0, "我的收藏夹", 5);
    EXPECT_EQ(Selected(), 3);
    ASSERT_TRUE(SendMessage(tabs_, TCM_DELETEITEM, 3, 0));
    EXPECT_EQ(Selected(), -1);
    // Five tabs less one leaves the indexes 0 to 3, so 7 fails.
    EXPECT_FALSE(SendMessage(tabs_, TCM_DELETEITEM, 7, 0));
    // Highlighting marks a tab's state.
    EXPECT_TRUE(SendMessage(tabs_, TCM_HIGHLIGHTITEM, 1, MAKELPARAM(TRUE, 0)));
    EXPECT_EQ(State(1), TCIS_HIGHLIGHTED);
}

TEST_F(TabTest, AClickSelectsATabWithTheParentsConsentAndKeysMoveOn) {
    MakeTabs();
    Click(tabs_, OnTab(2));
    EXPECT_EQ(Selected(), 2);
    // While TCN_SELCHANGING is being sent the old tab 0 is still the selected one.
    EXPECT_EQ(seenDuringChange_, 0);
    EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_SELCHANGING, TCN_SELCHANGE, NM_CLICK}));
    answered_ = TCN_SELCHANGING;
    // TRUE in answer to TCN_SELCHANGING refuses the change, so the click on tab 3 leaves tab 2
    // selected.
    answer_ = TRUE;
    Click(tabs_, OnTab(3));
    EXPECT_EQ(Selected(), 2);
    // The parent has to agree again before the keys are tried, or they would not move the
    // selection either.
    answered_ = 0;
    ClearLog();
    SetFocus(tabs_);
    PressKey(VK_RIGHT);
    EXPECT_EQ(Selected(), 3);
    PressKey(VK_RIGHT);
    EXPECT_EQ(Selected(), 3);
    PressKey(VK_LEFT);
    EXPECT_EQ(Selected(), 2);
    // The first VK_RIGHT moves from 2 to 3 and gives three codes, the second finds no further tab
    // and gives only TCN_KEYDOWN, and VK_LEFT gives three again: seven in all.
    EXPECT_EQ(Codes(), (std::vector<UINT>{TCN_KEYDOWN, TCN_SELCHANGING, TCN_SELCHANGE, TCN_KEYDOWN, TCN_KEYDOWN,
                                          TCN_SELCHANGING, TCN_SELCHANGE}));
    // Hit tests name the tab under a point.
    TCHITTESTINFO hit;
    hit.pt = OnTab(1);
    EXPECT_EQ(SendMessage(tabs_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), 1);
    EXPECT_EQ(hit.flags, TCHT_ONITEMLABEL);
    // Far below the strip in a control 300 x 120, so no tab lies there.
    hit.pt = {290, 100};
    EXPECT_EQ(SendMessage(tabs_, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
    EXPECT_EQ(hit.flags, TCHT_NOWHERE);
}

TEST_F(TabTest, TabsLineUpInOneRowOrWrapIntoSeveral) {
    MakeTabs();
    for (int i = 1; i < 4; ++i) EXPECT_EQ(TabRect(i).left, TabRect(i - 1).right);
    EXPECT_EQ(SendMessage(tabs_, TCM_GETROWCOUNT, 0, 0), 1);
    // The display area lies under the strip inside the pane, and back.
    RECT area{0, 0, 300, 120};
    // FALSE turns the control's rectangle into the display area, TRUE below turns the display area
    // back into the control's rectangle.
    SendMessage(tabs_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    EXPECT_GE(area.top, TabRect(0).bottom);
    SendMessage(tabs_, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&area));
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.right, 300);
    // Without TCS_FIXEDWIDTH the item size sets only the height.
    const LONG width = TabRect(1).right - TabRect(1).left;
    SendMessage(tabs_, TCM_SETITEMSIZE, 0, MAKELPARAM(50, 24));
    EXPECT_EQ(TabRect(1).bottom - TabRect(1).top, 24);
    EXPECT_EQ(TabRect(1).right - TabRect(1).left, width);
    // MakeTabs overwrites tabs_, so the first control is destroyed while its handle is still
    // known.
    DestroyWindow(tabs_);

    MakeTabs(TCS_MULTILINE | TCS_FIXEDWIDTH, 130);
    SendMessage(tabs_, TCM_SETITEMSIZE, 0, MAKELPARAM(50, 24));
    // Two tabs of 50 fit into 130 and a third would need 150, so four tabs make two rows.
    EXPECT_EQ(SendMessage(tabs_, TCM_GETROWCOUNT, 0, 0), 2);
    // Tab 0 is selected and its row lies next to the pane, so the row of tabs 2 and 3 stands above
    // it.
    EXPECT_EQ(TabRect(2).bottom, TabRect(0).top);
    EXPECT_EQ(TabRect(2).right - TabRect(2).left, 50);
    // The selected tab's row lies on the pane: selecting in the upper row
    // turns the rows round.
    SendMessage(tabs_, TCM_SETCURSEL, 3, 0);
    EXPECT_EQ(TabRect(3).top, TabRect(0).bottom);
    EXPECT_EQ(TabRect(0).top, 0);
}

TEST_F(TabTest, AnOverlongRowScrollsToTheSelectedTab) {
    MakeTabs(0, 120);
    SendMessage(tabs_, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), 0);
    // The thumb position is the index of the first tab shown, and that tab starts 2 pixels from
    // the left edge.
    EXPECT_EQ(TabRect(2).left, 2);
    EXPECT_LT(TabRect(1).right, 3);
    SendMessage(tabs_, TCM_SETCURSEL, 0, 0);
    EXPECT_EQ(TabRect(0).left, 2);
    SendMessage(tabs_, TCM_SETCURSEL, 3, 0);
    // Selecting the last tab scrolls far enough for its right edge to come inside the control.
    EXPECT_LE(TabRect(3).right, 120);
}

TEST_F(TabTest, TheScrollerOfAnOverlongRowScrollsItsTabsWhereverItIsMoved) {
    MakeTabs(0, 120);
    const HWND scroller = GetWindow(tabs_, GW_CHILD);
    ASSERT_TRUE(IsWindowVisible(scroller));
    char name[32] = {};
    GetClassName(scroller, name, sizeof name);
    EXPECT_STREQ(name, UPDOWN_CLASS);
    RECT place{};
    GetWindowRect(scroller, &place);
    // Screen corners become the tab control's client coordinates, mapped as two points.
    MapWindowPoints(HWND(), tabs_, reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.right, 120);
    EXPECT_EQ(place.top, 0);
    const int width = place.right - place.left, height = place.bottom - place.top;
    // The arrows share the width: three quarters across hits the right one, one quarter the left
    // one.
    Click(scroller, {width * 3 / 4, height / 2});  // the right arrow
    EXPECT_EQ(TabRect(1).left, 2);
    Click(scroller, {width * 3 / 4, height / 2});
    Click(scroller, {width / 4, height / 2});
    // One step right and one step back leave tab 1 in front.
    EXPECT_EQ(TabRect(1).left, 2);
    // Moved by a parent, as an owner-drawn strip does after sizing.
    MoveWindow(scroller, 40, 2, width - 16, height - 4, TRUE);
    // The point is worked out from the new size, since the move made the scroller 16 narrower and
    // 4 lower.
    Click(scroller, {(width - 16) / 4, (height - 4) / 2});
    EXPECT_EQ(TabRect(0).left, 2);
    EXPECT_EQ(Selected(), 0);  // scrolling selects nothing
    MoveWindow(tabs_, 10, 10, 400, 120, TRUE);
    // At a width of 400 the tabs fit, so there is nothing left to scroll.
    EXPECT_FALSE(IsWindowVisible(scroller));
}

TEST_F(TabTest, OwnerDrawnTabsAreDrawnByTheParent) {
    MakeTabs(TCS_OWNERDRAWFIXED);
    std::vector<std::pair<UINT, UINT>> drawn;
    Handle(parent_, WM_DRAWITEM, [&drawn](HWND, UINT, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        // Only the selection bit is kept, so other state bits cannot upset the comparison.
        if (draw->CtlType == ODT_TAB) drawn.push_back({draw->itemID, draw->itemState & ODS_SELECTED});
        return TRUE;
    });
    SendMessage(tabs_, TCM_SETCURSEL, 1, 0);
    PaintRecorded(tabs_);
    // The selected tab last, over its neighbours.
    EXPECT_EQ(drawn, (std::vector<std::pair<UINT, UINT>>{{0, 0}, {2, 0}, {3, 0}, {1, ODS_SELECTED}}));
}

TEST_F(TabTest, TheSelectedTabStandsOutAndHighlightedTabsShowTheHighlight) {
    MakeTabs();
    SendMessage(tabs_, TCM_HIGHLIGHTITEM, 2, MAKELPARAM(TRUE, 0));
    const auto dc = PaintRecorded(tabs_);
    const RECT first = TabRect(0), second = TabRect(1);
    // The selected tab's raised edge starts at the top; the others' two
    // pixels lower.
    EXPECT_EQ(dc->GetPixel((first.left + first.right) / 2, 1), GetSysColor(COLOR_3DHILIGHT));
    EXPECT_EQ(dc->GetPixel((second.left + second.right) / 2, 1), GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(dc->GetPixel((second.left + second.right) / 2, 3), GetSysColor(COLOR_3DHILIGHT));
    const POINT highlighted = OnTab(2);
    // Three pixels in from the tab's left edge, to meet its ground and not its text.
    EXPECT_EQ(dc->GetPixel(TabRect(2).left + 3, highlighted.y), GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace
}  // namespace controlstest
