#pragma once
// A bar between two controls of a dialog that the user drags to share the
// room between them. Not a window: the dialog keeps one, has its Init name
// the dialog and the two controls, forwards its left press, moves and
// release here, and resizes the controls when it gets message 2025
// (kSplitterMoved: wParam 1 for a bar moved sideways by lParam pixels, 0
// for one moved up or down), usually with MoveSplitControl. An inverted
// bar shows where it goes while it is dragged.

#include "platform/base/CPoint.h"
#include "platform/base/CRect.h"
#include "platform/base/Handle.h"

class CWnd;

inline constexpr UINT kSplitterMoved = 2025;

class CDlgSplitter {
public:
    // Bit 0 of the orientation: the controls stand side by side and the
    // bar moves sideways; 2, the default, stacks them.
    static constexpr int kSideBySide = 1;

    explicit CDlgSplitter(int nOrientation = 2);
    virtual ~CDlgSplitter();
    CDlgSplitter(const CDlgSplitter&) = delete;
    CDlgSplitter& operator=(const CDlgSplitter&) = delete;

    void SetFirst(CWnd* pWnd) { m_pFirst = pWnd; }
    void SetSecond(CWnd* pWnd) { m_pSecond = pWnd; }
    void SetOwner(CWnd* pWnd) { m_pOwner = pWnd; }

    // The dialog's messages, points in its client coordinates; TRUE when
    // the splitter took the press.
    virtual BOOL OnMouseMove(UINT nFlags, POINT* pPoint, CWnd* pOwner);
    virtual BOOL OnLButtonUp(UINT nFlags, POINT* pPoint, CWnd* pOwner);
    virtual BOOL OnLButtonDown(UINT nFlags, POINT* pPoint, CWnd* pOwner);
    // Names the owner and the controls; TRUE when all their windows exist.
    virtual BOOL Init() = 0;
    // Inverts the rectangle on the owner (twice leaves it as it was).
    virtual void DrawTracker(RECT* pRect);
    // The bar between the controls in the owner's client coordinates.
    virtual BOOL GetBarRect(RECT* pRect);

    // Moves one edge of the control by nDelta (1: right or bottom, 0:
    // left or top, 2: the whole control), sideways when bAlongX.
    void MoveSplitControl(CWnd* pControl, int nDelta, int nEdge, BOOL bAlongX);

    BOOL IsTracking() const { return m_bTracking; }
    const CRect& GetTrackerRect() const { return m_rcTracker; }

protected:
    CWnd* m_pFirst = nullptr;
    CWnd* m_pSecond = nullptr;
    int m_nOrientation;
    CWnd* m_pOwner = nullptr;
    BOOL m_bTracking = FALSE;
    CPoint m_ptStart{-1, -1};
    CPoint m_ptLast{-1, -1};
    int m_nGapX = 0;
    int m_nGapY = 0;
    HCURSOR m_hCursor;
    CRect m_rcTracker;

private:
    bool SideBySide() const { return (m_nOrientation & kSideBySide) != 0; }
    bool Ready() const;
    // The moving coordinate of the point kept twice the gap inside the
    // owner's client area.
    CPoint Clamped(POINT point) const;
};
