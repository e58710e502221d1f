/*
 * Manages the entries below one root folder by acting on the disk and treating the tree control as
 * a view of it. A command turns the tree's selection into a path, asks for a name, a destination
 * or a confirmation, does the file operation and refills the tree through Reload. Folders that a
 * name will be joined to end in a backslash, while the path of a selected entry is taken to have
 * none, so handlers add it where a folder is meant. Rename and move both end in MoveEntry, which
 * reports its own failures.
 */
#include "info/CDlgOrganizeFavorites.h"

#include <algorithm>
#include <vector>

#include "disk/info/InfoFolders.h"
#include "foundation/AppPath.h"
#include "frame/FramePromptApi.h"
#include "platform/afx/CMenu.h"
#include "platform/afx/MenuStructs.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/CPoint.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/FileApi.h"
#include "platform/sys/FileSystem.h"
#include "platform/win/InputApi.h"

namespace {

constexpr char kOrganizeCaption[] = "整理收藏夹";
constexpr char kShortcutExtension[] = ".url";
constexpr int kExtensionLength = 4;
// Beyond what no bare name holds, what no file name may.
constexpr char kForbiddenNameChars[] = "*?\"<>|";
constexpr char kBadName[] = "名称不能为空，也不能含有下列字符：\\ / : * ? \" < > |";
constexpr char kRootFolderItem[] = "收藏夹";
constexpr UINT kFolderMenuFlags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY;

// The folder holding the path, ending in "\".
CString ParentFolder(const CString& path) {
    // Trimming first makes both spellings of a folder give the same parent: "C:\Fav\News\" and
    // "C:\Fav\News" both have their last remaining backslash at index 6, and Left(7) is "C:\Fav\".
    // A path with no backslash gives an empty string, since ReverseFind returns -1.
    CString trimmed = path;
    trimmed.TrimRight('\\');
    return trimmed.Left(trimmed.ReverseFind('\\') + 1);
}

CString LastName(const CString& path) {
    CString trimmed = path;
    trimmed.TrimRight('\\');
    return trimmed.Mid(trimmed.ReverseFind('\\') + 1);
}

bool IsShortcut(const CString& name) {
    // The length must exceed four, so a file named just ".url" is no shortcut and OnRename never
    // proposes an empty name after cutting the extension.
    return name.GetLength() > kExtensionLength && name.Right(kExtensionLength).CompareNoCase(kShortcutExtension) == 0;
}

// The entries of the folder by name, sorted without regard to case.
std::vector<CString> EntryNames(const CString& folder, bool foldersOnly) {
    std::vector<CString> names;
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "*.*");
    while (more) {
        // FindNextFile has to run before the entry can be read, and it returns whether more
        // follow. The last entry is therefore handled while more is already FALSE.
        more = finder.FindNextFile();
        if (finder.IsDots() || (foldersOnly && !finder.IsDirectory())) continue;
        names.push_back(finder.GetFileName());
    }
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return names;
}

// Every folder below the folder, each before its own sub-folders; none
// inside the one left out.
void CollectFolders(const CString& folder, const CString& leftOut, std::vector<CString>& folders) {
    for (const CString& name : EntryNames(folder, true)) {
        const CString path = folder + name + "\\";
        // Skipping here also skips the recursion, so a folder being moved is offered neither
        // itself nor anything below it as a destination. An empty leftOut matches nothing, because
        // path ends in a backslash.
        if (path.CompareNoCase(leftOut) == 0) continue;
        folders.push_back(path);
        CollectFolders(path, leftOut, folders);
    }
}

void Tell(CWnd* window, const CString& text) { ::MessageBox(window->m_hWnd, text, kOrganizeCaption, MB_OK | MB_ICONWARNING); }

}  // namespace

IMPLEMENT_DYNAMIC(CDlgOrganizeFavorites, CZelBaseDialog)
BEGIN_MESSAGE_MAP(CDlgOrganizeFavorites, CZelBaseDialog)
    ON_COMMAND(IDC_NEW_FOLDER, &CDlgOrganizeFavorites::OnNewFolder)
    ON_COMMAND(IDC_RENAME, &CDlgOrganizeFavorites::OnRename)
    ON_COMMAND(IDC_MOVE, &CDlgOrganizeFavorites::OnMove)
    ON_COMMAND(IDC_DELETE, &CDlgOrganizeFavorites::OnDelete)
END_MESSAGE_MAP()

CDlgOrganizeFavorites::CDlgOrganizeFavorites(const CString& folder, CWnd* pParent)
    : CZelBaseDialog(IDD, pParent), m_strFolder(folder) {}

CDlgOrganizeFavorites::~CDlgOrganizeFavorites() = default;

void CDlgOrganizeFavorites::DoDataExchange(CDataExchange* pDX) {
    CZelBaseDialog::DoDataExchange(pDX);
    DDX_ControlEx(pDX, IDC_TREE, m_wndTree);
}

BOOL CDlgOrganizeFavorites::OnInitDialog() {
    CZelBaseDialog::OnInitDialog();
    // Filling comes after the base call, whose data exchange binds m_wndTree to the control.
    m_wndTree.Fill(m_strFolder, TRUE);
    return TRUE;
}

