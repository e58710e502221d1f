/*
 * Wraps a list view window by turning each call into one window message and casting the reply back
 * to a C++ type. The calls that take loose arguments pack them into an LVITEM or LVCOLUMN and hand
 * it to the overload that takes the record, where the message is sent. Apart from the handle the
 * base class keeps, no state is held here, so what a getter returns is what the control holds at
 * that moment. Drawing runs the other way: the parent's WM_DRAWITEM comes back through
 * OnChildNotify and ends in the virtual DrawItem.
 */
#include "platform/afx/CListCtrl.h"

#include <vector>

#include "platform/afx/CEdit.h"
#include "platform/afx/CHeaderCtrl.h"
#include "platform/afx/detail/TypedWrapper.h"
#include "platform/gdi/CImageList.h"

IMPLEMENT_DYNAMIC(CListCtrl, CWnd)

namespace {

// Takes a const pointer so that one cast serves both the records the control reads and those it
// fills in. The control works on the caller's memory during SendMessage, so a record on the stack
// is enough.
LPARAM Pointer(const void* record) { return reinterpret_cast<LPARAM>(record); }

}  // namespace

BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_LISTVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

COLORREF CListCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }

BOOL CListCtrl::SetBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, cr)); }

COLORREF CListCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTCOLOR)); }

BOOL CListCtrl::SetTextColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, cr)); }

COLORREF CListCtrl::GetTextBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETTEXTBKCOLOR)); }

BOOL CListCtrl::SetTextBkColor(COLORREF cr) { return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, cr)); }

CImageList* CListCtrl::GetImageList(int nImageList) const {
    return CImageList::FromHandle(
        HIMAGELIST(static_cast<DWORD>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(nImageList)))));
}

// A null pImageList sends 0, which takes the current list away. The result wraps the handle that
// was set before, not the new one.
CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    const LPARAM list = pImageList ? static_cast<LPARAM>(pImageList->GetSafeHandle().value) : 0;
    return CImageList::FromHandle(HIMAGELIST(
        static_cast<DWORD>(SendMessage(LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), list))));
}

DWORD CListCtrl::GetExtendedStyle() const { return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }

// The wParam mask of 0 makes the control replace the whole extended style, so a caller who wants
// to add one bit must pass the bits from GetExtendedStyle as well. The old style is returned.
DWORD CListCtrl::SetExtendedStyle(DWORD dwNewStyle) {
    return static_cast<DWORD>(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, dwNewStyle));
}

CHeaderCtrl* CListCtrl::GetHeaderCtrl() const {
    return plat::detail::TypedWrapper<CHeaderCtrl>(HWND(static_cast<DWORD>(SendMessage(LVM_GETHEADER))));
}

// The edit lives only while the label is being edited, so its pointer must not be kept for later.
CEdit* CListCtrl::EditLabel(int nItem) {
    return plat::detail::TypedWrapper<CEdit>(HWND(static_cast<DWORD>(SendMessage(LVM_EDITLABEL, static_cast<WPARAM>(nItem)))));
}

CEdit* CListCtrl::GetEditControl() const {
    return plat::detail::TypedWrapper<CEdit>(HWND(static_cast<DWORD>(SendMessage(LVM_GETEDITCONTROL))));
}

int CListCtrl::GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }

BOOL CListCtrl::GetItem(LVITEM* pItem) const { return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, Pointer(pItem))); }

BOOL CListCtrl::SetItem(const LVITEM* pItem) { return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, Pointer(pItem))); }

// Only the fields named in nMask count; the other arguments are copied into the record but the
// control passes over them.
BOOL CListCtrl::SetItem(int nItem, int nSubItem, UINT nMask, LPCTSTR lpszItem, int nImage, UINT nState,
                        UINT nStateMask, LPARAM lParam) {
    LVITEM item;
    item.mask = nMask;
    item.iItem = nItem;
    item.iSubItem = nSubItem;
    // LVITEM has a single text pointer for both directions, hence the cast; when setting, the
    // control only reads through it.
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.iImage = nImage;
    item.state = nState;
    item.stateMask = nStateMask;
    item.lParam = lParam;
    return SetItem(&item);
}

int CListCtrl::InsertItem(const LVITEM* pItem) { return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, Pointer(pItem))); }

// With LVIF_TEXT alone in the mask, the zeros for state, image and lParam are not looked at. The
// result is the index the item really got, which in a sorting list can differ from nItem, or -1 on
// failure.
int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) { return InsertItem(LVIF_TEXT, nItem, lpszItem, 0, 0, 0, 0); }

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
    return InsertItem(LVIF_TEXT | LVIF_IMAGE, nItem, lpszItem, 0, 0, nImage, 0);
}

