#include <cstring>
#include <optional>
#include <vector>

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CDialogBar.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CStatusBar.h"
#include "platform/afx/CToolBar.h"
#include "platform/afx/CToolBarCtrl.h"
#include "platform/afx/CWinThread.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/MessageMap.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogItemApi.h"
#include "platform/controls/ListBoxConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/controls/StatusBarConstants.h"
#include "platform/controls/ToolBarConstants.h"
#include "platform/controls/ToolBarStructs.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/BitmapApi.h"
#include "platform/gdi/ImageListApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/sys/Clock.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"
#include "platform/sys/ThreadApi.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ModalHook.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "tests/platform/afx/AfxTest.h"
#include "tests/support/ui/IdleScript.h"

namespace afxtest {
namespace {

// The commands of tool bar 61001 (tests/platform/afx/fixtures), a menu
// command of the drop-down button and the dialog bar's items.
constexpr UINT kNewPage = 61011;
constexpr UINT kOpenPage = 61012;
constexpr UINT kPrintPage = 61013;
constexpr UINT kExtraPage = 61014;
constexpr UINT kLayoutMenu = 61020;
constexpr UINT kClockPane = 61030;
constexpr UINT kDialogBarTemplate = 60400;
constexpr UINT kSearchButton = 60402;
constexpr UINT kPrintButton = 60403;
constexpr UINT kAutoBox = 60404;
constexpr UINT kTrackBox = 60405;
constexpr UINT kDialogBarId = 0xE805;

const plat::StringTable::Entry kBarStrings[] = {
    {kNewPage, "新建一个页面\n新建"},
    {kOpenPage, "打开一个页面\n打开"},
    {kPrintPage, "打印当前页面"},
    {kSearchButton, "查找一只股票\n查找"},
    {kClockPane, "00:00:00"},
};
const plat::StringTable::Registrar kBarStringRegistrar(kBarStrings);

// The images of tool bar 61001: three 16 x 15 images.
struct ToolBarImages {
    ToolBarImages() {
        plat::ImageResources::RegisterBitmap(61001, [] { return CreateBitmap(48, 15, 1, 32, nullptr); });
    }
} const kToolBarImages;

const UINT kIndicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, kClockPane};

// Records the owner-drawn panes it is asked to draw.
class RecordingStatusBar : public CStatusBar {
public:
    std::vector<UINT> m_drawn;
    void DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct) override { m_drawn.push_back(lpDrawItemStruct->itemID); }
};

// A frame with a flat tool bar (tips and fly-by prompts) at the top, a
// status bar at the bottom, a dialog bar on the left and a pane in the
// rest. It handles the tool bar's first command, lets the open command
// be switched off and the print command checked, offers the extra button
// to the customise dialog and drops a menu from its drop-down button.
class BarsFrame : public CFrameWnd {
public:
    CToolBar m_toolBar;
    RecordingStatusBar m_statusBar;
    CDialogBar m_dialogBar;
    int m_newCount = 0;
    int m_searchCount = 0;
    int m_layoutCount = 0;
    BOOL m_canOpen = TRUE;
    int m_printCheck = 0;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext*) override {
        const DWORD barStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY;
        if (!m_toolBar.CreateEx(this, TBSTYLE_FLAT | CCS_ADJUSTABLE, barStyle) || !m_toolBar.LoadToolBar(61001)) {
            return FALSE;
        }
        if (!m_statusBar.Create(this) || !m_statusBar.SetIndicators(kIndicators, 3)) return FALSE;
        if (!m_dialogBar.Create(this, kDialogBarTemplate, CBRS_LEFT, kDialogBarId)) return FALSE;
        return pane_.Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(), this,
                            AFX_IDW_PANE_FIRST);
    }

    void OnNew() { ++m_newCount; }
    void OnSearch() { ++m_searchCount; }
    void OnLayout() { ++m_layoutCount; }
    void OnUpdateOpen(CCmdUI* pCmdUI) { pCmdUI->Enable(m_canOpen); }
    void OnUpdatePrint(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_printCheck); }
    void OnUpdateTrack(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    void OnUpdateClock(CCmdUI* pCmdUI) { pCmdUI->SetText("10:00:00"); }
    void OnEnterIdle(UINT, CWnd*) { testsupport::IdleScript::RunNextStep(); }

    // The customise dialog may add the extra button after the bar's own.
    void OnGetButtonInfo(NMHDR* pNMHDR, LRESULT* pResult) {
        auto* info = reinterpret_cast<NMTOOLBAR*>(pNMHDR);
        *pResult = FALSE;
        if (info->iItem != 0) return;
        info->tbButton = TBBUTTON{};
        info->tbButton.iBitmap = 2;
        info->tbButton.idCommand = static_cast<int>(kExtraPage);
        info->tbButton.fsState = TBSTATE_ENABLED;
        std::strcpy(info->pszText, "另存");
        *pResult = TRUE;
    }
    void OnQueryChange(NMHDR*, LRESULT* pResult) { *pResult = TRUE; }
    void OnDropDown(NMHDR* pNMHDR, LRESULT* pResult) {
        const auto* drop = reinterpret_cast<const NMTOOLBAR*>(pNMHDR);
        CRect button(drop->rcButton);
        m_toolBar.ClientToScreen(&button);
        CMenu menu;
        menu.CreatePopupMenu();
        menu.AppendMenu(MF_STRING, kLayoutMenu, "版面");
        menu.TrackPopupMenu(TPM_LEFTALIGN, button.left, button.bottom, this);
        *pResult = TBDDRET_DEFAULT;
    }

    DECLARE_MESSAGE_MAP()

private:
    CWnd pane_;
};

