/*
 * Runs a frame window: it creates the view, arranges control bars around it, routes commands and
 * closes the document with its last frame. LoadFrame leads through Create to OnCreate, which makes
 * the view before the first layout. The active view is the starting point for commands, focus,
 * title, menu and accelerators, while the bar list serves to find dock sites and bars by id.
 * Changes to bars or size end in RecalcLayout. The object deletes itself in PostNcDestroy, so it
 * must come from new and must not be used after its window is gone.
 */
#include "platform/afx/CFrameWnd.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/afx/AcceleratorApi.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CControlBar.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CDockBar.h"
#include "platform/afx/CDockContext.h"
#include "platform/afx/CDockState.h"
#include "platform/afx/CExtControlBar.h"
#include "platform/afx/CMiniDockFrameWnd.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CPrintPreviewState.h"
#include "platform/afx/CPushRoutingFrame.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MenuApi.h"
#include "platform/afx/MenuResources.h"
#include "platform/afx/SubStringApi.h"
#include "platform/afx/detail/FrameDockState.h"
#include "platform/afx/detail/MenuCommandUpdate.h"
#include "platform/afx/detail/ObjectFactory.h"
#include "platform/afx/FrameworkMessages.h"
#include "platform/afx/MenuStructs.h"
#include "platform/controls/ToolTipConstants.h"
#include "platform/controls/ToolTipStructs.h"
#include "platform/core/CArchive.h"
#include "platform/core/StringTable.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowClassApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_ACTIVATE()
    ON_WM_SETFOCUS()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    // A tool that is a window (TTF_IDISHWND) has its handle for id.
    ON_NOTIFY_EX_RANGE(TTN_NEEDTEXT, 0, 0xFFFFFFFF, &CFrameWnd::OnToolTipText)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

