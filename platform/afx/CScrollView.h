#pragma once
// A view larger than its window: SetScrollSizes gives the size of what it
// shows, in the logical units of a mapping mode (MM_TEXT, or a fixed one:
// MM_LOMETRIC to MM_TWIPS), and the amounts a page and a line scroll. The
// view shows a window scroll bar for each direction that does not fit,
// keeps the position inside the range when it is resized, scrolls by the
// bars, the wheel and ScrollToPosition, and prepares its DCs (OnPrepareDC)
// with the mapping mode and the viewport moved by the scroll position.

#include "platform/afx/CView.h"
#include "platform/base/CSize.h"
#include "platform/gdi/GdiConstants.h"

class CScrollView : public CView {
    DECLARE_DYNAMIC(CScrollView)
public:
    // The default page (a tenth of the total) and line (a tenth of the page).
    static const SIZE sizeDefault;

    void SetScrollSizes(int nMapMode, SIZE sizeTotal, const SIZE& sizePage = sizeDefault,
                        const SIZE& sizeLine = sizeDefault);
    CSize GetTotalSize() const { return m_totalLog; }
    // The mapping mode and the sizes in device units (pixels).
    void GetDeviceScrollSizes(int& nMapMode, SIZE& sizeTotal, SIZE& sizePage, SIZE& sizeLine) const;
    // The position of the window's top-left corner in what the view shows,
    // in logical units and in pixels.
    CPoint GetScrollPosition() const;
    CPoint GetDeviceScrollPosition() const;
    // Scrolls so that the logical point is at the top left (kept inside the range).
    void ScrollToPosition(POINT pt);

    void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr) override;
    // nScrollCode: the horizontal SB_ code in the low byte, the vertical
    // one in the high byte (0xFF: none).
    BOOL OnScroll(UINT nScrollCode, UINT nPos, BOOL bDoScroll = TRUE) override;
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;

protected:
    CScrollView() = default;

    // Shows the bars that are needed, with their ranges and pages, and
    // keeps the position inside the range.
    void UpdateBars();

    void OnSize(UINT nType, int cx, int cy);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    int m_nMapMode = MM_TEXT;
    CSize m_totalLog;
    CSize m_totalDev;
    CSize m_pageDev;
    CSize m_lineDev;

    DECLARE_MESSAGE_MAP()

private:
    void ScrollToDevicePosition(POINT ptDev);
    // The largest position of a bar (0 without one).
    int GetScrollLimit(int nBar) const;

    bool m_bInsideUpdate = false;
};
