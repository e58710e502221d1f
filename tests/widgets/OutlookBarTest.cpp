/*
 * These tests run an outlook-style bar whose folders each show a child window or a list of items
 * under a header. The fixture puts the bar in a host window with three child folders, and the
 * tests then select folders by call, by mouse or through the context menu. Results are read from
 * the bar's geometry, from which children are visible, and from the WM_OUTBAR_NOTIFY messages in
 * the log. The log is cleared once set-up has settled, so it holds just what a test caused.
 * Animation is off unless a test turns it on, and its delays pass on a virtual clock.
 */
#include <optional>
#include <vector>

#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/PopupMenuConstants.h"
#include "platform/base/CRect.h"
#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CImageList.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/sys/Clock.h"
#include "platform/win/ModalHook.h"
#include "platform/win/PaintApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "tests/widgets/WidgetTest.h"
#include "widgets/CTlkCoolOutBarCtrl.h"

namespace widgetstest {
namespace {

// Size of the area the bar lays its folders out in. The window is created 2 pixels larger each
// way.
constexpr int kBarWidth = 180;
constexpr int kBarHeight = 300;

class OutlookBarTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        host_ = MakeChild(owner_, 1, {10, 10, 10 + kBarWidth + 2, 10 + kBarHeight + 2});
        hostWnd_.Attach(host_);
        ASSERT_TRUE(bar_.Create(WS_VISIBLE, CRect(0, 0, kBarWidth + 2, kBarHeight + 2), &hostWnd_, 32800, 0x1FC));
        // A negative delay turns sliding off, so folder changes take effect at once.
        bar_.SetAnimationDelay(-1);
        for (int i = 0; i < 3; ++i) {
            // The children start hidden; the bar shows the one whose folder is selected.
            children_.push_back(MakeChild(host_, 100 + i, {0, 0, 10, 10}, WS_CHILD));
            // The data of a folder is its index plus 1, which lets a test tell the two apart.
            bar_.AddFolderBar(i == 0 ? "功能" : i == 1 ? "公式" : "股票", CWnd::FromHandle(children_.back()), i + 1);
        }
        Pump();
        ClearLog();
    }
    // The bar goes first and the host's wrapper lets go of its handle before the base class cleans
    // up.
    void TearDown() override {
        bar_.DestroyWindow();
        hostWnd_.Detach();
        WidgetTest::TearDown();
    }
    // The folders the owner heard of as selected, in order.
    static std::vector<LPARAM> FolderChanges() {
        std::vector<LPARAM> changes;
        for (const auto& record : Records(WM_OUTBAR_NOTIFY)) {
            if (record.wParam == kOutBarFolderChanged) changes.push_back(record.lParam);
        }
        return changes;
    }
    // The child's place is converted from screen to bar coordinates, so it can be compared with
    // GetInsideRect.
    CRect ChildRect(int folder) const {
        CRect rect;
        ::GetWindowRect(children_[static_cast<std::size_t>(folder)], &rect);
        bar_.ScreenToClient(&rect);
        return rect;
    }
    static POINT Centre(const CRect& rect) { return rect.CenterPoint(); }

    HWND host_;
    CWnd hostWnd_;
    CTlkCoolOutBarCtrl bar_;
    std::vector<HWND> children_;
};

TEST_F(OutlookBarTest, TheSelectedFoldersChildFillsTheAreaBetweenTheHeadersAboveAndBelowIt) {
    bar_.SetSelFolder(1);
    // Headers are 22 pixels high and start at -1. Those up to the selected folder stack from the
    // top, so header 1 spans 21 to 43; those after it stack at the bottom, so header 2 spans 278
    // to 300. The child gets what lies between, 43 to 278.
    EXPECT_EQ(bar_.GetFolderRect(0), CRect(0, -1, kBarWidth, 21));
    EXPECT_EQ(bar_.GetFolderRect(1), CRect(0, 21, kBarWidth, 43));
    EXPECT_EQ(bar_.GetFolderRect(2), CRect(0, kBarHeight - 22, kBarWidth, kBarHeight));
    EXPECT_EQ(bar_.GetInsideRect(), CRect(0, 43, kBarWidth, kBarHeight - 22));
    EXPECT_EQ(ChildRect(1), bar_.GetInsideRect());
    EXPECT_TRUE(IsWindowVisible(children_[1]));
    EXPECT_FALSE(IsWindowVisible(children_[0]));
    EXPECT_EQ(bar_.GetFolderChild(), CWnd::FromHandle(children_[1]));
    EXPECT_EQ(bar_.GetFolderData(), 2);
}

