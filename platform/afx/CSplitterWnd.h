#pragma once
// A splitter window: a child window divided into rows and columns of
// panes (up to 16 each) with bars between them that the user drags.
//
// CreateStatic makes the window with a fixed number of rows and columns;
// CreateView fills one cell with a view (pane ids AFX_IDW_PANE_FIRST +
// row * 16 + column). A pane may itself be a splitter, created with its
// cell's id. Each row and column has an ideal size, a minimum and the
// current size the last layout gave it (-1 before the first):
// RecalcLayout, also run when the window is sized, lays them out one
// after another with the bar gap between neighbours, each at its ideal
// size and the last taking the rest; a pane that would be smaller than
// its minimum gets no room at all (the first keeps what there is), and
// the room it leaves goes to the one before it.
//
// The member sizes say how the bars look: m_cxSplitter wide, drawn
// m_cxBorderShare into a gap of m_cxSplitterGap, with a border of
// m_cxBorder around the panes (and the same in y). OnDrawSplitter draws
// each bar, crossing and pane border (the standard look through
// plat::LookPainter); without a DC it invalidates the part.
//
// The bars: HitTest names what lies under a point (row bars 101-115,
// column bars 201-215, crossings 301-525 = 301 + row bar * 15 + column
// bar). Pressing the left button on one tracks it: an inverted tracker
// (two at a crossing) drawn by XOR through the window DC follows the
// mouse within the limits of the panes it divides, and the release
// resizes the panes (TrackRowSize, TrackColumnSize) and lays them out;
// Escape or losing the capture cancels and leaves every pixel as it
// was. DoKeyboardSplit tracks the first bar from the keyboard: the arrow
// keys move it 16 pixels (1 with Ctrl), Enter sets it, Escape cancels.
//
// Panes are activated through the frame: a view pane becomes the frame's
// active view. ActivateNext moves on to the next pane in row order (the
// previous one with bPrev), into and out of nested splitters, and from
// the last pane back to the first. Rows and columns can be hidden and
// shown again: a hidden one keeps its panes (hidden, numbered past the
// last row or column) and sizes until it is shown.

#include <vector>

#include "platform/afx/CommandIds.h"
#include "platform/afx/CWnd.h"

class CView;
struct CRuntimeClass;

class CSplitterWnd : public CWnd {
    DECLARE_DYNAMIC(CSplitterWnd)
public:
    // What OnDrawSplitter draws. Split boxes belong to splitters that
    // make their panes themselves, which these are not; they look like bars.
    enum ESplitType { splitBox = 0, splitBar = 1, splitIntersection = 2, splitBorder = 3 };
    // HitTest's codes: none, a bar between rows (101 is below row 0), a bar
    // between columns, and where two cross.
    enum HitTestValue {
        noHit = 0,
        vSplitterBar1 = 101,
        vSplitterBar15 = 115,
        hSplitterBar1 = 201,
        hSplitterBar15 = 215,
        splitterIntersection1 = 301,
        splitterIntersection225 = 525
    };
    // The sizes of a row or column.
    struct CRowColInfo {
        int nMinSize = 0;
        int nIdealSize = 0;
        int nCurSize = -1;
    };
    static constexpr int kMaxPanes = 16;

    // FALSE when the window exists, the counts are not 1 to 16 or the
    // window cannot be made.
    virtual BOOL CreateStatic(CWnd* pParentWnd, int nRows, int nCols, DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                              UINT nID = AFX_IDW_PANE_FIRST);
    // Creates the view class in an empty cell and makes sizeInit the
    // ideal size of its row and column. Without a context the view joins
    // the document of the active pane and gets WM_INITIALUPDATE.
    virtual BOOL CreateView(int row, int col, CRuntimeClass* pViewClass, SIZE sizeInit, CCreateContext* pContext);

    int GetRowCount() const { return m_nRows; }
    int GetColumnCount() const { return m_nCols; }
    // The current size and the minimum; both 0 for a row or column that
    // is not there.
    void GetRowInfo(int row, int& cyCur, int& cyMin) const;
    void GetColumnInfo(int col, int& cxCur, int& cxMin) const;
    // The ideal size and the minimum (negative values count as 0); they
    // take effect at the next RecalcLayout.
    void SetRowInfo(int row, int cyIdeal, int cyMin);
    void SetColumnInfo(int col, int cxIdeal, int cxMin);

    // The pane of a cell; null outside the rows and columns shown.
    CWnd* GetPane(int row, int col) const;
    // Whether the window is a pane of a shown cell; its row and column.
    BOOL IsChildPane(const CWnd* pWnd, int* pRow, int* pCol) const;
    int IdFromRowCol(int row, int col) const { return static_cast<int>(AFX_IDW_PANE_FIRST) + row * kMaxPanes + col; }
    virtual void RecalcLayout();

