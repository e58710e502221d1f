/*
 * Ties an MDI frame to its active child: menus, commands, captions and keys are offered to the
 * child before the frame acts. OnCreateClient finds the window menu and CreateClient stores
 * m_hWndMDIClient, the handle that the MDI messages below are sent to, so it must run before they
 * have an effect. Much of the rest starts from MDIGetActive, which asks the client window on each
 * call instead of caching the child. Commands from the window list end in DefFrameProc through
 * DefWindowProc.
 */
#include "platform/afx/CMDIFrameWnd.h"

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/AcceleratorApi.h"
#include "platform/afx/CCmdUI.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CommandIds.h"
#include "platform/afx/CMDIChildWnd.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MdiApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowTreeApi.h"

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_COMMAND_EX_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_UPDATE_COMMAND_UI_RANGE(ID_WINDOW_ARRANGE, ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
END_MESSAGE_MAP()

BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // A class name already set, for example by a derived class, is kept; the MDI frame class only
    // fills a null one.
    if (!cs.lpszClass) cs.lpszClass = plat::FrameworkClass(plat::kAfxMdiFrameClass);
    return TRUE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*) {
    // The default menu wins over the bar attached to the window, which is asked only when
    // m_hMenuDefault is null.
    const HMENU bar = m_hMenuDefault ? m_hMenuDefault : ::GetMenu(m_hWnd);
    return CreateClient(lpcs, CMenu::FromHandle(GetWindowMenuPopup(bar)));
}

BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu) {
    DWORD style = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    // Only the scroll-bar bits move. A frame created with WS_VSCROLL alone yields WS_VSCROLL here,
    // which is added to the client's style, while both bits are cleared on the frame so that the
    // bars do not appear twice.
    const DWORD scrollBars = static_cast<DWORD>(lpCreateStruct->style) & (WS_HSCROLL | WS_VSCROLL);
    if (scrollBars) {
        style |= scrollBars;
        // SWP_FRAMECHANGED makes the system recompute the frame's non-client area; without it the
        // old bars would still take up room.
        ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_NOREDRAW | SWP_FRAMECHANGED);
    }
    CLIENTCREATESTRUCT create;
    create.hWindowMenu = pWindowMenu ? pWindowMenu->m_hMenu : HMENU();
    // The client numbers its children upwards from this id, and the same ids are the commands of
    // the window list entries.
    create.idFirstChild = AFX_IDM_FIRST_MDICHILD;
    // The client starts with zero size and is sized by the frame's layout later. For a child
    // window the menu argument carries the control id, and the MDI client class expects the
    // CLIENTCREATESTRUCT as its creation parameter.
    m_hWndMDIClient = ::CreateWindowEx(WS_EX_CLIENTEDGE, plat::MdiClientClass(), nullptr, style, 0, 0, 0, 0, m_hWnd,
                                       HMENU(AFX_IDW_PANE_FIRST), AfxGetInstanceHandle(), &create);
    if (!m_hWndMDIClient) return FALSE;
    ::BringWindowToTop(m_hWndMDIClient);
    return TRUE;
}

HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar) {
    // Searches from the right, so the last matching popup wins. A null menu bar has an item count
    // of -1, which starts the loop at -2 and falls straight through to the null result. An item
    // without a popup skips the inner loop the same way.
    for (int item = ::GetMenuItemCount(hMenuBar) - 1; item >= 0; --item) {
        const HMENU popup = ::GetSubMenu(hMenuBar, item);
        for (int i = 0, count = ::GetMenuItemCount(popup); i < count; ++i) {
            const UINT id = ::GetMenuItemID(popup, i);
            if (id >= AFX_IDM_WINDOW_FIRST && id <= AFX_IDM_WINDOW_LAST) return popup;
        }
    }
    return HMENU();
}

CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const {
    // Cleared first, so each path that returns null also reports FALSE.
    if (pbMaximized) *pbMaximized = FALSE;
    if (!m_hWndMDIClient) return nullptr;
    BOOL maximized = FALSE;
    // The client returns the child's handle and writes the maximised state through lParam.
    const HWND active(static_cast<DWORD>(::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0,
                                                       reinterpret_cast<LPARAM>(&maximized))));
    // The permanent lookup finds only attached objects. A temporary wrapper would be a plain CWnd,
    // never a CMDIChildWnd.
    CWnd* wnd = FromHandlePermanent(active);
    if (!wnd || !wnd->IsKindOf(RUNTIME_CLASS(CMDIChildWnd))) return nullptr;
    auto* child = static_cast<CMDIChildWnd*>(wnd);
    // The last child, hidden, is active only for the client.
    if (child->m_bPseudoInactive && !(child->GetStyle() & WS_VISIBLE)) return nullptr;
    if (pbMaximized) *pbMaximized = maximized;
    return child;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate) {
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, pWndActivate ? pWndActivate->m_hWnd.value : 0, 0);
}

