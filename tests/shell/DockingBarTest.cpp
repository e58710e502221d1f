/*
 * Docks bars in a test page frame, works them through mouse, keys and commands, and checks the
 * size, edge and menu that result. MakeBar puts a bar in the page's table and lays the frame out;
 * input then goes through the backend or straight to the bar, with Pump run where queued messages
 * must arrive before the outcome is read. The number of layouts is compared where a repeated
 * request should change nothing. A size of 1 stands for a collapsed bar.
 */
#include <optional>
#include <string>
#include <vector>

#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuStructs.h"
#include "platform/win/InputApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "shell/CDlgToolBarBase.h"
#include "tests/shell/PageFrameFixture.h"

namespace shelltest {
namespace {

// Bar styles the frames give: a resizable bar on the right, a resizable
// bar at the bottom, a fixed bar on the left.
constexpr UINT kRightResizable = 0x4108;
constexpr UINT kBottomResizable = 0x8208;
constexpr UINT kLeftFixed = 0x1400;

class DockingBarTest : public PageFrameTest {
protected:
    // LastPageKind() refers to state shared by the class, not held in one bar, so a value left by
    // an earlier test would reach the next one.
    void SetUp() override {
        PageFrameTest::SetUp();
        CDlgToolBarBase::LastPageKind() = 0;
    }

    // A bar of the style in the page's table, the size across its edge.
    CDlgToolBarBase* MakeBar(UINT style, int size, UINT id = CDlgToolBarBase::kRightBarId) {
        auto* bar = new CDlgToolBarBase;
        bar->m_sizeDefault = CSize(size, size);
        EXPECT_TRUE(bar->Create(page_, MAKEINTRESOURCE(103), WS_CHILD | WS_VISIBLE | style, id));
        page_->bars.Add(id, bar);
        page_->RemoveControlBar(bar);
        page_->RecalcLayout();
        Pump();
        return bar;
    }

    static CPoint ScreenOf(CWnd* wnd, CPoint client) {
        wnd->ClientToScreen(&client);
        return client;
    }

