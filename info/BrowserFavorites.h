#pragma once
// The user's browser favourites: ".url" files in the favourites folder
// (the registry's "User Shell Folders" value "Favorites") and its
// sub-folders, shown as a menu whose commands are numbered 1, 2, ... in
// menu order.

#include <vector>

#include "platform/base/CString.h"

class CMenu;

// The favourites folder, environment variables expanded, ending in "\";
// empty when the registry names none.
CString GetBrowserFavoritesFolder();

class BrowserFavorites {
public:
    // Fills the popup with the folder's shortcuts (sorted without regard
    // to case), then a sub-menu per sub-folder holding any; FALSE when
    // nothing was added.
    BOOL BuildMenu(CMenu& popup, const CString& folder);
    // The URL of a command of the menu, empty for none.
    CString UrlOf(UINT command) const;
    // Writes a shortcut named after the title into the folder; FALSE when
    // it could not be written.
    static BOOL AddFavorite(const CString& folder, const CString& title, const CString& url);

private:
    std::vector<CString> m_urls;
};