TEST_F(OutlookBarTest, ReleasingAHeaderPressOverAnotherHeaderSelectsTheOneUnderTheCursor) {
    const CRect first = bar_.GetFolderRect(1);
    const CRect last = bar_.GetFolderRect(2);
    Press(bar_, {20, first.CenterPoint().y});
    Release(bar_, {20, last.CenterPoint().y});
    EXPECT_EQ(bar_.GetSelFolder(), 2);
    EXPECT_EQ(FolderChanges(), std::vector<LPARAM>{2});
    // A press released over the selected folder's own header changes nothing.
    ClearLog();
    const CRect selected = bar_.GetFolderRect(2);
    Click(bar_, {20, selected.CenterPoint().y});
    EXPECT_TRUE(FolderChanges().empty());
}

TEST_F(OutlookBarTest, ReselectingTheSelectedFolderOnlyNotifiesAndRepaints) {
    bar_.SetAnimationDelay(5);
    const DWORD start = GetTickCount();
    bar_.SetSelFolder(0);
    // The clock stands still although a delay is set, so no slide took place.
    EXPECT_EQ(GetTickCount(), start);
    EXPECT_EQ(FolderChanges(), std::vector<LPARAM>{0});
    EXPECT_TRUE(GetUpdateRect(bar_, nullptr, FALSE));
    // With three folders the valid indexes are 0 to 2. Both 3 and -1 are ignored without a notice.
    bar_.SetSelFolder(3);
    bar_.SetSelFolder(-1);
    EXPECT_EQ(FolderChanges(), std::vector<LPARAM>{0});
}

TEST_F(OutlookBarTest, AFolderChangeSlidesOnTheVirtualClockWithTheChildrenPaintedIntoTheStrip) {
    bar_.SetAnimationDelay(5);
    const DWORD start = GetTickCount();
    bar_.SetSelFolder(2);
    // The folder area is 300 - 3 x 22 + 1 pixels high: 11 steps of a header
    // height, each followed by the delay.
    EXPECT_EQ(GetTickCount() - start, 11U * 5U);
    bool oldPainted = false;
    bool newPainted = false;
    for (const auto& record : Records(WM_PAINT)) {
        // A WM_PAINT with a wParam carries the DC a child is to draw into; one without is an
        // ordinary paint and says nothing about the strip.
        if (record.wParam == 0) continue;
        oldPainted |= record.hwnd == children_[0];
        newPainted |= record.hwnd == children_[2];
    }
    EXPECT_TRUE(oldPainted);
    EXPECT_TRUE(newPainted);
    EXPECT_EQ(ChildRect(2), bar_.GetInsideRect());

    // A negative delay switches the animation off.
    bar_.SetAnimationDelay(-1);
    const DWORD again = GetTickCount();
    bar_.SetSelFolder(0);
    EXPECT_EQ(GetTickCount(), again);
}

TEST_F(OutlookBarTest, TheMaximizedLayoutShowsOnlyTheSelectedHeaderAndItsButtonRestores) {
    bar_.SetSelFolder(1);
    const CRect header = bar_.GetFolderRect(2);
    // One click on the button of an unselected header does two things: it selects that folder and
    // maximizes the layout.
    Click(bar_, CTlkCoolOutBarCtrl::GetHeaderButtonRect(header).CenterPoint());
    EXPECT_TRUE(bar_.IsMaximized());
    EXPECT_EQ(bar_.GetSelFolder(), 2);
    EXPECT_EQ(bar_.GetInsideRect(), CRect(0, 22, kBarWidth, kBarHeight));
    EXPECT_EQ(ChildRect(2), bar_.GetInsideRect());
    // All folders report the same header rectangle in this layout, so a hit test there must
    // resolve to the selected folder, not to the first one that contains the point.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(bar_.GetFolderRect(i), CRect(0, -1, kBarWidth, 21)) << i;

    // The header shown is the selected folder's: a click on it changes
    // nothing, its button restores the normal layout.
    int index = -1;
    EXPECT_EQ(bar_.HitTest({20, 10}, &index), CTlkCoolOutBarCtrl::kHitFolder);
    EXPECT_EQ(index, 2);
    ClearLog();
    Click(bar_, {20, 10});
    EXPECT_EQ(bar_.GetSelFolder(), 2);
    EXPECT_TRUE(FolderChanges().empty());

    Click(bar_, CTlkCoolOutBarCtrl::GetHeaderButtonRect(bar_.GetFolderRect(2)).CenterPoint());
    EXPECT_FALSE(bar_.IsMaximized());
    EXPECT_EQ(bar_.GetSelFolder(), 2);
    // Back in the normal layout the selected header is third from the top: 2 x 22 - 1 = 43 to 3 x
    // 22 - 1 = 65.
    EXPECT_EQ(bar_.GetFolderRect(2), CRect(0, 2 * 22 - 1, kBarWidth, 3 * 22 - 1));
}

