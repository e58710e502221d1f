/*
 * Turns a press on the bar into a modal drag, then fits the figures on both sides to the bar's new
 * place. The press handler asks for the room to move in, tracks the cursor to an offset, shifts
 * the rectangle and lays out the neighbours from it. Both orientations share this code, because
 * Low and High pick left and right or top and bottom by the bar's axis. Neighbour ids must be
 * appended before a drag can start, and they are looked up through the parent at each use.
 */
#include "chart/figure/CDrawSplitterBar.h"

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/core/DragTrackApi.h"
#include "platform/afx/CWinApp.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/PaintApi.h"
#include "platform/win/WindowPosApi.h"

namespace {

// Inverted, the line shows on the chart background.
COLORREF SplitterLineColor() { return ~CKxView::GetChartBackColor() & 0xFFFFFF; }

// Edges that have crossed are swapped, so the result has no negative width or height.
CRect OrderedRect(const RECT& rect) {
    CRect ordered(rect);
    ordered.NormalizeRect();
    return ordered;
}

}  // namespace

void CDrawSplitterBar::BarCursor::LoadOnce() {
    if (tried) return;
    // Set before the load, so a failed load is not tried again and Get keeps giving the system
    // cursor.
    tried = true;
    loaded = ::LoadCursor(AfxGetResourceHandle(), MAKEINTRESOURCE(resource));
}

HCURSOR CDrawSplitterBar::BarCursor::Get() const { return loaded ? loaded : ::LoadCursor(HINSTANCE(), fallback); }

CDrawSplitterBar::CDrawSplitterBar(const RECT& rect, CKxView* view, CKxBase* parent, bool acrossX)
    : CKxDrawObj(rect), m_bAcrossX(acrossX) {
    m_pView = view;
    m_pParent = parent;
    m_nDragMode = acrossX ? kDragHorizontal : kDragVertical;
}

void CDrawSplitterBar::RemoveAll() {
    m_arrFirst.clear();
    m_arrSecond.clear();
}

void CDrawSplitterBar::ClearItems() {
    RemoveAll();
    m_rect.SetRectEmpty();
}

// The pointer is not dereferenced: its low 32 bits are the id, the reverse of IdItem. Duplicates
// are kept.
int CDrawSplitterBar::AppendNeighbour(void* item, bool first) {
    (first ? m_arrFirst : m_arrSecond).push_back(static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(item)));
    return 1;
}

BOOL CDrawSplitterBar::HasNeighbours() const { return !m_arrFirst.empty() || !m_arrSecond.empty(); }

BOOL CDrawSplitterBar::ContainsId(DWORD id, BOOL first) const {
    const std::vector<DWORD>& ids = first ? m_arrFirst : m_arrSecond;
    return std::ranges::find(ids, id) != ids.end();
}

int CDrawSplitterBar::GetNeighbourId(BOOL first) const {
    const std::vector<DWORD>& ids = first ? m_arrFirst : m_arrSecond;
    // The id is returned as a signed int, so an id of 0xFFFFFFFF would read the same as none.
    return ids.empty() ? -1 : static_cast<int>(ids.front());
}

// Ids without a matching child are skipped, so the result can be empty even when HasNeighbours is
// true.
std::vector<CKxBase*> CDrawSplitterBar::FindNeighbours(bool first) const {
    std::vector<CKxBase*> found;
    if (m_pParent == nullptr) return found;
    for (DWORD id : first ? m_arrFirst : m_arrSecond) {
        if (CKxBase* neighbour = m_pParent->FindChild(id)) found.push_back(neighbour);
    }
    return found;
}

// Starts from the bar's own rectangle and widens it into the neighbours. With a bar at 100 to 104,
// a first neighbour from 0 and a second ending at 300, the room is 10 to 290. On failure the
// output rectangle is left untouched.
BOOL CDrawSplitterBar::GetDragClipRect(RECT* rect) {
    CRect room = GetRect();
    for (const CKxBase* neighbour : FindNeighbours(true)) {
        CRect place = neighbour->GetRect();
        Low(room) = std::min(Low(room), Low(place) + kMinNeighbourSize);
    }
    for (const CKxBase* neighbour : FindNeighbours(false)) {
        CRect place = neighbour->GetRect();
        High(room) = std::max(High(room), High(place) - kMinNeighbourSize);
    }
    const HWND window = m_pView ? m_pView->GetSafeHwnd() : HWND();
    if (Low(room) >= High(room) || !window) return FALSE;
    // ClipCursor takes screen coordinates, so the room goes from logical to client to screen
    // units.
    m_pView->LPtoDP(&room);
    POINT corners[2] = {{room.left, room.top}, {room.right, room.bottom}};
    for (POINT& corner : corners) ::ClientToScreen(window, &corner);
    *rect = CRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    return TRUE;
}

