#pragma once
// The folder picker: our own modal dialog "浏览文件夹" with a tree of the
// folders under the program folder, the user's home and the host's root,
// the caller's title above it, the chosen path in an edit where
// BIF_EDITBOX asks for one, and a button making "新建文件夹" inside the
// selected folder, for the user to name at once, where BIF_NEWDIALOGSTYLE
// asks for it (unless BIF_NONEWFOLDERBUTTON).
//
// The test hook answers first (plat::ModalHook, kind FolderDialog, the
// BROWSEINFO in `record`): an answer other than 0 or IDCANCEL is an OK,
// the answer having written the chosen folder's full program path into
// pszDisplayName.
//
// The result is an item list naming the folder (SHGetPathFromIDList gives
// its path without a trailing "\"; free it with CoTaskMemFree), null for
// a cancel; pszDisplayName gets the folder's own name. The callback hears
// BFFM_INITIALIZED and BFFM_SELCHANGED and may send BFFM_SETSELECTION
// with a path.

#include "platform/base/Handle.h"
#include "platform/base/WinTypes.h"

// An item list here holds a program path.
struct ITEMIDLIST;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;
using PIDLIST_ABSOLUTE = ITEMIDLIST*;

using BFFCALLBACK = int (*)(HWND dialog, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFO {
    HWND hwndOwner;
    LPCITEMIDLIST pidlRoot = nullptr;
    // MAX_PATH bytes: the chosen folder's name.
    LPSTR pszDisplayName = nullptr;
    LPCSTR lpszTitle = nullptr;
    UINT ulFlags = 0;
    BFFCALLBACK lpfn = nullptr;
    LPARAM lParam = 0;
    int iImage = 0;
};
using LPBROWSEINFO = BROWSEINFO*;

inline constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr UINT BIF_EDITBOX = 0x0010;
inline constexpr UINT BIF_VALIDATE = 0x0020;
inline constexpr UINT BIF_NEWDIALOGSTYLE = 0x0040;
inline constexpr UINT BIF_USENEWUI = BIF_NEWDIALOGSTYLE | BIF_EDITBOX;
inline constexpr UINT BIF_NONEWFOLDERBUTTON = 0x0200;

// Callback messages, and what the callback may send the dialog.
inline constexpr UINT BFFM_INITIALIZED = 1;
inline constexpr UINT BFFM_SELCHANGED = 2;
// wParam TRUE: lParam is a path (else an item list).
inline constexpr UINT BFFM_SETSELECTION = 0x0400 + 102;

PIDLIST_ABSOLUTE SHBrowseForFolder(LPBROWSEINFO info);
// Copies the path (MAX_PATH bytes at most); FALSE for null.
BOOL SHGetPathFromIDList(LPCITEMIDLIST list, LPSTR path);
void CoTaskMemFree(void* memory);

namespace plat {

// An item list naming a path, freed with CoTaskMemFree.
PIDLIST_ABSOLUTE MakeItemIdList(const char* path);

}  // namespace plat