int CListCtrl::InsertItem(UINT nMask, int nItem, LPCTSTR lpszItem, UINT nState, UINT nStateMask, int nImage,
                          LPARAM lParam) {
    LVITEM item;
    item.mask = nMask;
    item.iItem = nItem;
    item.pszText = const_cast<LPSTR>(lpszItem);
    item.state = nState;
    item.stateMask = nStateMask;
    item.iImage = nImage;
    item.lParam = lParam;
    return InsertItem(&item);
}

BOOL CListCtrl::DeleteItem(int nItem) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(nItem))); }

BOOL CListCtrl::DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }

// Asks again with a larger buffer while the text fills it.
CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
    // The length that comes back cannot tell a text that just fits from one that was cut, so a
    // nearly full buffer counts as cut.
    std::vector<char> buffer(256);
    while (true) {
        const int length = GetItemText(nItem, nSubItem, buffer.data(), static_cast<int>(buffer.size()));
        // With 256 bytes a length up to 253 is accepted; 254 or more doubles the buffer to 512,
        // where the limit becomes 509. An empty text gives length 0 and returns at once.
        if (length < static_cast<int>(buffer.size()) - 2) return CString(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

// The item index travels in wParam, so the record needs just the column and the buffer. nLen
// counts the closing null, and a longer text is cut to fit.
int CListCtrl::GetItemText(int nItem, int nSubItem, LPTSTR lpszText, int nLen) const {
    LVITEM item;
    item.iSubItem = nSubItem;
    item.pszText = lpszText;
    item.cchTextMax = nLen;
    return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), Pointer(&item)));
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
    LVITEM item;
    item.iSubItem = nSubItem;
    item.pszText = const_cast<LPSTR>(lpszText);
    return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), Pointer(&item)));
}

// A failed lookup and a stored value of 0 both give 0; use GetItem where the difference matters.
DWORD_PTR CListCtrl::GetItemData(int nItem) const {
    LVITEM item;
    item.mask = LVIF_PARAM;
    item.iItem = nItem;
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

// The mask is LVIF_PARAM alone, so the null text and the zeros leave the item's text, image and
// state as they were.
BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
    return SetItem(nItem, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(dwData));
}

UINT CListCtrl::GetItemState(int nItem, UINT nMask) const {
    return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(nItem), nMask));
}

// nMask picks the bits to change and nState gives their new values: a bit set in nMask but clear
// in nState is switched off, and bits outside nMask stay. An nItem of -1 applies the change to all
// items.
BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
    LVITEM item;
    item.state = nState;
    item.stateMask = nMask;
    return SetItemState(nItem, &item);
}

BOOL CListCtrl::SetItemState(int nItem, LVITEM* pItem) {
    return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), Pointer(pItem)));
}

// The state image index sits in bits 12 to 15. A ticked box has index 2, so the masked state is
// 0x2000 and the shift gives 2. Index 1 is an empty box, and 0 means no box at all; both give
// FALSE.
BOOL CListCtrl::GetCheck(int nItem) const { return (GetItemState(nItem, LVIS_STATEIMAGEMASK) >> 12) == 2; }

BOOL CListCtrl::SetCheck(int nItem, BOOL fCheck) {
    // Index 1 or 2 is moved up to bits 12 to 15, giving 0x1000 or 0x2000. The mask keeps selection
    // and focus untouched.
    return SetItemState(nItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// The search begins after nItem, so -1 starts at the first item and passing the last result back
// walks on to the next match. The walk ends at -1.
int CListCtrl::GetNextItem(int nItem, int nFlags) const {
    return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(nItem), nFlags));
}

int CListCtrl::GetSelectedCount() const { return static_cast<int>(SendMessage(LVM_GETSELECTEDCOUNT)); }

int CListCtrl::GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }

int CListCtrl::SetSelectionMark(int iIndex) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, iIndex)); }

int CListCtrl::GetHotItem() const { return static_cast<int>(SendMessage(LVM_GETHOTITEM)); }

int CListCtrl::SetHotItem(int iIndex) { return static_cast<int>(SendMessage(LVM_SETHOTITEM, static_cast<WPARAM>(iIndex))); }

int CListCtrl::FindItem(LVFINDINFO* pFindInfo, int nStart) const {
    return static_cast<int>(SendMessage(LVM_FINDITEM, static_cast<WPARAM>(nStart), Pointer(pFindInfo)));
}

