/*
 * Gives typed access to a tree view control, which holds the items, their texts, images, states
 * and data. Items are known by handles that the control hands out, and a null handle means no
 * item. Most item properties pass through GetItem or SetItem with a TVITEM whose mask says which
 * fields count. The moves between items share GetNextItem, and the kinds of selection share
 * Select, each with a different code.
 */
#include "platform/afx/CTreeCtrl.h"

#include <cstring>
#include <vector>

#include "platform/afx/CEdit.h"
#include "platform/afx/detail/TypedWrapper.h"
#include "platform/gdi/CImageList.h"

IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)

namespace {

LPARAM TreeRecord(const void* record) { return reinterpret_cast<LPARAM>(record); }
// Item handles are wrapped numbers, so they are unpacked for a message here and packed again from
// its result in TreeItemFrom.
LPARAM TreeItem(HTREEITEM item) { return static_cast<LPARAM>(item.value); }
HTREEITEM TreeItemFrom(LRESULT result) { return HTREEITEM(static_cast<DWORD>(result)); }

}  // namespace

BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
    return CWnd::Create(WC_TREEVIEW, nullptr, dwStyle, rect, pParentWnd, nID);
}

UINT CTreeCtrl::GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }

// The edit window belongs to the tree, which destroys it when editing ends, so the returned object
// should not be kept.
CEdit* CTreeCtrl::EditLabel(HTREEITEM hItem) {
    return plat::detail::TypedWrapper<CEdit>(HWND(static_cast<DWORD>(SendMessage(TVM_EDITLABEL, 0, TreeItem(hItem)))));
}

CEdit* CTreeCtrl::GetEditControl() const {
    return plat::detail::TypedWrapper<CEdit>(HWND(static_cast<DWORD>(SendMessage(TVM_GETEDITCONTROL))));
}

BOOL CTreeCtrl::EndEditLabelNow(BOOL fCancelWithoutSave) {
    // TRUE drops what was typed; FALSE keeps it as the new label.
    return static_cast<BOOL>(SendMessage(TVM_ENDEDITLABELNOW, static_cast<WPARAM>(fCancelWithoutSave)));
}

UINT CTreeCtrl::GetIndent() const { return static_cast<UINT>(SendMessage(TVM_GETINDENT)); }

void CTreeCtrl::SetIndent(UINT nIndent) { SendMessage(TVM_SETINDENT, nIndent); }

CImageList* CTreeCtrl::GetImageList(int nImageList) const {
    return CImageList::FromHandle(
        HIMAGELIST(static_cast<DWORD>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageList)))));
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
    // A null list is sent as 0, which takes the images away from the tree. The list that was set
    // before is returned.
    const LPARAM list = pImageList ? static_cast<LPARAM>(pImageList->GetSafeHandle().value) : 0;
    return CImageList::FromHandle(HIMAGELIST(
        static_cast<DWORD>(SendMessage(TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType), list))));
}

COLORREF CTreeCtrl::GetBkColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETBKCOLOR)); }

COLORREF CTreeCtrl::SetBkColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETBKCOLOR, 0, clr)); }

COLORREF CTreeCtrl::GetTextColor() const { return static_cast<COLORREF>(SendMessage(TVM_GETTEXTCOLOR)); }

COLORREF CTreeCtrl::SetTextColor(COLORREF clr) { return static_cast<COLORREF>(SendMessage(TVM_SETTEXTCOLOR, 0, clr)); }

SHORT CTreeCtrl::GetItemHeight() const { return static_cast<SHORT>(SendMessage(TVM_GETITEMHEIGHT)); }

SHORT CTreeCtrl::SetItemHeight(SHORT cyHeight) {
    // The cast through WORD stops a negative height from being sign-extended in the wider
    // parameter: -1, which asks for the default height, is sent as 65535.
    return static_cast<SHORT>(SendMessage(TVM_SETITEMHEIGHT, static_cast<WPARAM>(static_cast<WORD>(cyHeight))));
}

UINT CTreeCtrl::GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT)); }

HTREEITEM CTreeCtrl::InsertItem(LPTVINSERTSTRUCT lpInsertStruct) {
    return TreeItemFrom(SendMessage(TVM_INSERTITEM, 0, TreeRecord(lpInsertStruct)));
}

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    // The longest form fills the whole record, and the shorter ones pass zeros for what they lack.
    // nMask decides which fields the control reads, so a value without its bit is ignored.
    TVINSERTSTRUCT insert;
    insert.hParent = hParent;
    insert.hInsertAfter = hInsertAfter;
    insert.item.mask = nMask;
    insert.item.pszText = const_cast<LPSTR>(lpszItem);
    insert.item.iImage = nImage;
    insert.item.iSelectedImage = nSelectedImage;
    insert.item.state = nState;
    insert.item.stateMask = nStateMask;
    insert.item.lParam = lParam;
    return InsertItem(&insert);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
    // Only TVIF_TEXT is set, so the zeros for image, state and data do not count as settings.
    return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
    return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                      hInsertAfter);
}

