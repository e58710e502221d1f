/*
 * Finds the favourites folder through the registry, turns its tree of shortcut files into nested
 * menus and writes new shortcuts. GetBrowserFavoritesFolder gives the path with a trailing
 * backslash, the form to which BuildMenu and AddFavorite join file names directly. BuildMenu
 * stores each address in m_urls as it adds the menu item, and UrlOf turns a chosen command back
 * into that address. The list only grows, so a second BuildMenu on the same object goes on
 * numbering after the first.
 */
#include "info/BrowserFavorites.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

#include "foundation/IniFile.h"
#include "platform/afx/CMenu.h"
#include "platform/base/GbkText.h"
#include "platform/sys/CFileFind.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/LastErrorApi.h"
#include "platform/sys/RegistryApi.h"

namespace {

constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
constexpr char kShortcutSection[] = "InternetShortcut";
constexpr char kShortcutKey[] = "URL";

// "%NAME%" replaced by the variable's value (unknown ones stay).
CString ExpandVariables(const CString& text) {
    const std::string source(static_cast<LPCTSTR>(text));
    std::string expanded;
    std::size_t pos = 0;
    while (pos < source.size()) {
        const std::size_t open = source.find('%', pos);
        // With no % left, or a single one, close is npos: the loop ends and the text from pos on
        // is copied unchanged.
        const std::size_t close = open == std::string::npos ? open : source.find('%', open + 1);
        if (close == std::string::npos) break;
        const char* value = std::getenv(source.substr(open + 1, close - open - 1).c_str());
        // The inserted value is not scanned again, as pos moves on in the source. With A set to
        // "C:\U", "%A%\Fav" has its signs at 0 and 2, pos becomes 3 and the result is "C:\U\Fav".
        expanded += source.substr(pos, open - pos) + (value ? value : source.substr(open, close - open + 1));
        pos = close + 1;
    }
    return CString((expanded + source.substr(std::min(pos, source.size()))).c_str());
}

struct FolderEntries {
    std::vector<CString> shortcuts;  // file names
    std::vector<CString> folders;
};

FolderEntries ListFolder(const CString& folder) {
    FolderEntries entries;
    CFileFind finder;
    BOOL more = finder.FindFile(folder + "*.*");
    while (more) {
        // FindNextFile has to run before the first entry can be read. Its result tells whether
        // another entry follows, so the current one is still handled when it is FALSE.
        more = finder.FindNextFile();
        if (finder.IsDots()) continue;
        const CString name = finder.GetFileName();
        if (finder.IsDirectory()) {
            entries.folders.push_back(name);
        } else if (name.GetLength() > 4 && name.Right(4).CompareNoCase(".url") == 0) {
            entries.shortcuts.push_back(name);
        }
    }
    const auto byName = [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; };
    std::sort(entries.shortcuts.begin(), entries.shortcuts.end(), byName);
    std::sort(entries.folders.begin(), entries.folders.end(), byName);
    return entries;
}

}  // namespace

CString GetBrowserFavoritesFolder() {
    HKEY key{};
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kShellFoldersKey, 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
        return CString();
    }
    char value[MAX_PATH] = {};
    // One byte is held back so that the zeroed buffer keeps a terminator, since a registry string
    // may be stored without one.
    DWORD size = sizeof value - 1;
    const LONG result = RegQueryValueEx(key, "Favorites", nullptr, nullptr, reinterpret_cast<BYTE*>(value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || value[0] == '\0') return CString();
    CString folder = ExpandVariables(value);
    if (folder.Right(1) != "\\") folder += "\\";
    return folder;
}

BOOL BrowserFavorites::BuildMenu(CMenu& popup, const CString& folder) {
    const FolderEntries entries = ListFolder(folder);
    BOOL added = FALSE;
    for (const CString& name : entries.shortcuts) {
        CString url;
        IniReadString(kShortcutSection, kShortcutKey, url, folder + name);
        m_urls.push_back(url);
        // The address is stored first, so the new size is this item's command: the first shortcut
        // gets 1 and UrlOf(1) reads m_urls[0]. An empty address is stored too, which keeps the
        // numbers in step.
        popup.AppendMenu(MF_STRING, m_urls.size(), name.Left(name.GetLength() - 4));
        added = TRUE;
    }
    for (const CString& name : entries.folders) {
        CMenu sub;
        sub.CreatePopupMenu();
        // The recursion fills the same m_urls, so commands run on through the sub-menus without
        // repeating.
        if (!BuildMenu(sub, folder + name + "\\")) continue;
        // Detach gives up the handle; otherwise sub's destructor would destroy the menu that now
        // belongs to the popup.
        popup.AppendMenu(MF_POPUP, static_cast<UINT_PTR>(sub.Detach().value), name);
        added = TRUE;
    }
    return added;
}

CString BrowserFavorites::UrlOf(UINT command) const {
    return command >= 1 && command <= m_urls.size() ? m_urls[command - 1] : CString();
}

BOOL BrowserFavorites::AddFavorite(const CString& folder, const CString& title, const CString& url) {
    if (folder.IsEmpty() || url.IsEmpty()) return FALSE;
    // Without a title the address names the file: "a/b?c" becomes "a_b_c.url".
    std::string name(static_cast<LPCTSTR>(title.IsEmpty() ? url : title));
    // Trail bytes of double-byte characters may look like these; only
    // single-byte characters are replaced.
    for (std::size_t pos = 0; pos < name.size(); pos += plat::GbkCharLength(name, pos)) {
        if (std::string_view("\\/:*?\"<>|").find(name[pos]) != std::string_view::npos) name[pos] = '_';
    }
    plat::CreateFolders(static_cast<LPCTSTR>(folder));
    return IniWriteString(kShortcutSection, kShortcutKey, url, folder + CString(name.c_str()) + ".url");
}
