/*
 * Exercises a menu bar that is a window inside a frame and shows that frame's menu: its layout,
 * who owns the menus, mouse and key input, and the hooks that paint it. Input goes to the bar or
 * the frame, and the chosen commands end up in BarFrame::commands, which the tests read back.
 * Steps for open menus are queued with Then before the input that opens them. The last test leaves
 * the bar aside and calls DeliverMenuCommand directly on a plain window.
 */
#include <string>
#include <vector>

#include "platform/afx/CCmdUI.h"
#include "platform/afx/CExtMenuControlBar.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuCommandDeliveryApi.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MenuHooks.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowPosApi.h"
#include "tests/platform/afx/MenuFixture.h"

namespace afxtest {
namespace {

// These double as the bounds of BarFrame's command range, 401 to 411. An id outside it would not
// be recorded.
constexpr UINT kBarOpenItem = 401;
constexpr UINT kSaveItem = 402;
constexpr UINT kViewItem = 411;

// Records its commands; Save is disabled by its command update.
class BarFrame : public ScriptedFrame {
public:
    // Ids in order of arrival, repeats included.
    std::vector<UINT> commands;

protected:
    void OnUpdateSave(CCmdUI* ui) { ui->Enable(FALSE); }
    void OnCommandAny(UINT id) { commands.push_back(id); }

    DECLARE_MESSAGE_MAP()
};

// The range takes in Save as well, so a Save command that got through despite its greying would
// show up in commands.
BEGIN_MESSAGE_MAP(BarFrame, ScriptedFrame)
    ON_UPDATE_COMMAND_UI(kSaveItem, &BarFrame::OnUpdateSave)
    ON_COMMAND_RANGE(kBarOpenItem, kViewItem, &BarFrame::OnCommandAny)
END_MESSAGE_MAP()

// A frame whose menu, "&File" [&Open, &Save] and "&View" [&Status],
// shows in a menu bar window.
class MenuControlBarTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        frame_ = MakeFrame<BarFrame>(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {50, 50, 450, 350});
        ASSERT_TRUE(frame_);
        menu_.CreateMenu();
        file_.CreatePopupMenu();
        file_.AppendMenu(MF_STRING, kBarOpenItem, "&Open");
        file_.AppendMenu(MF_STRING, kSaveItem, "&Save");
        view_.CreatePopupMenu();
        view_.AppendMenu(MF_STRING, kViewItem, "&Status");
        menu_.AppendMenu(MF_POPUP, file_.m_hMenu.value, "&File");
        menu_.AppendMenu(MF_POPUP, view_.m_hMenu.value, "&View");
        ::SetMenu(frame_->m_hWnd, menu_.m_hMenu);
        // The test owns this object and deletes it in TearDown.
        bar_ = new CExtMenuControlBar;
        ASSERT_TRUE(bar_->Create(nullptr, frame_));
        // Gives the bar its place at the top of the frame; the tests measure and click it there.
        frame_->RecalcLayout();
        Pump();
    }
    // The frame goes first and takes the bar's window with it, so the bar object is deleted
    // without a live window. Destroying menu_ also destroys its popups; file_ and view_ are
    // detached beforehand so that their destructors do not destroy the same handles again.
    void TearDown() override {
        frame_->DestroyWindow();
        file_.Detach();
        view_.Detach();
        menu_.DestroyMenu();
        delete bar_;
        MenuTest::TearDown();
    }

    // A point of the bar, in its client coordinates, on the screen.
    POINT OnBar(CPoint client) const {
        bar_->ClientToScreen(&client);
        return client;
    }

    BarFrame* frame_;
    CExtMenuControlBar* bar_;
    CMenu menu_;
    CMenu file_;
    CMenu view_;
};

TEST_F(MenuControlBarTest, TheBarTakesTheTopOfTheFrameInsteadOfItsMenuRowAndShowsTheMenu) {
    EXPECT_TRUE(CRect(plat::MenuHooks::FramePart(frame_->m_hWnd, HTMENU)).IsRectEmpty());
    EXPECT_EQ(frame_->GetMenu()->m_hMenu, menu_.m_hMenu) << "the frame keeps its menu";
    EXPECT_EQ(bar_->GetMenu()->m_hMenu, menu_.m_hMenu);
    CRect bar;
    bar_->GetWindowRect(&bar);
    // The bar and the item are both brought into the frame's client coordinates so that they can
    // be compared.
    frame_->ScreenToClient(&bar);
    EXPECT_EQ(bar.TopLeft(), CPoint(0, 0));
    EXPECT_EQ(bar.Height(), GetSystemMetrics(SM_CYMENU) + 4);
    CRect view;
    ASSERT_TRUE(GetMenuItemRect(frame_->m_hWnd, menu_.m_hMenu, 1, &view));
    frame_->ScreenToClient(&view);
    // Right and bottom lie just outside a rectangle: one from 10 to 50 ends with pixel 49. Hence
    // the step back by one before the test.
    EXPECT_TRUE(bar.PtInRect(view.TopLeft()) && bar.PtInRect(view.BottomRight() - CSize(1, 1))) << "on the bar";
    CRect free = bar_->GetTitleButtonArea();
    EXPECT_GT(free.left, 20) << "after the items";
    // The area is in the bar's own coordinates and stops 2 pixels short of its end: 398 for a
    // width of 400.
    EXPECT_EQ(free.right, bar.Width() - 2);
}

