#pragma once
// A tree of the file system: the drives, or the sub-folders of one folder
// (and optionally its ".url" shortcuts, without their extension), folders
// first, each list sorted without regard to case. A folder that may hold
// something carries an empty placeholder child and is read from disk each
// time it is opened. It can list the history of visited addresses
// instead, newest first.
//
// Item data: kFolderItem for a folder or drive, 0 for a shortcut, the
// address of its UrlHistoryItem for a history entry.

#include <memory>
#include <vector>

#include "info/UrlHistoryItem.h"
#include "platform/afx/CTreeCtrl.h"
#include "platform/base/CString.h"
#include "platform/gdi/CImageList.h"

class CKxDirTreeCtrl : public CTreeCtrl {
    DECLARE_DYNAMIC(CKxDirTreeCtrl)
public:
    static constexpr DWORD_PTR kFolderItem = 1;

    CKxDirTreeCtrl();
    ~CKxDirTreeCtrl() override;

    // An empty or null folder lists the drives.
    BOOL Fill(LPCTSTR folder, BOOL bShowFiles);
    BOOL LoadHistory();
    // The path of a folder or shortcut item: "D:\Fav\Links\News" for a
    // folder, "D:\Fav\Links\News.url" for a shortcut, "C:" for a drive.
    CString GetItemPath(HTREEITEM hItem) const;
    // Opens the folders down the path, listing each afresh, and selects
    // the deepest found; FALSE when no root item begins the path or the
    // path does not exist.
    BOOL SetSelectedPath(LPCTSTR path);

protected:
    void OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    void OnDestroy();

    DECLARE_MESSAGE_MAP()

private:
    // No label editing, no items, the shell's small icons as the image list.
    BOOL Clear();
    BOOL ListDrives();
    void ListFolder(HTREEITEM hParent, const CString& folder);
    BOOL HasSubItems(const CString& path) const;
    HTREEITEM InsertPathItem(HTREEITEM hParent, const CString& path, BOOL bFolder);
    void AddPlaceholder(HTREEITEM hItem);
    HTREEITEM FindChild(HTREEITEM hParent, const CString& upperText) const;
    void ReopenItem(HTREEITEM hItem);

    CImageList m_imlSystem;
    // With a trailing backslash; empty while the drives are listed.
    CString m_strRoot;
    BOOL m_bShowFiles = FALSE;
    std::vector<std::unique_ptr<UrlHistoryItem>> m_arrHistory;
};
