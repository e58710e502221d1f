/*
 * Runs a folder picker on a tree that is filled piece by piece. Item data ties the parts together:
 * it is an index into paths_ and filled_, which grow in step and never shrink, so an index stays
 * good while the dialog lives. Expanding an item and selecting a path both go through Fill, which
 * adds children with AddFolder, and PathOf turns an item back into its path. Tell reports to the
 * caller's callback when the tree is ready and when the selection moves; the callback may answer
 * with BFFM_SETSELECTION. OnOK settles chosen_ and closes the dialog.
 */
#include "platform/afx/detail/FolderDialogBox.h"

#include <cstring>
#include <string_view>

#include "platform/afx/CTreeCtrl.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/detail/FolderListing.h"
#include "platform/afx/detail/TypedWrapper.h"
#include "platform/base/CString.h"
#include "platform/controls/ButtonConstants.h"
#include "platform/controls/DialogConstants.h"
#include "platform/controls/EditConstants.h"
#include "platform/controls/StaticConstants.h"
#include "platform/controls/TreeViewConstants.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/sys/ProgramPath.h"
#include "platform/win/WinStyles.h"
#include "platform/win/WindowDataApi.h"

// The tree's events arrive as notifications, but BFFM_SETSELECTION is a plain window message,
// which the caller's callback can send to the window handle that Tell passes it.
BEGIN_MESSAGE_MAP(plat::detail::FolderDialogBox, CommonDialogBox)
    ON_NOTIFY(TVN_ITEMEXPANDING, kTree, &FolderDialogBox::OnExpanding)
    ON_NOTIFY(TVN_SELCHANGED, kTree, &FolderDialogBox::OnSelectionChanged)
    ON_COMMAND(kNewFolder, &FolderDialogBox::OnNewFolder)
    ON_NOTIFY(TVN_BEGINLABELEDIT, kTree, &FolderDialogBox::OnBeginRename)
    ON_NOTIFY(TVN_ENDLABELEDIT, kTree, &FolderDialogBox::OnEndRename)
    ON_MESSAGE(BFFM_SETSELECTION, &FolderDialogBox::OnSetSelection)
END_MESSAGE_MAP()

