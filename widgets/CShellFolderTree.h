#pragma once
// The folder tree of the folder picker dialog: the shell's starting
// folders at the top, each folder's subfolders read when it is first
// opened, and the file-system path of the folder selected. The dialog
// hands the tree its notifications:
//
//   ON_NOTIFY(TVN_ITEMEXPANDING, IDC_TREE, OnExpanding) -> m_tree.OnItemExpanding(pNMHDR, pResult)
//   ON_NOTIFY(TVN_SELCHANGED, IDC_TREE, OnSelChanged)   -> m_tree.OnSelChanged(pNMHDR, &path)
//   ON_NOTIFY(TVN_DELETEITEM, IDC_TREE, OnDeleteItem)   -> m_tree.OnDeleteItem(pNMHDR)
//   ON_NOTIFY(NM_RCLICK, IDC_TREE, OnRightClick)        -> m_tree.OnRightClick(pNMHDR, pResult)

#include <memory>
#include <unordered_map>

#include "platform/afx/CTreeCtrl.h"
#include "platform/base/CString.h"

class CShellFolderTree : public CTreeCtrl {
public:
    CShellFolderTree();
    ~CShellFolderTree() override;

    // The shell's small icons become the tree's images.
    void SetSystemImageList();
    // The starting folders anew, sorted; the first opened and selected.
    void FillFromDesktop();
    // The subfolders of the folder (a path ending in "\") under parent.
    void FillChildren(const CString& folder, HTREEITEM hParent);

    // Reads a folder's subfolders when it first opens; result 0.
    void OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    // The new selection's path (without the final "\" of a folder) into
    // pPath; TRUE when it is a folder of the file system.
    BOOL OnSelChanged(NMHDR* pNMHDR, CString* pPath);
    // Lets go of the item's folder record (the tree lets go of all that
    // are left when it goes).
    void OnDeleteItem(NMHDR* pNMHDR);
    // Selects the item under the pointer; result 0.
    void OnRightClick(NMHDR* pNMHDR, LRESULT* pResult);

    // The folder of an item, a path ending in "\"; empty for none.
    CString GetItemPath(HTREEITEM hItem) const;

private:
    struct FolderItem;

    HTREEITEM InsertFolder(const CString& path, const CString& name, HTREEITEM hParent);
    // Reads the item's subfolders unless it was opened before.
    void FillOnce(HTREEITEM hItem);
    FolderItem* ItemOf(HTREEITEM hItem) const;

    // The folder records of the items, by the address each item holds.
    std::unordered_map<const FolderItem*, std::unique_ptr<FolderItem>> m_folders;
};