BEGIN_MESSAGE_MAP(BarsFrame, CFrameWnd)
    ON_COMMAND(kNewPage, &BarsFrame::OnNew)
    ON_COMMAND(kSearchButton, &BarsFrame::OnSearch)
    ON_COMMAND(kLayoutMenu, &BarsFrame::OnLayout)
    ON_UPDATE_COMMAND_UI(kOpenPage, &BarsFrame::OnUpdateOpen)
    ON_UPDATE_COMMAND_UI(kPrintPage, &BarsFrame::OnUpdatePrint)
    ON_UPDATE_COMMAND_UI(kTrackBox, &BarsFrame::OnUpdateTrack)
    ON_UPDATE_COMMAND_UI(kClockPane, &BarsFrame::OnUpdateClock)
    ON_WM_ENTERIDLE()
    ON_NOTIFY(TBN_GETBUTTONINFO, AFX_IDW_TOOLBAR, &BarsFrame::OnGetButtonInfo)
    ON_NOTIFY(TBN_QUERYINSERT, AFX_IDW_TOOLBAR, &BarsFrame::OnQueryChange)
    ON_NOTIFY(TBN_QUERYDELETE, AFX_IDW_TOOLBAR, &BarsFrame::OnQueryChange)
    ON_NOTIFY(TBN_DROPDOWN, AFX_IDW_TOOLBAR, &BarsFrame::OnDropDown)
END_MESSAGE_MAP()

CRect ChildRect(const CWnd& child) {
    CRect rect;
    child.GetWindowRect(&rect);
    ::MapWindowPoints(HWND(), ::GetParent(child.m_hWnd), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

class FrameBarsTest : public AfxTest {
protected:
    void SetUp() override {
        AfxTest::SetUp();
        frame_ = new BarsFrame;
        ASSERT_TRUE(frame_->Create(nullptr, "行情", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 500, 400)));
        frame_->RecalcLayout();
        Pump();
    }
    void TearDown() override {
        if (::IsWindow(frame_->m_hWnd)) frame_->DestroyWindow();
        AfxTest::TearDown();
    }

    void IdleUpdate() {
        frame_->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
        Pump();
    }
    CRect ButtonRect(int index) const {
        CRect rect;
        frame_->m_toolBar.GetItemRect(index, &rect);
        return rect;
    }
    CString StatusText() const {
        CString text;
        frame_->m_statusBar.GetWindowText(text);
        return text;
    }
    std::vector<int> Commands() const {
        std::vector<int> commands;
        for (int i = 0; i < frame_->m_toolBar.GetCount(); ++i) {
            commands.push_back(static_cast<int>(frame_->m_toolBar.GetItemID(i)));
        }
        return commands;
    }

    BarsFrame* frame_ = nullptr;
};

TEST_F(FrameBarsTest, BarsTakeTheirEdgesAndThePaneTheRestAtEverySize) {
    // Tool bar: 22-pixel buttons, 2 pixels above and below, a 2-pixel
    // border; status bar: 12-pixel text in its panes; dialog bar: 100
    // dialog units of 宋体 9 points.
    constexpr int kToolBarHeight = 28;
    constexpr int kStatusHeight = 20;
    constexpr int kDialogBarWidth = 150;
    for (const CSize size : {CSize(500, 400), CSize(700, 520), CSize(320, 240)}) {
        frame_->SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOMOVE);
        CRect client;
        frame_->GetClientRect(&client);
        EXPECT_EQ(ChildRect(frame_->m_toolBar), CRect(0, 0, client.right, kToolBarHeight));
        EXPECT_EQ(ChildRect(frame_->m_statusBar),
                  CRect(0, client.bottom - kStatusHeight, client.right, client.bottom));
        EXPECT_EQ(ChildRect(frame_->m_dialogBar),
                  CRect(0, kToolBarHeight, kDialogBarWidth, client.bottom - kStatusHeight));
        CWnd* pane = frame_->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        EXPECT_EQ(ChildRect(*pane), CRect(kDialogBarWidth, kToolBarHeight, client.right, client.bottom - kStatusHeight));
    }
    // A hidden bar gives its room back.
    frame_->ShowControlBar(&frame_->m_dialogBar, FALSE, FALSE);
    EXPECT_EQ(ChildRect(*frame_->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE)).left, 0);
    EXPECT_EQ(frame_->GetControlBar(kDialogBarId), &frame_->m_dialogBar);
    EXPECT_EQ(frame_->m_listControlBars.size(), 3U);
}

