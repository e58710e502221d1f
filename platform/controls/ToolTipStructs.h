#pragma once
// The records of the tool tip control.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/controls/NotifyStructs.h"

// A tool: a rectangle of a window (hwnd, uId), or a whole window
// (TTF_IDISHWND, uId its handle). lpszText is the text, LPSTR_TEXTCALLBACK
// (asked of hwnd by TTN_NEEDTEXT) or, with hinst, a string id.
struct TOOLINFO {
    UINT cbSize = sizeof(TOOLINFO);
    UINT uFlags = 0;
    HWND hwnd;
    UINT_PTR uId = 0;
    RECT rect;
    HINSTANCE hinst;
    LPSTR lpszText = nullptr;
    LPARAM lParam = 0;
};
using LPTOOLINFO = TOOLINFO*;

// TTN_NEEDTEXT: the window points lpszText at the text, copies it into
// szText, or names a string id with hinst.
struct NMTTDISPINFO {
    NMHDR hdr;
    LPSTR lpszText = nullptr;
    char szText[80] = {};
    HINSTANCE hinst;
    UINT uFlags = 0;
    LPARAM lParam = 0;
};
using LPNMTTDISPINFO = NMTTDISPINFO*;
using TOOLTIPTEXT = NMTTDISPINFO;
