/*
 * Paints list rows with a check box before the text and flips a row's check on a press in the
 * box's column or on the space bar. Both inputs meet in one toggle, which stores 0 or 1 as the
 * row's item data and marks that row for repainting. Painting reads the same item data back, so no
 * second copy of the state has to be kept in step.
 */
#include "info/CCheckListBox.h"

#include "platform/afx/MessageMap.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/FrameControlApi.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/SystemColorApi.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/VirtualKeys.h"

namespace {

// The box's side and the room it takes before the text.
constexpr int kCheckBoxSide = 13;
constexpr int kCheckRoom = kCheckBoxSide + 4;

}  // namespace

IMPLEMENT_DYNAMIC(CCheckListBox, CListBox)
BEGIN_MESSAGE_MAP(CCheckListBox, CListBox)
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
END_MESSAGE_MAP()

void CCheckListBox::SetCheck(int nIndex, int nCheck) {
    if (SetItemData(nIndex, nCheck != 0 ? 1 : 0) == LB_ERR) return;
    CRect item;
    if (GetItemRect(nIndex, &item) != LB_ERR) InvalidateRect(&item);
}

// A failed read gives LB_ERR, which is nonzero and would pass for checked without its own test; it
// counts as unchecked.
int CCheckListBox::GetCheck(int nIndex) const {
    const DWORD_PTR data = GetItemData(nIndex);
    return data == static_cast<DWORD_PTR>(LB_ERR) ? 0 : static_cast<int>(data != 0);
}

void CCheckListBox::ToggleCheck(int nIndex) {
    if (nIndex < 0 || nIndex >= GetCount()) return;
    SetCheck(nIndex, !GetCheck(nIndex));
}

void CCheckListBox::OnLButtonDown(UINT nFlags, CPoint point) {
    BOOL outside = TRUE;
    const int index = static_cast<int>(ItemFromPoint(point, outside));
    CRect item;
    // The whole row height counts, not just the square: in a row starting at x 0, presses at x 0
    // to 16 toggle and 17 onwards only reach the base class.
    if (!outside && GetItemRect(index, &item) != LB_ERR && point.x < item.left + kCheckRoom) ToggleCheck(index);
    CListBox::OnLButtonDown(nFlags, point);
}

void CCheckListBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    if (nChar == VK_SPACE) ToggleCheck(GetCaretIndex());
    CListBox::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CCheckListBox::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) {
    if (lpMeasureItemStruct->itemHeight < kCheckBoxSide + 2) lpMeasureItemStruct->itemHeight = kCheckBoxSide + 2;
}

void CCheckListBox::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) {
    const int index = static_cast<int>(lpDrawItemStruct->itemID);
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    const CRect row(lpDrawItemStruct->rcItem);
    pDC->FillSolidRect(&row, GetSysColor(COLOR_WINDOW));
    // An empty list with the focus is drawn with item -1: it gets the focus frame but has no text
    // to fetch.
    if (index < 0 || index >= GetCount()) {
        if (lpDrawItemStruct->itemState & ODS_FOCUS) pDC->DrawFocusRect(&row);
        return;
    }

    // Centres the box: a row 19 high leaves 6 spare pixels, so the box starts 3 below the row's
    // top.
    const int top = row.top + (row.Height() - kCheckBoxSide) / 2;
    CRect box(row.left + 2, top, row.left + 2 + kCheckBoxSide, top + kCheckBoxSide);
    pDC->DrawFrameControl(&box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (GetCheck(index) ? DFCS_CHECKED : 0));

    CRect text(row.left + kCheckRoom, row.top, row.right, row.bottom);
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    if (selected) pDC->FillSolidRect(&text, GetSysColor(COLOR_HIGHLIGHT));
    CString label;
    GetText(index, label);
    const COLORREF oldColor = pDC->SetTextColor(GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    CRect inner(text.left + 2, text.top, text.right, text.bottom);
    pDC->DrawText(label, &inner, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    if (lpDrawItemStruct->itemState & ODS_FOCUS) pDC->DrawFocusRect(&text);
}
