#pragma once
// The list whose rows the settings dialogs reorder by dragging
// (indicators, columns, fields). A row's item data points to the owner's
// record, a DragListRow, whose label the row shows; the owning dialog
// (its parent, a CDragListOwner) hears of double clicks (kinds 1 and 3)
// and of the selection leaving a row (kind 2). Kind 3 rows show image 12
// of the display settings' images before their label.

#include "platform/afx/CDragListBox.h"

// The record behind a row; owners derive theirs from it.
struct DragListRow {
    int nKey = 0;
    CString strLabel;
};

class CDragListBoxEx : public CDragListBox {
public:
    CDragListBoxEx();
    ~CDragListBoxEx() override;

    // A drop on another row moves the dragged one there (a row dropped on
    // row 3 from above lands at index 2) and selects it.
    void Dropped(int nSrcIndex, CPoint pt) override;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) override;
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) override;

    // 1, 2 or 3, as the owning dialog sets it.
    BYTE m_nKind = 1;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonDblClk(UINT nFlags, CPoint point);

    DECLARE_MESSAGE_MAP()
};
