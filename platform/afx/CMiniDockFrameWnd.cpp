/*
 * Runs a popup frame around one floating control bar. Creating the window makes the embedded dock
 * bar through OnCreateClient, and the other methods reach the bar through GetBar, coping with a
 * null one. Sizes flow either way: RecalcLayout fits a fixed frame to its bar, while a resizable
 * frame stretches the bar and OnSize records the new size. Both meet in RecalcLayout, where
 * m_bInLayout stops the recursion.
 */
#include "platform/afx/CMiniDockFrameWnd.h"

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CDockContext.h"
#include "platform/afx/CExtControlBar.h"
#include "platform/afx/MessageMap.h"
#include "platform/win/HitTestCodes.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "platform/win/WindowTreeApi.h"

IMPLEMENT_DYNAMIC(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_NCLBUTTONDOWN()
    ON_WM_NCLBUTTONDBLCLK()
    ON_WM_GETMINMAXINFO()
END_MESSAGE_MAP()

namespace plat {
namespace {

// Shared by Create and WindowSizeFor, which must agree or the computed window would not fit the
// bar.
constexpr DWORD kMiniFrameStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
constexpr DWORD kMiniFrameExStyle = WS_EX_TOOLWINDOW;

}  // namespace
}  // namespace plat

// The dock bar is a member of this object, so it must not delete itself when its window goes.
CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE) { m_wndDockBar.m_bAutoDelete = FALSE; }

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, BOOL bResizable) {
    const DWORD style = plat::kMiniFrameStyle | (bResizable ? WS_THICKFRAME : 0);
    // A popup's owner is a top-level window, so the parent's root is used in case pParent is a
    // child.
    const HWND owner = pParent ? ::GetAncestor(pParent->m_hWnd, GA_ROOT) : HWND();
    return CreateEx(plat::kMiniFrameExStyle, nullptr, "", style, 0, 0, 0, 0, owner, HMENU());
}

BOOL CMiniDockFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    if (!cs.lpszClass) cs.lpszClass = plat::FrameworkClass(plat::kAfxFrameOrViewClass);
    return TRUE;
}

BOOL CMiniDockFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext*) {
    return m_wndDockBar.Create(this, CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_FLOAT);
}

CSize CMiniDockFrameWnd::WindowSizeFor(CSize barSize, BOOL bResizable) {
    RECT rect{0, 0, barSize.cx, barSize.cy};
    ::AdjustWindowRectEx(&rect, plat::kMiniFrameStyle | (bResizable ? WS_THICKFRAME : 0), FALSE,
                         plat::kMiniFrameExStyle);
    // The adjusted rectangle grows outwards from the origin, so left and top turn negative. With
    // borders of 3 and a caption of 20, a 100 x 30 bar gives (-3, -23, 103, 33), a window of 106 x
    // 56.
    return {rect.right - rect.left, rect.bottom - rect.top};
}

CControlBar* CMiniDockFrameWnd::GetBar() const {
    const auto rows = m_wndDockBar.GetRows();
    // The bar is the first of the first row; an empty dock bar or an empty first row gives null.
    return rows.empty() || rows.front().empty() ? nullptr : rows.front().front();
}

// A fixed frame takes the bar's size; a resizable one gives its size to
// the bar.
void CMiniDockFrameWnd::RecalcLayout(BOOL) {
    CControlBar* bar = GetBar();
    // SetWindowPos below sends WM_SIZE, whose handler calls back here; the flag turns that inner
    // call into a no-op.
    if (m_bInLayout || !bar || !m_wndDockBar.m_hWnd) return;
    m_bInLayout = true;
    CRect client;
    GetClientRect(&client);
    if (!(GetStyle() & WS_THICKFRAME)) {
        const CSize size = m_wndDockBar.CalcFixedLayout(FALSE, TRUE);
        const CSize window = WindowSizeFor(size);
        SetWindowPos(nullptr, 0, 0, window.cx, window.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        // The client rectangle read above predates the resize, so it is replaced by the computed
        // size.
        client.SetRect(0, 0, size.cx, size.cy);
    }
    m_wndDockBar.MoveWindow(&client);
    // The bar's position is relative to the dock bar, so it starts at the origin and fills it.
    CRect place(0, 0, client.Width(), client.Height());
    bar->MoveWindow(&place);
    CString title;
    bar->GetWindowText(title);
    SetWindowText(title);
    m_bInLayout = false;
}

void CMiniDockFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    CControlBar* bar = GetBar();
    if (bar && bar->IsKindOf(RUNTIME_CLASS(CExtControlBar)) && (GetStyle() & WS_THICKFRAME)) {
        // Stored before the layout runs. The size is that of the client area, without caption and
        // borders.
        static_cast<CExtControlBar*>(bar)->m_sizeFloat = CSize(cx, cy);
    }
    RecalcLayout();
}

// As small as the bar: a resizable bar's least size.
void CMiniDockFrameWnd::OnGetMinMaxInfo(MINMAXINFO* lpMMI) {
    CFrameWnd::OnGetMinMaxInfo(lpMMI);
    CControlBar* bar = GetBar();
    const bool resizable = bar && bar->IsKindOf(RUNTIME_CLASS(CExtControlBar));
    const CSize least = resizable ? static_cast<CExtControlBar*>(bar)->m_sizeMin : CSize(1, 1);
    // The least size is for the bar alone, while ptMinTrackSize limits the whole window, so the
    // borders and caption are added.
    const CSize window = WindowSizeFor(least, (GetStyle() & WS_THICKFRAME) != 0);
    lpMMI->ptMinTrackSize = {window.cx, window.cy};
}

void CMiniDockFrameWnd::OnClose() {
    CControlBar* bar = GetBar();
    CFrameWnd* site = bar ? bar->GetDockingFrame() : nullptr;
    if (site) {
        site->ShowControlBar(bar, FALSE, FALSE);
    } else {
        // Without a docking frame to hide the bar, the popup itself is hidden. Neither path calls
        // the base handler, so closing does not destroy the window here.
        ShowWindow(SW_HIDE);
    }
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    CControlBar* bar = GetBar();
    // Returning without the base call keeps the system from starting its own window move. Other
    // hit areas, and a bar without a dock context, get the default handling.
    if (nHitTest == HTCAPTION && bar && bar->m_pDockContext) {
        bar->m_pDockContext->StartDrag(point);
        return;
    }
    CFrameWnd::OnNcLButtonDown(nHitTest, point);
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
    CControlBar* bar = GetBar();
    if (nHitTest == HTCAPTION && bar && bar->m_pDockContext) {
        bar->m_pDockContext->ToggleDocking();
        return;
    }
    CFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}