// Ownership decides what is destroyed: the menu given to the frame by SetUp survives being
// replaced, while one the bar loaded itself goes when the next is loaded.
TEST_F(MenuControlBarTest, AMenuLoadedIntoTheBarBecomesTheFramesAndTheOneBeforeIsDestroyed) {
    constexpr UINT kListMenu = 9012;
    ASSERT_TRUE(bar_->LoadMenuBar(kListMenu));
    const HMENU first = ::GetMenu(frame_->m_hWnd);
    EXPECT_NE(first, menu_.m_hMenu);
    EXPECT_EQ(bar_->GetMenu()->m_hMenu, first);
    EXPECT_TRUE(::IsMenu(menu_.m_hMenu)) << "not the bar's";
    // Loading the same resource again makes a new menu, so the first handle must become invalid.
    ASSERT_TRUE(bar_->LoadMenuBar(kListMenu));
    EXPECT_FALSE(::IsMenu(first));
    EXPECT_FALSE(bar_->LoadMenuBar(1)) << "no such menu";
    ::SetMenu(frame_->m_hWnd, menu_.m_hMenu);
}

TEST_F(MenuControlBarTest, APressOpensTheFramesMenuAfterItsCommandUpdatesAndTheChoiceGoesToTheFrame) {
    Then([&] {
        // ASSERT_TRUE inside a lambda leaves only the lambda; the test body carries on.
        ASSERT_TRUE(PopupOf(file_.m_hMenu));
        EXPECT_TRUE(file_.GetMenuState(kSaveItem, MF_BYCOMMAND) & MF_GRAYED);
        EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {2, 2}), GetSysColor(COLOR_3DSHADOW)) << "the open item is sunken";
        ClickOn(file_.m_hMenu, 1);
    });
    // Works only if the click on the greyed Save left the popup open and chose nothing.
    Then([&] { ClickOn(file_.m_hMenu, 0); });
    backend_->MouseDown(OnBar({8, 8}));
    Pump();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(frame_->commands, std::vector<UINT>{kBarOpenItem});
}

// One pixel on the edge of File tells the three looks apart: menu colour when flat, highlight when
// raised, menu colour again afterwards. The second move, to y 100, is below the bar.
TEST_F(MenuControlBarTest, TheItemUnderThePointerIsRaisedUntilThePointerLeaves) {
    EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {2, 2}), GetSysColor(COLOR_MENU));
    backend_->MouseMove(OnBar({8, 8}));
    Pump();
    EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {2, 2}), GetSysColor(COLOR_3DHILIGHT));
    backend_->MouseMove(OnBar({8, 100}));
    Pump();
    EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {2, 2}), GetSysColor(COLOR_MENU));
}

TEST_F(MenuControlBarTest, TheFramesKeysDriveTheBar) {
    Then([&] {
        EXPECT_TRUE(PopupOf(view_.m_hMenu));
        Char('s');
    });
    backend_->KeyDown(VK_MENU);
    PressKey('V');
    backend_->KeyUp(VK_MENU);
    // Second round, for F10: Right goes from File to View, Down opens it and Return takes its
    // first item. With Alt+V and 's' before, Status is chosen twice.
    Then([&] { Key(VK_RIGHT); });
    Then([&] {
        EXPECT_FALSE(PopupOf(file_.m_hMenu));
        Key(VK_DOWN);
    });
    Then([&] { Key(VK_RETURN); });
    PressKey(VK_F10);
    Pump();
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(frame_->commands, (std::vector<UINT>{kViewItem, kViewItem}));
    bar_->ShowWindow(SW_HIDE);
    // No step is queued, since no menu should open; the count staying at 2 is the proof.
    PressKey(VK_F10);
    EXPECT_EQ(frame_->commands.size(), 2u) << "a hidden bar takes no keys";
}

