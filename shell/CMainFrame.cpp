/*
 * Builds and runs the program's top-level window. OnCreate sets the title, hot key and status bar
 * first, then makes the tool bar, menu bar and top title bar, and refuses the window when one of
 * the bars fails. Incoming messages pass through WindowProc, which offers them to the
 * registered-message forwarding, then to the caption code, then to the framework; keys are
 * filtered earlier, in PreTranslateMessage. Options are read as text from the public data at the
 * moment they are needed, so a changed option counts at the next read. OnClose raises the closing
 * flag, saves the bars and ends the process, with an orderly shutdown as the way out if that
 * fails.
 */
#include "shell/CMainFrame.h"

#include <algorithm>
#include <cstdlib>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "foundation/AppPath.h"
#include "foundation/ArchiveBytes.h"
#include "foundation/CPublicData.h"
#include "foundation/IniFile.h"
#include "formula/DragDataRecord.h"
#include "formula/PublicFormulaObjects.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/AcceleratorApi.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CDockState.h"
#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/MdiApi.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CArchive.h"
#include "platform/core/CResourceException.h"
#include "platform/core/ProcessApi.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/IconApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/HotKeyApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/ShellApi.h"
#include "platform/win/TimerApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"
#include "shell/CMainFrmTopTitle.h"
#include "shell/COrielApp.h"
#include "shell/FrameDialogBarApi.h"
#include "shell/MainFrameApi.h"
#include "shell/MainFrameCaptionApi.h"
#include "shell/MarketCommandApi.h"
#include "shell/MenuFilterApi.h"
#include "shell/NewsTickerApi.h"
#include "shell/PageContentView.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/QuoteClientWindowApi.h"
#include "shell/RuntimeMenuApi.h"
#include "shell/ShellServices.h"
#include "widgets/CKxDataTip.h"
#include "widgets/CTimedMessageBox.h"
#include "widgets/CXPMenu.h"
#include "widgets/ToolkitChangesApi.h"

IMPLEMENT_DYNCREATE(CMainFrame, CMDIFrameWnd)