TEST_F(FrameBarsTest, ToolBarsLoadTheirButtonsFromTheResourceAndSendTheirCommands) {
    CToolBar& bar = frame_->m_toolBar;
    EXPECT_EQ(Commands(), (std::vector<int>{61011, 61012, 0, 61013}));
    // Buttons are 7 pixels larger than the 16 x 15 images.
    EXPECT_EQ(ButtonRect(0), CRect(0, 0, 23, 22));
    UINT id = 0;
    UINT style = 0;
    int image = 0;
    bar.GetButtonInfo(3, id, style, image);
    EXPECT_EQ(image, 2);
    EXPECT_EQ(style, TBBS_BUTTON);
    EXPECT_FALSE(CToolBar().LoadToolBar(61999));

    Click(bar.m_hWnd, ButtonRect(0).CenterPoint());
    EXPECT_EQ(frame_->m_newCount, 1);

    // A control sits on a separator made as wide as it.
    bar.SetButtonInfo(2, 61040, TBBS_SEPARATOR, 80);
    EXPECT_EQ(ButtonRect(2).Width(), 80);
    EXPECT_EQ(ButtonRect(3).left, ButtonRect(2).right);
}

TEST_F(FrameBarsTest, IdleUpdatesEnableCheckAndTextTheBarsItems) {
    frame_->m_canOpen = FALSE;
    frame_->m_printCheck = 1;
    IdleUpdate();
    CToolBar& bar = frame_->m_toolBar;
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, kNewPage));
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, kOpenPage));
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONCHECKED, kPrintPage));
    // The print button has an update handler but no command handler: it
    // is disabled as well. The updates show: disabled images are greyed.
    EXPECT_FALSE(bar.SendMessage(TB_ISBUTTONENABLED, kPrintPage));
    const auto painted = PaintRecorded(bar.m_hWnd);
    std::vector<DWORD> styles;
    for (const auto& record : painted->RecordsOf(plat::DrawOp::Image)) styles.push_back(record.rop);
    EXPECT_EQ(styles, (std::vector<DWORD>{ILD_TRANSPARENT, ILD_BLEND50, ILD_BLEND50}));

    frame_->m_printCheck = 2;
    frame_->m_canOpen = TRUE;
    IdleUpdate();
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONENABLED, kOpenPage));
    EXPECT_TRUE(bar.SendMessage(TB_ISBUTTONINDETERMINATE, kPrintPage));

    // The dialog bar's controls: a button with a handler stays enabled, one
    // without is disabled, a self-checking box keeps working, an edit is
    // left alone and an update handler checks its box.
    CDialogBar& dialogBar = frame_->m_dialogBar;
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialogBar.m_hWnd, kSearchButton)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialogBar.m_hWnd, kPrintButton)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialogBar.m_hWnd, kAutoBox)));
    EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialogBar.m_hWnd, 60401)));
    EXPECT_EQ(::IsDlgButtonChecked(dialogBar.m_hWnd, kTrackBox), BST_CHECKED);
    // Its buttons' clicks reach the frame.
    CRect search;
    ::GetWindowRect(::GetDlgItem(dialogBar.m_hWnd, kSearchButton), &search);
    Click(::GetDlgItem(dialogBar.m_hWnd, kSearchButton), {search.Width() / 2, search.Height() / 2});
    EXPECT_EQ(frame_->m_searchCount, 1);

    // Status bar panes: the clock pane takes the handler's text, the key
    // indicator shows only while its key is locked.
    CStatusBar& status = frame_->m_statusBar;
    EXPECT_EQ(status.GetPaneText(2), "10:00:00");
    char shown[32] = {};
    status.SendMessage(SB_GETTEXT, 1, reinterpret_cast<LPARAM>(shown));
    EXPECT_STREQ(shown, "");
    BYTE keys[256] = {};
    keys[VK_CAPITAL] = 1;
    ::SetKeyboardState(keys);
    IdleUpdate();
    status.SendMessage(SB_GETTEXT, 1, reinterpret_cast<LPARAM>(shown));
    EXPECT_STREQ(shown, "大写");
}

