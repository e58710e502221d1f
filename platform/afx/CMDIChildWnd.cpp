/*
 * Runs a document window inside an MDI client, from creation to destruction. LoadFrame collects
 * menu, accelerators and title and ends in Create, which asks the client to make the window; the
 * creation context travels inside the request and OnCreate unpacks it. Later, activation reported
 * by the client updates the view, the captions and the menu bar in OnMDIActivate. ActivateFrame
 * also calls that handler itself when hiding or showing makes the client's idea of the active
 * child differ from the frame's, a difference kept in m_bPseudoInactive.
 */
#include "platform/afx/CMDIChildWnd.h"

#include "platform/afx/AcceleratorApi.h"
#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CCreateContext.h"
#include "platform/afx/CDocument.h"
#include "platform/afx/CMDIFrameWnd.h"
#include "platform/afx/CMultiDocTemplate.h"
#include "platform/afx/CView.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MdiApi.h"
#include "platform/afx/SubStringApi.h"
#include "platform/core/StringTable.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowTreeApi.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MDIACTIVATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext) {
    m_nIDHelp = nIDResource;
    CDocTemplate* docTemplate = pContext ? pContext->m_pNewDocTemplate : nullptr;
    // Only a multi-document template has the shared handles, so the type is checked before the
    // cast. With another template, or none, both members keep their values.
    if (docTemplate && docTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
        m_hMenuShared = static_cast<CMultiDocTemplate*>(docTemplate)->m_hMenuShared;
        m_hAccelTable = static_cast<CMultiDocTemplate*>(docTemplate)->m_hAccelTable;
    }
    CString strings;
    // The resource string holds parts split by newlines and the first is the title: "Report\nRep"
    // gives "Report". If the string is not found, m_strTitle stays as it was.
    if (plat::StringTable::Load(nIDResource, strings)) AfxExtractSubString(m_strTitle, strings, 0);
    CMDIFrameWnd* frame = pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))
                              ? static_cast<CMDIFrameWnd*>(pParentWnd)
                              : nullptr;
    // Create gets the text of a local copy, which stays valid even if the object deletes itself
    // during creation.
    const CString title = m_strTitle;
    return Create(GetIconWndClass(dwDefaultStyle | WS_CHILD, nIDResource), title, dwDefaultStyle | WS_CHILD,
                  rectDefault, frame, pContext);
}

BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext) {
    if (!pParentWnd) {
        CWnd* main = AfxGetMainWnd();
        if (main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))) pParentWnd = static_cast<CMDIFrameWnd*>(main);
    }
    CREATESTRUCT cs;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = static_cast<LONG>(dwStyle);
    cs.x = rect.left;
    cs.y = rect.top;
    // CW_USEDEFAULT in left marks a default rectangle, whose size must not be worked out by
    // subtraction. Otherwise left 10 and right 210 give a width of 200.
    const bool defaultRect = rect.left == CW_USEDEFAULT;
    cs.cx = defaultRect ? CW_USEDEFAULT : rect.right - rect.left;
    cs.cy = defaultRect ? CW_USEDEFAULT : rect.bottom - rect.top;
    cs.hwndParent = pParentWnd ? pParentWnd->m_hWnd : HWND();
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    // The tests run in order, so PreCreateWindow is called only once a frame with a client is
    // known. On failure PostNcDestroy lets the object go, and the caller must not touch it again.
    if (!pParentWnd || !pParentWnd->m_hWndMDIClient || !PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    MDICREATESTRUCT create;
    create.szClass = cs.lpszClass;
    create.szTitle = cs.lpszName;
    create.hOwner = HANDLE(cs.hInstance.value);
    create.x = cs.x;
    create.y = cs.y;
    create.cx = cs.cx;
    create.cy = cs.cy;
    // Shown below, once the client knows the child.
    create.style = static_cast<DWORD>(cs.style) & ~(WS_MAXIMIZE | WS_VISIBLE);
    // The context goes through the client in lParam; OnCreate finds it there again.
    create.lParam = reinterpret_cast<LPARAM>(cs.lpCreateParams);
    // Hooked just before the send, so that the window made during WM_MDICREATE is attached to this
    // object.
    AfxHookWindowCreate(this);
    const HWND hwnd(static_cast<DWORD>(
        ::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create))));
    // A child that failed before it was attached never saw WM_NCDESTROY.
    if (!AfxUnhookWindowCreate()) PostNcDestroy();
    // Tests only the local handle, since after a failure the object may already be gone.
    if (!hwnd) return FALSE;
    if (cs.style & WS_VISIBLE) {
        ::BringWindowToTop(hwnd);
        // Minimised wins when both style bits are set. The styles come from cs, so changes made by
        // PreCreateWindow count.
        const int show = (cs.style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : (cs.style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
        ShowWindow(show);
        pParentWnd->MDIActivate(this);
        ::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
    return TRUE;
}

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs) {
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

LRESULT CMDIChildWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefMDIChildProc(m_hWnd, message, wParam, lParam);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    // For an MDI child lpCreateParams points to the client's MDICREATESTRUCT, not straight to the
    // context, so one more step is needed.
    const auto* create = static_cast<const MDICREATESTRUCT*>(lpCreateStruct->lpCreateParams);
    return OnCreateHelper(lpCreateStruct, create ? reinterpret_cast<CCreateContext*>(create->lParam) : nullptr);
}

CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const {
    // The window's parent is the client and the client's parent is the frame. Only a frame that
    // already has a permanent C++ object is found.
    CWnd* frame = FromHandlePermanent(::GetParent(::GetParent(m_hWnd)));
    return frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(frame) : nullptr;
}

// The client, not the child, carries out the MDI commands, so they go to the parent with the
// child's handle in wParam.
void CMDIChildWnd::MDIDestroy() { ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, m_hWnd.value, 0); }

void CMDIChildWnd::MDIActivate() { ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, m_hWnd.value, 0); }

void CMDIChildWnd::MDIMaximize() { ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, m_hWnd.value, 0); }

void CMDIChildWnd::MDIRestore() { ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, m_hWnd.value, 0); }

BOOL CMDIChildWnd::DestroyWindow() {
    if (!m_hWnd) return FALSE;
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) return CFrameWnd::DestroyWindow();
    // The frame's caption stays as it is while the child goes.
    const HWND frameWindow = frame->m_hWnd;
    // The full style is saved so that it can be put back exactly after the child is gone.
    const LONG style = ::GetWindowLong(frameWindow, GWL_STYLE);
    ::SetWindowLong(frameWindow, GWL_STYLE, static_cast<LONG>(static_cast<DWORD>(style) & ~FWS_ADDTOTITLE));
    MDIDestroy();
    // From here on only locals are used, because the object may have been deleted with its window.
    // The frame is checked too, as it may have gone during the call.
    if (::IsWindow(frameWindow)) {
        ::SetWindowLong(frameWindow, GWL_STYLE, style);
        frame->OnUpdateFrameTitle(TRUE);
    }
    return TRUE;
}

