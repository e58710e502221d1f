#pragma once
// The option board's report: a list that draws every cell itself, each
// with its own colours, bold flag and image (drawn at the cell's right),
// the text on one line in its column's alignment. A dotted blue line runs
// under every second row; an empty list asks the user to choose what to
// show. Horizontal scrolling tells the owner (or parent) with WM_NOTIFY
// code kScrolledNotify, so that it can move what it lays out over the
// columns. The rows are added and removed only through InsertRow and
// DeleteAllRows, which keep the cells in step.

#include <memory>
#include <vector>

#include "platform/afx/CListCtrl.h"
#include "platform/gdi/CFont.h"
#include "widgets/CPmwHeaderCtrl.h"

class CDC;

// One cell's look.
struct PmwCell {
    BYTE flags = 1;
    BYTE bold = 0;
    int image = -1;
    COLORREF text = 0;
    COLORREF background = 0;
};

class CPmwReportList : public CListCtrl {
public:
    static constexpr UINT kScrolledNotify = 1025;
    static constexpr char kEmptyText[] = "请选择显示记录.";
    static constexpr COLORREF kRowLine = RGB(10, 0, 255);

    CPmwReportList();
    ~CPmwReportList() override;

    // Puts the flat header on the list's header.
    BOOL SubclassHeader();
    CPmwHeaderCtrl& Header() { return m_header; }
    // A row at the end, its cells in the default colours; its index.
    int InsertRow(const CString& text);
    void DeleteAllRows();
    // Null outside the rows and their columns.
    PmwCell* Cell(int item, int column);
    // The value with that many decimals ("%.2f", "%.f") as the cell's
    // text; the cell is drawn again.
    void SetItemNumber(int item, int column, float value, int decimals);
    // The colours of the first cell of rows made from now on.
    void SetDefaultColours(COLORREF text, COLORREF background);

protected:
    void OnCustomDraw(NMHDR* pNMHDR, LRESULT* pResult);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CRect CellRect(int item, int column) const;
    void DrawRow(CDC& dc, int item);
    void DrawEmptyText(CDC& dc);
    CFont* BoldFont(CDC& dc);

    std::vector<std::vector<PmwCell>> m_cells;
    CPmwHeaderCtrl m_header;
    COLORREF m_defaultText;
    COLORREF m_defaultBackground;
    std::unique_ptr<CFont> m_boldFont;
};
