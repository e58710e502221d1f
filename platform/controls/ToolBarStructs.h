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

// TB_SAVERESTORE's lParam: where the state is kept.
struct TBSAVEPARAMS {
    HKEY hkr;
    LPCSTR pszSubKey = nullptr;
    LPCSTR pszValueName = nullptr;
};
using LPTBSAVEPARAMS = TBSAVEPARAMS*;

// TBN_SAVE: first with iItem -1, when the parent may ask for more room
// (cbData) in front of the buttons, or hand over a block of its own
// (pData) that stays its own; then once per button, whose record sits at
// pCurrent.
struct NMTBSAVE {
    NMHDR hdr;
    DWORD* pData = nullptr;
    DWORD* pCurrent = nullptr;
    UINT cbData = 0;
    int iItem = -1;
    int cButtons = 0;
    TBBUTTON tbButton;
};
using LPNMTBSAVE = NMTBSAVE*;

// TBN_RESTORE: first with iItem -1, when the parent may read its own data
// (moving pCurrent past it) and set the number of buttons; a nonzero
// answer cancels. Then once per button read.
struct NMTBRESTORE {
    NMHDR hdr;
    DWORD* pData = nullptr;
    DWORD* pCurrent = nullptr;
    UINT cbData = 0;
    int iItem = -1;
    int cButtons = 0;
    int cbBytesPerRecord = 0;
    TBBUTTON tbButton;
};
using LPNMTBRESTORE = NMTBRESTORE*;

// TBN_INITCUSTOMIZE: the customise dialog.
struct NMTBCUSTOMIZEDLG {
    NMHDR hdr;
    HWND hDlg;
};
using LPNMTBCUSTOMIZEDLG = NMTBCUSTOMIZEDLG*;
