// Column widths from the column definitions, and the big-font switch.

#include "grid/CKxGridCtrl.h"
#include "platform/afx/CClientDC.h"
#include "platform/gdi/CFont.h"

int CKxGridCtrl::DefinedColumnWidth(int column, GridItem* item) {
    if (!GetSafeHwnd()) return 0;
    CClientDC dc(this);
    const int fixedAverage = AverageCharWidth(dc, GetFixedFont(1));
    if (!item) return GridItem::kWidthWithoutDef * fixedAverage;
    const int average = column < m_fixedColumnCount ? fixedAverage : AverageCharWidth(dc, GetFixedFont(2));
    return item->GetDefWidth() * average;
}

void CKxGridCtrl::SetColumnWidthByField(WORD fieldId) {
    int column = -1;
    GridItem* item = FindColumnItem(fieldId, column);
    if (column < 0 || column >= m_columnCount) return;
    m_columnWidths[column] = DefinedColumnWidth(column, item);
}

void CKxGridCtrl::SetColumnWidthFromDef(int column) {
    if (column < 0 || column >= m_columnCount) return;
    GridItem* item = GetHeaderItem(column);
    m_columnWidths[column] = DefinedColumnWidth(column, item) + (item ? 1 : 0);
}

void CKxGridCtrl::ToggleBigFont() {
    m_flags ^= kBigFont;
    IsBigFontMode(static_cast<int>(m_flags));
    if (!GetSafeHwnd()) return;
    {
        CClientDC dc(this);
        CFont* previous = dc.SelectObject(GetFixedFont(2));
        m_defaultRowHeight = dc.GetTextExtent("A").cy + 4;
        dc.SelectObject(previous);
    }
    SetRowHeights(m_defaultRowHeight, 0, m_rowCount);
    if (m_paged && RecalcClientRect()) {
        SetPagedRowCount(m_pagedTotal, GetFocusDataRow(), 0);
        OnPageChanged();
    }
    UpdateScrollBars();
}