TEST_F(FrameBarsTest, StatusBarPanesFollowTheirInfoAndTheFirstOneStretches) {
    CStatusBar& status = frame_->m_statusBar;
    EXPECT_EQ(status.CommandToIndex(ID_INDICATOR_CAPS), 1);
    UINT id = 0;
    UINT style = 0;
    int width = 0;
    status.GetPaneInfo(0, id, style, width);
    EXPECT_EQ(style, SBPS_STRETCH | SBPS_NOBORDERS);
    status.SetPaneInfo(2, kClockPane, SBPS_POPOUT, 60);
    CRect client;
    status.GetClientRect(&client);
    CRect clock;
    status.GetItemRect(2, &clock);
    // 60 pixels of text and 3 on each side, before the 13-pixel size grip.
    EXPECT_EQ(clock.Width(), 66);
    EXPECT_EQ(clock.right, client.right - 13);
    // The frame can be sized: the corner is a size grip.
    CPoint corner(client.right - 3, client.bottom - 3);
    status.ClientToScreen(&corner);
    EXPECT_EQ(status.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(corner.x, corner.y)), HTBOTTOMRIGHT);
    CRect first;
    status.GetItemRect(0, &first);
    EXPECT_EQ(first.left, 0);
    CRect caps;
    status.GetItemRect(1, &caps);
    EXPECT_EQ(first.right + 2, caps.left);
    EXPECT_EQ(caps.right + 2, clock.left);
    EXPECT_EQ(status.SendMessage(SB_GETTEXTLENGTH, 2) >> 16, SBT_POPOUT);

    // An owner-drawn pane is drawn by the bar's DrawItem.
    status.SetPaneStyle(2, SBPS_OWNERDRAW);
    PaintRecorded(status.m_hWnd);
    EXPECT_EQ(frame_->m_statusBar.m_drawn, (std::vector<UINT>{2}));
}

TEST_F(FrameBarsTest, PromptsOfCommandsShowInTheStatusBarAndTipsAfterTheLineBreak) {
    // Fly-by: the prompt of the button under the pointer, the idle
    // prompt once the pointer has left the bar.
    Move(frame_->m_toolBar.m_hWnd, ButtonRect(1).CenterPoint());
    EXPECT_EQ(StatusText(), "打开一个页面");
    Move(frame_->m_toolBar.m_hWnd, ButtonRect(3).CenterPoint());
    EXPECT_EQ(StatusText(), "打印当前页面");
    CWnd* pane = frame_->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    Move(pane->m_hWnd, {50, 50});
    EXPECT_EQ(StatusText(), "就绪");

    // A highlighted menu item shows its prompt until the menu closes.
    frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(kNewPage, MF_HILITE), 1);
    EXPECT_EQ(StatusText(), "新建一个页面");
    frame_->SendMessage(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(StatusText(), "就绪");

    // The tip is the text after the line break; a string without one has
    // no tip.
    NMTTDISPINFO tip;
    tip.hdr.code = TTN_NEEDTEXT;
    tip.hdr.idFrom = kNewPage;
    frame_->SendMessage(WM_NOTIFY, kNewPage, reinterpret_cast<LPARAM>(&tip));
    EXPECT_STREQ(tip.lpszText, "新建");
    NMTTDISPINFO none;
    none.hdr.code = TTN_NEEDTEXT;
    none.hdr.idFrom = kPrintPage;
    frame_->SendMessage(WM_NOTIFY, kPrintPage, reinterpret_cast<LPARAM>(&none));
    EXPECT_EQ(none.lpszText, nullptr);
}

