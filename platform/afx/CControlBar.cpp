#include "platform/afx/CControlBar.h"

#include <algorithm>

#include "platform/afx/FrameworkMessages.h"
#include "platform/win/WindowDataApi.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
END_MESSAGE_MAP()

namespace {
// A border side the style names takes this many pixels.
constexpr int kBarEdge = 2;
// The length of a stretched bar, cut to the room there is.
constexpr int kStretchedLength = 32767;
}  // namespace

void CControlBar::SetBarStyle(DWORD dwStyle) {
    m_dwStyle = dwStyle & CBRS_ALL;
    if (m_hWnd) Invalidate();
}

BOOL CControlBar::IsVisible() const { return m_hWnd && ::IsWindowVisible(m_hWnd); }

void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    const int left = (m_dwStyle & CBRS_BORDER_LEFT) ? kBarEdge : 0;
    const int top = (m_dwStyle & CBRS_BORDER_TOP) ? kBarEdge : 0;
    const int right = (m_dwStyle & CBRS_BORDER_RIGHT) ? kBarEdge : 0;
    const int bottom = (m_dwStyle & CBRS_BORDER_BOTTOM) ? kBarEdge : 0;
    // A vertical bar turns its margins with it.
    const int alongStart = bHorz ? m_cxLeftBorder : m_cyTopBorder;
    const int alongEnd = bHorz ? m_cxRightBorder : m_cyBottomBorder;
    const int acrossStart = bHorz ? m_cyTopBorder : m_cxLeftBorder;
    const int acrossEnd = bHorz ? m_cyBottomBorder : m_cxRightBorder;
    rect.left += left + (bHorz ? alongStart : acrossStart);
    rect.top += top + (bHorz ? acrossStart : alongStart);
    rect.right -= right + (bHorz ? alongEnd : acrossEnd);
    rect.bottom -= bottom + (bHorz ? acrossEnd : alongEnd);
}

CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    CSize size(std::max<int>(m_sizeDefault.cx, -inside.Width()), std::max<int>(m_sizeDefault.cy, -inside.Height()));
    if (bStretch) Stretch(size, bHorz);
    return size;
}

void CControlBar::Stretch(CSize& size, BOOL bHorz) { (bHorz ? size.cx : size.cy) = kStretchedLength; }

CSize CControlBar::CalcDynamicLayout(int, DWORD dwMode) {
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, (dwMode & LM_HORZ) != 0);
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    if (!layout || !(GetStyle() & WS_VISIBLE) || !(m_dwStyle & CBRS_ALIGN_ANY)) return 0;
    const bool horz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CSize size = (m_dwStyle & CBRS_SIZE_DYNAMIC)
                     ? CalcDynamicLayout(-1, horz ? LM_HORZ | LM_HORZDOCK : LM_VERTDOCK)
                     : CalcFixedLayout(layout->bStretch, horz);
    CRect room(layout->rect);
    size.cx = std::min<int>(size.cx, room.Width());
    size.cy = std::min<int>(size.cy, room.Height());
    CRect strip = room;
    if (m_dwStyle & CBRS_ALIGN_TOP) {
        strip.bottom = strip.top + size.cy;
        layout->rect.top += size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
        strip.top = strip.bottom - size.cy;
        layout->rect.bottom -= size.cy;
    } else if (m_dwStyle & CBRS_ALIGN_LEFT) {
        strip.right = strip.left + size.cx;
        layout->rect.left += size.cx;
    } else {
        strip.left = strip.right - size.cx;
        layout->rect.right -= size.cx;
    }
    if (horz) {
        strip.right = strip.left + size.cx;
        layout->sizeTotal.cy += size.cy;
        layout->sizeTotal.cx = std::max<int>(layout->sizeTotal.cx, size.cx);
    } else {
        strip.bottom = strip.top + size.cy;
        layout->sizeTotal.cx += size.cx;
        layout->sizeTotal.cy = std::max<int>(layout->sizeTotal.cy, size.cy);
    }
    AfxRepositionWindow(layout, m_hWnd, &strip);
    return 0;
}