namespace plat {
namespace {

// A rectangle's width and height, keeping CW_USEDEFAULT (rectDefault).
SIZE CreationSize(const RECT& rect) {
    // A subtraction would lose the marker, as rectDefault has CW_USEDEFAULT on the left and 0 on
    // the right. An ordinary {10, 20, 110, 70} gives 100 by 50.
    if (rect.left == CW_USEDEFAULT) return {CW_USEDEFAULT, CW_USEDEFAULT};
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Whether a view of the document lies in another frame.
bool ShowsElsewhere(const CDocument& document, const CFrameWnd* frame) {
    // Several views in the same frame, as in a splitter, do not count; one view in another frame
    // is enough.
    POSITION pos = document.GetFirstViewPosition();
    while (pos) {
        if (document.GetNextView(pos)->GetParentFrame() != frame) return true;
    }
    return false;
}

// The dock sites of a frame, in the order they take their edges.
struct DockSide {
    DWORD align;
    UINT id;
};
// DockControlBar searches in this order too, so a bar allowed on every side goes to the top when
// no site is named and the top one exists.
constexpr DockSide kDockSides[] = {{CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
                                   {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
                                   {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
                                   {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT}};

// A command's string split at its first "\n": the prompt, then the tip.
CString CommandText(UINT nID, int part) {
    CString strings;
    CString text;
    // For "Open a file\nOpen", part 0 is "Open a file" and part 1 is "Open". Id 0, or an id
    // without a string, gives an empty text.
    if (nID != 0 && plat::StringTable::Load(nID, strings)) AfxExtractSubString(text, strings, part, '\n');
    return text;
}

void SetTextIfChanged(CWnd& wnd, const CString& text) {
    CString current;
    wnd.GetWindowText(current);
    // Setting an equal text would only repaint the caption for nothing.
    if (current != text) wnd.SetWindowText(text);
}

}  // namespace
}  // namespace plat

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CString strings;
    if (plat::StringTable::Load(nIDResource, strings)) AfxExtractSubString(m_strTitle, strings, 0);
    const LPCTSTR windowClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // Create assigns m_strTitle from its argument, so it gets a copy and not a pointer into the
    // very string it overwrites.
    const CString title = m_strTitle;
    // A failed Create has deleted this object.
    if (!Create(windowClass, title, dwDefaultStyle, rectDefault, pParentWnd,
                MAKEINTRESOURCE(static_cast<WORD>(nIDResource)), 0, pContext)) {
        return FALSE;
    }
    // OnUpdateFrameMenu comes back to this menu when neither its caller nor the document supplies
    // one.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    LoadAccelTable(MAKEINTRESOURCE(static_cast<WORD>(nIDResource)));
    // With a context, the first update is left to InitialUpdateFrame, which sends the same
    // message.
    if (!pContext) SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext) {
    HMENU menu;
    if (lpszMenuName) {
        menu = ::LoadMenu(AfxGetResourceHandle(), lpszMenuName);
        if (!menu) {
            // No window exists yet whose end would delete the object, so it is done by hand. A
            // caller can then treat a failure here as it treats the others.
            PostNcDestroy();
            return FALSE;
        }
    }
    // The title the caption is made of when documents add theirs.
    m_strTitle = lpszWindowName ? lpszWindowName : "";
    const SIZE size = plat::CreationSize(rect);
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, size.cx, size.cy,
                  pParentWnd ? pParentWnd->m_hWnd : HWND(), menu, pContext)) {
        if (menu) ::DestroyMenu(menu);
        return FALSE;
    }
    return TRUE;
}

LPCTSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource) {
    const HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(static_cast<WORD>(nIDResource)));
    // Null leaves the choice of class to PreCreateWindow, so a frame without an icon can still be
    // created.
    if (!icon) return nullptr;
    CREATESTRUCT cs;
    cs.style = static_cast<LONG>(dwDefaultStyle);
    // Run on a scratch structure just to learn which class the frame would use. That class's
    // style, cursor and brush are then registered again together with the icon.
    PreCreateWindow(cs);
    WNDCLASS base;
    if (!cs.lpszClass || !::GetClassInfo(AfxGetResourceHandle(), cs.lpszClass, &base)) return nullptr;
    return AfxRegisterWndClass(base.style, base.hCursor, base.hbrBackground, icon);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = plat::FrameworkClass(plat::kAfxFrameOrViewClass);
    // A frame that adds document names to its title puts them in front, so
    // UpdateFrameTitleForDocument takes its first branch.
    if (cs.style & FWS_ADDTOTITLE) cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

