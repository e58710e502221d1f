// Column widths from the column definitions, and the big-font switch.

#include "grid/CKxGridCtrl.h"
#include "platform/afx/CClientDC.h"
#include "platform/gdi/CFont.h"

// The result is in pixels: the item's width in characters times the average character width,
// measured in font 1 for fixed columns and font 2 for the others. Without a window there is no DC
// to measure with, so it is 0.
int CKxGridCtrl::DefinedColumnWidth(int column, GridItem* item) {
    if (!GetSafeHwnd()) return 0;
    CClientDC dc(this);
    const int fixedAverage = AverageCharWidth(dc, GetFixedFont(1));
    if (!item) return GridItem::kWidthWithoutDef * fixedAverage;
    const int average = column < m_fixedColumnCount ? fixedAverage : AverageCharWidth(dc, GetFixedFont(2));
    return item->GetDefWidth() * average;
}

void CKxGridCtrl::SetColumnWidthByField(WORD fieldId) {
    // If the lookup leaves this at -1, the range check stops a write outside m_columnWidths.
    int column = -1;
    GridItem* item = FindColumnItem(fieldId, column);
    if (column < 0 || column >= m_columnCount) return;
    m_columnWidths[column] = DefinedColumnWidth(column, item);
}

void CKxGridCtrl::SetColumnWidthFromDef(int column) {
    if (column < 0 || column >= m_columnCount) return;
    GridItem* item = GetHeaderItem(column);
    // A column with an item gets one pixel more: 8 characters of 7 pixels give 57.
    m_columnWidths[column] = DefinedColumnWidth(column, item) + (item ? 1 : 0);
}

int CKxGridCtrl::BodyLineHeight(CDC& dc) const {
    CFont* previous = dc.SelectObject(GetFixedFont(2));
    const int height = dc.GetTextExtent("A").cy + kFontRowMargin;
    dc.SelectObject(previous);
    return height;
}

void CKxGridCtrl::FitRowsToBodyFont(CDC& dc) {
    if (m_bodyFontItem == kBodyFontItem || (m_flags & kBigFont)) return;
    const int height = BodyLineHeight(dc);
    if (height == m_defaultRowHeight) return;
    m_defaultRowHeight = height;
    // Starting after the fixed rows leaves the header heights alone; ToggleBigFont resizes those
    // too.
    if (m_rowCount > m_fixedRowCount) SetRowHeights(height, m_fixedRowCount, m_rowCount);
    UpdateScrollBars();
}

void CKxGridCtrl::ToggleBigFont() {
    m_flags ^= kBigFont;
    IsBigFontMode(static_cast<int>(m_flags));
    if (!GetSafeHwnd()) return;
    {
        CClientDC dc(this);
        m_defaultRowHeight = BodyLineHeight(dc);
    }
    SetRowHeights(m_defaultRowHeight, 0, m_rowCount);
    // The new height changes how many rows fit, so a paged grid is paged again around the focused
    // data row.
    if (m_paged && RecalcClientRect()) {
        SetPagedRowCount(m_pagedTotal, GetFocusDataRow(), 0);
        OnPageChanged();
    }
    UpdateScrollBars();
}
