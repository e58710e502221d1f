#pragma once
// A list box whose items the user reorders by dragging (a drag list,
// DragListApi.h). The notifications its parent gets come back to it as
// BeginDrag, Dragging, Dropped and CancelDrag, with the pointer in screen
// coordinates; by default a drop moves the item dragged (the selected
// one) to the item under the pointer, and an inverted line between items
// marks where it would go. Not for sorted lists or lists of several
// selections.

#include "platform/afx/CListBox.h"
#include "platform/base/CPoint.h"
#include "platform/controls/DragListApi.h"

class CDragListBox : public CListBox {
    DECLARE_DYNAMIC(CDragListBox)
public:
    CDragListBox() = default;

    // The item at a screen point, -1 for none; scrolls the list one item
    // when the point lies above or below it.
    int ItemFromPt(CPoint pt, BOOL bAutoScroll = TRUE) const;

    // TRUE: the drag starts; the mark goes to the item under the point.
    virtual BOOL BeginDrag(CPoint pt);
    virtual void CancelDrag(CPoint pt);
    // The mark follows the pointer; the cursor to show (DL_ values).
    virtual UINT Dragging(CPoint pt);
    // Moves the mark to the top of an item (-1: takes it away).
    virtual void DrawInsert(int nItem);
    virtual void Dropped(int nSrcIndex, CPoint pt);

protected:
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    // Inverts the mark at the top of an item: drawn twice it is gone.
    void DrawSingle(int nIndex);

    // The item whose top carries the mark, -1 for none.
    int m_nLast = -1;
};