// dwData goes in wParam and the function in lParam. The function is given the lParam values of two
// items, not their indexes, so the items need useful item data first. Indexes held by the caller
// are stale afterwards.
BOOL CListCtrl::SortItems(PFNLVCOMPARE pfnCompare, DWORD_PTR dwData) {
    return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, dwData, reinterpret_cast<LPARAM>(pfnCompare)));
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
    // The rectangle is input as well as output: the wanted part goes in through left, and the
    // control then overwrites it with the result. lpRect must therefore not be null.
    lpRect->left = static_cast<LONG>(nCode);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), Pointer(lpRect)));
}

BOOL CListCtrl::GetSubItemRect(int iItem, int iSubItem, int nArea, CRect& ref) const {
    // Here two inputs share the rectangle, the part in left and the column in top; both are
    // overwritten by the answer.
    ref.left = nArea;
    ref.top = iSubItem;
    return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(iItem), Pointer(&ref)));
}

int CListCtrl::HitTest(LVHITTESTINFO* pHitTestInfo) const {
    return static_cast<int>(SendMessage(LVM_HITTEST, 0, Pointer(pHitTestInfo)));
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    LVHITTESTINFO info;
    info.pt = pt;
    const int index = HitTest(&info);
    // The flags are handed out even when index is -1, since they tell where outside the items the
    // point lies.
    if (pFlags) *pFlags = info.flags;
    return index;
}

int CListCtrl::SubItemHitTest(LVHITTESTINFO* pInfo) {
    return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, Pointer(pInfo)));
}

BOOL CListCtrl::EnsureVisible(int nItem, BOOL bPartialOK) {
    return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(nItem), bPartialOK));
}

int CListCtrl::GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }

int CListCtrl::GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }

BOOL CListCtrl::RedrawItems(int nFirst, int nLast) {
    return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(nFirst), nLast));
}

BOOL CListCtrl::Update(int nItem) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(nItem))); }

int CListCtrl::GetStringWidth(LPCTSTR lpsz) const {
    return static_cast<int>(SendMessage(LVM_GETSTRINGWIDTH, 0, Pointer(lpsz)));
}

int CListCtrl::InsertColumn(int nCol, const LVCOLUMN* pColumn) {
    return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), Pointer(pColumn)));
}

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
    LVCOLUMN column;
    // Text and format are always sent; width and sub-item join the mask only when given. A width
    // of 80 with nSubItem left at -1 sends text, format and width, and iSubItem is not marked as
    // valid.
    column.mask = LVCF_TEXT | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(lpszColumnHeading);
    column.fmt = nFormat;
    if (nWidth != -1) {
        column.mask |= LVCF_WIDTH;
        column.cx = nWidth;
    }
    if (nSubItem != -1) {
        column.mask |= LVCF_SUBITEM;
        column.iSubItem = nSubItem;
    }
    return InsertColumn(nCol, &column);
}

BOOL CListCtrl::DeleteColumn(int nCol) { return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(nCol))); }

BOOL CListCtrl::GetColumn(int nCol, LVCOLUMN* pColumn) const {
    return static_cast<BOOL>(SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(nCol), Pointer(pColumn)));
}

BOOL CListCtrl::SetColumn(int nCol, const LVCOLUMN* pColumn) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(nCol), Pointer(pColumn)));
}

int CListCtrl::GetColumnWidth(int nCol) const {
    return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(nCol)));
}

BOOL CListCtrl::SetColumnWidth(int nCol, int cx) {
    // Only the low 16 bits of cx travel. The special widths are negative, so -1 arrives as 0xFFFF
    // in the low word.
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(nCol), MAKELPARAM(cx, 0)));
}

// Without a count, the header's number of columns.
BOOL CListCtrl::GetColumnOrderArray(int* piArray, int iCount) {
    // piArray must have room for as many entries as the header has columns. Without a header the
    // count is 0.
    if (iCount == -1) {
        const CHeaderCtrl* header = GetHeaderCtrl();
        iCount = header ? header->GetItemCount() : 0;
    }
    return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(iCount), Pointer(piArray)));
}

BOOL CListCtrl::SetColumnOrderArray(int iCount, int* piArray) {
    return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(iCount), Pointer(piArray)));
}

void CListCtrl::DrawItem(LPDRAWITEMSTRUCT) {}

BOOL CListCtrl::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    // Only WM_DRAWITEM is taken here; other reflected messages keep the base class's treatment.
    if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
    // TRUE reports the message as handled, even when DrawItem is the empty one above. pResult is
    // left unset.
    return TRUE;
}