TEST_F(MenuControlBarTest, TheHooksPaintTheBarAndTakeTheMouseOnItsFreePart) {
    std::vector<std::string> calls;
    CExtMenuControlBar::Hooks hooks;
    // Both texts are expected to be null here, which is why the list below holds plain
    // "background". It is painted before the title buttons, which would otherwise be covered.
    hooks.background = [&](CDC& dc, const CRect& bar, LPCSTR text, LPCSTR subText) {
        dc.FillSolidRect(bar, RGB(0, 0, 128));
        calls.push_back(text || subText ? "background with texts" : "background");
    };
    hooks.titleButtons = [&](CDC& dc, const CRect& area) {
        dc.FillSolidRect(CRect(area.right - 20, area.top, area.right, area.bottom), RGB(200, 0, 0));
        calls.push_back("title buttons");
    };
    // Asked before the mouse hook. Returning true ends the matter; false passes the message on, as
    // for a point left of the last 20 pixels.
    hooks.titleButtonMouse = [&](UINT message, CPoint point) {
        const bool onButton = point.x >= bar_->GetTitleButtonArea().right - 20;
        if (onButton) calls.push_back("title button " + std::to_string(message));
        return onButton;
    };
    hooks.mouse = [&](UINT message, CPoint) {
        calls.push_back("free " + std::to_string(message));
        return true;
    };
    bar_->SetHooks(hooks);
    Pump();
    const CRect free = bar_->GetTitleButtonArea();
    EXPECT_EQ(calls, (std::vector<std::string>{"background", "title buttons"}));
    EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {free.left + 2, free.top + 2}), RGB(0, 0, 128));
    EXPECT_EQ(ScreenPixel(bar_->m_hWnd, {free.right - 2, free.top + 2}), RGB(200, 0, 0));
    // Drops the paint calls so that the next comparison sees mouse calls alone.
    calls.clear();
    Click(bar_->m_hWnd, {free.right - 5, free.CenterPoint().y});
    // A double click arrives as a button press followed by WM_LBUTTONDBLCLK, so the free part is
    // called twice.
    DoubleClick(bar_->m_hWnd, {free.left + 5, free.CenterPoint().y});
    const auto down = std::to_string(WM_LBUTTONDOWN);
    EXPECT_EQ(calls, (std::vector<std::string>{"title button " + down, "free " + down,
                                               "free " + std::to_string(WM_LBUTTONDBLCLK)}));
    EXPECT_TRUE(Records(WM_ENTERMENULOOP).empty()) << "no menu opened";
}


// What the announcer heard, and whether the command had arrived by then.
std::vector<std::string> g_announced;
// RecordAnnouncement uses this without a null check, so it has to be set before the announcer is
// installed, and it is good only as long as the frame lives.
std::vector<UINT>* g_commandsSoFar = nullptr;

// A plain function cannot capture the fixture, so it works through the globals. Choosing Open
// gives "401 &Open after 0", where 0 is the number of commands the frame had received by then.
void RecordAnnouncement(HWND, UINT id, LPCSTR text) {
    g_announced.push_back(std::to_string(id) + " " + text + " after " + std::to_string(g_commandsSoFar->size()));
}

TEST_F(MenuControlBarTest, APostedChoiceIsAnnouncedWithItsTextBeforeTheCommandArrives) {
    g_announced.clear();
    g_commandsSoFar = &frame_->commands;
    SetMenuCommandAnnouncer(&RecordAnnouncement);
    Then([&] { ClickOn(file_.m_hMenu, 0); });
    backend_->MouseDown(OnBar({8, 8}));
    Pump();
    // Removed before TearDown destroys the frame whose commands the announcer reads.
    SetMenuCommandAnnouncer(nullptr);
    EXPECT_TRUE(ScriptDone());
    EXPECT_EQ(g_announced, std::vector<std::string>{std::to_string(kBarOpenItem) + " &Open after 0"});
    EXPECT_EQ(frame_->commands, std::vector<UINT>{kBarOpenItem});
}

// With FALSE the result reflects the window's answer, 1 for Save and 0 for Open. A null window
// gives false even with TRUE.
TEST_F(MenuControlBarTest, SystemCommandsGoAsWmSysCommandWithTheCursorAndSendsReportTheAnswer) {
    const HWND target = MakeTopLevel();
    Handle(target, WM_COMMAND, [](HWND, UINT, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        return wParam == kSaveItem ? 1 : 0;
    });
    Handle(target, WM_SYSCOMMAND, [](HWND, UINT, WPARAM, LPARAM) -> std::optional<LRESULT> { return 0; });
    // Set before the delivery because the system command carries the cursor's position in lParam.
    SetCursorPos(120, 130);
    EXPECT_TRUE(DeliverMenuCommand(target, kSaveItem, "&Save", FALSE));
    EXPECT_FALSE(DeliverMenuCommand(target, kBarOpenItem, "&Open", FALSE));
    EXPECT_FALSE(DeliverMenuCommand(HWND(), kSaveItem, "&Save", TRUE));
    EXPECT_TRUE(DeliverMenuCommand(target, 0xF060, "关闭", TRUE));
    // The delivery with TRUE is read from the log only after pumping, unlike the sends, whose
    // answers came back at once.
    Pump();
    const std::vector<testsupport::Record> system = Records(WM_SYSCOMMAND);
    ASSERT_EQ(system.size(), 1u);
    EXPECT_EQ(system[0].wParam, 0xF060u);
    EXPECT_EQ(system[0].lParam, MAKELPARAM(120, 130));
    EXPECT_EQ(Records(WM_COMMAND).size(), 2u) << "the two sends";
}

}  // namespace
}  // namespace afxtest
