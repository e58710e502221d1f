/*
 * Lets the user reorder a list box by dragging, on top of the system's drag list support.
 * PreSubclassWindow turns the control into a drag list, whose notifications then arrive in
 * OnChildNotify and are handed to the virtual drag methods. During a drag, m_nLast remembers where
 * the insertion mark is drawn, so DrawInsert can erase it before drawing the next.
 */
#include "platform/afx/CDragListBox.h"

#include "platform/afx/CClientDC.h"
#include "platform/base/CString.h"
#include "platform/gdi/GdiConstants.h"

IMPLEMENT_DYNAMIC(CDragListBox, CListBox)

namespace {

// The mark is this many pixels high, centred on an item's top edge.
constexpr int kDragMarkHeight = 2;

}  // namespace

void CDragListBox::PreSubclassWindow() {
    CListBox::PreSubclassWindow();
    MakeDragList(m_hWnd);
}

int CDragListBox::ItemFromPt(CPoint pt, BOOL bAutoScroll) const { return LBItemFromPt(m_hWnd, pt, bAutoScroll); }

BOOL CDragListBox::BeginDrag(CPoint pt) {
    // A new drag starts with no mark on screen, so DrawInsert has no old one to erase.
    m_nLast = -1;
    DrawInsert(ItemFromPt(pt, FALSE));
    return TRUE;
}

void CDragListBox::CancelDrag(CPoint) { DrawInsert(-1); }

// Before the list scrolls the mark goes, so scrolling moves no mark.
UINT CDragListBox::Dragging(CPoint pt) {
    const int index = ItemFromPt(pt, FALSE);
    if (index == LB_ERR) {
        DrawInsert(-1);
        ItemFromPt(pt, TRUE);
        UpdateWindow();
        return DL_STOPCURSOR;
    }
    DrawInsert(index);
    return DL_MOVECURSOR;
}

void CDragListBox::DrawInsert(int nItem) {
    // Stopping here matters: drawing the same mark twice would erase it.
    if (m_nLast == nItem) return;
    DrawSingle(m_nLast);
    DrawSingle(nItem);
    m_nLast = nItem;
}

void CDragListBox::DrawSingle(int nIndex) {
    CRect rect;
    if (nIndex < 0 || GetItemRect(nIndex, &rect) == LB_ERR) return;
    CClientDC dc(this);
    // With an item top at 32 the mark covers rows 31 and 32.
    dc.PatBlt(rect.left, rect.top - kDragMarkHeight / 2, rect.Width(), kDragMarkHeight, DSTINVERT);
}

// Dropped on itself or just below itself the item stays.
void CDragListBox::Dropped(int nSrcIndex, CPoint pt) {
    DrawInsert(-1);
    int destination = ItemFromPt(pt);
    if (nSrcIndex == -1 || destination == -1 || destination == nSrcIndex || destination == nSrcIndex + 1) return;
    CString text;
    GetText(nSrcIndex, text);
    const DWORD_PTR data = GetItemData(nSrcIndex);
    DeleteString(static_cast<UINT>(nSrcIndex));
    // Deleting the source moves later items up by one. Dragging item 1 onto item 3 inserts at 2,
    // just before the item it was dropped on; dragging 3 onto 1 needs no correction.
    if (nSrcIndex < destination) --destination;
    destination = InsertString(destination, text);
    SetItemData(destination, data);
    SetCurSel(destination);
}

BOOL CDragListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    if (!plat::IsDragListMessage(message)) return CListBox::OnChildNotify(message, wParam, lParam, pResult);
    const auto* info = reinterpret_cast<const DRAGLISTINFO*>(lParam);
    const CPoint pt = info->ptCursor;
    LRESULT result = 0;
    switch (info->uNotification) {
    case DL_BEGINDRAG: result = BeginDrag(pt); break;
    case DL_DRAGGING: result = Dragging(pt); break;
    // The dragged item is the selected one.
    case DL_DROPPED: Dropped(GetCurSel(), pt); break;
    case DL_CANCELDRAG: CancelDrag(pt); break;
    default: return FALSE;
    }
    if (pResult) *pResult = result;
    return TRUE;
}