namespace {

constexpr UINT kHelpFileCommand = 30448;
constexpr UINT kUserAgreementCommand = 30451;
constexpr char kHelpFileName[] = "HELP.CHM";
constexpr char kUserAgreementFile[] = "Agreement.txt";
constexpr UINT kContextHelpCommand = 57669;
constexpr UINT kWindowMenuTrim = 57649;
constexpr UINT kMainIcon = 10111;
constexpr WPARAM kStockDragCode = 0x1000;
// Style bits of the frame without its caption.
constexpr DWORD kCaptionlessStyleBits = 0x3;
// PreCreateWindow keeps the caption when either bit is set. The mode starts at 0 and becomes
// kCreatedFrameMode, 5 (binary 101), which has neither bit, so both values mean a window without a
// caption.
constexpr WORD kCaptionModes = 0x2 | 0x8;
constexpr DWORD kMainToolBarStyle = 0x4040283C;
constexpr DWORD kFloatingToolBarStyle = 0x40400079;
constexpr DWORD kMenuBarStyle = 0x5000281C;
// Along the top, a border below, tips and prompts.
constexpr DWORD kTopTitleBarStyle = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM | CBRS_TOOLTIPS | CBRS_FLYBY;
constexpr int kFloatingToolBarWidth = 60;
constexpr int kFloatingToolBarHeight = 260;
// Where the line-drawing bar floats: left of the page's right edge (the
// chart's, beside a right-hand panel), below the main window's top, clear
// of the charts' data boxes at the pages' left.
constexpr int kFloatingToolBarFromRight = 200;
constexpr int kFloatingToolBarDrop = 50;
// Hot-key-control modifier flags in the option's high word.
constexpr UINT kHotKeyShift = 1;
constexpr UINT kHotKeyControl = 2;
constexpr UINT kHotKeyAlt = 4;
constexpr int kDefaultTipLines = 8;
constexpr int kPageTurnIntervalOption = 26165;
constexpr int kHideNoticeMs = 5000;
constexpr UINT kHideNoticeIcon = 0x20;

// Shared by the whole process and read through IsProgramClosing. OnClose sets it once the user has
// agreed, and nothing in this class clears it again.
BOOL g_programClosing = FALSE;
// Kept outside the frame so that a second main frame in the same process does not arm the start
// timer again, unless RearmStartTimer was called in between.
bool g_startTimerArmed = false;

void RegisterMainFrameClass() {
    WNDCLASS cls;
    cls.style = CS_DBLCLKS;
    cls.lpfnWndProc = DefWindowProc;
    cls.hInstance = AfxGetInstanceHandle();
    cls.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    cls.lpszClassName = kMainFrameClass;
    if (!RegisterClass(&cls)) AfxThrowResourceException();
}

// The global option of that key, or null.
const OptionItem* FindOption(int key) { return GetPublicData()->GetOptionByKey(key); }

// The option must not be null; callers test the result of FindOption first. atoi reads text that
// does not begin with a number as 0.
int OptionValue(const OptionItem* option) { return std::atoi(option->value.GetString()); }

// The option's value; the default when it is missing.
int OptionValueOr(int key, int defaultValue) {
    // The default stands in for a missing option only. An option that is there but holds no number
    // gives 0, not the default.
    const OptionItem* option = FindOption(key);
    return option ? OptionValue(option) : defaultValue;
}

// Hot-key-control flags as RegisterHotKey modifiers.
UINT HotKeyModifiers(UINT flags) {
    // The two sets of flags use different bits: the hot-key control has Shift 1 and Alt 4, Windows
    // has MOD_ALT 1 and MOD_SHIFT 4. Passing the flags straight on would swap Shift and Alt. For
    // example 6 (Control and Alt) becomes MOD_CONTROL | MOD_ALT, which is 3.
    UINT modifiers = 0;
    if (flags & kHotKeyShift) modifiers |= MOD_SHIFT;
    if (flags & kHotKeyControl) modifiers |= MOD_CONTROL;
    if (flags & kHotKeyAlt) modifiers |= MOD_ALT;
    return modifiers;
}

// The high bit of GetKeyState means the key is down; the low bit is the toggle state and must not
// count. The state belongs to the message being handled, not to the keyboard at this instant.
bool KeyHeld(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

// Windows sends keys pressed with Alt, and F10, as WM_SYSKEYDOWN, so testing WM_KEYDOWN alone
// would miss them.
bool IsKeyDownMessage(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

}  // namespace

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_WM_CREATE()
    ON_WM_TIMER()
    ON_WM_HOTKEY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_COMMAND(kHelpFileCommand, &CMainFrame::OnHelpFile)
    ON_UPDATE_COMMAND_UI(kHelpFileCommand, &CMainFrame::OnUpdateHelpFile)
    ON_UPDATE_COMMAND_UI(kUserAgreementCommand, &CMainFrame::OnUpdateAgreement)
    ON_COMMAND(kContextHelpCommand, &CMainFrame::OnContextHelp)
    ON_UPDATE_COMMAND_UI(kInfoMenuPlaceholder, &CMainFrame::OnUpdateInfoMenu)
    ON_UPDATE_COMMAND_UI(kMainMenuAdditionsPlaceholder, &CMainFrame::OnUpdateMainMenuAdditions)
    ON_UPDATE_COMMAND_UI(kFontSchemePlaceholder, &CMainFrame::OnUpdateSchemeMenu)
    ON_UPDATE_COMMAND_UI(kColourSchemePlaceholder, &CMainFrame::OnUpdateSchemeMenu)
    ON_UPDATE_COMMAND_UI(kServicePlaceholder, &CMainFrame::OnUpdateServiceMenu)
    ON_UPDATE_COMMAND_UI(kExternalProgramSetupItem, &CMainFrame::OnUpdateExternalPrograms)
    ON_UPDATE_COMMAND_UI(kWindowMenuTrim, &CMainFrame::OnUpdateWindowMenu)
END_MESSAGE_MAP()

CMainFrame::CMainFrame() {
    // The static runs the registration at the first construction. If it throws, the static stays
    // uninitialised and the next frame constructed tries again.
    static const bool registered = (RegisterMainFrameClass(), true);
    (void)registered;
    m_placement.length = sizeof(WINDOWPLACEMENT);
}

// Defined here because the header only declares CMainFrmTopTitle, and the unique_ptr that holds it
// needs the complete type to delete it.
CMainFrame::~CMainFrame() = default;

void CMainFrame::RearmStartTimer() { g_startTimerArmed = false; }

BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
    cs.lpszClass = kMainFrameClass;
    // Class and style must be settled before the base call, which works on the same structure.
    // WS_CAPTION includes the border bit, so clearing it takes the plain border away too.
    if (!(m_wFrameMode & kCaptionModes)) {
        cs.style = (cs.style & ~(WS_CAPTION | FWS_PREFIXTITLE)) | kCaptionlessStyleBits;
    }
    return CMDIFrameWnd::PreCreateWindow(cs);
}

BOOL CMainFrame::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    const int stockMenu = MapCommandByMarket(kMainMenuBase, 0x1000);
    // A menu is replaced only when the caller named one; a null name stays null. When the mapping
    // gives -1 the named menu is kept. m_nMainMenu is not set here, so it still says that no menu
    // has been loaded into the menu bar.
    if (lpszMenuName && stockMenu != -1) lpszMenuName = MAKEINTRESOURCE(static_cast<WORD>(stockMenu));
    return CMDIFrameWnd::Create(lpszClassName, lpszWindowName, dwStyle, rect, pParentWnd, lpszMenuName, dwExStyle,
                                pContext);
}

