/*
 * Scrolls a view over contents larger than its window, working in pixels and converting to logical
 * units at the public interface. The position is held by the window's own scroll bars, not in a
 * member, and GetDeviceScrollPosition reads it back. Bar and wheel input becomes an offset for
 * OnScrollBy, which limits it and hands it to ScrollToDevicePosition; ScrollToPosition and
 * UpdateBars end there too. SetScrollSizes supplies the sizes that all of this relies on, and
 * OnPrepareDC shifts drawing by the current position.
 */
#include "platform/afx/CScrollView.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <tuple>

#include "platform/gdi/CDC.h"
#include "platform/gdi/SystemMetricsApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/ScrollBarApi.h"

IMPLEMENT_DYNAMIC(CScrollView, CView)

BEGIN_MESSAGE_MAP(CScrollView, CView)
    ON_WM_SIZE()
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_MOUSEWHEEL()
END_MESSAGE_MAP()

const SIZE CScrollView::sizeDefault{0, 0};

namespace plat {
namespace {

constexpr int kWheelLines = 3;

// Logical units of a fixed mapping mode in pixels (the y axis of those
// modes points up, so sizes come out negative and are taken as they are).
CSize ToDevice(int mapMode, SIZE size) {
    // One logical unit is one pixel in MM_TEXT, so no DC is needed.
    if (mapMode == MM_TEXT) return size;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetMapMode(mapMode);
    dc.LPtoDP(&size);
    // The sign only reflects the direction of the axis; a size needs the magnitude.
    return {std::abs(size.cx), std::abs(size.cy)};
}

// Converts a point between logical units and pixels in the mapping mode.
CPoint Convert(int mapMode, POINT pt, bool toDevice) {
    if (mapMode == MM_TEXT) return pt;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SetMapMode(mapMode);
    if (toDevice) {
        dc.LPtoDP(&pt);
    } else {
        dc.DPtoLP(&pt);
    }
    // The sign is kept here, unlike in ToDevice: in a mode whose y axis points up, a place below
    // the origin has a negative logical y.
    return pt;
}

// The new position of one bar for an SB_ code (none: unchanged).
int Stepped(int pos, UINT code, UINT thumb, int line, int page) {
    switch (code) {
    case SB_TOP: return 0;
    // Stands for "as far as possible"; OnScrollBy later cuts it down to the real limit.
    case SB_BOTTOM: return INT_MAX;
    case SB_LINEUP: return pos - line;
    case SB_LINEDOWN: return pos + line;
    case SB_PAGEUP: return pos - page;
    case SB_PAGEDOWN: return pos + page;
    case SB_THUMBTRACK: return static_cast<int>(thumb);
    // Covers the 0xFF that marks a direction as not involved, as well as SB_ENDSCROLL, so neither
    // moves the bar.
    default: return pos;
    }
}

}  // namespace
}  // namespace plat

void CScrollView::SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage, const SIZE& sizeLine) {
    m_nMapMode = nMapMode;
    m_totalLog = sizeTotal;
    m_totalDev = plat::ToDevice(nMapMode, sizeTotal);
    m_pageDev = plat::ToDevice(nMapMode, sizePage);
    m_lineDev = plat::ToDevice(nMapMode, sizeLine);
    // Pages are settled before lines because a default line is derived from the page: a total of
    // 2000 pixels gives a page of 200 and a line of 20.
    if (m_pageDev.cx == 0) m_pageDev.cx = m_totalDev.cx / 10;
    if (m_pageDev.cy == 0) m_pageDev.cy = m_totalDev.cy / 10;
    if (m_lineDev.cx == 0) m_lineDev.cx = m_pageDev.cx / 10;
    if (m_lineDev.cy == 0) m_lineDev.cy = m_pageDev.cy / 10;
    // Before the window exists the sizes are only stored; OnSize sets up the bars later.
    if (m_hWnd) {
        UpdateBars();
        Invalidate(TRUE);
    }
}

void CScrollView::GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const {
    nMapMode = m_nMapMode;
    sizeTotal = m_totalDev;
    sizePage = m_pageDev;
    sizeLine = m_lineDev;
}

CPoint CScrollView::GetDeviceScrollPosition() const {
    return {::GetScrollPos(m_hWnd, SB_HORZ), ::GetScrollPos(m_hWnd, SB_VERT)};
}

