/*
 * Sets up a grid with a single date column and marks only its top left cell.
 */
#include "grid/CGridRightPlacing.h"

IMPLEMENT_DYNCREATE(CGridRightPlacing, CGridRightBase)

void CGridRightPlacing::OnColumnsChanged(const CString& scheme) {
    // The old columns go first, so repeated calls do not pile up date columns.
    DeleteColumnItems(-1, -1);
    AddFieldColumn(kDateField);
    CGridRightBase::OnColumnsChanged(scheme);
}

BOOL CGridRightPlacing::IsMarkCell(CDC* dc, int row, int column, const CRect& rect, const GridItem& item,
                                   GridItem* columnItem) {
    (void)dc, (void)rect, (void)item, (void)columnItem;
    return row == 0 && column == 0 ? TRUE : FALSE;
}
