#pragma once
// The records of the tree view and its item handle.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/controls/NotifyStructs.h"

// An item of a tree; its value comes from the handle counter.
struct HTREEITEMTag;
using HTREEITEM = Handle<HTREEITEMTag>;

// The root, and where TVM_INSERTITEM puts an item among its siblings.
inline const HTREEITEM TVI_ROOT{0xFFFF0000u};
inline const HTREEITEM TVI_FIRST{0xFFFF0001u};
inline const HTREEITEM TVI_LAST{0xFFFF0002u};
inline const HTREEITEM TVI_SORT{0xFFFF0003u};

struct TVITEM {
    UINT mask = 0;
    HTREEITEM hItem;
    UINT state = 0;
    UINT stateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    int iImage = 0;
    int iSelectedImage = 0;
    // 0 none, 1 some, I_CHILDRENCALLBACK: ask the parent.
    int cChildren = 0;
    LPARAM lParam = 0;
};
using LPTVITEM = TVITEM*;

struct TVINSERTSTRUCT {
    HTREEITEM hParent;
    HTREEITEM hInsertAfter;
    TVITEM item;
};
using LPTVINSERTSTRUCT = TVINSERTSTRUCT*;

struct TVHITTESTINFO {
    POINT pt;
    UINT flags = 0;
    HTREEITEM hItem;
};
using LPTVHITTESTINFO = TVHITTESTINFO*;

// The order of two items for TVM_SORTCHILDRENCB, from their item data.
using PFNTVCOMPARE = int (*)(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);

struct TVSORTCB {
    HTREEITEM hParent;
    PFNTVCOMPARE lpfnCompare = nullptr;
    LPARAM lParam = 0;
};
using LPTVSORTCB = TVSORTCB*;

// Selection changes, expansion, deletion and drags.
struct NMTREEVIEW {
    NMHDR hdr;
    UINT action = 0;
    TVITEM itemOld;
    TVITEM itemNew;
    POINT ptDrag;
};
using LPNMTREEVIEW = NMTREEVIEW*;

// TVN_GETDISPINFO (item.mask names what the parent fills in) and label
// editing (item.pszText: the new text, null when cancelled).
struct NMTVDISPINFO {
    NMHDR hdr;
    TVITEM item;
};

struct NMTVKEYDOWN {
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};

struct NMTVCUSTOMDRAW {
    NMCUSTOMDRAW nmcd;
    COLORREF clrText = 0;
    COLORREF clrTextBk = 0;
    int iLevel = 0;
};

// The parent writes the hover text of an item into pszText.
struct NMTVGETINFOTIP {
    NMHDR hdr;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    HTREEITEM hItem;
    LPARAM lParam = 0;
};