CPoint CScrollView::GetScrollPosition() const {
    return plat::Convert(m_nMapMode, GetDeviceScrollPosition(), false);
}

void CScrollView::ScrollToPosition(POINT pt) {
    CPoint device = plat::Convert(m_nMapMode, pt, true);
    // The limit is never negative, which std::clamp needs for a valid range.
    device.x = std::clamp<LONG>(device.x, 0, GetScrollLimit(SB_HORZ));
    device.y = std::clamp<LONG>(device.y, 0, GetScrollLimit(SB_VERT));
    ScrollToDevicePosition(device);
}

// Moves the bars and the window contents by the same amount. It does no limiting, so callers pass
// a position already inside the range.
void CScrollView::ScrollToDevicePosition(POINT ptDev) {
    const CPoint old = GetDeviceScrollPosition();
    const int dx = static_cast<int>(ptDev.x - old.x);
    const int dy = static_cast<int>(ptDev.y - old.y);
    if (dx) ::SetScrollPos(m_hWnd, SB_HORZ, static_cast<int>(ptDev.x), TRUE);
    if (dy) ::SetScrollPos(m_hWnd, SB_VERT, static_cast<int>(ptDev.y), TRUE);
    // Contents move opposite to the position. ScrollWindow shifts the pixels and invalidates the
    // uncovered strip, which is then painted with the new position already in the bars.
    if (dx || dy) ::ScrollWindow(m_hWnd, -dx, -dy, nullptr, nullptr);
}

int CScrollView::GetScrollLimit(int nBar) const {
    SCROLLINFO info;
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (!::GetScrollInfo(m_hWnd, nBar, &info)) return 0;
    // The highest position leaves the last page in view: with nMax 999 and a page of 200 it is 999
    // - 199 = 800.
    const int page = info.nPage > 0 ? static_cast<int>(info.nPage) - 1 : 0;
    return std::max(0, info.nMax - page);
}

void CScrollView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo) {
    pDC->SetMapMode(m_nMapMode);
    // The page is printed from its origin; the window shows it scrolled.
    const CPoint origin = pDC->IsPrinting() ? CPoint(0, 0) : -GetDeviceScrollPosition();
    // The viewport origin is in device units, so the pixel position can be used in any mapping
    // mode.
    pDC->SetViewportOrg(origin);
    CView::OnPrepareDC(pDC, pInfo);
}

// Splits the code into its two directions and turns each into an offset. With bDoScroll FALSE it
// only reports whether the view would move.
BOOL CScrollView::OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll) {
    const int x = ::GetScrollPos(m_hWnd, SB_HORZ);
    const int y = ::GetScrollPos(m_hWnd, SB_VERT);
    const int newX = plat::Stepped(x, LOBYTE(nScrollCode), nPos, m_lineDev.cx, m_pageDev.cx);
    const int newY = plat::Stepped(y, HIBYTE(nScrollCode), nPos, m_lineDev.cy, m_pageDev.cy);
    // INT_MAX for "to the end" must not overflow.
    const CSize by(static_cast<int>(std::clamp<long long>(static_cast<long long>(newX) - x, INT_MIN, INT_MAX)),
                   static_cast<int>(std::clamp<long long>(static_cast<long long>(newY) - y, INT_MIN, INT_MAX)));
    const BOOL scrolled = OnScrollBy(by, bDoScroll);
    // Repaints at once, so the contents keep up while the thumb is dragged.
    if (scrolled && bDoScroll) UpdateWindow();
    return scrolled;
}

BOOL CScrollView::OnScrollBy(CSize sizeScroll, BOOL bDoScroll) {
    const DWORD style = GetStyle();
    // A direction whose bar is not shown cannot scroll; the style bits follow ShowScrollBar.
    if (!(style & WS_VSCROLL)) sizeScroll.cy = 0;
    if (!(style & WS_HSCROLL)) sizeScroll.cx = 0;
    const int x = ::GetScrollPos(m_hWnd, SB_HORZ);
    const int y = ::GetScrollPos(m_hWnd, SB_VERT);
    const int newX = static_cast<int>(std::clamp<long long>(static_cast<long long>(x) + sizeScroll.cx, 0,
                                                            GetScrollLimit(SB_HORZ)));
    const int newY = static_cast<int>(std::clamp<long long>(static_cast<long long>(y) + sizeScroll.cy, 0,
                                                            GetScrollLimit(SB_VERT)));
    // FALSE tells the caller that the view is already at its limit in the requested direction.
    if (newX == x && newY == y) return FALSE;
    if (bDoScroll) ScrollToDevicePosition(POINT{newX, newY});
    return TRUE;
}

