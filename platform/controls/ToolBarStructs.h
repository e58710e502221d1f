#pragma once
// The records of the tool bar control: a button, a bitmap to add, a
// button's information and the notification records.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/controls/NotifyStructs.h"

// iBitmap: the image index, or a separator's width (0: the default).
// iString: an index into the control's strings, or a text pointer.
struct TBBUTTON {
    int iBitmap = 0;
    int idCommand = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    BYTE bReserved[6] = {};
    DWORD_PTR dwData = 0;
    INT_PTR iString = -1;
};
using LPTBBUTTON = TBBUTTON*;

// hInst null: nID is the HBITMAP whose images are added.
struct TBADDBITMAP {
    HINSTANCE hInst;
    UINT_PTR nID = 0;
};
using LPTBADDBITMAP = TBADDBITMAP*;

struct TBBUTTONINFO {
    UINT cbSize = sizeof(TBBUTTONINFO);
    DWORD dwMask = 0;
    int idCommand = 0;
    int iImage = 0;
    BYTE fsState = 0;
    BYTE fsStyle = 0;
    WORD cx = 0;
    DWORD_PTR lParam = 0;
    LPSTR pszText = nullptr;
    int cchText = 0;
};
using LPTBBUTTONINFO = TBBUTTONINFO*;

struct NMTOOLBAR {
    NMHDR hdr;
    int iItem = 0;
    TBBUTTON tbButton;
    int cchText = 0;
    LPSTR pszText = nullptr;
    RECT rcButton;
};
using LPNMTOOLBAR = NMTOOLBAR*;

struct NMTBHOTITEM {
    NMHDR hdr;
    int idOld = 0;
    int idNew = 0;
    DWORD dwFlags = 0;
};
using LPNMTBHOTITEM = NMTBHOTITEM*;
