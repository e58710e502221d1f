#pragma once
// The two-pane splitter of split pages: two columns (or two rows) laid
// out by the share of the first pane, which a drag updates in style 5.
// One pane can be hidden and shown again with its sizes, or the other
// hidden to give a pane the whole page; a pane can take a fixed size.
// Server answers ("ZEL Comm Data") go on to every view pane.

#include <vector>

#include "shell/CKxSplitterWnd.h"

class ST_SplitterWnd : public CKxSplitterWnd {
    DECLARE_DYNCREATE(ST_SplitterWnd)
public:
    // Flags of FixPaneSize: the width (height) becomes the pane's minimum.
    static constexpr UINT kFixWidth = 0x2000;
    static constexpr UINT kFixHeight = 0x4000;

    ST_SplitterWnd() : ST_SplitterWnd(0, 1) {}
    // An identifying value, and whether the panes are columns.
    ST_SplitterWnd(int value, int columns);

    // The pane of a cell, or null outside the rows and columns.
    CWnd* GetPaneChecked(int row, int col) const { return GetPane(row, col); }
    // Hides the pane of the index when nothing is hidden; shows it again
    // when it is the hidden one.
    void TogglePane(int index);
    // Shows the hidden pane, or else hides the other one.
    void MaximizePane(CWnd* pane);
    BOOL IsHidden(int index) const;
    // With apply (widths): without kFixWidth the pane's column has no
    // minimum; with it (columns) a positive size becomes the minimum, and
    // 0 or less makes the current width the minimum and grows the size by
    // both columns' minimums. Without apply the same for heights with
    // kFixHeight. The parent split view is told too. 1 when the window is
    // a pane.
    int FixPaneSize(CWnd* pane, int* size, UINT flags, BOOL apply);
    // Every row and column loses its size lock (its minimum).
    void ClearLocks();
    // Every row and column to size 0; split view panes reset.
    void ResetPanes();
    // Tells the pane of the cell, when it is a split view, that it was
    // shown or hidden.
    virtual void OnPaneShown(int row, int col);
    virtual void OnPaneHidden(int row, int col);
    // Keeps the sizes of the two panes (nested splitters first).
    void RememberSizes();

    void RecalcLayout() override;
    int LayoutIfNeeded(int keepSizes) override;
    void UpdateRatio() override;

    int GetValue() const { return m_nValue; }
    // Whether the two panes are columns.
    BOOL IsColumns() const { return m_bColumns; }
    // The splitters in the two panes, when they are split again.
    ST_SplitterWnd* m_pNested[2] = {nullptr, nullptr};
    // The page views' values of each pane.
    std::vector<int> m_paneValues[2];

protected:
    void TrackRowSize(int y, int row) override;
    void TrackColumnSize(int x, int col) override;
    void StopTracking(BOOL bAccept) override;
    LRESULT OnCommData(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    std::vector<CRowColInfo>& SplitLines() { return m_bColumns ? m_colInfo : m_rowInfo; }
    int& HiddenIndex() { return m_bColumns ? m_nHiddenCol : m_nHiddenRow; }
    int InsideExtent() const;
    void HidePane(int index);
    void ShowPane(int index);
    // The tracked line's new size, kept between the minimums.
    void TrackLine(std::vector<CRowColInfo>& lines, int count, int position, int line, int inside);
    // The cell of the pane at the index along the split.
    CWnd* PaneAt(int index) const;

    int m_nValue = 0;
    int m_bColumns = 1;
    int m_nHiddenCol = -1;
    int m_nHiddenRow = -1;
    int m_nSavedSize[2] = {-1, -1};
    int m_nSavedMin[2] = {10, 10};
};