void CFrameWnd::PostNcDestroy() {
    if (m_hMenuDefault) ::DestroyMenu(m_hMenuDefault);
    delete this;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // The context is the last argument Create gave to CreateEx; Windows hands it on in
    // lpCreateParams.
    return OnCreateHelper(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext) {
    // -1 makes Windows give up the window, and CreateEx then fails. The layout has to wait for the
    // view, which has no size until then.
    if (CWnd::OnCreate(lpcs) == -1 || !OnCreateClient(lpcs, pContext)) return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext) {
    // A missing context or view class is no failure: the frame just starts empty. Only a view that
    // was asked for and could not be made stops the creation.
    if (pContext && pContext->m_pNewViewClass && !CreateView(pContext, AFX_IDW_PANE_FIRST)) return FALSE;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID) {
    // The empty rectangle is enough, since RecalcLayout gives the pane its place by its id.
    CWnd* view = plat::detail::ObjectFactory::MakeView(pContext ? pContext->m_pNewViewClass : nullptr, this, nID,
                                                       CRect(0, 0, 0, 0), pContext);
    if (!view) return nullptr;
    // The view draws the sunken edge; the frame need not.
    if (view->GetExStyle() & WS_EX_CLIENTEDGE) ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify) {
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld) return;
    // Cleared before the old view is told, so that a view set by its handler can be recognised
    // afterwards.
    m_pViewActive = nullptr;
    if (pViewOld) pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    // The old view's handler may have chosen another view meanwhile.
    if (m_pViewActive) return;
    m_pViewActive = pViewNew;
    if (pViewNew && bNotify) pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

CFrameWnd* CFrameWnd::GetActiveFrame() { return this; }

CDocument* CFrameWnd::GetActiveDocument() { return m_pViewActive ? m_pViewActive->GetDocument() : nullptr; }

CFrameWnd* CFrameWnd::GetRoutingChild() { return nullptr; }

void CFrameWnd::RecalcLayout(BOOL) {
    // Moving the bars can send messages that lead back here; the flag ends such a nested call at
    // once.
    if (m_bInRecalcLayout) return;
    m_bInRecalcLayout = true;
    // The children with ids from 0 to 0xFFFF take their edges first, and the pane
    // AFX_IDW_PANE_FIRST fills what is left.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST);
    m_bInRecalcLayout = false;
}

void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState) {
    if (bPreview) {
        pState->hMenu = ::GetMenu(m_hWnd);
        ::SetMenu(m_hWnd, HMENU());
        pState->pViewActiveOld = GetActiveView();
        if (CWnd* pane = GetDlgItem(AFX_IDW_PANE_FIRST)) {
            // The pane gives up its id as well as its place, because the layout stretches
            // whichever child has AFX_IDW_PANE_FIRST. The saved id is how the pane is found again
            // afterwards.
            pState->nIDMainPane = AFX_IDW_PANE_SAVE;
            pane->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
            pane->ShowWindow(SW_HIDE);
        }
        for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            // Only bars that are visible now are noted, so one the user had hidden before the
            // preview stays hidden after it.
            if (::IsWindowVisible(child) && dynamic_cast<CControlBar*>(CWnd::FromHandlePermanent(child))) {
                pState->hiddenBars.push_back(child);
                ::ShowWindow(child, SW_HIDE);
            }
        }
    } else {
        ::SetMenu(m_hWnd, pState->hMenu);
        // A zero nIDMainPane means that no pane was put aside, so there is none to bring back.
        if (CWnd* pane = pState->nIDMainPane ? GetDlgItem(static_cast<int>(pState->nIDMainPane)) : nullptr) {
            pane->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
            pane->ShowWindow(SW_SHOW);
        }
        for (HWND bar : pState->hiddenBars) {
            // A bar may have been destroyed during the preview, so its handle is tested before
            // use.
            if (::IsWindow(bar)) ::ShowWindow(bar, SW_SHOW);
        }
        SetActiveView(pState->pViewActiveOld);
    }
    RecalcLayout();
}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 lets the window's state decide: a hidden frame is shown, a minimised one is restored, and
    // any other keeps -1 and is only brought to the top.
    if (nCmdShow == -1) {
        if (!IsWindowVisible()) {
            nCmdShow = SW_SHOWNORMAL;
        } else if (IsIconic()) {
            nCmdShow = SW_RESTORE;
        }
    }
    BringToTop(nCmdShow);
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        BringToTop(nCmdShow);
    }
}