TEST_F(OutlookBarTest, TheContextMenuOpensAFolderOnlyInTheNormalLayout) {
    struct Seen {
        UINT openState = 0;
        CString toggle;
    };
    Seen seen;
    // The hook reads this variable by reference, so changing it between clicks chooses what the
    // next menu returns.
    INT_PTR answer = CTlkCoolOutBarCtrl::kCmdOpenFolder;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        // Other kinds of modal request are left unanswered by this hook.
        if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
        // The menu is inspected here because this is the moment when it is open.
        seen.openState = GetMenuState(request.menu, CTlkCoolOutBarCtrl::kCmdOpenFolder, MF_BYCOMMAND);
        char text[32] = {};
        GetMenuString(request.menu, CTlkCoolOutBarCtrl::kCmdToggleMaximize, text, sizeof text, MF_BYCOMMAND);
        seen.toggle = text;
        return answer;
    });
    Click(bar_, Centre(bar_.GetFolderRect(2)), VK_RBUTTON);
    Pump();
    EXPECT_EQ(seen.openState & MF_GRAYED, 0U);
    EXPECT_EQ(seen.toggle, "最大化");
    EXPECT_EQ(bar_.GetSelFolder(), 2);

    answer = CTlkCoolOutBarCtrl::kCmdToggleMaximize;
    Click(bar_, Centre(bar_.GetFolderRect(2)), VK_RBUTTON);
    Pump();
    EXPECT_TRUE(bar_.IsMaximized());
    // 0 stands for a menu closed without a choice, so the layout stays maximized while the item
    // states are checked.
    answer = 0;
    Click(bar_, Centre(bar_.GetFolderRect(2)), VK_RBUTTON);
    Pump();
    EXPECT_NE(seen.openState & MF_GRAYED, 0U);
    EXPECT_EQ(seen.toggle, "还原");
}

TEST_F(OutlookBarTest, ARenameChangesTheTextOnlyWhenTheOwnerApproves) {
    LRESULT approve = 0;
    // The host is the one that approves: the bar is sent the rename, and the host's answer to the
    // notice decides it. Zero keeps the old text.
    Handle(host_, WM_OUTBAR_NOTIFY, [&](HWND, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        return wParam == kOutBarFolderRename ? approve : 0;
    });
    OutBarRename request{1, "指标"};
    bar_.SendMessage(WM_OUTBAR_NOTIFY, kOutBarFolderRename, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(bar_.GetFolderText(1), "公式");
    approve = 1;
    bar_.SendMessage(WM_OUTBAR_NOTIFY, kOutBarFolderRename, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(bar_.GetFolderText(1), "指标");
}

TEST_F(OutlookBarTest, AFolderOfItemsScrollsOneItemPerStepAndReportsAClickedItem) {
    CImageList images;
    images.Create(16, 16, ILC_COLOR24, 1, 1);
    CBitmap picture;
    picture.CreateBitmap(16, 16, 1, 32, nullptr);
    images.Add(&picture, RGB(255, 0, 255));
    bar_.SetImageList(&images, CTlkCoolOutBarCtrl::kSmallImageList);
    bar_.SetSmallIconView(TRUE);
    const int folder = bar_.AddFolder("资讯", 4);
    // Thirty items do not fit the area, so the folder has something to scroll.
    for (int i = 0; i < 30; ++i) bar_.AddItem(folder, "条目", 0);
    bar_.SetSelFolder(folder);
    Pump();
    const CRect inside = bar_.GetInsideRect();
    const int size = GetSystemMetrics(SM_CXVSCROLL);
    // Centre of the scroll-down button, which is as large as a scroll bar is wide and sits 5
    // pixels in from the right and bottom edges.
    const POINT down{inside.right - 5 - size / 2, inside.bottom - 5 - size / 2};
    int index = -1;
    ASSERT_EQ(bar_.HitTest(down, &index), CTlkCoolOutBarCtrl::kHitScrollDown);
    // Held for a second: the press, three repeats, and one more on release.
    Press(bar_, down);
    plat::Clock::Advance(1000);
    Release(bar_, down);
    EXPECT_EQ(bar_.GetFirstVisibleItem(), 4);

    ASSERT_EQ(bar_.HitTest({inside.left + 12, inside.top + 12}, &index), CTlkCoolOutBarCtrl::kHitItem);
    // Scrolling moved the first visible item to 4, so the topmost row must hit item 4 and not item
    // 0.
    EXPECT_EQ(index, 4);
    ClearLog();
    Click(bar_, {inside.left + 12, inside.top + 12});
    const auto notices = Records(WM_OUTBAR_NOTIFY);
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0].wParam, kOutBarItemClicked);
    EXPECT_EQ(notices[0].lParam, 4);
    EXPECT_EQ(bar_.GetLastClickedItem(), 4);
    // The image list is a local, so the bar has to give it up before it is destroyed.
    bar_.SetImageList(nullptr, CTlkCoolOutBarCtrl::kSmallImageList);
}

}  // namespace
}  // namespace widgetstest