BOOL CTreeCtrl::DeleteItem(HTREEITEM hItem) {
    return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, TreeItem(hItem)));
}

// Deleting the root handle removes every item, since all of them descend from it.
BOOL CTreeCtrl::DeleteAllItems() { return DeleteItem(TVI_ROOT); }

BOOL CTreeCtrl::Expand(HTREEITEM hItem, UINT nCode) {
    return static_cast<BOOL>(SendMessage(TVM_EXPAND, nCode, TreeItem(hItem)));
}

HTREEITEM CTreeCtrl::GetNextItem(HTREEITEM hItem, UINT nCode) const {
    // The code decides what the handle means: for relatives such as TVGN_CHILD it is the starting
    // item, while TVGN_ROOT, TVGN_CARET and the like need none and are sent a null handle. A null
    // result ends a walk.
    return TreeItemFrom(SendMessage(TVM_GETNEXTITEM, nCode, TreeItem(hItem)));
}

HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_CHILD); }

HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXT); }

HTREEITEM CTreeCtrl::GetPrevSiblingItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUS); }

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PARENT); }

HTREEITEM CTreeCtrl::GetFirstVisibleItem() const { return GetNextItem(HTREEITEM(), TVGN_FIRSTVISIBLE); }

// Visible here means not hidden under a collapsed parent; the starting item must itself be
// visible.
HTREEITEM CTreeCtrl::GetNextVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_NEXTVISIBLE); }

HTREEITEM CTreeCtrl::GetPrevVisibleItem(HTREEITEM hItem) const { return GetNextItem(hItem, TVGN_PREVIOUSVISIBLE); }

HTREEITEM CTreeCtrl::GetSelectedItem() const { return GetNextItem(HTREEITEM(), TVGN_CARET); }

HTREEITEM CTreeCtrl::GetDropHilightItem() const { return GetNextItem(HTREEITEM(), TVGN_DROPHILITE); }

HTREEITEM CTreeCtrl::GetRootItem() const { return GetNextItem(HTREEITEM(), TVGN_ROOT); }

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM hItem) const {
    TVITEM item;
    item.mask = TVIF_CHILDREN;
    item.hItem = hItem;
    // Reads the item's children flag instead of looking for a child, so an item marked as having
    // children counts even before any are inserted. A failed read gives FALSE.
    return GetItem(&item) && item.cChildren != 0;
}

// One message does three jobs by its code: TVGN_CARET selects the item, TVGN_DROPHILITE marks it
// as a drop target, and TVGN_FIRSTVISIBLE scrolls it to the top as far as possible.
BOOL CTreeCtrl::Select(HTREEITEM hItem, UINT nCode) {
    return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, nCode, TreeItem(hItem)));
}

BOOL CTreeCtrl::SelectItem(HTREEITEM hItem) { return Select(hItem, TVGN_CARET); }

BOOL CTreeCtrl::SelectDropTarget(HTREEITEM hItem) { return Select(hItem, TVGN_DROPHILITE); }

BOOL CTreeCtrl::SelectSetFirstVisible(HTREEITEM hItem) { return Select(hItem, TVGN_FIRSTVISIBLE); }

BOOL CTreeCtrl::EnsureVisible(HTREEITEM hItem) {
    return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, TreeItem(hItem)));
}

BOOL CTreeCtrl::GetItem(TVITEM* pItem) const {
    return static_cast<BOOL>(SendMessage(TVM_GETITEM, 0, TreeRecord(pItem)));
}

BOOL CTreeCtrl::SetItem(TVITEM* pItem) { return static_cast<BOOL>(SendMessage(TVM_SETITEM, 0, TreeRecord(pItem))); }