// The tip window that shows, if any.
HWND ShownTip() {
    HWND found;
    ::EnumThreadWindows(::GetCurrentThreadId(), [](HWND hwnd, LPARAM lParam) -> BOOL {
        char name[32] = {};
        ::GetClassName(hwnd, name, sizeof name);
        if (std::strcmp(name, TOOLTIPS_CLASS) != 0 || !::IsWindowVisible(hwnd)) return TRUE;
        *reinterpret_cast<HWND*>(lParam) = hwnd;
        return FALSE;
    }, reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(FrameBarsTest, ADialogBarsControlsShowTheirPromptsAndTipsAndTakeTheDialogKeys) {
    CDialogBar& bar = frame_->m_dialogBar;
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_FLYBY | CBRS_TOOLTIPS);
    // Through the framework's loop, where bars translate their messages.
    const auto pump = [] {
        MSG msg;
        while (::PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE) && AfxPumpMessage()) {
        }
    };
    const HWND search = ::GetDlgItem(bar.m_hWnd, kSearchButton);
    CRect button;
    ::GetWindowRect(search, &button);
    backend_->MouseMove(button.CenterPoint());
    pump();
    EXPECT_EQ(StatusText(), "查找一只股票");
    plat::Clock::Advance(1000);
    pump();
    const HWND tip = ShownTip();
    ASSERT_TRUE(tip);
    const auto painted = PaintRecorded(tip);
    const auto texts = painted->RecordsOf(plat::DrawOp::Text);
    ASSERT_EQ(texts.size(), 1U);
    EXPECT_EQ(texts[0].text, "查找");
    // The tip window belongs to the frame, yet goes with the bar.
    const HWND tipOfBar = tip;
    // A label or the bar between the controls names no command; off the
    // bar the idle prompt comes back.
    CRect box;
    ::GetWindowRect(::GetDlgItem(bar.m_hWnd, kPrintButton), &box);
    backend_->MouseMove(box.CenterPoint());
    pump();
    EXPECT_EQ(StatusText(), "");
    CWnd* pane = frame_->GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
    CRect paneRect;
    pane->GetWindowRect(&paneRect);
    backend_->MouseMove(paneRect.CenterPoint());
    pump();
    EXPECT_EQ(StatusText(), "就绪");

    // Tab goes from the code field to the next control that takes it.
    ::SetFocus(::GetDlgItem(bar.m_hWnd, 60401));
    backend_->PressKey(VK_TAB);
    pump();
    EXPECT_EQ(::GetFocus(), search);
    bar.DestroyWindow();
    EXPECT_FALSE(::IsWindow(tipOfBar));
}

TEST_F(FrameBarsTest, DropDownButtonsDropTheFramesMenuAtTheirLowerLeftCorner) {
    CToolBar& bar = frame_->m_toolBar;
    bar.SendMessage(TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    bar.SetButtonStyle(1, TBBS_DROPDOWN);
    std::optional<plat::ModalRequest> asked;
    plat::ModalHook::Scope hook([&](const plat::ModalRequest& request) -> std::optional<INT_PTR> {
        asked = request;
        return kLayoutMenu;
    });
    const CRect button = ButtonRect(1);
    Click(bar.m_hWnd, {button.right - 4, button.CenterPoint().y});
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->kind, plat::ModalKind::PopupMenu);
    CPoint corner(button.left, button.bottom);
    bar.ClientToScreen(&corner);
    EXPECT_EQ(CPoint(asked->point), corner);
    Pump();
    EXPECT_EQ(frame_->m_layoutCount, 1);
}

