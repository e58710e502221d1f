/*
 * Connects the palette control to a real window. Mouse, key, size and paint messages go straight
 * to m_control, which posts its answers back to this window; OnPaletteMessage passes them to the
 * owner and hides a popup. The control is made only after the window exists, so messages arriving
 * during creation find none, and the handlers that use it test for that.
 */
#include "widgets/CFODropColorPaletteWnd.h"

#include "platform/afx/AfxWindowProc.h"
#include "platform/afx/CPaintDC.h"
#include "platform/afx/MessageMap.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/SystemParametersApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/WinMessages.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowApi.h"
#include "platform/win/WindowPosApi.h"
#include "widgets/CMemDC.h"

// The second press of a left double click arrives as WM_LBUTTONDBLCLK and only takes the focus.
// The four palette messages share one handler, since each is simply passed on.
BEGIN_MESSAGE_MAP(CFODropColorPaletteWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    JS_ON_MOUSE(WM_LBUTTONDBLCLK, OnOtherButton)
    JS_ON_MOUSE(WM_MBUTTONDOWN, OnOtherButton)
    JS_ON_MOUSE(WM_MBUTTONDBLCLK, OnOtherButton)
    JS_ON_MOUSE(WM_RBUTTONDBLCLK, OnOtherButton)
    ON_WM_RBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
    ON_WM_ACTIVATE()
    ON_WM_GETDLGCODE()
    ON_WM_SYSCOLORCHANGE()
    ON_MESSAGE(WM_FO_SELECTCOLOR, &CFODropColorPaletteWnd::OnPaletteMessage)
    ON_MESSAGE(WM_FO_COLORCANCEL, &CFODropColorPaletteWnd::OnPaletteMessage)
    ON_MESSAGE(WM_FO_MORECOLORS, &CFODropColorPaletteWnd::OnPaletteMessage)
    ON_MESSAGE(WM_FO_LINESTYLE, &CFODropColorPaletteWnd::OnPaletteMessage)
END_MESSAGE_MAP()

CFODropColorPaletteWnd::CFODropColorPaletteWnd() = default;

// The window is destroyed here, while m_control still exists, so messages sent during destruction
// can still reach this class's handlers.
CFODropColorPaletteWnd::~CFODropColorPaletteWnd() {
    if (GetSafeHwnd()) DestroyWindow();
}

BOOL CFODropColorPaletteWnd::Create(DWORD dwStyle, const RECT& rect, CWnd* pOwner, UINT nID, COLORREF crColor,
                                    BOOL bPopup) {
    // Without CS_DBLCLKS the window would get no double-click messages.
    LPCTSTR windowClass = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(HINSTANCE(), IDC_ARROW));
    // Kept as a handle, which OnPaletteMessage can test with IsWindow even after the owner's
    // object is gone.
    m_hOwner = pOwner ? pOwner->GetSafeHwnd() : HWND();
    // A popup's parent window is its owner.
    if (!CreateEx(0, windowClass, "CFODropColorPaletteWnd", dwStyle, rect, pOwner, nID)) return FALSE;
    // A new control for each window also starts without an answer recorded. It is laid out from
    // the client rectangle here because size messages sent during creation found no control.
    m_control = std::make_unique<CFODropColorPaletteControl>();
    CRect client;
    GetClientRect(&client);
    m_control->Initialize(this, crColor, client, bPopup);
    // Painting before this point drew nothing, so the palette is shown at once.
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return TRUE;
}

