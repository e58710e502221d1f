/*
 * Draws, hit tests and drags a rectangle, showing changes by inverting pixels so that a second
 * inversion of the same frame takes it away. Track hit tests the press and passes the hit to
 * TrackHandle, whose message loop recomputes m_rect through Moved until the drag ends or is
 * cancelled. Hit codes index kTrackerEdges, which tells Moved which edges follow the mouse and
 * lets NormalizeHit find the code of a mirrored hit. Drawing and hit testing use a normalised
 * copy, as m_rect itself may be inverted.
 */
#include "platform/afx/CRectTracker.h"

#include <algorithm>
#include <array>

#include "platform/afx/CClientDC.h"
#include "platform/afx/CWnd.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/IconApi.h"
#include "platform/win/CursorApi.h"
#include "platform/win/HookApi.h"
#include "platform/win/InputApi.h"
#include "platform/win/MessageApi.h"
#include "platform/win/VirtualKeys.h"
#include "platform/win/WinMessages.h"

namespace {

// The message filter code of the tracking loop.
constexpr int kTrackerLoopFilter = 4096 + 3;
constexpr UINT kTrackerClientHit = 1;  // HTCLIENT

// Which edges a hit moves: left, top, right, bottom.
struct MovedEdges {
    bool left;
    bool top;
    bool right;
    bool bottom;
};
// Indexed by the hit code, so the rows must stay in the order of TrackerHit, 0 to 8.
constexpr std::array<MovedEdges, 9> kTrackerEdges{{
    {true, true, false, false},    // top left
    {false, true, true, false},    // top right
    {false, false, true, true},    // bottom right
    {true, false, false, true},    // bottom left
    {false, true, false, false},   // top
    {false, false, true, false},   // right
    {false, false, false, true},   // bottom
    {true, false, false, false},   // left
    {true, true, true, true},      // middle
}};

// The default serves hitMiddle; SetCursor has already returned for hitNothing.
LPCSTR TrackerCursor(int hit) {
    switch (hit) {
    case CRectTracker::hitTopLeft:
    case CRectTracker::hitBottomRight: return IDC_SIZENWSE;
    case CRectTracker::hitTopRight:
    case CRectTracker::hitBottomLeft: return IDC_SIZENESW;
    case CRectTracker::hitTop:
    case CRectTracker::hitBottom: return IDC_SIZENS;
    case CRectTracker::hitLeft:
    case CRectTracker::hitRight: return IDC_SIZEWE;
    default: return IDC_SIZEALL;
    }
}

}  // namespace

CRectTracker::CRectTracker() = default;

// The rectangle is copied from the pointer, which must not be null.
CRectTracker::CRectTracker(LPCRECT rect, UINT style) : m_rect(*rect), m_nStyle(style) {}

CRect CRectTracker::GetHandleRect(int handle) const {
    CRect rect = m_rect;
    rect.NormalizeRect();
    const int size = m_nHandleSize;
    // Outside handles sit beyond the edges, inside ones within them.
    const int outside = (m_nStyle & resizeOutside) != 0 ? size : 0;
    // With left 10, right 110 and size 7, the columns start at 10, 56 and 103 for inside handles,
    // and at 3, 56 and 110 for outside ones.
    const int x[3] = {rect.left - outside, (rect.left + rect.right - size) / 2, rect.right - size + outside};
    const int y[3] = {rect.top - outside, (rect.top + rect.bottom - size) / 2, rect.bottom - size + outside};
    static constexpr std::array<std::array<int, 2>, 8> kColumnRow{
        {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}}};
    // The handle picks a column and a row, so it must be 0 to 7: handle 5 (right) gives column 2,
    // row 1.
    const auto& [column, row] = kColumnRow[static_cast<std::size_t>(handle)];
    return CRect(x[column], y[row], x[column] + size, y[row] + size);
}

void CRectTracker::InvertFrame(CDC& dc, const CRect& rect) {
    // The side strips leave out the top and bottom rows. A corner inverted by two strips would
    // return to its old colour and leave a gap.
    const CRect edges[4] = {{rect.left, rect.top, rect.right, rect.top + 1},
                            {rect.left, rect.bottom - 1, rect.right, rect.bottom},
                            {rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1},
                            {rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1}};
    for (const CRect& edge : edges) {
        if (!edge.IsRectEmpty()) dc.InvertRect(&edge);
    }
}

void CRectTracker::Draw(CDC* dc) const {
    CRect rect = m_rect;
    rect.NormalizeRect();
    if (dc == nullptr || rect.IsRectEmpty()) return;
    // InvertFrame draws just within the rectangle it gets, so growing by one pixel puts the frame
    // outside m_rect.
    rect.InflateRect(1, 1);
    InvertFrame(*dc, rect);
    if (!HasHandles()) return;
    for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
        CRect square = GetHandleRect(handle);
        // The fill replaces pixels instead of inverting them, so a second Draw does not remove the
        // handles.
        dc->FillSolidRect(&square, RGB(0, 0, 0));
        square.InflateRect(1, 1);
        InvertFrame(*dc, square);
    }
}

int CRectTracker::HitTest(CPoint point) const {
    CRect rect = m_rect;
    rect.NormalizeRect();
    if (rect.IsRectEmpty()) return hitNothing;
    if (HasHandles()) {
        // Handles go before the inside because resizeInside puts them within the rectangle.
        // Corners have the lowest codes and win where handles of a small rectangle overlap.
        for (int handle = hitTopLeft; handle <= hitLeft; ++handle) {
            if (GetHandleRect(handle).PtInRect(point)) return handle;
        }
    }
    return rect.PtInRect(point) ? hitMiddle : hitNothing;
}

