/*
 * Shows folders and ".url" shortcuts as a tree read from disk one level at a time, or a flat list
 * of visited addresses. An item stores only its last path component, so a full path is rebuilt by
 * joining the texts up to the top and putting m_strRoot in front. A folder with content gets an
 * empty child to make it expandable; expanding it replaces that child with the real listing. Item
 * data tells folders from shortcuts in the file tree, and points to a record owned by m_arrHistory
 * in the history list.
 */
#include "info/CKxDirTreeCtrl.h"

#include <algorithm>

#include "platform/afx/CWaitCursor.h"
#include "platform/afx/MessageMap.h"
#include "platform/afx/ShellFolderApi.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FindFileApi.h"

namespace {

// Shortcuts and history entries have no picture of their own.
constexpr int kNoImage = -1;

CString WithBackslash(const CString& path) { return path.Right(1) == "\\" ? path : path + "\\"; }

bool IsDriveRoot(const CString& path) { return path.GetLength() == 3 && path[1] == ':' && path[2] == '\\'; }

// Searches return these two entries for ordinary folders; counted as folders, they would give each
// one a child and nest without end.
bool IsDotEntry(const WIN32_FIND_DATA& entry) {
    const CString name = entry.cFileName;
    return name == "." || name == "..";
}

bool IsFolderEntry(const WIN32_FIND_DATA& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !IsDotEntry(entry);
}

// Calls visit for each entry matching the pattern until it returns false.
template <class Visit>
void ForEachDirEntry(const CString& pattern, Visit visit) {
    WIN32_FIND_DATA entry;
    const HANDLE search = FindFirstFile(pattern, &entry);
    if (search == INVALID_HANDLE_VALUE) return;
    // The visit comes before the next search step, so the first entry is not lost, and a visit
    // that stops the loop still reaches FindClose.
    while (visit(entry) && FindNextFile(search, &entry)) {
    }
    FindClose(search);
}

void SortNoCase(std::vector<CString>& paths) {
    std::stable_sort(paths.begin(), paths.end(),
                     [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
}

// The roots of the drives the program's paths know.
std::vector<CString> DriveRoots() {
    std::vector<CString> roots;
    for (const CString& folder : plat::ShellRootFolders()) {
        // "C:\Windows" gives "C:\"; a network path fails the root test and drops out.
        const CString root = folder.Left(3);
        if (IsDriveRoot(root) && std::find(roots.begin(), roots.end(), root) == roots.end()) roots.push_back(root);
    }
    return roots;
}

// The last component of a path ("C:" for a drive root).
CString LastComponent(const CString& path) {
    CString trimmed = path;
    if (trimmed.Right(1) == "\\") trimmed = trimmed.Left(trimmed.GetLength() - 1);
    // ReverseFind gives -1 without a backslash, so Mid starts at 0 and keeps the whole text;
    // "C:\Fav\News" gives "News".
    return trimmed.Mid(trimmed.ReverseFind('\\') + 1);
}

}  // namespace

IMPLEMENT_DYNAMIC(CKxDirTreeCtrl, CTreeCtrl)
BEGIN_MESSAGE_MAP(CKxDirTreeCtrl, CTreeCtrl)
    ON_NOTIFY_REFLECT(TVN_ITEMEXPANDED, &CKxDirTreeCtrl::OnItemExpanded)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CKxDirTreeCtrl::CKxDirTreeCtrl() = default;

CKxDirTreeCtrl::~CKxDirTreeCtrl() = default;

void CKxDirTreeCtrl::OnDestroy() {
    // The icon list belongs to the shell; once detached, it is not destroyed along with the
    // member.
    m_imlSystem.Detach();
    m_arrHistory.clear();
    CTreeCtrl::OnDestroy();
}

BOOL CKxDirTreeCtrl::Clear() {
    ModifyStyle(TVS_EDITLABELS, 0);
    DeleteAllItems();
    m_imlSystem.Detach();
    const HIMAGELIST icons = plat::ShellSmallIcons();
    if (!icons || !m_imlSystem.Attach(icons)) return FALSE;
    SetImageList(&m_imlSystem, TVSIL_NORMAL);
    return TRUE;
}

BOOL CKxDirTreeCtrl::Fill(LPCTSTR folder, BOOL bShowFiles) {
    if (!Clear()) return FALSE;
    m_bShowFiles = bShowFiles;
    if (folder == nullptr || *folder == '\0') {
        // With an empty root, the item texts alone make the path, starting from a drive such as
        // "C:".
        m_strRoot.Empty();
        return ListDrives();
    }
    m_strRoot = WithBackslash(folder);
    ListFolder(TVI_ROOT, folder);
    return TRUE;
}

BOOL CKxDirTreeCtrl::ListDrives() {
    DeleteAllItems();
    const std::vector<CString> roots = DriveRoots();
    if (roots.empty()) return FALSE;
    for (const CString& root : roots) {
        const HTREEITEM item = InsertPathItem(TVI_ROOT, root, TRUE);
        if (item && HasSubItems(root)) AddPlaceholder(item);
    }
    return TRUE;
}

void CKxDirTreeCtrl::ListFolder(HTREEITEM hParent, const CString& folder) {
    std::vector<CString> folders;
    std::vector<CString> files;
    const CString prefix = WithBackslash(folder);
    ForEachDirEntry(prefix + "*.*", [&](const WIN32_FIND_DATA& entry) {
        const CString path = prefix + entry.cFileName;
        if (IsFolderEntry(entry)) {
            folders.push_back(path);
        } else if (m_bShowFiles && !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                   path.Right(4).CompareNoCase(".URL") == 0) {
            files.push_back(path);
        }
        return true;
    });
    SortNoCase(folders);
    SetRedraw(FALSE);
    {
        CWaitCursor wait;
        for (const CString& path : folders) {
            const HTREEITEM item = InsertPathItem(hParent, path, TRUE);
            if (item && HasSubItems(path)) AddPlaceholder(item);
        }
        if (m_bShowFiles) {
            SortNoCase(files);
            for (const CString& path : files) InsertPathItem(hParent, path, FALSE);
        }
    }
    SetRedraw(TRUE);
}

BOOL CKxDirTreeCtrl::HasSubItems(const CString& path) const {
    const CString pattern = IsDriveRoot(path) ? path + "*.*" : path + "\\*.*";
    BOOL found = FALSE;
    ForEachDirEntry(pattern, [&](const WIN32_FIND_DATA& entry) {
        const bool folder = (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
        // The search stops at the first hit. Any file not hidden counts here, while ListFolder
        // takes only ".url" files, so an expandable folder may list nothing once opened.
        found = IsFolderEntry(entry) || (m_bShowFiles && !folder && !(entry.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN));
        return !found;
    });
    return found;
}

HTREEITEM CKxDirTreeCtrl::InsertPathItem(HTREEITEM hParent, const CString& path, BOOL bFolder) {
    CString text = LastComponent(path);
    // Drops ".url", which GetItemPath puts back for items whose data is 0.
    if (!bFolder) text = text.Left(text.GetLength() - 4);
    const int image = bFolder ? plat::kShellFolderIcon : kNoImage;
    const int openImage = bFolder ? plat::kShellOpenFolderIcon : kNoImage;
    const HTREEITEM item = InsertItem(text, image, openImage, hParent, TVI_LAST);
    if (item) SetItemData(item, bFolder ? kFolderItem : 0);
    return item;
}

void CKxDirTreeCtrl::AddPlaceholder(HTREEITEM hItem) { InsertItem("", hItem, TVI_LAST); }

void CKxDirTreeCtrl::OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult) {
    const auto* change = reinterpret_cast<NMTREEVIEW*>(pNMHDR);
    *pResult = 0;
    // The notification comes for collapsing too.
    if (!(change->itemNew.state & TVIS_EXPANDED)) return;
    // The old items go after the new are in, so that the folder stays open
    // unless it turned out empty.
    const HTREEITEM item = change->itemNew.hItem;
    std::vector<HTREEITEM> old;
    // Gathered before ListFolder appends its items, or the loop would take in the new ones and
    // they would be deleted as well.
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child)) old.push_back(child);
    ListFolder(item, GetItemPath(item));
    for (const HTREEITEM child : old) DeleteItem(child);
}