void CFrameWnd::BringToTop(int nCmdShow) {
    // These commands hide the window or show it without activating it, so raising it would work
    // against them. -1 takes the default branch and does raise it.
    switch (nCmdShow) {
    case SW_HIDE:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE: return;
    default: ::BringWindowToTop(m_hWnd);
    }
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible) {
    CView* view = nullptr;
    if (!GetActiveView()) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            // Made active without notice: the view is told further down, after it has had its
            // first update and the frame is on the screen.
            SetActiveView(view, FALSE);
        }
    }
    if (bMakeVisible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        // The first frame of the program shows as the program was started.
        int nCmdShow = -1;
        CWinApp* app = AfxGetApp();
        // The exchange uses the start-up command up. A later frame finds -1 there, and
        // ActivateFrame then goes by the window's state.
        if (app && !app->m_pMainWnd) nCmdShow = std::exchange(app->m_nCmdShow, -1);
        ActivateFrame(nCmdShow);
        if (view) view->OnActivateView(TRUE, view, view);
    }
    if (pDoc) pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // Without this style the caption stays as it was given at creation, whatever document is
    // active.
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CDocument* document = GetActiveDocument();
    if (bAddToTitle && document) {
        UpdateFrameTitleForDocument(document->GetTitle());
    } else {
        UpdateFrameTitleForDocument(nullptr);
    }
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName) {
    CString document;
    if (lpszDocName) {
        document = lpszDocName;
        // The second window on "Report" shows "Report:2"; a number of 0 or less leaves the bare
        // name.
        if (m_nWindow > 0) {
            CString number;
            number.Format(":%d", m_nWindow);
            document += number;
        }
    }
    CString text;
    // With the title "App" and the document "Report", the prefix style gives "Report - App" and
    // the other "App - Report". Without a document both give "App".
    if (GetStyle() & FWS_PREFIXTITLE) {
        if (lpszDocName) text = document + " - ";
        text += m_strTitle;
    } else {
        text = m_strTitle;
        if (lpszDocName) text += " - " + document;
    }
    plat::SetTextIfChanged(*this, text);
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    // The menu passed in wins, then the document's, then the frame's default.
    if (!hMenuAlt) {
        CDocument* document = GetActiveDocument();
        if (document) hMenuAlt = document->GetDefaultMenu();
        if (!hMenuAlt) hMenuAlt = m_hMenuDefault;
    }
    ::SetMenu(m_hWnd, hMenuAlt);
}

HACCEL CFrameWnd::GetDefaultAccelerator() {
    CDocument* document = GetActiveDocument();
    const HACCEL documentTable = document ? document->GetDefaultAccelerator() : HACCEL();
    // The document's table replaces the frame's; the two are not merged, so keys found only in the
    // frame's table do nothing meanwhile.
    return documentTable ? documentTable : m_hAccelTable;
}

BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName) {
    m_hAccelTable = LoadAccelerators(AfxGetResourceHandle(), lpszResourceName);
    return m_hAccelTable ? TRUE : FALSE;
}

void CFrameWnd::StorePlacement(CArchive& ar) const {
    WINDOWPLACEMENT placement;
    ::GetWindowPlacement(m_hWnd, &placement);
    const RECT& normal = placement.rcNormalPosition;
    ar << static_cast<DWORD>(placement.length) << static_cast<DWORD>(placement.flags)
       << static_cast<DWORD>(placement.showCmd);
    // Three DWORDs and eight LONGs are written one by one, 44 bytes in all. LoadPlacement reads
    // them in the same order, so a change here needs the same change there, and placements stored
    // earlier would no longer fit.
    for (LONG value : {placement.ptMinPosition.x, placement.ptMinPosition.y, placement.ptMaxPosition.x,
                       placement.ptMaxPosition.y, normal.left, normal.top, normal.right, normal.bottom}) {
        ar << value;
    }
}

void CFrameWnd::LoadPlacement(CArchive& ar, WINDOWPLACEMENT& placement) {
    // This only fills the structure; the window itself is not moved. The locals make the archive
    // read the same types that StorePlacement wrote.
    DWORD length = 0;
    DWORD flags = 0;
    DWORD showCmd = 0;
    ar >> length >> flags >> showCmd;
    placement.length = length;
    placement.flags = flags;
    placement.showCmd = showCmd;
    RECT& normal = placement.rcNormalPosition;
    for (LONG* value : {&placement.ptMinPosition.x, &placement.ptMinPosition.y, &placement.ptMaxPosition.x,
                        &placement.ptMaxPosition.y, &normal.left, &normal.top, &normal.right, &normal.bottom}) {
        ar >> *value;
    }
}