    static int Width(CWnd* wnd) {
        CRect rect;
        wnd->GetWindowRect(&rect);
        return rect.Width();
    }
};

TEST_F(DockingBarTest, ARightBarDraggedByItsInnerEdgeGrowsAndNeverDropsBelowOnePixel) {
    CDlgToolBarBase* bar = MakeBar(kRightResizable, 200);
    // The inner edge of a right bar is its left one: moving it 40 pixels left gives 200 + 40 =
    // 240. The second drag goes 300 to the right, and 240 - 300 = -60 is held at 1.
    Drag(bar->m_hWnd, {2, 50}, {-38, 50});
    EXPECT_EQ(bar->m_sizeDefault.cx, 240);
    EXPECT_EQ(Width(bar), 240);
    Drag(bar->m_hWnd, {2, 50}, {302, 50});
    EXPECT_EQ(bar->m_sizeDefault.cx, 1);
    EXPECT_EQ(bar->GetPreviousSize().cx, 1);
}

TEST_F(DockingBarTest, ADragEndedByTheRightButtonOrEscapeKeepsTheSizeReachedAndAStillClickNothing) {
    struct Case {
        const char* name;
        int moveBy;
        int expected;
    };
    for (const Case& c : {Case{"right button", -30, 230}, Case{"escape", -30, 230}, Case{"still", 0, 200}}) {
        SCOPED_TRACE(c.name);
        CDlgToolBarBase* bar = MakeBar(kRightResizable, 200);
        const CPoint from = ScreenOf(bar, {2, 50});
        const CPoint to = from + CSize(c.moveBy, 0);
        backend_->MouseDown(from);
        if (c.moveBy) backend_->MouseMove(to);
        if (std::string(c.name) == "escape") {
            backend_->PressKey(VK_ESCAPE);
        } else if (c.moveBy) {
            backend_->MouseDown(to, VK_RBUTTON);
            backend_->MouseUp(to, VK_RBUTTON);
        }
        // In the first two cases the drag is already over, so this release must not change the
        // size again.
        backend_->MouseUp(to);
        Pump();
        EXPECT_EQ(bar->m_sizeDefault.cx, c.expected);
        EXPECT_NE(::GetCapture(), bar->m_hWnd);
        // Each round uses the same bar id on the same page, so the old bar has to be gone before
        // the next is made.
        bar->DestroyWindow();
    }
}

TEST_F(DockingBarTest, ThirtyPercentOfA701PixelFrameIs210AndAskingAgainLaysNothingOut) {
    CRect window;
    page_->GetWindowRect(&window);
    CRect client;
    page_->GetClientRect(&client);
    // SetWindowPos takes the outer height, so the frame's borders are added back: an outer 600
    // with a client of 560 becomes 741, leaving 701 inside. Thirty percent of that is 210.3, cut
    // to 210.
    page_->SetWindowPos(nullptr, 0, 0, window.Width(), window.Height() - client.Height() + 701,
                        SWP_NOMOVE | SWP_NOZORDER);
    CDlgToolBarBase* bar = MakeBar(kBottomResizable, 100, CDlgToolBarBase::kInfoBarId);
    bar->SendMessage(WM_COMMAND, CDlgToolBarBase::kScale30);
    EXPECT_EQ(bar->m_sizeDefault.cy, 210);
    const int layouts = page_->layouts;
    bar->SendMessage(WM_COMMAND, CDlgToolBarBase::kScale30);
    EXPECT_EQ(page_->layouts, layouts);
    bar->SendMessage(WM_COMMAND, CDlgToolBarBase::kCollapse);
    EXPECT_EQ(bar->m_sizeDefault.cy, 1);
    EXPECT_FALSE(bar->IsBarOpen());
}

TEST_F(DockingBarTest, TheMenuOffersTheBarsCommandsCheckedAndRunsTheChosenOne) {
    struct Case {
        UINT style;
        std::vector<std::string> items;
    };
    const std::vector<std::string> docks = {"位于上部 ", "位于下部 ", "位于左边 ", "位于右边 "};
    for (const Case& c : {Case{kRightResizable, {"关闭 ", "-", "放大到30% ", "放大到50% ", "放大到75% ",
                                                 "放大到100% ", "-", "位于上部 ", "位于下部 ", "位于左边 ",
                                                 "位于右边 checked"}},
                          Case{kLeftFixed, {"关闭 ", "-", "位于上部 ", "位于下部 ", "位于左边 checked", "位于右边 "}}}) {
        CDlgToolBarBase* bar = MakeBar(c.style, 150);
        std::vector<std::string> shown;
        // Plays the user: the items are read while the menu is being asked for, and the returned
        // command counts as the one chosen. Requests of other kinds get no answer here. The hook
        // lasts for one round.
        plat::ModalHook::Scope hook([&shown](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
            if (request.kind != plat::ModalKind::PopupMenu) return std::nullopt;
            for (int k = 0; k < ::GetMenuItemCount(request.menu); ++k) {
                const UINT state = ::GetMenuState(request.menu, k, MF_BYPOSITION);
                char text[64] = {};
                ::GetMenuString(request.menu, k, text, sizeof text, MF_BYPOSITION);
                // A label is followed by " checked" or by a lone space, which is why the unchecked
                // items expected above end in a space.
                shown.push_back((state & MF_SEPARATOR) ? "-"
                                                       : std::string(text) + ((state & MF_CHECKED) ? " checked" : " "));
            }
            return CDlgToolBarBase::kDockTop;
        });
        bar->ShowBarMenu(0, CPoint(0, 0));
        Pump();
        EXPECT_EQ(shown, c.items);
        EXPECT_EQ(bar->GetEdge(), CDlgToolBarBase::kEdgeTop);
        EXPECT_EQ(bar->GetBarStyle(), CBRS_ALIGN_TOP);
        bar->DestroyWindow();
    }
}

TEST_F(DockingBarTest, OpeningForTheSamePageKindTwiceReDocksACollapsedBarOnlyOnce) {
    CDlgToolBarBase* bar = MakeBar(kRightResizable, 1);
    // The bar starts collapsed at 1 and opens to the full client width. The second identical call
    // must lay nothing out; a first argument of 0 collapses the bar again.
    bar->ShowForPageKind(1, 3, nullptr);
    CRect client;
    page_->GetClientRect(&client);
    EXPECT_EQ(bar->m_sizeDefault.cx, client.Width());
    const int layouts = page_->layouts;
    bar->ShowForPageKind(1, 3, nullptr);
    EXPECT_EQ(page_->layouts, layouts);
    bar->ShowForPageKind(0, 3, nullptr);
    EXPECT_EQ(bar->m_sizeDefault.cx, 1);
}

TEST_F(DockingBarTest, KeysTypedInABarGoToTheActivePageViewButTheUpAndDownArrows) {
    auto* view = new RecordingPageView;
    ASSERT_TRUE(view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 50), page_, 0xE901, nullptr));
    page_->pageView = view;
    CDlgToolBarBase* bar = MakeBar(kRightResizable, 200);
    // The A key gives the view key 65 and then its character 97, F5 gives key 116 and no
    // character, and the arrows give it nothing.
    for (UINT key : {UINT('A'), UINT(VK_UP), UINT(VK_DOWN), UINT(VK_F5)}) {
        MSG msg{bar->m_hWnd, WM_KEYDOWN, key, 0, 0, {}};
        const BOOL taken = bar->PreTranslateMessage(&msg);
        if (key != VK_UP && key != VK_DOWN) {
            EXPECT_TRUE(taken) << key;
        }
        // The key's character follows it (the keyboard spirit opens with it).
        MSG typed{};
        // The filter takes out a waiting WM_CHAR and leaves other messages queued; the bar is then
        // handed it as a message loop would do.
        if (::PeekMessage(&typed, bar->m_hWnd, WM_CHAR, WM_CHAR, PM_REMOVE)) bar->PreTranslateMessage(&typed);
    }
    EXPECT_EQ(view->calls, (std::vector<std::string>{"key 65", "char 97", "key 116"}));
}