CString CKxDirTreeCtrl::GetItemPath(HTREEITEM hItem) const {
    CString relative;
    for (HTREEITEM item = hItem; item; item = GetParentItem(item)) relative = GetItemText(item) + "\\" + relative;
    CString path = m_strRoot + relative;
    // Cuts the last backslash. Root "C:\Fav\" with "Daily" under "News" gives "C:\Fav\News\Daily",
    // and ".url" follows for a shortcut.
    path = path.Left(path.GetLength() - 1);
    if (GetItemData(hItem) == 0) path += ".url";
    return path;
}

HTREEITEM CKxDirTreeCtrl::FindChild(HTREEITEM hParent, const CString& upperText) const {
    for (HTREEITEM child = GetChildItem(hParent); child; child = GetNextSiblingItem(child)) {
        CString text = GetItemText(child);
        text.MakeUpper();
        if (text == upperText) return child;
    }
    return HTREEITEM();
}

// An item opened before is emptied so that opening it lists it afresh.
void CKxDirTreeCtrl::ReopenItem(HTREEITEM hItem) {
    // Once this state is set, Expand sends no further notification, so nothing would be listed.
    // The collapse with reset clears the state and removes the children, and the placeholder gives
    // the item something to open.
    if (GetItemState(hItem, TVIS_EXPANDEDONCE) & TVIS_EXPANDEDONCE) {
        Expand(hItem, TVE_EXPAND);
        Expand(hItem, TVE_COLLAPSE | TVE_COLLAPSERESET);
        AddPlaceholder(hItem);
    }
    Expand(hItem, TVE_EXPAND);
}

