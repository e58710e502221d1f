#pragma once
// A dock site: the control bar along one edge of a frame (ids
// AFX_IDW_DOCKBAR_TOP to _BOTTOM, made by CFrameWnd::EnableDocking) that
// holds the bars docked there, in rows. Each bar keeps its place along
// its row where it was dropped, pushed on by the bars before it and back
// to fit; a row is as thick as its thickest bar. Resizable bars
// (CExtControlBar) of a row share the length the fixed bars leave, each
// in proportion to the length it asks for. Without visible bars the site
// takes no room. The floating frame of a floating bar has a dock bar of
// its own (AFX_IDW_DOCKBAR_FLOAT) that holds that bar alone.
//
// The site paints the toolkit's dock background, unless the background
// hook (a program's skin) paints it.

#include <functional>
#include <vector>

#include "platform/afx/CControlBar.h"
#include "platform/afx/CommandIds.h"

class CDC;

class CDockBar : public CControlBar {
    DECLARE_DYNAMIC(CDockBar)
public:
    // Paints a dock site's client area; true when it did.
    using BackgroundHook = std::function<bool(CDC& dc, const CRect& rect)>;

    explicit CDockBar(BOOL bFloating = FALSE);

    BOOL m_bFloating;

    // A visible child of the frame along the edge of dwStyle's CBRS_ALIGN_.
    BOOL Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID);
    BOOL IsDockBar() const override { return TRUE; }
    // A dock site leaves its bars' messages to them.
    BOOL PreTranslateMessage(MSG*) override { return FALSE; }

    // Docks the bar here: in the row under lpRect's middle and at its
    // start (screen coordinates), or in a row of its own after the others.
    void DockControlBar(CControlBar* pBar, LPCRECT lpRect = nullptr);
    // Takes the bar out; a floating site whose last bar leaves destroys its
    // frame.
    BOOL RemoveControlBar(CControlBar* pBar);
    // The bars by rows: each row's bars in order.
    std::vector<std::vector<CControlBar*>> GetRows() const;
    // The bars of pBar's row.
    std::vector<CControlBar*> RowOf(const CControlBar* pBar) const;
    // Docks the bars anew, row by row; a bar keeps its place along the row
    // when it is given (client coordinates of the site).
    struct Placement {
        CControlBar* bar;
        int along = 0;
    };
    void SetRows(const std::vector<std::vector<Placement>>& rows);

    // The hook for every dock site of the program; an empty one removes it.
    static void SetBackgroundHook(BackgroundHook hook);

    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

protected:
    void OnDestroy();
    BOOL OnEraseBkgnd(CDC* pDC);
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    struct Slot {
        CControlBar* bar;
        // Where the bar wants to start along the row.
        int along = 0;
    };
    using Row = std::vector<Slot>;

    bool Horizontal() const;
    // The size a bar asks for here.
    CSize BarSize(CControlBar* pBar) const;
    // Places every visible bar along `length`; the rows' total thickness.
    int Layout(int length, bool move);
    int LayoutRow(Row& row, int top, int length, bool move);
    void Attach(CControlBar* pBar);
    void DropEmptyRows();

    std::vector<Row> m_rows;
    // Each row's start and end across the site after the last layout.
    std::vector<std::pair<int, int>> m_rowSpans;
    bool m_bDestroying = false;
};