    // Hiding takes a row or column out (FALSE when it is the only one or
    // not there); showing puts the one hidden last back at the index
    // (FALSE when none is hidden). The active pane, when hidden, passes to
    // the pane that takes its place.
    BOOL HideRow(int row);
    BOOL ShowRow(int row);
    BOOL HideColumn(int col);
    BOOL ShowColumn(int col);

    // The frame's active view, or else the window with the focus, when it
    // is a pane of this splitter; null otherwise.
    virtual CWnd* GetActivePane(int* pRow = nullptr, int* pCol = nullptr);
    // Activates pWnd, or else the pane of the cell: a view becomes the
    // frame's active view, any other window gets the focus, and a nested
    // splitter activates its first pane.
    virtual void SetActivePane(int row, int col, CWnd* pWnd = nullptr);
    // Whether there is another pane to move to.
    virtual BOOL CanActivateNext(BOOL bPrev = FALSE);
    virtual void ActivateNext(BOOL bPrev = FALSE);
    // Starts tracking the first bar (the first crossing when there are
    // rows and columns) from the keyboard; FALSE without bars.
    virtual BOOL DoKeyboardSplit();

    virtual int HitTest(CPoint pt) const;
    virtual void OnDrawSplitter(CDC* pDC, ESplitType nType, const CRect& rect);
    // Inverts the tracker rectangle (client coordinates) through the
    // window DC, over the panes too; inverting again restores it.
    virtual void OnInvertTracker(const CRect& rect);

protected:
    // The client area less the borders.
    virtual void GetInsideRect(CRect& rect) const;
    // The tracker of a row or column bar at the bar's place; narrows
    // m_rectLimit to the places the bar may go.
    virtual void GetHitRect(int ht, CRect& rectHit);
    // Tracks the bar or crossing: the point where the mouse was for the
    // message being handled keeps its place on the tracker.
    virtual void StartTracking(int ht);
    // Releases the capture, erases the trackers and, when bAccept, resizes
    // and lays out; the pane active before is activated again.
    virtual void StopTracking(BOOL bAccept);
    // The bar below a row (right of a column) was let go at y (x) in
    // client coordinates: the ideal size becomes the row's new size, or 0
    // when that is below its minimum.
    virtual void TrackRowSize(int y, int row);
    virtual void TrackColumnSize(int x, int col);
    // Draws (or, without a DC, invalidates) the bars that begin within
    // the inside size, the crossings and the pane borders.
    void DrawAllSplitBars(CDC* pDC, int cxInside, int cyInside);

    void OnPaint();
    void OnSize(UINT nType, int cx, int cy);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnCancelMode();
    void OnCaptureChanged(CWnd* pWnd);
    // A class without double clicks: every press on a bar starts a drag,
    // however soon it follows another.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    int m_nMaxRows = 0;
    int m_nMaxCols = 0;
    int m_nRows = 0;
    int m_nCols = 0;
    // The sizes of the rows and columns, those hidden at the end.
    std::vector<CRowColInfo> m_rowInfo;
    std::vector<CRowColInfo> m_colInfo;

    int m_cxSplitter = 6;
    int m_cySplitter = 6;
    int m_cxBorderShare = 0;
    int m_cyBorderShare = 0;
    int m_cxSplitterGap = 6;
    int m_cySplitterGap = 6;
    int m_cxBorder = 0;
    int m_cyBorder = 0;

    // Tracking: the bar (m_htTrack), its tracker and, at a crossing, the
    // column bar's in m_rectTracker2; the limits of the tracker's top
    // left corner, and the offset from the mouse to it.
    BOOL m_bTracking = FALSE;
    BOOL m_bTracking2 = FALSE;
    int m_htTrack = noHit;
    CPoint m_ptTrackOffset;
    CRect m_rectLimit;
    CRect m_rectTracker;
    CRect m_rectTracker2;

    DECLARE_MESSAGE_MAP()

private:
    // The frame's active view, or else the window with the focus.
    CWnd* ActiveWindow() const;
    // The pane holding the window (the window itself or the nested
    // splitter around it); null when it is in no pane.
    CWnd* PaneHolding(CWnd* pWnd, int* pRow, int* pCol) const;
    // Activates the first pane (the last with bLast), inside nested
    // splitters too.
    void ActivateEdge(BOOL bLast);
    // Activates the cell's pane, or the edge of the splitter in it.
    void ActivateCell(int row, int col, BOOL bLast);
    CRect PaneRect(int row, int col) const;
    // Moves a row (or column) with its panes and sizes from one index to
    // another, renumbering the panes between.
    void MoveLine(bool columns, int from, int to);
    BOOL HideLine(bool columns, int index);
    BOOL ShowLine(bool columns, int index);
    // Moves a tracker by the offset when it changes.
    void MoveTracker(CRect& tracker, int dx, int dy);
    // StopTracking, with the capture change it causes ignored.
    void EndTracking(BOOL bAccept);

    bool m_bStopping = false;
};
