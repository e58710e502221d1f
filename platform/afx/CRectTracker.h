#pragma once
// A rectangle the user moves or resizes with the mouse: drawn as an
// inverted frame one pixel outside it with eight square handles, hit
// tested by handle, edge or inside, and tracked in a modal mouse loop
// that shows the rectangle as an inverted frame while it changes. The
// cursors follow the handle under the mouse.
//
//   CRectTracker tracker(&rect, CRectTracker::solidLine | CRectTracker::resizeInside);
//   if (tracker.HitTest(point) != CRectTracker::hitNothing) tracker.Track(this, point, TRUE);

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/WinTypes.h"

class CDC;
class CWnd;

class CRectTracker {
public:
    enum StyleFlags : UINT {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };
    static constexpr int kDefaultHandleSize = 7;

    CRectTracker();
    CRectTracker(LPCRECT rect, UINT style);
    virtual ~CRectTracker() = default;

    // The frame (inverted, one pixel outside m_rect) and, when resizing is
    // offered, the handles: black squares with inverted outlines.
    void Draw(CDC* dc) const;
    // The handle's rectangle (0-7), by the normalised rectangle.
    CRect GetHandleRect(int handle) const;
    // For WM_SETCURSOR: the cursor of what lies under the mouse in the
    // window's client area; FALSE (nothing set) off the tracker or outside
    // the client area.
    BOOL SetCursor(CWnd* wnd, UINT hitTestCode) const;
    // A handle, hitMiddle inside, hitNothing outside or for an empty rectangle.
    int HitTest(CPoint point) const;
    // The hit as it is once m_rect, which may be inverted, is normalised.
    int NormalizeHit(int hit) const;
    // Moves or resizes m_rect by the mouse (captured for the window) from
    // the press at point until the left button goes up: TRUE then, with
    // m_rect normalised. Escape or the right button restore m_rect: FALSE.
    // Without allowInvert an edge stops at the opposite one (m_sizeMin).
    BOOL Track(CWnd* wnd, CPoint point, BOOL allowInvert = FALSE);

    CRect m_rect;
    CSize m_sizeMin{1, 1};
    int m_nHandleSize = kDefaultHandleSize;
    UINT m_nStyle = 0;

private:
    bool HasHandles() const { return (m_nStyle & (resizeInside | resizeOutside)) != 0; }
    BOOL TrackHandle(int hit, CWnd* wnd, CPoint point, BOOL allowInvert);
    // The rectangle the press on the hit gives with the mouse moved by delta.
    CRect Moved(const CRect& start, int hit, CSize delta, BOOL allowInvert) const;
    static void InvertFrame(CDC& dc, const CRect& rect);
};