// cx and cy are the client size; AdjustWindowRect adds the borders. If the popup would cross the
// work area's right or bottom edge, it flips to the other side of the anchor. With a work area
// ending at x 1920, an anchor from 1850 to 1900 and a width of 200, style bit 1 first gives x
// 1850, which would end at 2050, so x becomes 1700; without the bit, 1900 becomes 1650.
BOOL CFODropColorPaletteWnd::CreatePopup(DWORD dwStyle, const RECT& rcAnchor, CWnd* pOwner, COLORREF crColor, int cx,
                                         int cy) {
    const DWORD style = (dwStyle | WS_POPUP) & ~WS_CHILD;
    CRect window(0, 0, cx, cy);
    AdjustWindowRect(&window, style, FALSE);
    CRect work;
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const int width = window.Width();
    const int height = window.Height();
    int x = 0;
    if (dwStyle & 1) {
        x = rcAnchor.left;
        if (x + width > work.right) x = rcAnchor.right - width;
    } else {
        x = rcAnchor.right;
        if (x + width > work.right) x = rcAnchor.left - width;
    }
    int y = rcAnchor.bottom;
    if (y + height > work.bottom) y = rcAnchor.top - height;
    if (!Create(style, CRect(x, y, x + width, y + height), pOwner, 0, crColor, TRUE)) return FALSE;
    SetFocus();
    return TRUE;
}

void CFODropColorPaletteWnd::ShowLineStyle(BOOL bShow, BOOL bRedraw) {
    if (m_control) m_control->ShowLineStyle(bShow, bRedraw);
}

COLORREF CFODropColorPaletteWnd::GetCurrentColor() const { return m_control ? m_control->GetCurrentColor() : 0; }

void CFODropColorPaletteWnd::OnPaint() {
    // Constructed even when there is no control, because it validates the update region; otherwise
    // WM_PAINT would keep coming.
    CPaintDC paint(this);
    if (!m_control) return;
    CRect client;
    GetClientRect(&client);
    CMemDC dc(&paint, &client);
    m_control->Paint(&dc);
}

// The control's Paint fills its whole rectangle, so erasing first would only add flicker.
BOOL CFODropColorPaletteWnd::OnEraseBkgnd(CDC*) { return TRUE; }

void CFODropColorPaletteWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    if (m_control) m_control->Layout(CRect(0, 0, cx, cy));
}

void CFODropColorPaletteWnd::OnLButtonDown(UINT, CPoint point) {
    if (m_control) m_control->OnLButtonDown(point);
}

void CFODropColorPaletteWnd::OnMouseMove(UINT, CPoint point) {
    if (m_control) m_control->OnMouseMove(point);
}

void CFODropColorPaletteWnd::OnLButtonUp(UINT, CPoint point) {
    if (m_control) m_control->OnLButtonUp(point);
}

void CFODropColorPaletteWnd::OnOtherButton(UINT, CPoint) { SetFocus(); }

void CFODropColorPaletteWnd::OnRButtonDown(UINT, CPoint) {}

void CFODropColorPaletteWnd::OnKeyDown(UINT nChar, UINT, UINT) {
    if (m_control) m_control->OnKeyDown(nChar);
}

void CFODropColorPaletteWnd::OnChar(UINT, UINT, UINT) {}

void CFODropColorPaletteWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized) {
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    // Hiding the popup after an answer also leads here; OnDeactivate then stays silent.
    if (nState == WA_INACTIVE && m_control && m_control->IsPopup()) m_control->OnDeactivate();
}

// In a dialog, arrows, Tab, Enter and Escape would otherwise be handled by the dialog and not
// reach OnKeyDown.
UINT CFODropColorPaletteWnd::OnGetDlgCode() { return DLGC_WANTARROWS | DLGC_WANTTAB | DLGC_WANTALLKEYS; }

void CFODropColorPaletteWnd::OnSysColorChange() {
    CWnd::OnSysColorChange();
    // Paint reads the system colours afresh each time, so a repaint is enough.
    Invalidate(FALSE);
}

LRESULT CFODropColorPaletteWnd::OnPaletteMessage(WPARAM wParam, LPARAM lParam) {
    // The message number is not among the parameters, so it is taken from the message being
    // handled.
    const MSG* current = GetCurrentMessage();
    if (m_hOwner && IsWindow(m_hOwner)) ::PostMessage(m_hOwner, current->message, wParam, lParam);
    // The window is hidden, not destroyed, so GetCurrentColor still works afterwards.
    if (m_control && m_control->IsPopup()) ShowWindow(SW_HIDE);
    return 0;
}
