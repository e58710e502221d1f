/*
 * Shows the shell's folders in a tree that loads each level on demand. Every item's data points to
 * a FolderItem owned by m_folders, holding the path and whether its children were inserted.
 * FillFromDesktop inserts the roots; expanding or selecting an item then reaches FillOnce, which
 * adds one level. The notification handlers depend on being called with the tree's notifications,
 * and OnDeleteItem is what releases single records.
 */
#include "widgets/CShellFolderTree.h"

#include "platform/afx/ShellFolderApi.h"
#include "platform/base/CRect.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/controls/TreeViewStructs.h"
#include "platform/win/InputApi.h"

// What the tree keeps of a folder.
struct CShellFolderTree::FolderItem {
    // Kept as the shell listing gave it, including any final "\"; only displayed and reported
    // names lose it.
    CString path;
    bool filled = false;
};

namespace {

// The folder's name: its path without the "\" that ends it.
CString WithoutFinalSeparator(const CString& path) {
    // "C:\" gives "C:", while a lone "\" stays as it is.
    return path.GetLength() > 1 && path.Right(1) == "\\" ? path.Left(path.GetLength() - 1) : path;
}

}  // namespace

CShellFolderTree::CShellFolderTree() = default;

CShellFolderTree::~CShellFolderTree() {
    // Items hold raw pointers into m_folders, so the window goes before the records.
    DestroyWindow();
    m_folders.clear();
}

CShellFolderTree::FolderItem* CShellFolderTree::ItemOf(HTREEITEM hItem) const {
    return hItem ? reinterpret_cast<FolderItem*>(GetItemData(hItem)) : nullptr;
}

CString CShellFolderTree::GetItemPath(HTREEITEM hItem) const {
    const FolderItem* item = ItemOf(hItem);
    return item ? item->path : CString();
}

HTREEITEM CShellFolderTree::InsertFolder(const CString& path, const CString& name, HTREEITEM hParent) {
    TVINSERTSTRUCT insert;
    insert.hParent = hParent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.iImage = plat::kShellFolderIcon;
    insert.item.iSelectedImage = plat::kShellOpenFolderIcon;
    insert.item.pszText = const_cast<LPSTR>(name.GetString());
    // Gives the item an expand button before any child is inserted, at the price of listing the
    // subfolders once here.
    insert.item.cChildren = plat::ShellSubfolders(path).empty() ? 0 : 1;
    auto folder = std::make_unique<FolderItem>(FolderItem{path});
    insert.item.lParam = reinterpret_cast<LPARAM>(folder.get());
    const HTREEITEM item = InsertItem(&insert);
    // The move takes place inside emplace, after get() has yielded the key, so the key is never
    // null. If the insertion failed, the record is freed on return.
    if (item) m_folders.emplace(folder.get(), std::move(folder));
    return item;
}

void CShellFolderTree::SetSystemImageList() {
    SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, static_cast<LPARAM>(plat::ShellSmallIcons().value));
}

void CShellFolderTree::FillFromDesktop() {
    DeleteAllItems();
    for (const CString& root : plat::ShellRootFolders()) InsertFolder(root, WithoutFinalSeparator(root), TVI_ROOT);
    SortChildren(TVI_ROOT);
    // Taken after the sort, so this is the first root in sorted order.
    if (const HTREEITEM first = GetRootItem()) {
        Expand(first, TVE_EXPAND);
        SelectItem(first);
    }
}

void CShellFolderTree::FillChildren(const CString& folder, HTREEITEM hParent) {
    for (const CString& child : plat::ShellSubfolders(folder)) {
        const CString name = WithoutFinalSeparator(child);
        // "C:\Work\Maps\" is first cut to "C:\Work\Maps"; its last "\" is at 7, so Mid(8) gives
        // "Maps". Without a separator, -1 + 1 keeps the whole name.
        InsertFolder(child, name.Mid(name.ReverseFind('\\') + 1), hParent);
    }
}

void CShellFolderTree::FillOnce(HTREEITEM hItem) {
    FolderItem* item = ItemOf(hItem);
    if (!item || item->filled) return;
    // Set before filling, so a nested call returns at once, and an empty folder is not listed
    // again.
    item->filled = true;
    FillChildren(item->path, hItem);
    SortChildren(hItem);
}

void CShellFolderTree::OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult) {
    FillOnce(reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem);
    *pResult = 0;
}

BOOL CShellFolderTree::OnSelChanged(NMHDR* pNMHDR, CString* pPath) {
    const HTREEITEM selected = reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemNew.hItem;
    const FolderItem* item = ItemOf(selected);
    // With no item selected, *pPath is left untouched.
    if (!item) return FALSE;
    // Filling only adds records, so the item pointer stays valid for the path below.
    if (ItemHasChildren(selected)) FillOnce(selected);
    if (pPath) *pPath = WithoutFinalSeparator(item->path);
    return TRUE;
}

void CShellFolderTree::OnDeleteItem(NMHDR* pNMHDR) {
    // The pointer serves only as a key and is not dereferenced; an unknown one erases nothing.
    m_folders.erase(reinterpret_cast<const FolderItem*>(reinterpret_cast<NMTREEVIEW*>(pNMHDR)->itemOld.lParam));
}

void CShellFolderTree::OnRightClick(NMHDR*, LRESULT* pResult) {
    *pResult = 0;
    CPoint point;
    // The click notification carries no position, so the cursor's is used, converted to client
    // coordinates for HitTest.
    GetCursorPos(&point);
    ScreenToClient(&point);
    UINT flags = 0;
    const HTREEITEM item = HitTest(point, &flags);
    // Clicks on the indent, the expand button or the space beside the label leave the selection
    // alone.
    if (item && (flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL))) SelectItem(item);
}
