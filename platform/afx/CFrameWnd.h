#pragma once
// A frame window: a top-level (or MDI child) window that holds a view or
// other panes, bars around them, its menu, accelerators and title.
//
// LoadFrame makes the frame from the resources of one id: the title is
// the first line ("\n" ends it) of that string, the menu, accelerator
// table and icon have that id. OnCreate creates the client panes
// (OnCreateClient: the view class of the creation context, id
// AFX_IDW_PANE_FIRST) and lays them out. RecalcLayout sends WM_SIZEPARENT
// to the bars among the children, each of which takes its strip of the
// client area, and gives the rest to the pane with AFX_IDW_PANE_FIRST.
//
// Commands: a command goes first to the frame GetRoutingChild names (an
// MDI frame's active child), then to the active view (which passes it on
// to its document), then to the frame's own map, then to the application;
// the frame is the thread's routing frame meanwhile. Frames whose routing
// children lead back to themselves route only their own view, map and the
// application. Popup menus of the frame get the command-update walk before
// they show, and key messages the frame's accelerators.
//
// Activation: the active view gets the focus when the frame gets it, and
// OnActivateView when the frame is activated; a click in a view makes it
// the active view (CView).
//
// Titles: with FWS_ADDTOTITLE the caption is "title - document" (with
// FWS_PREFIXTITLE "document - title"), the document's title followed by
// ":n" when its frames are numbered (m_nWindow > 0).
//
// Bars: the frame keeps its control bars in m_listControlBars (a bar
// joins when made and leaves when destroyed; a frame that lays a bar out
// itself may take it out). The status bar (AFX_IDW_STATUS_BAR) shows the
// prompt of a command (its string up to "\n") while a menu item or a
// fly-by bar's button is under the pointer, else the idle prompt; a tool
// tip of a command is its string after the "\n". The status bar's key
// indicators show while their key is locked.

#include <list>

#include "platform/afx/CWnd.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/ControlBarStyles.h"

class CArchive;
class CCmdUI;
class CControlBar;
class CDockBar;
class CDockState;
class CDocument;
class CView;
struct CPrintPreviewState;

// Frame styles, with the window style.
inline constexpr DWORD FWS_ADDTOTITLE = 0x00008000;
inline constexpr DWORD FWS_PREFIXTITLE = 0x00004000;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    // The default position and size.
    static const CRect rectDefault;

    // Items without a handler are disabled in menu updates.
    BOOL m_bAutoMenuEnable = TRUE;
    HACCEL m_hAccelTable;
    // The menu the frame shows when no document gives one.
    HMENU m_hMenuDefault;
    // The help id: the resource id the frame was loaded from.
    UINT m_nIDHelp = 0;
    // The frame's number among the frames of its document: 0 for the only
    // one, -1 while unknown.
    int m_nWindow = -1;

    CFrameWnd() = default;

    // FALSE when the menu of the resource or the window cannot be made
    // (the object has then deleted itself).
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    // Creates the frame with the menu resource lpszMenuName (none when null).
    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                        DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);

    // The frame's control bars, in the order they were made.
    std::list<CControlBar*> m_listControlBars;
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    // The bar of the list with that id, or null.
    CControlBar* GetControlBar(UINT nID);
    // Shows or hides a bar (a floating one with its frame), then lays the
    // frame out (bDelay: at the next layout).
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);

    // Dock sites along the edges dwDockStyle names (CBRS_ALIGN_ bits).
    void EnableDocking(DWORD dwDockStyle);
    // Docks a bar that may dock (CControlBar::EnableDocking) at the site
    // with that id, or with 0 at the first site of its edges (top, bottom,
    // left, right); lpRect (screen) places it in a row, else it gets a row
    // of its own. The frame is laid out again.
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    // Floats a bar in a frame of its own whose top left is at point
    // (screen); a floating bar's frame moves there.
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    // The places, sizes and visibility of the frame's bars, and to and
    // from the application's profile (sections "<name>-Bar<n>" and
    // "<name>-Summary").
    void GetDockState(CDockState& state) const;
    void SetDockState(const CDockState& state);
    void SaveBarState(LPCTSTR lpszProfileName) const;
    void LoadBarState(LPCTSTR lpszProfileName);

    // The prompt of a command: its string up to the first "\n".
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    // The window whose text is the prompt: the status bar.
    virtual CWnd* GetMessageBar();
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);

    CView* GetActiveView() const { return m_pViewActive; }
    // Makes the view the one that gets commands first: the old one gets
    // OnActivateView(FALSE), the new one (when bNotify) OnActivateView(TRUE).
    virtual void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    // The frame that stands for this one's activity: itself here; MDI
    // frames answer their active child.
    virtual CFrameWnd* GetActiveFrame();
    // The active view's document.
    virtual CDocument* GetActiveDocument();
    // Creates the context's view class as a visible child with the id;
    // null when it is missing or cannot be made.
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);

    // Lays out the bars and the pane (WM_SIZEPARENT, RepositionBars).
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    // A print preview takes over the frame: the pane it covers is hidden
    // (its id set aside), so are the visible control bars and the menu;
    // leaving puts all of them and the active view back.
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
    // Shows the frame (nCmdShow -1: as it is, or normal when hidden or
    // minimised) and brings it to the top.
    virtual void ActivateFrame(int nCmdShow = -1);
    // After the frame's views were created for a document: makes a view
    // active when none is, sends the views WM_INITIALUPDATE, shows the
    // frame when bMakeVisible, and numbers and titles the document's frames.
    virtual void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    // Sets the caption from the frame's title and the document name (null: none).
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);
    // The accelerators of the active document, else the frame's.
    virtual HACCEL GetDefaultAccelerator();
    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);
    void BringToTop(int nCmdShow);

    // The frame's placement as the WINDOWPLACEMENT record of eleven 32-bit
    // values (length, flags, show command, minimised and maximised
    // positions, normal rectangle), as documents store it.
    void StorePlacement(CArchive& ar) const;
    static void LoadPlacement(CArchive& ar, WINDOWPLACEMENT& placement);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The frame offered every command before this one; none here.
    virtual CFrameWnd* GetRoutingChild();
    // Creates the client panes: the context's view, when it names one.
    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // OnCreate with the creation context: the panes, then the layout.
    int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    // The window class LoadFrame uses: the frame's class with the icon of
    // the resource, when it has one.
    LPCTSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Frames delete themselves once their window is gone.
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnClose();
    void OnSize(UINT nType, int cx, int cy);
    void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    void OnSetFocus(CWnd* pOldWnd);
    void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    // WM_SETMESSAGESTRING: wParam a command whose prompt to show, or
    // lParam the text.
    LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    // TTN_NEEDTEXT for a command's tool.
    BOOL OnToolTipText(UINT nID, NMHDR* pNMHDR, LRESULT* pResult);
    void OnUpdateKeyIndicator(CCmdUI* pCmdUI);

    CString m_strTitle;

    DECLARE_MESSAGE_MAP()

private:
    static constexpr int kMaxRoutingDepth = 16;

    // GetRoutingChild, unless following the routing children comes back here.
    CFrameWnd* RoutingChildOutsideLoop();

    CView* m_pViewActive = nullptr;
    bool m_bInRecalcLayout = false;
};