BOOL CKxDirTreeCtrl::SetSelectedPath(LPCTSTR path) {
    CString upper = path;
    upper.MakeUpper();
    bool rooted = false;
    for (HTREEITEM root = GetRootItem(); root && !rooted; root = GetNextSiblingItem(root)) {
        CString text = GetItemText(root);
        text.MakeUpper();
        rooted = !text.IsEmpty() && upper.Find(text) == 0;
    }
    WIN32_FIND_DATA entry;
    // Used only to check that the path exists, so the handle is closed at once.
    const HANDLE search = rooted ? FindFirstFile(path, &entry) : INVALID_HANDLE_VALUE;
    if (search == INVALID_HANDLE_VALUE) return FALSE;
    FindClose(search);

    // The added backslash lets the loop see the last component: "C:\FAV\NEWS\" yields "C:", "FAV"
    // and "NEWS".
    upper = WithBackslash(upper);
    SetRedraw(FALSE);
    HTREEITEM current = TVI_ROOT;
    for (int start = 0, end; (end = upper.Find('\\', start)) >= 0; start = end + 1) {
        const HTREEITEM found = FindChild(current, upper.Mid(start, end - start));
        // A missing component ends the walk, and the deepest item found so far is selected.
        if (!found) break;
        // Children are read only on opening, so the item must be opened before the next component
        // can be looked up under it.
        ReopenItem(found);
        current = found;
    }
    const BOOL selected = current != TVI_ROOT && SelectItem(current);
    SetRedraw(TRUE);
    return selected;
}

BOOL CKxDirTreeCtrl::LoadHistory() {
    // Clear removes the items first, as they hold raw pointers to the records freed next.
    if (!Clear()) return FALSE;
    m_arrHistory.clear();
    // Each record has its own allocation, so its address holds while the vector grows and is
    // sorted; the items keep that address as their data.
    for (const UrlHistoryEntry& entry : GetUrlHistory()) m_arrHistory.push_back(std::make_unique<UrlHistoryItem>(entry));
    std::stable_sort(m_arrHistory.begin(), m_arrHistory.end(), [](const auto& a, const auto& b) {
        return a->m_dLastUpdated > b->m_dLastUpdated;
    });
    for (const auto& record : m_arrHistory) {
        const CString& text = record->m_strTitle.IsEmpty() ? record->m_strUrl : record->m_strTitle;
        const HTREEITEM item = InsertItem(text, kNoImage, kNoImage, TVI_ROOT, TVI_LAST);
        if (item) SetItemData(item, reinterpret_cast<DWORD_PTR>(record.get()));
    }
    return TRUE;
}