void CMDIFrameWnd::MDINext() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0); }

// A nonzero lParam reverses the direction of WM_MDINEXT; the zero wParam means starting from the
// active child in both methods.
void CMDIFrameWnd::MDIPrev() { ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1); }

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd) {
    if (pWnd) ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, pWnd->m_hWnd.value, 0);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd) {
    if (pWnd) ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, pWnd->m_hWnd.value, 0);
}

// Passing null for either menu sends zero, which tells the client to leave that menu as it is. The
// old menu comes back through FromHandle, so the object may be a temporary one that the caller
// must not keep.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu) {
    const LRESULT old = ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, pFrameMenu ? pFrameMenu->m_hMenu.value : 0,
                                      pWindowMenu ? pWindowMenu->m_hMenu.value : 0);
    return CMenu::FromHandle(HMENU(static_cast<DWORD>(old)));
}

CFrameWnd* CMDIFrameWnd::GetActiveFrame() {
    CMDIChildWnd* child = MDIGetActive();
    // The cast gives both branches a common type, since the child and the MDI frame are unrelated
    // except through CFrameWnd.
    return child ? static_cast<CFrameWnd*>(child) : this;
}

CFrameWnd* CMDIFrameWnd::GetRoutingChild() { return MDIGetActive(); }

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    // Without FWS_ADDTOTITLE the caption stays untouched.
    if (!(GetStyle() & FWS_ADDTOTITLE)) return;
    CMDIChildWnd* child = MDIGetActive();
    // A maximised child's title shows in the frame's caption anyway (DefFrameProc).
    const bool shown = child && !(child->GetStyle() & WS_MAXIMIZE);
    // A document shown by the frame itself takes precedence over the child's. With bAddToTitle its
    // title is used only while a child that is not maximised is active; otherwise the child's own
    // title or null is passed on.
    CDocument* document = GetActiveDocument();
    if (!document && shown) document = child->GetActiveDocument();
    if (bAddToTitle && shown && document) {
        UpdateFrameTitleForDocument(document->GetTitle());
        return;
    }
    // The local string keeps the characters alive during the call below. An empty title is passed
    // as null.
    const CString childTitle = shown ? child->GetTitle() : CString();
    UpdateFrameTitleForDocument(childTitle.IsEmpty() ? nullptr : static_cast<LPCTSTR>(childTitle));
}

// An active child decides the menu itself. Otherwise hMenuAlt, or the default menu when that is
// null, goes to the client, with lParam 0 leaving the window menu unchanged.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt) {
    if (CMDIChildWnd* child = MDIGetActive()) {
        child->OnUpdateFrameMenu(TRUE, child, hMenuAlt);
        return;
    }
    ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, (hMenuAlt ? hMenuAlt : m_hMenuDefault).value, 0);
}

BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    CMDIChildWnd* child = MDIGetActive();
    // A nonzero result means the child handled the command, and the frame never sees it.
    if (child && AfxCallWndProc(child, child->m_hWnd, WM_COMMAND, wParam, lParam)) return TRUE;
    if (CFrameWnd::OnCommand(wParam, lParam)) return TRUE;
    // Menu items and accelerators 0xFxxx: the window list and the children's system commands.
    if (lParam == 0 && (LOWORD(wParam) & 0xF000) == 0xF000) {
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID) {
    switch (nID) {
    case ID_WINDOW_ARRANGE: ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0); return TRUE;
    case ID_WINDOW_CASCADE: ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0); return TRUE;
    case ID_WINDOW_TILE_HORZ: ::SendMessage(m_hWndMDIClient, WM_MDITILE, MDITILE_HORIZONTAL, 0); return TRUE;
    case ID_WINDOW_TILE_VERT: ::SendMessage(m_hWndMDIClient, WM_MDITILE, MDITILE_VERTICAL, 0); return TRUE;
    // FALSE marks an id in the mapped range as not handled, so that routing can go on.
    default: return FALSE;
    }
}

// A pseudo-inactive child counts as none, so the commands are greyed even though the client still
// has a window.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI) { pCmdUI->Enable(MDIGetActive() != nullptr); }

LRESULT CMDIFrameWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefFrameProc(m_hWnd, m_hWndMDIClient, message, wParam, lParam);
}

BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg) {
    // Calls CWnd's version directly, bypassing CFrameWnd's, so the child can claim a key before
    // this frame's accelerator table is tried below.
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    CMDIChildWnd* child = MDIGetActive();
    if (child && child->PreTranslateMessage(pMsg)) return TRUE;
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    if (m_hAccelTable && ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg)) return TRUE;
    // The MDI keys, unless the frame shows a view of its own.
    const bool keyDown = pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN;
    // Tried last, so an accelerator of the child or the frame can override a built-in MDI key.
    return keyDown && !GetActiveView() && ::TranslateMDISysAccel(m_hWndMDIClient, pMsg);
}