CFrameWnd* CFrameWnd::RoutingChildOutsideLoop() {
    CFrameWnd* child = GetRoutingChild();
    // Frames naming each other would route forever: none of them passes on.
    int depth = 0;
    for (CFrameWnd* next = child; next; next = next->GetRoutingChild()) {
        // The first test catches a chain that leads back to this frame, the depth limit a loop
        // further down that leaves it out. In both cases the command skips the child and goes on
        // to the view.
        if (next == this || ++depth > kMaxRoutingDepth) return nullptr;
    }
    return child;
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    // Marks this frame as the one that routes; the mark is taken back when the function returns,
    // on whichever path.
    CPushRoutingFrame push(this);
    CFrameWnd* child = RoutingChildOutsideLoop();
    // The order is child frame, active view, the frame's own handlers, then the application. The
    // first that handles the command ends the search, so a view can take a command before its
    // frame sees it.
    if (child && child->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (m_pViewActive && m_pViewActive->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // Only keyboard messages can match an accelerator, so the others are spared the search for a
    // table.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    const HACCEL table = GetDefaultAccelerator();
    // The command goes to this frame and from there through OnCmdMsg. A true result keeps the key
    // from being dispatched as ordinary input as well.
    return table && ::TranslateAccelerator(m_hWnd, table, pMsg);
}

void CFrameWnd::OnDestroy() {
    // The default menu goes with the frame; a document's menu stays with its template.
    if (m_hMenuDefault && ::GetMenu(m_hWnd) != m_hMenuDefault) ::SetMenu(m_hWnd, m_hMenuDefault);
    CWnd::OnDestroy();
}

void CFrameWnd::OnClose() {
    CDocument* document = GetActiveDocument();
    // The document may refuse, for instance when the user cancels saving; nothing has been closed
    // at this point.
    if (document && !document->CanCloseFrame(this)) return;
    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        // An active document was already asked above, so this covers a main window without one,
        // where other documents may still hold changes.
        if (!document && !app->SaveAllModified()) return;
        app->CloseAllDocuments(FALSE);
        // Closing the documents may have destroyed the main window.
        if (!app->m_pMainWnd) {
            AfxPostQuitMessage(0);
            return;
        }
    }
    if (document && document->m_bAutoDelete) {
        // The last frame of its document closes the document.
        if (!plat::ShowsElsewhere(*document, this)) {
            // Closing the document takes its frames with it, this one included, so DestroyWindow
            // must not be reached afterwards.
            document->OnCloseDocument();
            return;
        }
        // Another frame still shows the document, so it stays open and only hears that this frame
        // is going.
        document->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimised window has next to no client area, and a layout for it would squeeze the bars
    // and the view to nothing.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}

void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    CView* view = GetActiveView();
    // A frame without a view of its own uses the one in its active frame. In this class
    // GetActiveFrame gives the frame itself, so it matters where that is overridden.
    if (!view) view = GetActiveFrame()->GetActiveView();
    if (!view) return;
    // The view is told to become active only when the frame does, but OnActivateFrame hears of
    // both gain and loss.
    if (nState != WA_INACTIVE && !bMinimized) view->OnActivateView(TRUE, view, view);
    view->OnActivateFrame(nState, this);
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd) {
    if (m_pViewActive) {
        // The focus is passed straight on, so that keys reach the view and not the frame around
        // it.
        m_pViewActive->SetFocus();
    } else {
        CWnd::OnSetFocus(pOldWnd);
    }
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu) {
    // Items are updated just as their menu opens, so their state is current. The system menu
    // belongs to Windows and is left alone.
    if (!bSysMenu && pPopupMenu) plat::detail::MenuCommandUpdate::Run(this, pPopupMenu, m_bAutoMenuEnable);
}

void CFrameWnd::AddControlBar(CControlBar* pBar) {
    // A null bar or one already listed is ignored. The list holds plain pointers that
    // GetControlBar follows, so a bar must be removed before it is deleted.
    if (pBar && std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end()) {
        m_listControlBars.push_back(pBar);
    }
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar) { m_listControlBars.remove(pBar); }

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    for (CControlBar* bar : m_listControlBars) {
        // A listed bar may have no window at the moment, and then it has no id to compare.
        if (bar->m_hWnd && static_cast<UINT>(bar->GetDlgCtrlID()) == nID) return bar;
    }
    return nullptr;
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (!pBar || !pBar->m_hWnd) return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    // A floating bar sits in a small frame of its own, which would stay on the screen as an empty
    // window if only the bar were hidden.
    if (pBar->IsFloating() && pBar->m_pDockBar) {
        if (CFrameWnd* floating = pBar->m_pDockBar->GetParentFrame()) floating->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
    // With bDelay a caller can show or hide several bars and then call RecalcLayout once.
    if (!bDelay) RecalcLayout();
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    for (const plat::DockSide& side : plat::kDockSides) {
        // An existing site is kept, so a repeated call adds only the sides that are still missing.
        if (!(dwDockStyle & side.align) || GetControlBar(side.id)) continue;
        // A site that cannot be made has deleted itself.
        (new CDockBar)->Create(this, side.align, side.id);
    }
    RecalcLayout();
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    if (!pBar) return;
    for (const plat::DockSide& side : plat::kDockSides) {
        // A nonzero id names one site; otherwise the bar's own style decides. A bar allowed left
        // and right goes left if that site exists, as left comes first in the table. If no site
        // fits, the bar stays where it is.
        const bool wanted = nDockBarID ? side.id == nDockBarID : (pBar->m_dwDockStyle & side.align) != 0;
        CControlBar* site = wanted ? GetControlBar(side.id) : nullptr;
        if (site && site->IsDockBar()) {
            DockControlBar(pBar, static_cast<CDockBar*>(site), lpRect);
            return;
        }
    }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
    if (!pBar || !pDockBar) return;
    pDockBar->DockControlBar(pBar, lpRect);
    // The layout must come before the rectangle is read, since only then does the bar have its
    // final place. The place is kept relative to the dock bar, so it stays true when the frame
    // moves.
    RecalcLayout();
    if (CDockContext* context = pBar->m_pDockContext.get()) {
        context->m_uMRUDockID = static_cast<UINT>(pDockBar->GetDlgCtrlID());
        pBar->GetWindowRect(&context->m_rectMRUDockPos);
        pDockBar->ScreenToClient(&context->m_rectMRUDockPos);
    }
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
    if (!pBar || !pBar->m_hWnd) return;
    // A bar that already floats keeps its small frame and is only moved.
    CFrameWnd* floating = pBar->IsFloating() && pBar->m_pDockBar ? pBar->m_pDockBar->GetParentFrame() : nullptr;
    if (!floating) {
        const BOOL resizable = pBar->IsKindOf(RUNTIME_CLASS(CExtControlBar));
        auto* frame = new CMiniDockFrameWnd;
        // A frame that cannot be made has deleted itself.
        if (!frame->Create(this, resizable)) return;
        // The bar goes in before the size is worked out, because the layout of the small frame's
        // dock bar is what gives the size.
        frame->m_wndDockBar.DockControlBar(pBar);
        const CSize window = CMiniDockFrameWnd::WindowSizeFor(frame->m_wndDockBar.CalcFixedLayout(FALSE, TRUE), resizable);
        frame->SetWindowPos(nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        floating = frame;
    }
    floating->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    floating->RecalcLayout();
    // A hidden bar must not bring up an empty frame; ShowControlBar shows both later.
    if (pBar->IsVisible()) floating->ShowWindow(SW_SHOWNOACTIVATE);
    // The main frame is laid out as well, to close the gap the bar may have left in its dock row.
    RecalcLayout();
    if (CDockContext* context = pBar->m_pDockContext.get()) {
        // Only the alignment bits of the style are remembered, with the floating bit always added.
        context->m_dwMRUFloatStyle = (dwStyle & CBRS_ALIGN_ANY) | CBRS_FLOATING;
        context->m_ptMRUFloatPos = point;
    }
}

void CFrameWnd::GetDockState(CDockState& state) const { plat::detail::CaptureDockState(*this, state); }

void CFrameWnd::SetDockState(const CDockState& state) { plat::detail::ApplyDockState(*this, state); }

void CFrameWnd::SaveBarState(LPCTSTR lpszProfileName) const {
    CDockState state;
    GetDockState(state);
    state.SaveState(lpszProfileName);
}

void CFrameWnd::LoadBarState(LPCTSTR lpszProfileName) {
    CDockState state;
    state.LoadState(lpszProfileName);
    SetDockState(state);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const { rMessage = plat::CommandText(nID, 0); }

CWnd* CFrameWnd::GetMessageBar() { return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE); }

void CFrameWnd::SetMessageText(LPCTSTR lpszText) {
    // The text travels in lParam and an id in wParam. The send returns only after the handler has
    // run, so the pointer need not outlive this call.
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID) { SendMessage(WM_SETMESSAGESTRING, nID, 0); }

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam) {
    CWnd* bar = GetMessageBar();
    if (!bar) return 0;
    CString text;
    // An empty text is still a pointer that is not null, so SetMessageText("") clears the bar and
    // does not fall through to the id.
    if (lParam) {
        text = reinterpret_cast<LPCTSTR>(lParam);
    } else if (wParam) {
        GetMessageString(static_cast<UINT>(wParam), text);
    }
    bar->SetWindowText(text);
    return 0;
}

// Menu items show their prompts while highlighted; the idle prompt comes
// back when the menu closes.
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu) {
    CWnd::OnMenuSelect(nItemID, nFlags, hSysMenu);
    // Flags of 0xFFFF together with no menu are how Windows says that the menu has closed.
    if (nFlags == 0xFFFF && !hSysMenu) {
        SetMessageText(AFX_IDS_IDLEMESSAGE);
    } else if (nFlags & (MF_POPUP | MF_SEPARATOR)) {
        // For a submenu nItemID is a position and not a command, so looking it up could show the
        // prompt of something unrelated.
        SetMessageText("");
    } else {
        SetMessageText(nItemID);
    }
}

BOOL CFrameWnd::OnToolTipText(UINT, NMHDR* pNMHDR, LRESULT* pResult) {
    auto* info = reinterpret_cast<NMTTDISPINFO*>(pNMHDR);
    UINT id = static_cast<UINT>(pNMHDR->idFrom);
    // Here idFrom is the tool's window handle; the control's id is what names the string.
    if (info->uFlags & TTF_IDISHWND) id = static_cast<UINT>(::GetDlgCtrlID(HWND(static_cast<DWORD>(id))));
    const CString tip = plat::CommandText(id, 1);
    // FALSE leaves the request unanswered, so another handler can still supply the tip.
    if (tip.IsEmpty()) return FALSE;
    const std::string_view text(tip, static_cast<std::size_t>(tip.GetLength()));
    // A tip that is too long is cut to leave room for the closing zero: with a buffer of 80, 79
    // characters remain.
    const std::size_t length = std::min(text.size(), sizeof info->szText - 1);
    text.copy(info->szText, length);
    info->szText[length] = '\0';
    // Points into the structure itself, because the local string is gone when the tool tip reads
    // the text.
    info->lpszText = info->szText;
    *pResult = 0;
    return TRUE;
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
    // An id other than the first two is taken as scroll lock; the message map sends just three ids
    // here.
    const int key = pCmdUI->m_nID == ID_INDICATOR_CAPS ? VK_CAPITAL
                    : pCmdUI->m_nID == ID_INDICATOR_NUM ? VK_NUMLOCK
                                                        : VK_SCROLL;
    // The low bit of the key state is the toggle, the high bit whether the key is held down; the
    // indicator follows the toggle alone.
    pCmdUI->Enable((::GetKeyState(key) & 1) != 0);
}