void CMDIChildWnd::ActivateFrame(int nCmdShow) {
    // Taken before the base class shows or hides the window, to be compared with the style
    // afterwards.
    const bool visibleBefore = (GetStyle() & WS_VISIBLE) != 0;
    CMDIFrameWnd* frame = GetMDIFrame();
    // Only -1 is worked out here; an explicit command is kept. If neither state applies, -1 goes
    // on to the base class.
    if (nCmdShow == -1 && frame) {
        BOOL maximized = FALSE;
        frame->MDIGetActive(&maximized);
        const DWORD style = GetStyle();
        if (maximized || (style & WS_MAXIMIZE)) {
            nCmdShow = SW_SHOWMAXIMIZED;
        } else if (style & WS_MINIMIZE) {
            nCmdShow = SW_SHOWMINIMIZED;
        }
    }
    CFrameWnd::ActivateFrame(nCmdShow);
    if (!frame) return;
    ::SendMessage(frame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    const bool visibleNow = (GetStyle() & WS_VISIBLE) != 0;
    if (visibleNow == visibleBefore) return;
    if (visibleNow) {
        // Shown again after being hidden while active: active for real now.
        if (m_bPseudoInactive) OnMDIActivate(TRUE, this, nullptr);
        return;
    }
    // Hidden: another child becomes active; when there is none, this one
    // stays active for the client and pretends not to be.
    auto activeChild = [&] {
        return HWND(static_cast<DWORD>(::SendMessage(frame->m_hWndMDIClient, WM_MDIGETACTIVE, 0, 0)));
    };
    // Hiding a child that was not active needs no successor.
    if (activeChild() != m_hWnd) return;
    frame->MDINext();
    if (activeChild() == m_hWnd) {
        OnMDIActivate(FALSE, nullptr, this);
        // Must follow the call above, since OnMDIActivate begins by clearing the flag.
        m_bPseudoInactive = TRUE;
    }
}

void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*) {
    m_bPseudoInactive = FALSE;
    CView* view = GetActiveView();
    // The view is let go before captions and menu change.
    if (!bActivate && view) view->OnActivateView(FALSE, view, view);
    OnUpdateFrameTitle(bActivate || pActivateWnd != nullptr);
    CMDIFrameWnd* frame = GetMDIFrame();
    // The view becomes active only if the MDI frame is itself the active window; otherwise a child
    // activated in the background would claim the focus.
    if (bActivate && view && frame && CWnd::GetActiveWindow() == frame) view->OnActivateView(TRUE, view, view);
    OnUpdateFrameMenu(bActivate, pActivateWnd, HMENU());
    if (frame) frame->DrawMenuBar();
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy) {
    CFrameWnd::OnSize(nType, cx, cy);
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(TRUE);
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle) {
    if (CMDIFrameWnd* frame = GetMDIFrame()) frame->OnUpdateFrameTitle(bAddToTitle);
    // The frame's caption has been updated by now; the style and bAddToTitle decide only about the
    // child's own caption.
    if (!(GetStyle() & FWS_ADDTOTITLE) || !bAddToTitle) return;
    CDocument* document = GetActiveDocument();
    CString text = document ? document->GetTitle() : m_strTitle;
    // A document titled "Plan" shows "Plan:2" in window number 2. Zero or less adds no number.
    if (m_nWindow > 0) {
        CString number;
        number.Format(":%d", m_nWindow);
        text += number;
    }
    CString current;
    GetWindowText(current);
    // Setting an unchanged text would only repaint the caption.
    if (current != text) SetWindowText(text);
}

void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt) {
    CMDIFrameWnd* frame = GetMDIFrame();
    if (!frame) return;
    // A menu passed in comes first, then the document's, then the shared one. The document is
    // asked only on activation.
    if (!hMenuAlt && bActivate) {
        if (CDocument* document = GetActiveDocument()) hMenuAlt = document->GetDefaultMenu();
    }
    if (!hMenuAlt) hMenuAlt = m_hMenuShared;
    const HWND client = frame->m_hWndMDIClient;
    if (hMenuAlt && bActivate) {
        ::SendMessage(client, WM_MDISETMENU, hMenuAlt.value, frame->GetWindowMenuPopup(hMenuAlt).value);
    } else if (hMenuAlt && !bActivate && !pActivateWnd) {
        // The last child goes: the frame's own menu comes back.
        const HMENU menu = frame->m_hMenuDefault;
        ::SendMessage(client, WM_MDISETMENU, menu.value, frame->GetWindowMenuPopup(menu).value);
    } else {
        ::SendMessage(client, WM_MDIREFRESHMENU, 0, 0);
    }
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // Accelerators come only from keyboard messages, so others skip the table lookup.
    if (pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) return FALSE;
    // A child has no menu: its accelerators run in the MDI frame's name.
    CMDIFrameWnd* frame = GetMDIFrame();
    const HACCEL table = GetDefaultAccelerator();
    return frame && table && ::TranslateAccelerator(frame->m_hWnd, table, pMsg);
}