void CScrollView::UpdateBars() {
    // Showing or hiding a bar changes the client area and sends WM_SIZE, which comes back here
    // through OnSize; the flag stops that nested call.
    if (m_bInsideUpdate) return;
    m_bInsideUpdate = true;
    const CSize bar(GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL));
    // The client size without the bars now shown.
    CRect rect;
    GetClientRect(&rect);
    CSize client = rect.Size();
    const DWORD style = GetStyle();
    if (style & WS_VSCROLL) client.cx += bar.cx;
    if (style & WS_HSCROLL) client.cy += bar.cy;
    // A bar in one direction may take the room that makes the other needed.
    bool needH = m_totalDev.cx > client.cx;
    bool needV = m_totalDev.cy > client.cy - (needH ? bar.cy : 0);
    // With room for 300 by 200, bars of 17 and contents of 290 by 400, the width fits at first.
    // The vertical bar leaves only 283, so the horizontal one is needed too.
    if (needV && !needH) needH = m_totalDev.cx > client.cx - bar.cx;
    if (needH) client.cy -= bar.cy;
    if (needV) client.cx -= bar.cx;
    CPoint pos = GetDeviceScrollPosition();
    // A needed bar means the total exceeds the remaining client size, so the upper bound is
    // positive.
    pos.x = needH ? std::clamp<LONG>(pos.x, 0, m_totalDev.cx - client.cx) : 0;
    pos.y = needV ? std::clamp<LONG>(pos.y, 0, m_totalDev.cy - client.cy) : 0;
    // Done before the ranges change, so the contents scroll along. If the new range cut the
    // position itself, the bar would move without the picture.
    ScrollToDevicePosition(pos);
    for (const auto& [nBar, needed, page, total] :
         {std::tuple{SB_HORZ, needH, client.cx, m_totalDev.cx}, std::tuple{SB_VERT, needV, client.cy, m_totalDev.cy}}) {
        ::ShowScrollBar(m_hWnd, nBar, needed);
        if (!needed) continue;
        SCROLLINFO info;
        info.fMask = SIF_PAGE | SIF_RANGE;
        info.nMin = 0;
        // The range is inclusive. A total of 400 with a page of 183 gives nMax 399 and a last
        // position of 217, which is 400 - 183.
        info.nMax = static_cast<int>(total) - 1;
        // The client size can fall below zero once bars are taken off a tiny window, and would
        // become huge as an unsigned page.
        info.nPage = static_cast<UINT>(std::max<LONG>(page, 0));
        ::SetScrollInfo(m_hWnd, nBar, &info, TRUE);
    }
    m_bInsideUpdate = false;
}

void CScrollView::OnSize(UINT nType, int cx, int cy) {
    CView::OnSize(nType, cx, cy);
    UpdateBars();
}

void CScrollView::OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    // A non-null pointer means a scroll bar control sent the message, not the window's own bar, so
    // the view's position stays out of it.
    if (pScrollBar) {
        CView::OnHScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    OnScroll(MAKEWORD(nSBCode, 0xFF), nPos);
}

void CScrollView::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar) {
    if (pScrollBar) {
        CView::OnVScroll(nSBCode, nPos, pScrollBar);
        return;
    }
    OnScroll(MAKEWORD(0xFF, nSBCode), nPos);
}

BOOL CScrollView::OnMouseWheel(UINT, short zDelta, CPoint) {
    // The wheel moves vertically when there is a vertical bar and horizontally otherwise.
    const bool vertical = (GetStyle() & WS_VSCROLL) != 0;
    const int line = vertical ? m_lineDev.cy : m_lineDev.cx;
    const int page = vertical ? m_pageDev.cy : m_pageDev.cx;
    // Three lines a notch, at most a page.
    const int by = std::clamp(-zDelta * plat::kWheelLines * line / WHEEL_DELTA, -page, page);
    const CSize scroll = vertical ? CSize(0, by) : CSize(by, 0);
    const BOOL scrolled = OnScrollBy(scroll, TRUE);
    if (scrolled) UpdateWindow();
    return scrolled;
}
