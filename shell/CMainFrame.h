#pragma once
// The program's one top-level window: the MDI frame that holds the page
// frames, made from resource 128 (its accelerators and title) in the
// window class "CKxMainFrame", without a caption. It carries the menu bar
// (the main menu of the active page's market, filtered by
// "FilterMenu.cfg"), a hidden tool bar whose pictures the flat menus
// show, a floating tool bar made on first use, the top title bar and the
// status bar with the program's status window (its dialog bars are kept in
// the frame's bar table).
//
// Every command and key reaches the active page frame first; the
// registered messages go on to it (MainFrameForwarding); 0x406 and
// "WM_USER+6" show a stock in it. Ctrl+F11 (the option "快速隐藏热键")
// hides and restores the window from anywhere. Closing asks "是否退出系统？"
// (unless the option "关闭系统时候显示提示" is 0), saves the bar state and
// ends the process.

#include <map>
#include <memory>
#include <vector>

#include "messages/MainFrameForwarding.h"
#include "platform/afx/CExtMenuControlBar.h"
#include "platform/afx/CExtToolControlBar.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/win/WindowStructs.h"
#include "shell/FrameBarHost.h"
#include "shell/FrameBarTable.h"

class CCmdUI;
class CMainFrmTopTitle;

inline constexpr UINT kMainFrameResource = 128;
inline constexpr LPCTSTR kMainFrameClass = "CKxMainFrame";

class CMainFrame : public CMDIFrameWnd, public MainFrameForwarding, public FrameBarHost {
    DECLARE_DYNCREATE(CMainFrame)
public:
    static constexpr int kBossKeyId = 99998;
    // The start timer's id is the frame's address plus this.
    static constexpr UINT_PTR kStartTimerOffset = 101;
    static constexpr UINT kStatusBarId = 4099;
    static constexpr UINT kToolBarId = 0xE81F;
    static constexpr UINT kMainToolBarResource = 26151;
    static constexpr UINT kFloatingToolBarResource = 10162;
    // Frame mode after creation; bits 2 and 8 keep the caption.
    static constexpr WORD kCreatedFrameMode = 5;

    // Registers the window class once per process; a failure throws the
    // framework's resource exception.
    CMainFrame();
    ~CMainFrame() override;

    // The window is made with the main menu of the stock market instead
    // of the menu named.
    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    FrameBarTable& GetBarTable() override { return m_barTable; }
    // None: the window menu lists the open pages by their names itself
    // (the page frames' list), so the MDI client adds no list of captions.
    HMENU GetWindowMenuPopup(HMENU) override { return HMENU(); }
    // A trading client finds the window under its new caption.
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;

    // The boss key from the option "快速隐藏热键" (Ctrl+F11 without it), the
    // data tip's line count and delay from theirs, and the active page's
    // automatic page turn at the interval of "自动换页时间".
    void RegisterBossKey();
    // Shows the floating tool bar near the top right corner of the active
    // page (made the first time), or hides it when it shows. FALSE when it
    // cannot be made.
    BOOL ToggleFloatingToolBar();
    // Loads the main menu of the active page's market into the menu bar,
    // without the items of markets that have no table, and filtered.
    // FALSE when the market has no main menu.
    BOOL RebuildMainMenu();
    // Rebuilds the main menu when the active page's market has another
    // main menu than the one shown: the page's stock went to another
    // market. FALSE when nothing was rebuilt.
    BOOL FollowMarketMenu();
    // The bar state into "Jolen.UIstate"; failures are ignored.
    void SaveBarState();
    using CFrameWnd::SaveBarState;

    WORD GetFrameMode() const { return m_wFrameMode; }
    void SetFrameMode(WORD mode) { m_wFrameMode = mode; }
    CExtMenuControlBar& GetMenuBar() { return m_wndMenuBar; }
    CMainFrmTopTitle* GetTopTitleBar() const { return m_pTopTitle.get(); }
    // Null before its first use.
    CExtToolControlBar* GetFloatingToolBar() { return m_wndFloatingToolBar.m_hWnd ? &m_wndFloatingToolBar : nullptr; }
    // The main tool bar, hidden until the user shows it.
    CExtToolControlBar& GetMainToolBar() { return m_wndMainToolBar; }
    // The objects the frame owns by 16-bit id, deleted when it closes.
    std::map<WORD, std::unique_ptr<CObject>>& GetObjectMap() { return m_objects; }

    // The next main frame arms the start timer again, as in a new process.
    static void RearmStartTimer();

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnTimer(UINT_PTR nIDEvent);
    void OnHotKey(UINT nHotKeyId, UINT nModifiers, UINT nVirtKey);
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    LRESULT OnActivateTopLevel(WPARAM wParam, LPARAM lParam);
    // 30448: "HELP.CHM" of the settings folder.
    void OnHelpFile();
    // The help and the user agreement are there to open only when the
    // program folder holds their files.
    void OnUpdateHelpFile(CCmdUI* pCmdUI);
    void OnUpdateAgreement(CCmdUI* pCmdUI);
    // 57669: the active page frame's.
    void OnContextHelp();
    void OnUpdateInfoMenu(CCmdUI* pCmdUI);
    void OnUpdateMainMenuAdditions(CCmdUI* pCmdUI);
    void OnUpdateSchemeMenu(CCmdUI* pCmdUI);
    void OnUpdateServiceMenu(CCmdUI* pCmdUI);
    void OnUpdateExternalPrograms(CCmdUI* pCmdUI);
    void OnUpdateWindowMenu(CCmdUI* pCmdUI);

    HWND MainFrameWindow() const override { return m_hWnd; }
    HWND ActiveChildFrame() const override;
    std::vector<HWND> FrameWindows() const override;
    LRESULT AnswerCompileData() override;
    void ShowStock(const CString& code, HWND childFrame) override;

    DECLARE_MESSAGE_MAP()

private:
    // The screen x the floating tool bar ends at: the active page view's
    // right edge (the chart beside a right-hand panel), else the frame's.
    int FloatingToolBarEdge(const CRect& frame);
    void InitCaption();
    void RestartActivePageTurn();
    BOOL CreateMainToolBar();
    BOOL CreateMenuBar();
    BOOL CreateTopTitleBar();
    // The page keys of Ctrl+Alt+Shift and F10; TRUE when taken.
    BOOL TranslatePageKeys(MSG* pMsg);
    // The work the process would skip by ending: bars, pages, channels
    // and the boss key let go in order.
    void CloseInOrder();

    CExtMenuControlBar m_wndMenuBar;
    CExtToolControlBar m_wndMainToolBar;
    CExtToolControlBar m_wndFloatingToolBar;
    std::unique_ptr<CMainFrmTopTitle> m_pTopTitle;
    FrameBarTable m_barTable;
    std::map<WORD, std::unique_ptr<CObject>> m_objects;
    WORD m_wFrameMode = 0;
    // The main menu resource in the menu bar, 0 before the first.
    int m_nMainMenu = 0;
    WINDOWPLACEMENT m_placement{};
};

// Set once the user confirmed closing the program; work that only matters
// while it runs is skipped from then on.
BOOL IsProgramClosing();
void SetProgramClosing(BOOL closing);