void CDrawSplitterBar::RecalcLayout() {
    CRect bar = OrderedRect(m_rect);
    for (CKxBase* neighbour : FindNeighbours(true)) {
        CRect place = neighbour->GetRect();
        // A bar at 100 to 104 ends the first neighbours at 99 and starts the second ones at 105.
        High(place) = Low(bar) - 1;
        neighbour->MoveTo(OrderedRect(place));
    }
    for (CKxBase* neighbour : FindNeighbours(false)) {
        CRect place = neighbour->GetRect();
        Low(place) = High(bar) + 1;
        neighbour->MoveTo(OrderedRect(place));
    }
}

void CDrawSplitterBar::DrawBackground(CDC* dc) { dc->FillSolidRect(&m_rect, kBarColor); }

int CDrawSplitterBar::OnSetCursor(UINT flags, int, int) {
    if (flags != 0 || !IsVisible()) return 0;
    ::SetCursor(GetBarCursor());
    return 1;
}

// The drag: the view's window takes the capture and the cursor is kept in
// the room the neighbours leave; an inverted line follows the cursor
// until the release, a right press or Escape. The bar moves by the last
// offset reached; the repaint after the layout covers the last line.
int CDrawSplitterBar::OnLButtonDown(UINT, int x, int y) {
    CRect clip;
    if (!HasNeighbours() || !GetDragClipRect(&clip)) return 0;
    const int offset = TrackOffset(m_bAcrossX ? x : y, clip);
    if (offset == 0) return 0;
    CRect moved = m_rect;
    // Both edges take the same offset, which keeps the bar's thickness: 38 turns 100 to 104 into
    // 138 to 142.
    Low(moved) += offset;
    High(moved) += offset;
    MoveTo(moved);
    // Reads the bar's rectangle, so it has to follow the move.
    RecalcLayout();
    return 1;
}

// Blocks until the drag ends. The offset is the last position minus the press along the drag axis,
// negative towards the low side and 0 without movement.
int CDrawSplitterBar::TrackOffset(int press, const RECT& clip) {
    const HWND window = m_pView->GetSafeHwnd();
    ::SetCapture(window);
    ::ClipCursor(&clip);
    const HDC hdc = ::GetDC(window);
    CDC dc;
    dc.Attach(hdc);
    CPen pen(PS_SOLID, 1, SplitterLineColor());
    CPen* oldPen = dc.SelectObject(&pen);
    CRect bar = m_rect;
    m_pView->LPtoDP(&bar);
    int offset = 0;
    bool drawn = false;
    int shownAt = 0;
    TrackChartDrag(window, [&](POINT point) {
        const int at = m_bAcrossX ? point.x : point.y;
        offset = at - press;
        // Drawing the same line twice would erase it.
        if (drawn && at == shownAt) return;
        // The two positions differ here, so the parallel lines share no pixels and the old one can
        // be erased after the new one is drawn.
        InvertLine(dc, bar, at);
        if (drawn) InvertLine(dc, bar, shownAt);
        drawn = true;
        shownAt = at;
    });
    // Without a move no repaint follows, so the line goes now.
    if (drawn && offset == 0) InvertLine(dc, bar, shownAt);
    // The capture may already have passed to another window, which must keep it.
    if (::GetCapture() == window) ::ReleaseCapture();
    ::ClipCursor(nullptr);
    // The old pen goes back before the local pen is destroyed, and the detach keeps the CDC
    // destructor from deleting a handle that ReleaseDC must return.
    dc.SelectObject(oldPen);
    dc.Detach();
    ::ReleaseDC(window, hdc);
    return offset;
}

void CDrawSplitterBar::InvertLine(CDC& dc, const CRect& bar, int at) const {
    // R2_NOT inverts the pixels beneath, so a second call at the same position restores them.
    const int oldMix = dc.SetROP2(R2_NOT);
    if (m_bAcrossX) {
        dc.MoveTo(at, bar.top);
        dc.LineTo(at, bar.bottom);
    } else {
        dc.MoveTo(bar.left, at);
        dc.LineTo(bar.right, at);
    }
    dc.SetROP2(oldMix);
}