CString CDlgOrganizeFavorites::ChosenPath(bool* folder) const {
    const HTREEITEM item = m_wndTree.GetSelectedItem();
    *folder = item && m_wndTree.GetItemData(item) == CKxDirTreeCtrl::kFolderItem;
    return item ? m_wndTree.GetItemPath(item) : CString();
}

CString CDlgOrganizeFavorites::ChosenFolder() const {
    bool folder = false;
    const CString path = ChosenPath(&folder);
    // With nothing selected, new entries go to the root.
    if (path.IsEmpty()) return m_strFolder;
    return folder ? path + "\\" : ParentFolder(path);
}

CString CDlgOrganizeFavorites::AskName(LPCTSTR title, const CString& proposed) {
    CString name = InputTextDialog(title, "名称：", proposed, nullptr, 0);
    name.Trim();
    // A blank answer ends quietly, with no warning; callers take the empty result as the sign to
    // stop.
    if (name.IsEmpty()) return name;
    if (plat::IsBareFileName(name) && name.FindOneOf(kForbiddenNameChars) < 0) return name;
    Tell(this, kBadName);
    return CString();
}

bool CDlgOrganizeFavorites::MoveEntry(const CString& from, const CString& to) {
    // The same path counts as success without touching the disk. Otherwise moving an entry into
    // the folder it is already in would be reported below as a name clash with itself.
    if (from.CompareNoCase(to) == 0) return true;
    if (GetFileAttributes(to) != INVALID_FILE_ATTRIBUTES) {
        Tell(this, "“" + LastName(to) + "”已存在！");
        return false;
    }
    if (MoveFile(from, to)) return true;
    Tell(this, "操作失败！");
    return false;
}

void CDlgOrganizeFavorites::Reload() { m_wndTree.Fill(m_strFolder, TRUE); }

void CDlgOrganizeFavorites::OnNewFolder() {
    const CString parent = ChosenFolder();
    const CString name = AskName("创建文件夹", "新建文件夹");
    if (name.IsEmpty()) return;
    const CString path = parent + name;
    if (GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES) {
        Tell(this, "“" + name + "”已存在！");
        return;
    }
    if (!CreateDirectory(path, nullptr)) {
        Tell(this, "操作失败！");
        return;
    }
    Reload();
}

void CDlgOrganizeFavorites::OnRename() {
    bool folder = false;
    const CString path = ChosenPath(&folder);
    if (path.IsEmpty()) return;
    CString old = LastName(path);
    // Folders are excluded, so one named "a.url" is renamed by its full name. For the file
    // "News.url" the user is offered "News", and the answer "Daily" becomes "Daily.url".
    const bool shortcut = !folder && IsShortcut(old);
    if (shortcut) old = old.Left(old.GetLength() - kExtensionLength);
    const CString name = AskName("重命名", old);
    if (name.IsEmpty()) return;
    const CString target = ParentFolder(path) + name + (shortcut ? kShortcutExtension : "");
    if (MoveEntry(path, target)) Reload();
}

void CDlgOrganizeFavorites::OnMove() {
    bool folder = false;
    const CString path = ChosenPath(&folder);
    if (path.IsEmpty()) return;
    // The root goes in first because CollectFolders adds just the folders below it; it becomes
    // menu item 1.
    std::vector<CString> folders{m_strFolder};
    CollectFolders(m_strFolder, folder ? path + "\\" : CString(), folders);
    CMenu menu;
    if (!menu.CreatePopupMenu()) return;
    for (std::size_t n = 0; n < folders.size(); ++n) {
        // "收藏夹" and the folder's place below it.
        CString text = CString(kRootFolderItem) + "\\" + folders[n].Mid(m_strFolder.GetLength());
        // The root's own text is "收藏夹\" before trimming, and a sub-folder's is "收藏夹\News\"; both
        // lose the final backslash.
        text.TrimRight('\\');
        // Ids start at 1 because TrackPopupMenu with TPM_RETURNCMD returns 0 when the menu is
        // dismissed. The id less one is the index into folders.
        menu.AppendMenu(MF_STRING, n + 1, text);
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    const auto chosen = static_cast<std::size_t>(menu.TrackPopupMenu(kFolderMenuFlags, cursor.x, cursor.y, this));
    if (chosen < 1 || chosen > folders.size()) return;
    const CString target = folders[chosen - 1] + LastName(path);
    if (MoveEntry(path, target)) Reload();
}

void CDlgOrganizeFavorites::OnDelete() {
    bool folder = false;
    const CString path = ChosenPath(&folder);
    if (path.IsEmpty()) return;
    const CString question = "确定要删除“" + LastName(path) + "”吗？";
    if (::MessageBox(m_hWnd, question, kOrganizeCaption, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const BOOL deleted = folder ? DeleteFolderTree(path) : DeleteFile(path);
    if (!deleted) Tell(this, "删除失败！");
    // The tree is refilled after a failure too, so it shows whatever the delete left on disk.
    Reload();
}