int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CMDIFrameWnd::OnCreate(lpCreateStruct) == -1) return -1;
    if (!g_startTimerArmed) {
        g_startTimerArmed = true;
        // The frame's address in the id keeps it apart from small fixed timer ids in the same
        // window. OnTimer has to compute the same sum to recognise it.
        SetTimer(reinterpret_cast<UINT_PTR>(this) + kStartTimerOffset, 1000, nullptr);
    }
    InitCaption();
    // The order matters: CreateMenuBar docks the main tool bar, so that bar must exist by then.
    // Returning -1 makes Windows abandon the window's creation.
    if (!CreateMainToolBar() || !CreateMenuBar() || !CreateTopTitleBar()) return -1;
    // Set last, so the caption code called from WindowProc sees mode 0 for messages that arrive
    // while the bars are being made.
    m_wFrameMode = kCreatedFrameMode;
    return 0;
}

void CMainFrame::InitCaption() {
    CString title;
    plat::StringTable::Load(kMainFrameResource, title);
    // Windows does not use the wParam of WM_SETTEXT. The value is there for
    // HandleMainFrameCaption, which sees the message in WindowProc before the framework does.
    SendMessage(WM_SETTEXT, kMainCaptionText, reinterpret_cast<LPARAM>(title.GetString()));
    RegisterBossKey();
    const HICON icon = LoadIcon(AfxGetInstanceHandle(), MAKEINTRESOURCE(kMainIcon));
    SendMessage(WM_SETICON, ICON_BIG, static_cast<LPARAM>(icon.value));
    SendMessage(WM_SETICON, ICON_SMALL, static_cast<LPARAM>(icon.value));
    CreateFrameStatusBar(this, &ProgramStatusWindow());
}

// Hidden until 主工具条 shows it; its pictures stand beside the commands of
// the flat menus.
BOOL CMainFrame::CreateMainToolBar() {
    if (!m_wndMainToolBar.CreateEx(this, TBSTYLE_FLAT, kMainToolBarStyle, CRect(), kToolBarId) ||
        !m_wndMainToolBar.LoadToolBar(kMainToolBarResource)) {
        return FALSE;
    }
    // Passes the window handle, so it has to follow a successful CreateEx.
    CXPMenu::SetImageToolBar(m_wndMainToolBar.m_hWnd);
    return TRUE;
}

BOOL CMainFrame::CreateMenuBar() {
    InstallToolkitChanges();
    if (!m_wndMenuBar.Create(nullptr, this, AFX_IDW_MENUBAR, kMenuBarStyle)) return FALSE;
    m_wndMenuBar.SetHooks(MakeCaptionHooks(this, &m_wndMenuBar));
    m_wndMenuBar.EnableDocking(CBRS_ALIGN_TOP);
    // The frame's own EnableDocking creates the dock bars, so it must come before the first
    // DockControlBar. The docking order then puts the menu bar ahead of the tool bar.
    EnableDocking(CBRS_ALIGN_ANY);
    DockControlBar(&m_wndMenuBar, AFX_IDW_DOCKBAR_TOP);
    // Hidden, it takes no room; shown, it takes the row under the menu bar.
    m_wndMainToolBar.EnableDocking(CBRS_ALIGN_TOP);
    DockControlBar(&m_wndMainToolBar, AFX_IDW_DOCKBAR_TOP);
    // A non-zero value hides the menu bar; the default of 0 leaves it shown. The bar is docked
    // either way, so it can be shown later without being made again.
    if (IniReadInt(kOptionsSection, "是否显示菜单条", 0, GetOptionsFilePath()) != 0) ShowControlBar(&m_wndMenuBar, FALSE, FALSE);
    return TRUE;
}

