#pragma once
// The docking toolkit's tool bar: a tool bar in the toolkit's look (a
// shaded face and a dotted gripper) that, when its dock row leaves it too
// little room, shows the buttons that fit and a chevron at its end; the
// chevron drops a menu of the buttons that do not show (each sends its
// command to the frame, as a menu command would) and the "显示/隐藏" list
// of the frame's bars.

#include <vector>

#include "platform/afx/CToolBar.h"
#include "platform/controls/ToolBarConstants.h"

class CExtToolControlBar : public CToolBar {
    DECLARE_DYNAMIC(CExtToolControlBar)
public:
    CExtToolControlBar() = default;

    BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                  DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP | CBRS_GRIPPER,
                  CRect rcBorders = CRect(0, 0, 0, 0), UINT nID = AFX_IDW_TOOLBAR);

    // Whether the bar is shorter than its buttons need, and the buttons
    // that do not show then.
    BOOL HasChevron() const;
    std::vector<int> GetHiddenButtons() const;
    // The chevron (client coordinates: it lies outside the client area).
    CRect GetChevronRect() const;

protected:
    void DrawBorders(CDC* pDC, CRect& rect) override;
    void OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp);
    BOOL OnEraseBkgnd(CDC* pDC);
    void OnLButtonDown(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()

private:
    // The length the buttons need (along the bar).
    int FullLength() const;
    void ShowChevronMenu();

    bool m_bChevron = false;
};