// The buffer grows until the text fits with room to spare.
CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
    std::vector<char> buffer(256);
    while (true) {
        // The record is filled anew on each pass, because growing the buffer may move it and leave
        // an old pointer dangling.
        TVITEM item;
        item.mask = TVIF_TEXT;
        item.hItem = hItem;
        item.pszText = buffer.data();
        item.cchTextMax = static_cast<int>(buffer.size());
        // An invalid item ends the loop with an empty text, so the result does not tell a failure
        // from an item without text.
        if (!GetItem(&item)) return CString();
        // The search is bounded by the buffer, so it cannot run past the end if no terminator was
        // written.
        const std::size_t length = strnlen(buffer.data(), buffer.size());
        // A text that nearly fills the buffer may have been cut, so it is read again. With 256
        // bytes up to 253 characters are accepted; 254 or 255 lead to another pass with 512.
        if (length + 2 < buffer.size()) return CString(buffer.data(), static_cast<int>(length));
        buffer.assign(buffer.size() * 2, '\0');
    }
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
    TVITEM item;
    item.mask = TVIF_TEXT;
    item.hItem = hItem;
    // The cast only satisfies the record's type, which serves for reading and writing alike;
    // setting an item does not write through the pointer.
    item.pszText = const_cast<LPSTR>(lpszItem);
    return SetItem(&item);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
    TVITEM item;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    // On failure both outputs keep the values the caller had in them.
    if (!GetItem(&item)) return FALSE;
    nImage = item.iImage;
    nSelectedImage = item.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
    TVITEM item;
    item.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    item.hItem = hItem;
    item.iImage = nImage;
    item.iSelectedImage = nSelectedImage;
    return SetItem(&item);
}

UINT CTreeCtrl::GetItemState(HTREEITEM hItem, UINT nStateMask) const {
    // This message takes the item in the first parameter and the mask in the second, unlike its
    // neighbours, which pass the item second.
    return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, static_cast<WPARAM>(hItem.value), nStateMask));
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
    TVITEM item;
    item.mask = TVIF_STATE;
    item.hItem = hItem;
    item.state = nState;
    // Only bits in the mask change. Setting nState to 0 with TVIS_BOLD as the mask clears bold and
    // leaves the rest.
    item.stateMask = nStateMask;
    return SetItem(&item);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
    TVITEM item;
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    // 0 stands both for a failed read and for an item whose data is 0.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
    TVITEM item;
    item.mask = TVIF_PARAM;
    item.hItem = hItem;
    item.lParam = static_cast<LPARAM>(dwData);
    return SetItem(&item);
}

BOOL CTreeCtrl::GetCheck(HTREEITEM hItem) const {
    // A check box is a state image: 1 is the empty box, 2 the ticked one, and 0 means no box. The
    // index sits in bits 12 to 15, so ticked is 0x2000 and the comparison must be made on the
    // masked state.
    return GetItemState(hItem, TVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

BOOL CTreeCtrl::SetCheck(HTREEITEM hItem, BOOL fCheck) {
    // The mask covers just the state image, so selection, expansion and the other state bits
    // survive. Unticking writes index 1, not 0, which would remove the box.
    return SetItemState(hItem, INDEXTOSTATEIMAGEMASK(fCheck ? 2 : 1), TVIS_STATEIMAGEMASK);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
    // The message has no parameter left for the item, so its handle is passed in the start of the
    // rectangle and overwritten by the answer. lpRect must not be null, and its contents are a
    // rectangle only when the result is TRUE.
    lpRect->left = static_cast<LONG>(hItem.value);
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, static_cast<WPARAM>(bTextOnly), TreeRecord(lpRect)));
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
    TVHITTESTINFO hit;
    hit.pt = pt;
    const HTREEITEM item = HitTest(&hit);
    // The flags tell which part was hit, such as the icon, label or button, and are worth having
    // even when no item was found.
    if (pFlags) *pFlags = hit.flags;
    return item;
}

HTREEITEM CTreeCtrl::HitTest(TVHITTESTINFO* pHitTestInfo) const {
    // The caller sets the point, in client coordinates; the control writes the flags and the item
    // back into the same record.
    return TreeItemFrom(SendMessage(TVM_HITTEST, 0, TreeRecord(pHitTestInfo)));
}

BOOL CTreeCtrl::SortChildren(HTREEITEM hItem) {
    // Sorts by text, and only the direct children of hItem; deeper levels need a call of their
    // own.
    return static_cast<BOOL>(SendMessage(TVM_SORTCHILDREN, 0, TreeItem(hItem)));
}

BOOL CTreeCtrl::SortChildrenCB(LPTVSORTCB pSort) {
    // The record names the parent, the comparison function and a value passed to it. The function
    // is given the two items' data, not their handles, so the data must be set beforehand and be
    // enough to order them.
    return static_cast<BOOL>(SendMessage(TVM_SORTCHILDRENCB, 0, TreeRecord(pSort)));
}