BOOL CMainFrame::CreateTopTitleBar() {
    // Held locally until Create succeeds, so GetTopTitleBar never hands out a bar whose window
    // could not be made; on failure the object is deleted on return.
    auto bar = std::make_unique<CMainFrmTopTitle>(CMainFrmTopTitle::kTitleBarMode);
    if (!bar->Create(this, CMainFrmTopTitle::kTemplate, WS_CHILD | WS_VISIBLE | kTopTitleBarStyle,
                     CMainFrmTopTitle::kTemplate)) {
        return FALSE;
    }
    m_pTopTitle = std::move(bar);
    // A bar without content is hidden, not dropped, so m_pTopTitle is still valid after a
    // successful creation.
    if (!m_pTopTitle->HasContent()) ShowControlBar(m_pTopTitle.get(), FALSE, FALSE);
    return TRUE;
}

void CMainFrame::RegisterBossKey() {
    const OptionItem* hotKey = FindOption(26228);
    if (!hotKey) {
        RegisterHotKey(m_hWnd, kBossKeyId, MOD_CONTROL, VK_F11);
    } else {
        // The low word is the virtual key, the high word the control's modifier flags. 0x0002007A
        // is flag 2 with key 0x7A, thus Ctrl+F11.
        const auto value = static_cast<UINT>(OptionValue(hotKey));
        // Windows keeps an existing hot key with the same window and id beside a new one, so
        // without this the former combination would go on hiding the window after the option
        // changed.
        UnregisterHotKey(m_hWnd, kBossKeyId);
        UINT modifiers = HotKeyModifiers(HIWORD(value));
        // A plain F11 without modifiers (value 0x7A) is taken as Ctrl+F11, so the bare key is not
        // claimed system-wide. Other keys without modifiers are registered as they are.
        if (modifiers == 0 && value == VK_F11) modifiers = MOD_CONTROL;
        RegisterHotKey(m_hWnd, kBossKeyId, modifiers, LOWORD(value));
    }
    // The casts keep the low 16 bits as a signed number, so large option values wrap: 70000
    // becomes 4464.
    const int lines = static_cast<std::int16_t>(OptionValueOr(26175, kDefaultTipLines));
    const int delay = static_cast<std::int16_t>(OptionValueOr(26176, 0));
    CKxDataTip::SetShowLimits(lines, delay);
    RestartActivePageTurn();
}

void CMainFrame::RestartActivePageTurn() {
    // The interval is seconds, a fraction allowed; 0 keeps the timer as it is.
    const OptionItem* interval = FindOption(kPageTurnIntervalOption);
    // atof instead of OptionValue, because "0.5" would be read as 0 there and look like no
    // interval. The value only decides whether to restart; it is not passed to the view.
    if (!interval || std::atof(interval->value.GetString()) == 0) return;
    PageFrame* page = GetActiveChildFrame();
    // No active page, no active view, or a view of another type all end in null, and then nothing
    // is restarted.
    if (auto* view = page ? dynamic_cast<PageContentView*>(page->GetActivePageView()) : nullptr) {
        view->RestartAutoPageTurn();
    }
}

void CMainFrame::OnHotKey(UINT nHotKeyId, UINT, UINT) {
    if (nHotKeyId != kBossKeyId) return;
    if (IsWindowVisible()) {
        if (OptionValueOr(26213, 0) == 1) {
            // DoModal returns before the window is hidden, so the notice is seen while its owner
            // still shows. Its result is ignored: the window hides however the notice was ended.
            CTimedMessageBox notice(kHideNoticeIcon, "系统快速隐藏，您可以按下相同的快捷键还原窗口", "等待",
                                    kHideNoticeMs, IDOK, "\n等待时间: %i 秒", m_hWnd);
            notice.DoModal(nullptr);
        }
        ShowWindow(SW_HIDE);
        return;
    }
    ::SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Topmost before showing and not topmost after it: the window comes up above the others
    // without staying pinned there. Both calls leave position and size alone.
    ShowWindow(SW_SHOW);
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) {
    if (nIDEvent != reinterpret_cast<UINT_PTR>(this) + kStartTimerOffset) {
        Default();
        return;
    }
    // SetTimer repeats until it is killed; killing it before the work makes this a single start
    // about one second after creation.
    KillTimer(nIDEvent);
    GetShellServices().startHistoryDownload();
}

