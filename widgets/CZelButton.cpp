/*
 * Draws a push button itself, with an optional picture beside the text, and gives it hover and
 * pressed looks. The mouse handlers keep m_bPressed, m_bHover and m_bInside and hold the mouse
 * capture to notice the pointer leaving; a change invalidates the button, and DrawItem uses the
 * flags at the next paint. It fills the background, then draws focus, border and content in that
 * order, passing on one rectangle that DrawBorder shrinks. Pictures come as handles, which the
 * button may own, or as an image index.
 */
#include "widgets/CZelButton.h"

#include <algorithm>

#include "foundation/CGdiResources.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CRect.h"
#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/GdiObjectApi.h"
#include "platform/gdi/IconApi.h"
#include "platform/gdi/ImageDrawingApi.h"
#include "platform/gdi/ImageResources.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "widgets/BitmapColours.h"
#include "widgets/BitmapLoading.h"

IMPLEMENT_DYNAMIC(CZelButton, CButton)

BEGIN_MESSAGE_MAP(CZelButton, CButton)
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_CANCELMODE()
    ON_WM_SETCURSOR()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

constexpr int kContentInset = 2;
constexpr int kImageMargin = 5;
constexpr int kSizeMargin = 10;
constexpr UINT kTextFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE;

}  // namespace

CZelButton::CZelButton()
    : m_pFont(&GetGdiResources().regularFont),
      m_pBackColor(&GetGdiResources().btnFace),
      m_pTextColor(&GetGdiResources().btnText) {}

CZelButton::~CZelButton() { ResetImages(); }

// Frees the handles only when the button owns them, then clears them so that a second call frees
// nothing twice. Width 0 tells DrawContent that there is no picture, and index -1 sends DrawImage
// to the icon or bitmap.
void CZelButton::ResetImages() {
    if (m_bOwnsImages) {
        for (HBITMAP bitmap : {m_hBitmap, m_hHoverBitmap}) {
            if (bitmap) DeleteObject(bitmap);
        }
        for (HICON icon : {m_hIcon, m_hHoverIcon}) {
            if (icon) DestroyIcon(icon);
        }
    }
    m_hBitmap = m_hHoverBitmap = HBITMAP();
    m_hIcon = m_hHoverIcon = HICON();
    m_bOwnsImages = FALSE;
    m_nImageWidth = m_nImageHeight = 0;
    m_nImageIndex = -1;
}

// The old images go first, so hNormal must not be a bitmap the button already owns. A null hNormal
// leaves the button without a picture, and hHover is not taken over. The size comes from hNormal
// alone; the hover bitmap is drawn in the same box.
void CZelButton::SetBitmaps(HBITMAP hNormal, BOOL bOwn, HBITMAP hHover) {
    ResetImages();
    if (!hNormal) return;
    m_hBitmap = hNormal;
    m_hHoverBitmap = hHover;
    m_bOwnsImages = bOwn;
    const SIZE size = SizeOfBitmap(hNormal);
    m_nImageWidth = size.cx;
    m_nImageHeight = size.cy;
}

void CZelButton::LoadBitmaps(UINT nIDNormal, UINT nIDHover) {
    ResetImages();
    if (nIDNormal == 0) return;
    const HBITMAP normal = LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDNormal));
    const HBITMAP hover = nIDHover ? LoadBitmap(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDHover)) : HBITMAP();
    if (!normal) {
        // SetBitmaps is not reached on this path, so the hover bitmap would have no owner to free
        // it.
        if (hover) DeleteObject(hover);
        ShowWindow(SW_HIDE);
        return;
    }
    SetBitmaps(normal, TRUE, hover);
}

void CZelButton::SetTooltipText(LPCTSTR lpszText) {
    if (!lpszText || !*lpszText) {
        if (m_toolTip.m_hWnd) m_toolTip.Activate(FALSE);
        return;
    }
    if (!m_toolTip.m_hWnd) {
        m_toolTip.Create(this, TTS_ALWAYSTIP);
        m_toolTip.AddTool(this, lpszText);
    } else {
        m_toolTip.UpdateTipText(lpszText, this);
    }
    m_toolTip.Activate(TRUE);
}

void CZelButton::SetBackgroundColor(COLORREF* pColor) { m_pBackColor = pColor; }