namespace plat::detail {
namespace {

constexpr char kNewFolderName[] = "新建文件夹";

// Looks the tree up by its id on each call, so the dialog's window must already exist.
CTreeCtrl& TreeOf(const CWnd* dialog) { return *TypedWrapper<CTreeCtrl>(::GetDlgItem(dialog->m_hWnd, FolderDialogBox::kTree)); }

// A folder as item lists and callers see it: no "\" at the end but after
// a drive.
std::string WithoutSeparator(std::string path) {
    // NameStart equals the length when nothing follows the last separator. The length test spares
    // a drive: "C:\Data\" becomes "C:\Data", while "C:\", three characters long, keeps its "\".
    if (path.size() > 3 && ProgramPath::NameStart(path) == path.size()) path.pop_back();
    return path;
}

// A character paths reserve, met whole (a trail byte of a double-byte
// character may have the same value).
bool HasReservedCharacter(const std::string& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A lead byte takes the following byte with it, so that byte is never tested. A high byte
        // at the very end has no partner and is tested alone.
        if (byte >= 0x81 && i + 1 < name.size()) {
            ++i;
        } else if (std::string_view("\\/:*?\"<>|").find(name[i]) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Keeps a reference to info, so the caller's structure must outlive the dialog. The flags decide
// which items exist; code that touches kPathEdit has to test BIF_EDITBOX first, as the handlers
// below do.
FolderDialogBox::FolderDialogBox(BROWSEINFO& info) : CommonDialogBox("浏览文件夹", 200, 200), info_(info) {
    const bool edit = (info.ulFlags & BIF_EDITBOX) != 0;
    const bool newFolder = (info.ulFlags & BIF_NEWDIALOGSTYLE) && !(info.ulFlags & BIF_NONEWFOLDERBUTTON);
    AddItem(WC_STATIC, kTitle, info.lpszTitle ? info.lpszTitle : "", SS_LEFT | SS_NOPREFIX, {7, 5, 193, 25});
    // The tree ends at 150 instead of 170 when the path box needs the room below it. Labels can be
    // edited just when the new folder button is there, since renaming serves that button.
    AddItem(WC_TREEVIEW, kTree, "",
            TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP |
                (newFolder ? TVS_EDITLABELS : 0),
            {7, 27, 193, edit ? 150 : 170});
    if (edit) {
        AddItem(WC_STATIC, -1, "文件夹(&F):", SS_LEFT, {7, 157, 50, 167});
        AddItem(WC_EDIT, kPathEdit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {52, 155, 193, 167});
    }
    if (newFolder) AddItem(WC_BUTTON, kNewFolder, "新建文件夹(&M)", BS_PUSHBUTTON | WS_TABSTOP, {7, 178, 70, 192});
    AddItem(WC_BUTTON, IDOK, "确定", BS_DEFPUSHBUTTON | WS_TABSTOP, {95, 178, 141, 192});
    AddItem(WC_BUTTON, IDCANCEL, "取消", BS_PUSHBUTTON | WS_TABSTOP, {147, 178, 193, 192});
}

BOOL FolderDialogBox::OnInitDialog() {
    CommonDialogBox::OnInitDialog();
    for (const std::string& root : FolderListing::Roots()) AddFolder(TVI_ROOT, root, WithoutSeparator(root));
    // Sent after the roots are in the tree, because the callback may select a folder at once and
    // Select has to find a root to start from.
    Tell(BFFM_INITIALIZED, std::string());
    return TRUE;
}

// Adds one item and its records. The index stored in lParam is the size of paths_ before the push,
// so both vectors must grow here together; pushing to one alone would shift the meaning of later
// indexes.
HTREEITEM FolderDialogBox::AddFolder(HTREEITEM parent, const std::string& path, const std::string& label) {
    TVINSERTSTRUCT insert;
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
    insert.item.pszText = const_cast<LPSTR>(label.c_str());
    // Claims children before the folder has been read, so that the item can be opened; Fill
    // corrects the claim when there are none.
    insert.item.cChildren = 1;
    insert.item.lParam = static_cast<LPARAM>(paths_.size());
    paths_.push_back(FolderListing::AsFolder(path));
    filled_.push_back(false);
    return TreeOf(this).InsertItem(&insert);
}

// Marks the folder as read before reading it, so a second call returns at once and adds no item
// twice. A folder that could not be read also counts as read.
void FolderDialogBox::Fill(HTREEITEM item) {
    const auto index = static_cast<std::size_t>(TreeOf(this).GetItemData(item));
    if (filled_[index]) return;
    filled_[index] = true;
    // A copy, not a reference: AddFolder pushes to paths_, which may move its strings while the
    // loop still needs this one.
    const std::string folder = paths_[index];
    // Empty patterns leave files out, so the entries are subfolders alone, sorted by name.
    const FolderListing listing(folder, "");
    for (const auto& entry : listing.Entries()) AddFolder(item, folder + entry.name, entry.name);
    if (listing.Entries().empty()) {
        TVITEM none;
        // The mask names the children field alone, which leaves the item's text and its index into
        // paths_ untouched.
        none.mask = TVIF_CHILDREN;
        none.hItem = item;
        TreeOf(this).SetItem(&none);
    }
}

std::string FolderDialogBox::PathOf(HTREEITEM item) const {
    return item ? paths_[static_cast<std::size_t>(TreeOf(this).GetItemData(item))] : std::string();
}

void FolderDialogBox::OnExpanding(NMHDR* header, LRESULT* result) {
    *result = 0;
    const auto* change = reinterpret_cast<const NMTREEVIEW*>(header);
    // Collapsing sends this notification too; children are needed just for opening.
    if (change->action & TVE_EXPAND) Fill(change->itemNew.hItem);
}

void FolderDialogBox::OnSelectionChanged(NMHDR* header, LRESULT* result) {
    *result = 0;
    // The path comes from the notification's new item. With no item it is empty, which clears the
    // path box and gives the callback a null list.
    const std::string path = PathOf(reinterpret_cast<const NMTREEVIEW*>(header)->itemNew.hItem);
    if (info_.ulFlags & BIF_EDITBOX) SetDlgItemText(kPathEdit, WithoutSeparator(path).c_str());
    Tell(BFFM_SELCHANGED, path);
}

// Walks down from the deepest root that holds the path, reading each level on the way. When a part
// of the path is not in the tree, such as a hidden folder, it selects the last folder it reached
// and still returns true.
bool FolderDialogBox::Select(const std::string& path) {
    const std::string wanted = FolderListing::AsFolder(path);
    CTreeCtrl& tree = TreeOf(this);
    const std::string start = FolderListing::RootOf(wanted);
    HTREEITEM item;
    for (HTREEITEM root = tree.GetRootItem(); root && !item; root = tree.GetNextSiblingItem(root)) {
        // An exact compare is enough, as RootOf returns one of the strings the top items were made
        // from. An empty start means that no root holds the path.
        if (!start.empty() && PathOf(root) == start) item = root;
    }
    if (!item) return false;
    while (!FolderListing::SamePath(PathOf(item), wanted)) {
        Fill(item);
        HTREEITEM next;
        for (HTREEITEM child = tree.GetChildItem(item); child && !next; child = tree.GetNextSiblingItem(child)) {
            const std::string childPath = PathOf(child);
            // Child paths end in "\", so whole names are compared: for "Z:\a\bc\" the child
            // "Z:\a\b\" has 7 characters, and the first 7 of the wanted path are "Z:\a\bc", which
            // differs.
            if (FolderListing::SamePath(wanted.substr(0, std::min(childPath.size(), wanted.size())), childPath)) next = child;
        }
        if (!next) break;
        tree.Expand(item, TVE_EXPAND);
        item = next;
    }
    tree.SelectItem(item);
    tree.EnsureVisible(item);
    return true;
}

LRESULT FolderDialogBox::OnSetSelection(WPARAM wParam, LPARAM lParam) {
    char path[MAX_PATH] = {};
    // A nonzero wParam means lParam is a path string, zero means an item list. Copying one byte
    // less than the zeroed buffer holds keeps the end mark for a path that is too long.
    if (wParam) {
        std::strncpy(path, reinterpret_cast<const char*>(lParam), sizeof path - 1);
    } else {
        SHGetPathFromIDList(reinterpret_cast<LPCITEMIDLIST>(lParam), path);
    }
    return Select(path);
}

// Makes "新建文件夹", or "新建文件夹 (2)" and on when that exists, in the
// selected folder, selects it and lets the user name it.
void FolderDialogBox::OnNewFolder() {
    const std::string parent = PathOf(TreeOf(this).GetSelectedItem());
    if (parent.empty()) return;
    std::string path = parent + kNewFolderName;
    // With the plain name and " (2)" taken, the loop stops at " (3)". The last name tried is "
    // (999)"; if that is taken as well, CreateDirectory fails and the user is told.
    for (int n = 2; GetFileAttributes(path.c_str()) != INVALID_FILE_ATTRIBUTES && n < 1000; ++n) {
        path = parent + kNewFolderName + " (" + std::to_string(n) + ")";
    }
    if (!CreateDirectory(path.c_str(), nullptr)) {
        ::MessageBox(m_hWnd, (path + "\n无法创建文件夹。").c_str(), "浏览文件夹", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const HTREEITEM selected = TreeOf(this).GetSelectedItem();
    const auto index = static_cast<std::size_t>(TreeOf(this).GetItemData(selected));
    // A folder already read is not read again, so the new item is added by hand. For an unread one
    // Select calls Fill, which finds the new folder on disk; adding it here too would list it
    // twice.
    if (filled_[index]) AddFolder(selected, path, path.substr(parent.size()));
    Select(path);
    // Set before EditLabel, because starting the edit asks OnBeginRename, which refuses items
    // other than made_.
    made_ = TreeOf(this).GetSelectedItem();
    TreeOf(this).EditLabel(made_);
}

// Only the folder just made is named in the tree.
void FolderDialogBox::OnBeginRename(NMHDR* header, LRESULT* result) {
    *result = reinterpret_cast<const NMTVDISPINFO*>(header)->item.hItem != made_;
}

// A name without the characters paths reserve renames the folder; a
// refused one leaves the old name.
void FolderDialogBox::OnEndRename(NMHDR* header, LRESULT* result) {
    *result = FALSE;
    const TVITEM& item = reinterpret_cast<const NMTVDISPINFO*>(header)->item;
    // The text is null when the user cancels the edit.
    if (!item.pszText || item.hItem != made_) return;
    const std::string name = item.pszText;
    const auto index = static_cast<std::size_t>(TreeOf(this).GetItemData(item.hItem));
    const std::string from = WithoutSeparator(paths_[index]);
    const std::string to = from.substr(0, ProgramPath::NameStart(from)) + name;
    // Accepting the unchanged name needs no move, and moving a folder onto itself could fail.
    if (to == from) {
        *result = TRUE;
        return;
    }
    // The tests run from left to right, so nothing on disk is touched until the name has passed
    // the first two.
    if (name.empty() || HasReservedCharacter(name) || !MoveFile(from.c_str(), to.c_str())) {
        ::MessageBox(m_hWnd, (name + "\n无法用这个名字命名文件夹。").c_str(), "浏览文件夹", MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // Updated after the move succeeded and before Tell, so that the tree, the path box and the
    // callback agree on the new path.
    paths_[index] = FolderListing::AsFolder(to);
    if (info_.ulFlags & BIF_EDITBOX) SetDlgItemText(kPathEdit, to.c_str());
    Tell(BFFM_SELCHANGED, paths_[index]);
    *result = TRUE;
}

// Typed text wins over the selection. A relative name is resolved against the selected folder, or
// the program folder when nothing is selected, and must name an existing folder, else the dialog
// stays open. With neither text nor selection OK does nothing.
void FolderDialogBox::OnOK() {
    std::string chosen = PathOf(TreeOf(this).GetSelectedItem());
    if (info_.ulFlags & BIF_EDITBOX) {
        const std::string typed = static_cast<LPCTSTR>(ItemText(kPathEdit));
        if (!typed.empty()) {
            chosen = FolderListing::Resolve(chosen.empty() ? std::string(ProgramFolder::kVirtualFolder) : chosen, typed);
            if (!FolderListing::IsFolder(chosen)) {
                ::MessageBox(m_hWnd, (typed + "\n该文件夹不存在。").c_str(), "浏览文件夹", MB_OK | MB_ICONEXCLAMATION);
                return;
            }
        }
    }
    if (chosen.empty()) return;
    // Adding the "\" first and then trimming it gives the same form whether the path came from the
    // tree or was typed.
    chosen_ = WithoutSeparator(FolderListing::AsFolder(chosen));
    EndDialog(IDOK);
}

void FolderDialogBox::Tell(UINT message, const std::string& path) const {
    if (!info_.lpfn) return;
    // The list belongs to this method and is freed once the callback returns, so a callback that
    // wants to keep it must copy it. An empty path, as with BFFM_INITIALIZED, sends null.
    const PIDLIST_ABSOLUTE list = path.empty() ? nullptr : MakeItemIdList(WithoutSeparator(path).c_str());
    info_.lpfn(m_hWnd, message, reinterpret_cast<LPARAM>(list), info_.lParam);
    CoTaskMemFree(list);
}

}  // namespace plat::detail