TEST_F(FrameBarsTest, CustomisedButtonsAreSavedAndRestoredByteForByte) {
    CToolBar& bar = frame_->m_toolBar;
    // Add the offered button at the end.
    testsupport::IdleScript::Reset([] { ::SendMessage(::GetActiveWindow(), WM_COMMAND, IDC_TBCUSTOMIZE_CLOSE, 0); });
    testsupport::IdleScript::Then([] {
        const HWND dialog = ::GetActiveWindow();
        ::SendDlgItemMessage(dialog, IDC_TBCUSTOMIZE_AVAILABLE, LB_SETCURSEL, 1, 0);
        ::SendDlgItemMessage(dialog, IDC_TBCUSTOMIZE_BUTTONS, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ::SendMessage(dialog, WM_COMMAND, IDC_TBCUSTOMIZE_ADD, 0);
    });
    testsupport::IdleScript::Then([] { ::SendMessage(::GetActiveWindow(), WM_COMMAND, IDC_TBCUSTOMIZE_CLOSE, 0); });
    bar.SendMessage(TB_CUSTOMIZE);
    EXPECT_TRUE(testsupport::IdleScript::Done());
    EXPECT_EQ(Commands(), (std::vector<int>{61011, 61012, 0, 61013, 61014}));

    TBSAVEPARAMS params{HKEY_CURRENT_USER, "Software\\Test\\Bars", "ToolBar"};
    bar.SendMessage(TB_SAVERESTORE, TRUE, reinterpret_cast<LPARAM>(&params));
    BYTE stored[64] = {};
    DWORD size = sizeof stored;
    HKEY key;
    ASSERT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Test\\Bars", 0, KEY_READ, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegQueryValueEx(key, "ToolBar", nullptr, nullptr, stored, &size), ERROR_SUCCESS);
    RegCloseKey(key);
    const std::vector<BYTE> expected = {0x53, 0xEE, 0, 0, 0x54, 0xEE, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF,
                                        0x55, 0xEE, 0, 0, 0x56, 0xEE, 0, 0};
    EXPECT_EQ(std::vector<BYTE>(stored, stored + size), expected);

    // A button gone from the bar comes back from the frame's offer.
    bar.SendMessage(TB_DELETEBUTTON, 4);
    bar.SendMessage(TB_MOVEBUTTON, 0, 3);
    bar.SendMessage(TB_SAVERESTORE, FALSE, reinterpret_cast<LPARAM>(&params));
    EXPECT_EQ(Commands(), (std::vector<int>{61011, 61012, 0, 61013, 61014}));
}

// A plain tool bar control in a window: its images from a bitmap
// resource, its clicks told to the window it is given to serve.
using ToolBarCtrlTest = AfxTest;

TEST_F(ToolBarCtrlTest, ToolBarControlsTakeBitmapResourcesAndServeTheWindowTheyAreGiven) {
    CToolBarCtrl control;
    ASSERT_TRUE(control.Create(WS_CHILD | WS_VISIBLE | CCS_NOPARENTALIGN | CCS_NORESIZE, CRect(0, 0, 300, 30),
                               CWnd::FromHandle(MakeTopLevel()), 28598));
    EXPECT_TRUE(control.SetBitmapSize(CSize(16, 15)));
    EXPECT_TRUE(control.SetButtonSize(CSize(24, 24)));
    EXPECT_EQ(control.AddBitmap(3, 61001U), 0);
    EXPECT_EQ(control.AddBitmap(3, 61999U), -1);
    TBBUTTON buttons[2] = {};
    for (int i = 0; i < 2; ++i) {
        buttons[i].iBitmap = i;
        buttons[i].idCommand = static_cast<int>(kNewPage) + i;
        buttons[i].fsState = TBSTATE_ENABLED;
    }
    ASSERT_TRUE(control.AddButtons(2, buttons));
    CRect second;
    ASSERT_TRUE(control.GetItemRect(1, &second));
    EXPECT_EQ(second, CRect(24, 0, 48, 24));

    const HWND served = MakeTopLevel(WS_OVERLAPPEDWINDOW);
    control.SetOwner(CWnd::FromHandle(served));
    Click(control.m_hWnd, second.CenterPoint());
    const int id = 28598;
    EXPECT_EQ(Notifications(served), (std::vector<testsupport::Notification>{
                                         {control.m_hWnd, id, TBN_BEGINDRAG},
                                         {control.m_hWnd, id, TBN_ENDDRAG},
                                         {control.m_hWnd, static_cast<int>(kOpenPage), 0}}));
}

}  // namespace
}  // namespace afxtest