// A picture of 16 by 16 with text of 40 by 13 gives 16 + 40 + 10 + 10 = 76 wide and max(16, 13) +
// 10 = 26 high; without text the width is 16 + 10 = 26.
SIZE CZelButton::SizeToContent(SIZE* pOut, BOOL bQueryOnly) {
    CString text;
    GetWindowText(text);
    CDC* dc = GetDC();
    CFont* old = dc->SelectObject(m_pFont);
    const CSize textSize = dc->GetTextExtent(text);
    dc->SelectObject(old);
    ReleaseDC(dc);
    SIZE size{m_nImageWidth + textSize.cx + kSizeMargin + (text.IsEmpty() ? 0 : kSizeMargin),
              std::max<LONG>(m_nImageHeight, textSize.cy) + kSizeMargin};
    if (!bQueryOnly) SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (pOut) *pOut = size;
    return size;
}

void CZelButton::DrawFocus(CDC* pDC, RECT* pRect) {
    CRect focus(*pRect);
    focus.DeflateRect(m_nBorderStyle == kBorderFlat ? 2 : 3, m_nBorderStyle == kBorderFlat ? 2 : 3);
    pDC->DrawFocusRect(&focus);
}

// Pressed wins over raised, and a flat border is raised just while hovering. The rectangle comes
// back two pixels smaller on each side whatever the border, so the content does not jump on hover,
// and a press shifts it: 0, 0, 80, 24 becomes 2, 2, 78, 22, then 3, 3, 79, 23 with offsets of 1.
void CZelButton::DrawBorder(CDC* pDC, CRect& rect, UINT itemState) const {
    const CGdiResources& gdi = GetGdiResources();
    const bool pressed = (m_bPressed && m_bHover) || (itemState & ODS_SELECTED);
    const bool raised = m_nBorderStyle == kBorder3d || m_nBorderStyle == kBorderThin || m_bHover;
    if (m_nBorderStyle != kBorderNone && pressed) {
        pDC->Draw3dRect(&rect, gdi.darkShadow3d, gdi.btnHighlight);
        if (m_nBorderStyle != kBorderFlat) {
            CRect inner(rect);
            inner.DeflateRect(1, 1);
            pDC->Draw3dRect(&inner, gdi.btnShadow, gdi.light3d);
        }
    } else if (m_nBorderStyle != kBorderNone && raised) {
        pDC->Draw3dRect(&rect, gdi.btnHighlight, gdi.darkShadow3d);
        if (m_nBorderStyle == kBorder3d || (m_nBorderStyle == kBorderThin && m_bHover)) {
            CRect inner(rect);
            inner.DeflateRect(1, 1);
            pDC->Draw3dRect(&inner, gdi.light3d, gdi.btnShadow);
        }
    }
    rect.DeflateRect(kContentInset, kContentInset);
    if (pressed) rect.OffsetRect(m_nPressedOffsetX, m_nPressedOffsetY);
}

void CZelButton::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CRect rect(lpDrawItemStruct->rcItem);
    const UINT state = lpDrawItemStruct->itemState;
    dc->FillSolidRect(&rect, *m_pBackColor);
    // Has to come before DrawBorder, which changes the rectangle; the focus inset counts from the
    // full one.
    if (state & ODS_FOCUS) DrawFocus(dc, &rect);
    DrawBorder(dc, rect, state);
    DrawContent(dc, &rect, state);
}

void CZelButton::DrawImage(CDC* pDC, const CRect& column, UINT itemState) const {
    const POINT at{column.left + (column.Width() - m_nImageWidth) / 2,
                   column.top + std::max(0, (column.Height() - m_nImageHeight) / 2)};
    if (m_nImageIndex != -1) {
        RECT cell{at.x, at.y, at.x + m_nImageWidth, at.y + m_nImageHeight};
        DrawSmallImage(pDC, m_nImageIndex, &cell);
        return;
    }
    const UINT look = (itemState & ODS_DISABLED) ? DSS_DISABLED : DSS_NORMAL;
    const CSize size(m_nImageWidth, m_nImageHeight);
    if (m_hIcon) {
        pDC->DrawState(at, size, m_bHover && m_hHoverIcon ? m_hHoverIcon : m_hIcon, DST_ICON | look);
    } else if (m_hBitmap) {
        pDC->DrawState(at, size, m_bHover && m_hHoverBitmap ? m_hHoverBitmap : m_hBitmap, DST_BITMAP | look);
    }
}