TEST_F(DockingBarTest, TheSiblingSwitchesToggleTheBarsOfThePageAndABarDestroyedElsewhereLeavesTheTable) {
    CDlgToolBarBase* right = MakeBar(kRightResizable, 200);
    CDlgToolBarBase* info = MakeBar(kBottomResizable, 120, CDlgToolBarBase::kInfoBarId);
    EXPECT_EQ(right->GetMenuItemCheck(CDlgToolBarBase::kSwitchInfoBar), MF_CHECKED);
    right->SendMessage(WM_COMMAND, CDlgToolBarBase::kSwitchInfoBar);
    EXPECT_FALSE(info->IsBarOpen());
    info->DestroyWindow();
    EXPECT_EQ(page_->bars.Find(CDlgToolBarBase::kInfoBarId), nullptr);
    // With the bar gone from the table its switch shows unchecked, and the command sent next has
    // to cope with finding no bar.
    EXPECT_EQ(right->GetMenuItemCheck(CDlgToolBarBase::kSwitchInfoBar), 0u);
    right->SendMessage(WM_COMMAND, CDlgToolBarBase::kSwitchInfoBar);
    // Kept beforehand because the bar object may not outlive DestroyAllBars; only the handle is
    // used afterwards.
    const HWND rightWindow = right->m_hWnd;
    CDlgToolBarBase::DestroyAllBars(page_->bars, TRUE);
    EXPECT_TRUE(page_->bars.IsEmpty());
    EXPECT_FALSE(::IsWindow(rightWindow));
}

}  // namespace
}  // namespace shelltest
