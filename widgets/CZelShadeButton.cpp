/*
 * Draws a push button from a hover flag, a pressed flag and the control's own pushed state. Mouse
 * moves set the hover flag and ask for a leave notice, which clears it; a press ends hovering and
 * sets the pressed flag, which the release clears, as does losing the focus while captured. During
 * the capture both mouse moves and painting compare the pointer's place with the pushed state and
 * call SetState when they differ.
 */
#include "widgets/CZelShadeButton.h"

#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowDataApi.h"
#include "platform/win/WindowPosApi.h"
#include "widgets/DataTipApi.h"
#include "widgets/DataTipFlags.h"

IMPLEMENT_DYNAMIC(CZelShadeButton, CButton)

BEGIN_MESSAGE_MAP(CZelShadeButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_MOUSELEAVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_LBUTTONUP()
    ON_WM_KILLFOCUS()
    ON_WM_ERASEBKGND()
    ON_MESSAGE(BM_CLICK, &CZelShadeButton::OnClick)
END_MESSAGE_MAP()

CZelShadeButton::CZelShadeButton() : m_crText(GetSysColor(COLOR_BTNTEXT)) {}

CZelShadeButton::~CZelShadeButton() {
    // A button still attached takes its window down with it; UnsubclassButton beforehand leaves
    // the window in place.
    if (m_hWnd) DestroyWindow();
}

BOOL CZelShadeButton::SubclassButton(HWND hWnd) {
    const BOOL taken = SubclassWindow(hWnd);
    if (taken) ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    return taken;
}

void CZelShadeButton::UnsubclassButton() { UnsubclassWindow(); }

void CZelShadeButton::DrawBackground(HDC hDC, RECT rect, int nMode) {
    CDC* dc = CDC::FromHandle(hDC);
    if (nMode == 1) {
        dc->FillSolidRect(&rect, GetSysColor(COLOR_WINDOW));
    } else if (nMode == 2) {
        // While pressed, the fill made by the call before stays, and only the frame is drawn
        // again.
        if (!m_bPressed) dc->FillSolidRect(&rect, GetSysColor(COLOR_INFOBK));
    } else {
        dc->FillSolidRect(&rect, GetSysColor(COLOR_BTNFACE));
    }
    CBrush frame(RGB(0, 0, 0));
    dc->FrameRect(&rect, &frame);
}

bool CZelShadeButton::IsPointerOver() const {
    POINT cursor;
    CRect window;
    GetCursorPos(&cursor);
    GetWindowRect(&window);
    return window.PtInRect(cursor) != FALSE;
}

void CZelShadeButton::DrawLabel(HDC hDC, const RECT& rect, COLORREF colour) const {
    CDC* dc = CDC::FromHandle(hDC);
    CString text;
    GetWindowText(text);
    CRect area(rect);
    dc->SetTextColor(colour);
    dc->DrawText(text, &area, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CZelShadeButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    // While pressed, the pushed look follows the pointer; changing the
    // state paints the button again.
    if (m_bPressed && ::GetCapture() == m_hWnd) {
        const bool pushed = (GetState() & BST_PUSHED) != 0;
        const bool over = IsPointerOver();
        if (over != pushed) {
            SetState(over);
            // The item state handed in is out of date now, so nothing is drawn from it.
            return;
        }
    }
    const HDC hdc = lpDrawItemStruct->hDC;
    const RECT rect = lpDrawItemStruct->rcItem;
    const UINT state = lpDrawItemStruct->itemState;
    CDC* dc = CDC::FromHandle(hdc);
    dc->SetBkMode(TRANSPARENT);
    dc->SelectStockObject(DEFAULT_GUI_FONT);
    if (state & ODS_DISABLED) {
        DrawBackground(hdc, rect, 0);
        DrawLabel(hdc, rect, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawLabel(hdc, rect, GetSysColor(COLOR_GRAYTEXT));
        return;
    }
    DrawBackground(hdc, rect, (state & ODS_SELECTED) || !m_bHover ? 0 : 1);
    if (state & ODS_FOCUS) DrawBackground(hdc, rect, 2);
    DrawLabel(hdc, rect, m_crText);
}

void CZelShadeButton::OnMouseMove(UINT nFlags, CPoint point) {
    POINT screen = point;
    ClientToScreen(&screen);
    ShowDataTip(screen.x, screen.y, CString(), m_strTip, kDataTipControlTip, this, FALSE);
    if (m_bPressed && ::GetCapture() == m_hWnd) {
        CRect client;
        GetClientRect(&client);
        const bool over = client.PtInRect(point) != FALSE;
        if (over != ((GetState() & BST_PUSHED) != 0)) SetState(over);
    } else if (!m_bHover) {
        TRACKMOUSEEVENT track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = m_hWnd;
        // The leave request is spent once the notice comes, so it is made afresh each time
        // hovering starts.
        if (TrackMouseEvent(&track)) {
            m_bHover = TRUE;
            Invalidate();
        }
    }
    CButton::OnMouseMove(nFlags, point);
}

void CZelShadeButton::OnMouseLeave() {
    m_bHover = FALSE;
    Invalidate();
    CButton::OnMouseLeave();
}

void CZelShadeButton::OnLButtonDown(UINT nFlags, CPoint point) {
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_CANCEL | TME_LEAVE;
    track.hwndTrack = m_hWnd;
    // Hovering ends here, so the first move after the release asks for the notice again.
    if (TrackMouseEvent(&track)) m_bHover = FALSE;
    m_bPressed = TRUE;
    CButton::OnLButtonDown(nFlags, point);
    // A press made by a program, with no keys and at the corner, clicks;
    // not the press of BM_CLICK, whose release clicks already.
    if (!m_bClicking && nFlags == 0 && point.x == 0 && point.y == 0) {
        // The high word 0 is BN_CLICKED, so the parent sees an ordinary click.
        GetParent()->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), 0), m_hWnd.value);
    }
}

LRESULT CZelShadeButton::OnClick(WPARAM, LPARAM) {
    m_bClicking = TRUE;
    // Default hands BM_CLICK to the button's own window procedure, which sends the press and
    // release back through this class; the flag keeps that press from clicking as well.
    const LRESULT result = Default();
    m_bClicking = FALSE;
    return result;
}

void CZelShadeButton::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // The second press of a fast pair arrives as a double click; sent on as a press, it pushes the
    // button like the first.
    SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}

void CZelShadeButton::OnLButtonUp(UINT nFlags, CPoint point) {
    // Cleared before the base call, which may send the click to the parent, so a repaint during
    // that handler no longer follows the pointer.
    m_bPressed = FALSE;
    Invalidate();
    CButton::OnLButtonUp(nFlags, point);
}

void CZelShadeButton::OnKillFocus(CWnd* pNewWnd) {
    if (::GetCapture() == m_hWnd) {
        ReleaseCapture();
        m_bPressed = FALSE;
    }
    CButton::OnKillFocus(pNewWnd);
}

// Erasing is skipped because DrawItem fills the whole button first; erasing as well would only
// flicker.
BOOL CZelShadeButton::OnEraseBkgnd(CDC*) { return TRUE; }