BOOL CMainFrame::ToggleFloatingToolBar() {
    // The handle tells whether the bar was made. Hiding keeps the window, so its creation and
    // pictures are needed only the first time.
    if (!m_wndFloatingToolBar.m_hWnd) {
        if (!m_wndFloatingToolBar.CreateEx(this, TBSTYLE_FLAT, kFloatingToolBarStyle, CRect(), kToolBarId) ||
            !m_wndFloatingToolBar.LoadToolBar(kFloatingToolBarResource)) {
            return FALSE;
        }
        // No side is allowed, so the user cannot dock this bar; it always floats.
        m_wndFloatingToolBar.EnableDocking(0);
    }
    if (m_wndFloatingToolBar.IsWindowVisible()) {
        ShowControlBar(&m_wndFloatingToolBar, FALSE, FALSE);
        return TRUE;
    }
    ShowControlBar(&m_wndFloatingToolBar, TRUE, FALSE);
    m_wndFloatingToolBar.m_sizeDefault = CSize(kFloatingToolBarWidth, kFloatingToolBarHeight);
    CRect frame;
    GetWindowRect(&frame);
    const int right = FloatingToolBarEdge(frame);
    // With the frame's top at 0 and an edge of 1600, the bar is placed at x 1400, y 50.
    FloatControlBar(&m_wndFloatingToolBar, CPoint(right - kFloatingToolBarFromRight, frame.top + kFloatingToolBarDrop),
                    CBRS_ALIGN_TOP);
    // A bar longer than the room left of the edge would reach past it, over
    // the panel or off the window: it ends at the edge.
    CWnd* floating = m_wndFloatingToolBar.GetParentFrame();
    // The parent frame of a floating bar is the small window around it. That window is measured
    // and moved, since its borders count towards the width.
    CRect placed;
    floating->GetWindowRect(&placed);
    if (placed.right > right) {
        // With an edge of 1600, a bar placed at 1400 and 260 wide would end at 1660, so it moves
        // to 1340. If it is wider than the room, the frame's left edge wins and the bar may still
        // pass the edge on the right.
        floating->SetWindowPos(nullptr, std::max(frame.left, right - placed.Width()), placed.top, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return TRUE;
}

int CMainFrame::FloatingToolBarEdge(const CRect& frame) {
    PageFrame* page = GetActiveChildFrame();
    CWnd* view = page != nullptr ? page->GetActivePageView() : nullptr;
    // Without a page, a view or a live view window, the frame's own right edge serves.
    if (view == nullptr || !::IsWindow(view->m_hWnd)) return frame.right;
    CRect shown;
    view->GetWindowRect(&shown);
    // Keeps the edge inside the frame when the view reaches beyond it: 2000 in a frame from 0 to
    // 1920 gives 1920.
    return std::clamp<int>(shown.right, frame.left, frame.right);
}

void CMainFrame::OnClose() {
    // Asks when the option is missing, as the default is 1. The second button, No, is preselected,
    // so a stray Enter does not close the program.
    if (OptionValueOr(26211, 1) != 0 &&
        ::MessageBox(m_hWnd, "是否退出系统？", "提示", MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        return;
    }
    // Set before anything is saved or taken down, so that OnSize already skips the layout during
    // the steps that follow.
    SetProgramClosing(TRUE);
    SaveBarState();
    // When this succeeds, no destructors or later cleanup can be counted on. Whatever must survive
    // the program has to be written before this line; the two calls below serve only when ending
    // the process failed.
    if (TerminateProcessById(GetCurrentProcessId())) return;
    CloseInOrder();
    CMDIFrameWnd::OnClose();
}

void CMainFrame::CloseInOrder() {
    ShowWindow(SW_HIDE);
    if (CWnd* ticker = ProgramNewsTicker()) ticker->ShowWindow(SW_HIDE);
    // The frame's window still exists here, since the base OnClose comes after this method. The
    // hot key below is likewise released while m_hWnd is valid.
    m_objects.clear();
    GetShellServices().releaseProgramObjects();
    GetShellServices().freeContentMenu();
    UnregisterHotKey(m_hWnd, kBossKeyId);
}

void CMainFrame::SaveBarState() {
    // The file name comes from the application object; with an application of another type nothing
    // is saved.
    auto* app = dynamic_cast<CKxControlApp*>(AfxGetApp());
    if (!app) return;
    CDockState state;
    GetDockState(state);
    // Replaced whole, or the state saved before stays; the bar state is a
    // convenience, and the program closes all the same.
    SaveArchiveFile(app->m_strUIStateFile, [&](CArchive& archive) { state.Serialize(archive); }, 4096);
}

void CMainFrame::OnSize(UINT nType, int cx, int cy) {
    // While closing, the framework would otherwise lay out the bars and the MDI client again as
    // they are being taken down.
    if (!IsProgramClosing()) CMDIFrameWnd::OnSize(nType, cx, cy);
}

BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
    // Calls CWnd directly, passing over the frame classes' own translation, because the order is
    // set here: the active page first, then the page keys, the frame's accelerators, and the MDI
    // system keys last. Messages other than keys leave after the page has had its turn.
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    CMDIChildWnd* child = MDIGetActive();
    if (child && child->PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    if (TranslatePageKeys(pMsg)) return TRUE;
    if (m_hAccelTable && ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
    // The MDI keys, such as Ctrl+F4 and Ctrl+F6, are tried only when GetActiveView gives null;
    // otherwise the key goes on by normal dispatch.
    return IsKeyDownMessage(pMsg->message) && !GetActiveView() && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg);
}

BOOL CMainFrame::TranslatePageKeys(MSG* pMsg) {
    const bool ctrl = KeyHeld(VK_CONTROL);
    const bool alt = KeyHeld(VK_MENU);
    if (IsKeyDownMessage(pMsg->message) && ctrl && alt && KeyHeld(VK_SHIFT)) {
        if (pMsg->wParam == VK_RETURN) {
            // The key is taken even when the active child is no page frame, so it does not reach
            // the accelerators.
            if (PageFrame* page = AsPageFrame(MDIGetActive())) page->TogglePageSettings();
            return TRUE;
        }
        // Ctrl+Alt+Shift+Backspace is swallowed without any action.
        if (pMsg->wParam == VK_BACK) return TRUE;
    }
    // F10 belongs to the page's view, never to the menu bar (the window
    // manager reports it as a system key).
    if (IsKeyDownMessage(pMsg->message) && pMsg->wParam == VK_F10 && !ctrl && !alt) {
        // Shift is not tested, so Shift+F10 takes this way too. The view gets the original message
        // directly, and the key counts as taken even when there is no view.
        CMDIChildWnd* child = MDIGetActive();
        if (CView* view = child ? child->GetActiveView() : nullptr) {
            view->SendMessage(pMsg->message, pMsg->wParam, pMsg->lParam);
        }
        return TRUE;
    }
    return FALSE;
}

LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Nothing is forwarded before the frame has its window handle. A message the forwarding takes
    // ends here with its result, and the caption code never sees it.
    if (m_hWnd && ForwardRegisteredMessage(message, wParam, lParam, result)) return result;
    // The test is whether there is an answer, not its value: an answer of 0 also ends the
    // handling.
    if (const auto answer = HandleMainFrameCaption(*this, m_wFrameMode, message, wParam, lParam)) return *answer;
    return CMDIFrameWnd::WindowProc(message, wParam, lParam);
}

HWND CMainFrame::ActiveChildFrame() const {
    PageFrame* page = GetActiveChildFrame();
    CFrameWnd* frame = page ? page->GetFrameWnd() : nullptr;
    return frame ? frame->m_hWnd : HWND();
}

std::vector<HWND> CMainFrame::FrameWindows() const { return ListFrameWindows(); }

LRESULT CMainFrame::AnswerCompileData() {
    // The answer is an address inside this process. The objects stay with the public formula
    // objects, so the receiver must not delete them.
    return reinterpret_cast<LRESULT>(&GetPublicFormulaObjects().GetSharedObjects());
}

void CMainFrame::ShowStock(const CString& code, HWND childFrame) {
    CStockInfo* stock = FindStock(code, 0, kFindByCode | kFindNoCurrent, FALSE);
    if (!stock) return;
    // A local record is enough because SendMessage returns only after the receiver has handled it.
    // A posted message would leave the receiver with a dangling pointer.
    DragDataRecord record;
    record.SetStockCode(&stock->code);
    ::SendMessage(childFrame, g_msgCompileDragData, kStockDragCode, reinterpret_cast<LPARAM>(&record));
}

BOOL CMainFrame::RebuildMainMenu() {
    const int menu = MapCommandByMarket(kMainMenuBase, -1);
    if (menu == -1 || !m_wndMenuBar.LoadMenuBar(static_cast<UINT>(menu))) return FALSE;
    // Recorded only after a successful load. After a failure the former number stays, so
    // FollowMarketMenu tries again at its next call.
    m_nMainMenu = menu;
    // Both reductions work on the freshly loaded menu, so they come before UpdateMenuBar brings
    // the bar up to date; a new load brings the removed items back and needs them again.
    RemoveUnconfiguredMarketItems();
    ApplyMenuFilter(this);
    m_wndMenuBar.UpdateMenuBar();
    return TRUE;
}

BOOL CMainFrame::FollowMarketMenu() {
    const int menu = MapCommandByMarket(kMainMenuBase, -1);
    // m_nMainMenu is 0 until the first rebuild, so the first call with a valid menu loads it.
    // FALSE can mean no menu, the same menu or a failed load.
    return menu != -1 && menu != m_nMainMenu && RebuildMainMenu();
}

void CMainFrame::OnHelpFile() {
    // The name is appended directly, so the folder must come with its trailing separator.
    // OnUpdateHelpFile builds the same path, which keeps the item's state in step with what is
    // opened here.
    ShellExecute(m_hWnd, "open", GetAppPath(kPathSetting) + kHelpFileName, nullptr, nullptr, SW_SHOWNORMAL);
}

void CMainFrame::OnUpdateHelpFile(CCmdUI* pCmdUI) {
    pCmdUI->Enable(plat::PathExists((GetAppPath(kPathSetting) + kHelpFileName).str()));
}

void CMainFrame::OnUpdateAgreement(CCmdUI* pCmdUI) {
    pCmdUI->Enable(plat::PathExists((GetAppPath(kPathSetting) + kUserAgreementFile).str()));
}

void CMainFrame::OnContextHelp() {
    const HWND child = ActiveChildFrame();
    // The comparison with the frame's own handle matters: sending the command to this window would
    // lead back into this handler without end.
    if (child && child != m_hWnd) ::SendMessage(child, WM_COMMAND, kContextHelpCommand, 0);
}

void CMainFrame::OnUpdateInfoMenu(CCmdUI* pCmdUI) { BuildInfoMenu(pCmdUI); }

void CMainFrame::OnUpdateMainMenuAdditions(CCmdUI* pCmdUI) { BuildMainMenuAdditions(pCmdUI); }

// Serves both the font and the colour scheme placeholders; the command id tells the builder which
// one is meant.
void CMainFrame::OnUpdateSchemeMenu(CCmdUI* pCmdUI) { BuildSchemeMenu(pCmdUI, pCmdUI->m_nID); }

void CMainFrame::OnUpdateServiceMenu(CCmdUI* pCmdUI) { BuildServicePlaceholder(pCmdUI); }

void CMainFrame::OnUpdateExternalPrograms(CCmdUI* pCmdUI) { BuildExternalProgramMenu(pCmdUI); }

void CMainFrame::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // The base call composes and sets the title first. Reading it back from the window then
    // registers the very text that is shown.
    CMDIFrameWnd::OnUpdateFrameTitle(bAddToTitle);
    CString caption;
    GetWindowText(caption);
    RegisterQuoteClientWindow(caption);
}

void CMainFrame::OnUpdateWindowMenu(CCmdUI* pCmdUI) { TrimWindowMenu(pCmdUI); }

BOOL IsProgramClosing() { return g_programClosing; }

void SetProgramClosing(BOOL closing) { g_programClosing = closing; }