// With text, the picture gets a column of its width plus 5. For a rectangle from 2 to 98 and a
// picture 16 wide, the column runs from 7 to 28 and the text from 28 to 98; with the image on the
// right, the column runs from 72 to 93 and the text ends at 72. Without text the picture is
// centred in the whole rectangle.
void CZelButton::DrawContent(CDC* pDC, RECT* pRect, UINT itemState) {
    CString text;
    GetWindowText(text);
    CRect textArea(*pRect);
    if (m_nImageWidth != 0) {
        CRect column(*pRect);
        if (!text.IsEmpty()) {
            const int width = m_nImageWidth + kImageMargin;
            if (m_bImageOnRight) {
                column.right -= kImageMargin;
                column.left = column.right - width;
                textArea.right = column.left;
            } else {
                column.left += kImageMargin;
                column.right = column.left + width;
                textArea.left = column.right;
            }
        }
        DrawImage(pDC, column, itemState);
    }
    if (text.IsEmpty()) return;
    CFont* old = pDC->SelectObject(m_pFont);
    pDC->SetBkMode(TRANSPARENT);
    if (itemState & ODS_DISABLED) {
        CRect shadow(textArea);
        shadow.OffsetRect(1, 1);
        pDC->SetTextColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        pDC->DrawText(text, &shadow, kTextFormat);
    }
    pDC->SetTextColor(*m_pTextColor);
    pDC->DrawText(text, &textArea, kTextFormat);
    pDC->SelectObject(old);
}

void CZelButton::Capture(BOOL bCapture) {
    if (bCapture) {
        SetCapture();
    } else {
        ReleaseCapture();
    }
    RedrawWindow();
}

// While the capture is held, moves outside the button still arrive, which is how leaving is
// noticed. Leaving with no button held clears the hover and releases the capture. Leaving with the
// left button held clears the press but keeps hover and capture, so moving back in presses the
// button again. With kBorder3d, moves without the left button are not tracked.
void CZelButton::OnMouseMove(UINT nFlags, CPoint point) {
    const BOOL pressed = m_bPressed;
    const BOOL hover = m_bHover;
    const BOOL inside = m_bInside;
    m_bInside = FALSE;
    const bool leftHeld = (nFlags & MK_LBUTTON) != 0;
    if (leftHeld || m_nBorderStyle != kBorder3d) {
        CRect client;
        GetClientRect(&client);
        const bool captured = ::GetCapture() == m_hWnd;
        if (client.PtInRect(point)) {
            m_bInside = m_bHover = TRUE;
            if (leftHeld) m_bPressed = TRUE;
            if (!captured) Capture(TRUE);
        } else {
            if (leftHeld) {
                m_bPressed = FALSE;
            } else {
                m_bHover = FALSE;
            }
            if (captured && !(nFlags & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) Capture(FALSE);
        }
    }
    if (pressed != m_bPressed || hover != m_bHover || inside != m_bInside) Invalidate();
    CButton::OnMouseMove(nFlags, point);
}

void CZelButton::OnLButtonDown(UINT nFlags, CPoint point) {
    CButton::OnLButtonDown(nFlags, point);
    m_bPressed = m_bHover = TRUE;
    SetCapture();
    Invalidate();
}

void CZelButton::OnLButtonUp(UINT nFlags, CPoint point) {
    // The button clicks while it still holds the pointer.
    CButton::OnLButtonUp(nFlags, point);
    m_bPressed = m_bHover = FALSE;
    Invalidate();
    // A click handler may have given the capture to another window, so it is released only if this
    // button still holds it.
    if (::GetCapture() == m_hWnd) ReleaseCapture();
}

void CZelButton::OnCancelMode() {
    if (::GetCapture() == m_hWnd) {
        ReleaseCapture();
        Invalidate();
    }
    CButton::OnCancelMode();
}

BOOL CZelButton::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    POINT cursor;
    CRect client;
    GetCursorPos(&cursor);
    ScreenToClient(&cursor);
    GetClientRect(&client);
    if (m_hCursor && client.PtInRect(cursor)) {
        ::SetCursor(m_hCursor);
        return TRUE;
    }
    return CButton::OnSetCursor(pWnd, nHitTest, message);
}

// DrawItem fills the whole rectangle, so erasing first would just add flicker.
BOOL CZelButton::OnEraseBkgnd(CDC*) { return TRUE; }

BOOL CZelButton::PreTranslateMessage(MSG* pMsg) {
    const UINT message = pMsg->message;
    if (m_toolTip.m_hWnd && (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP)) {
        m_toolTip.RelayEvent(pMsg);
    }
    return CButton::PreTranslateMessage(pMsg);
}

BOOL CZelButton::PreCreateWindow(CREATESTRUCT& cs) {
    // The button type is a number in the low bits, not a set of flags, so the old one is cleared
    // first: BS_RADIOBUTTON (4) combined with BS_OWNERDRAW (11) would give 15.
    cs.style = (cs.style & ~BS_TYPEMASK) | BS_OWNERDRAW;
    return CButton::PreCreateWindow(cs);
}

// Covers a button attached to an existing dialog control, which does not pass through
// PreCreateWindow.
void CZelButton::PreSubclassWindow() {
    ModifyStyle(BS_TYPEMASK, BS_OWNERDRAW);
    CButton::PreSubclassWindow();
}