// Swaps the moved edges on each inverted axis and looks up the code with that result. With left
// 100 and right 20, hitTopLeft (left, top) becomes right and top, which is hitTopRight. hitMiddle
// and hitNothing come back unchanged.
int CRectTracker::NormalizeHit(int hit) const {
    if (hit < hitTopLeft || hit > hitLeft) return hit;
    const bool flipX = m_rect.right < m_rect.left;
    const bool flipY = m_rect.bottom < m_rect.top;
    MovedEdges edges = kTrackerEdges[static_cast<std::size_t>(hit)];
    if (flipX) std::swap(edges.left, edges.right);
    if (flipY) std::swap(edges.top, edges.bottom);
    for (int other = hitTopLeft; other <= hitLeft; ++other) {
        const MovedEdges& candidate = kTrackerEdges[static_cast<std::size_t>(other)];
        if (candidate.left == edges.left && candidate.top == edges.top && candidate.right == edges.right &&
            candidate.bottom == edges.bottom) {
            return other;
        }
    }
    return hit;
}

BOOL CRectTracker::SetCursor(CWnd* wnd, UINT hitTestCode) const {
    if (wnd == nullptr || hitTestCode != kTrackerClientHit) return FALSE;
    CPoint point;
    ::GetCursorPos(&point);
    // The cursor position is in screen coordinates, m_rect in client ones.
    wnd->ScreenToClient(&point);
    const int hit = NormalizeHit(HitTest(point));
    if (hit == hitNothing) return FALSE;
    ::SetCursor(::LoadCursor(HINSTANCE(), TrackerCursor(hit)));
    return TRUE;
}

// The hit is used as an index and must be 0 to 8; Track turns hitNothing (-1) away first.
CRect CRectTracker::Moved(const CRect& start, int hit, CSize delta, BOOL allowInvert) const {
    const MovedEdges& edges = kTrackerEdges[static_cast<std::size_t>(hit)];
    CRect rect = start;
    if (edges.left) rect.left += delta.cx;
    if (edges.top) rect.top += delta.cy;
    if (edges.right) rect.right += delta.cx;
    if (edges.bottom) rect.bottom += delta.cy;
    // A move shifts all four edges alike and keeps the size, so it needs no limit.
    if (allowInvert || hit == hitMiddle) return rect;
    // An edge stops short of the opposite one.
    if (edges.left) rect.left = std::min(rect.left, rect.right - m_sizeMin.cx);
    // Only the dragged edge gives way: with left 10, right 50 and a minimum of 1, dragging the
    // right edge by -60 gives -10, which is raised to 11.
    if (edges.right) rect.right = std::max(rect.right, rect.left + m_sizeMin.cx);
    if (edges.top) rect.top = std::min(rect.top, rect.bottom - m_sizeMin.cy);
    if (edges.bottom) rect.bottom = std::max(rect.bottom, rect.top + m_sizeMin.cy);
    return rect;
}

BOOL CRectTracker::TrackHandle(int hit, CWnd* wnd, CPoint point, BOOL allowInvert) {
    // Kept both as the base for every mouse move and as the rectangle to restore on cancelling.
    const CRect start = m_rect;
    CClientDC dc(wnd);
    // The frame shown while the rectangle changes; inverting it again
    // takes it away.
    CRect shown = start;
    shown.NormalizeRect();
    bool drawn = false;
    const auto show = [&](const CRect& rect) {
        // The old frame must go before shown changes, since it can be erased only at the place
        // where it was drawn.
        if (drawn) InvertFrame(dc, shown);
        shown = rect;
        shown.NormalizeRect();
        InvertFrame(dc, shown);
        drawn = true;
    };
    // With the capture, moves and the button release reach the window even when the mouse is
    // outside it.
    wnd->SetCapture();
    BOOL done = FALSE;
    bool tracking = true;
    MSG msg{};
    // Losing the capture also ends the loop; done is still FALSE then, so it counts as cancelling.
    while (tracking && CWnd::GetCapture() == wnd) {
        // GetMessage returns 0 for WM_QUIT. The message is posted again with its exit code so that
        // the outer message loop ends too.
        if (!::GetMessage(&msg, HWND(), 0, 0)) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // A nonzero result means a message filter hook has dealt with the message.
        if (::CallMsgFilter(&msg, kTrackerLoopFilter)) continue;
        switch (msg.message) {
        case WM_MOUSEMOVE: {
            CPoint at(msg.pt);
            wnd->ScreenToClient(&at);
            // The offset is taken from the press, not from the last move, so limits applied on the
            // way do not add up. The press point must be in client coordinates.
            m_rect = Moved(start, hit, at - point, allowInvert);
            show(m_rect);
            break;
        }
        case WM_LBUTTONUP:
            // The release does not compute the rectangle again; the one from the last mouse move
            // stands.
            done = TRUE;
            tracking = false;
            break;
        case WM_RBUTTONDOWN: tracking = false; break;
        case WM_KEYDOWN:
            // Other keys are dropped while tracking.
            if (msg.wParam == VK_ESCAPE) tracking = false;
            break;
        default: ::DispatchMessage(&msg);
        }
    }
    // Runs on every way out of the loop, so no frame stays on the screen.
    if (drawn) InvertFrame(dc, shown);
    ::ReleaseCapture();
    if (!done) {
        m_rect = start;
        return FALSE;
    }
    // Dragging the left edge of 10 to 50 by 60 with allowInvert leaves 70 to 50, which becomes 50
    // to 70.
    m_rect.NormalizeRect();
    return TRUE;
}

BOOL CRectTracker::Track(CWnd* wnd, CPoint point, BOOL allowInvert) {
    const int hit = HitTest(point);
    if (wnd == nullptr || hit == hitNothing) return FALSE;
    return TrackHandle(hit, wnd, point, allowInvert);
}

