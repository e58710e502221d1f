/*
 * Turns each tab control operation into one window message and casts the result back to the
 * caller's type. Structures go by address, so the control reads or fills the caller's own record
 * while SendMessage waits, and no tab data is kept here. The InsertItem overloads that take text
 * build such a record and pass it to the overload that takes one.
 */
#include "platform/afx/CTabCtrl.h"

#include "platform/controls/OwnerDrawStructs.h"
#include "platform/gdi/CImageList.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

namespace {

// Accepts const and non-const records alike; the cast drops const, and the get messages do write
// through the pointer.
LPARAM TabRecord(const void* record) { return reinterpret_cast<LPARAM>(record); }

}  // namespace

BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TABCONTROL, nullptr, dwStyle, rect, pParentWnd, nID);
}

CImageList* CTabCtrl::GetImageList() const {
    return CImageList::FromHandle(HIMAGELIST(static_cast<DWORD>(SendMessage(TCM_GETIMAGELIST))));
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
    // A null list is sent as 0, which leaves the tabs without images.
    const LPARAM list = pImageList ? static_cast<LPARAM>(pImageList->GetSafeHandle().value) : 0;
    return CImageList::FromHandle(HIMAGELIST(static_cast<DWORD>(SendMessage(TCM_SETIMAGELIST, 0, list))));
}

int CTabCtrl::GetItemCount() const { return static_cast<int>(SendMessage(TCM_GETITEMCOUNT)); }

// The caller sets mask first to say which fields it wants; for text it also supplies the buffer
// and its size.
BOOL CTabCtrl::GetItem(int nItem, TCITEM* pTabCtrlItem) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEM, static_cast<WPARAM>(nItem), TabRecord(pTabCtrlItem)));
}

BOOL CTabCtrl::SetItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<BOOL>(SendMessage(TCM_SETITEM, static_cast<WPARAM>(nItem), TabRecord(pTabCtrlItem)));
}

LONG CTabCtrl::InsertItem(int nItem, TCITEM* pTabCtrlItem) {
    return static_cast<LONG>(SendMessage(TCM_INSERTITEM, static_cast<WPARAM>(nItem), TabRecord(pTabCtrlItem)));
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
    TCITEM item;
    // The mask tells the control which fields to read, so the others need no value.
    item.mask = TCIF_TEXT;
    // pszText is not const because the same structure also receives text; an insert only reads it.
    item.pszText = const_cast<LPSTR>(lpszItem);
    return InsertItem(nItem, &item);
}

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    TCITEM item;
    item.mask = TCIF_TEXT | TCIF_IMAGE;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    return InsertItem(nItem, &item);
}

BOOL CTabCtrl::DeleteItem(int nItem) {
    return static_cast<BOOL>(SendMessage(TCM_DELETEITEM, static_cast<WPARAM>(nItem)));
}

BOOL CTabCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(TCM_DELETEALLITEMS)); }

BOOL CTabCtrl::GetItemRect(int nItem, LPRECT lpRect) const {
    return static_cast<BOOL>(SendMessage(TCM_GETITEMRECT, static_cast<WPARAM>(nItem), TabRecord(lpRect)));
}

// Gives -1 when no tab is selected.
int CTabCtrl::GetCurSel() const { return static_cast<int>(SendMessage(TCM_GETCURSEL)); }

// Returns the previous selection. The control sends no TCN_SELCHANGE for a selection made this
// way, so the caller has to switch the page shown itself.
int CTabCtrl::SetCurSel(int nItem) { return static_cast<int>(SendMessage(TCM_SETCURSEL, static_cast<WPARAM>(nItem))); }

int CTabCtrl::HitTest(TCHITTESTINFO* pHitTestInfo) const {
    return static_cast<int>(SendMessage(TCM_HITTEST, 0, TabRecord(pHitTestInfo)));
}

BOOL CTabCtrl::HighlightItem(int idItem, BOOL fHighlight) {
    return static_cast<BOOL>(
        SendMessage(TCM_HIGHLIGHTITEM, static_cast<WPARAM>(idItem), MAKELPARAM(static_cast<WORD>(fHighlight), 0)));
}

// Converts the rectangle in place: TRUE goes from a display area to the window that holds it,
// FALSE from the window to the display area.
void CTabCtrl::AdjustRect(BOOL bLarger, LPRECT lpRect) {
    SendMessage(TCM_ADJUSTRECT, static_cast<WPARAM>(bLarger), TabRecord(lpRect));
}

CSize CTabCtrl::SetItemSize(CSize size) {
    // Width and height share one 32-bit value with 16 bits each: 80 by 20 is sent as 0x00140050.
    // The old size comes back packed the same way.
    const auto old = static_cast<DWORD>(SendMessage(
        TCM_SETITEMSIZE, 0, MAKELPARAM(static_cast<WORD>(size.cx), static_cast<WORD>(size.cy))));
    return CSize(LOWORD(old), HIWORD(old));
}

int CTabCtrl::GetRowCount() const { return static_cast<int>(SendMessage(TCM_GETROWCOUNT)); }

int CTabCtrl::SetMinTabWidth(int cx) { return static_cast<int>(SendMessage(TCM_SETMINTABWIDTH, 0, cx)); }

void CTabCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CTabCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Other reflected messages go on to the base class; WM_DRAWITEM counts as handled even when
    // DrawItem is not overridden.
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    return TRUE;
}
