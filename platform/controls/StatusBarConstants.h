#pragma once
// The "msctls_statusbar32" window class (a row of text panes along the
// bottom of a window): its styles, messages, the SBT_ drawing flags of a
// pane's text and NMMOUSE, the record of its click notifications
// (NM_CLICK, NM_DBLCLK, NM_RCLICK, with the pane in dwItemSpec).

#include "platform/base/WinStructs.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/win/WinMessages.h"

inline constexpr char STATUSCLASSNAME[] = "msctls_statusbar32";

// A size grip in the lower right corner that sizes the parent window.
inline constexpr DWORD SBARS_SIZEGRIP = 0x0100;

// The pane of the simple mode (SB_SIMPLE): one pane over the whole bar.
inline constexpr int SB_SIMPLEID = 0xFF;

inline constexpr UINT SB_SETTEXT = WM_USER + 1;
inline constexpr UINT SB_GETTEXT = WM_USER + 2;
inline constexpr UINT SB_GETTEXTLENGTH = WM_USER + 3;
// wParam panes, lParam their right edges (int[]); -1 reaches the end.
inline constexpr UINT SB_SETPARTS = WM_USER + 4;
inline constexpr UINT SB_GETPARTS = WM_USER + 6;
// lParam int[3]: the horizontal and vertical borders and the gap
// between panes.
inline constexpr UINT SB_GETBORDERS = WM_USER + 7;
inline constexpr UINT SB_SETMINHEIGHT = WM_USER + 8;
inline constexpr UINT SB_SIMPLE = WM_USER + 9;
inline constexpr UINT SB_GETRECT = WM_USER + 10;
inline constexpr UINT SB_ISSIMPLE = WM_USER + 14;

// SB_SETTEXT's wParam: the pane in the low byte, then how it is drawn.
// An owner-drawn pane's lParam is data for WM_DRAWITEM (its itemData).
inline constexpr UINT SBT_OWNERDRAW = 0x1000;
inline constexpr UINT SBT_NOBORDERS = 0x0100;
inline constexpr UINT SBT_POPOUT = 0x0200;
inline constexpr UINT SBT_NOTABPARSING = 0x0800;

struct NMMOUSE {
    NMHDR hdr;
    DWORD_PTR dwItemSpec = 0;
    DWORD_PTR dwItemData = 0;
    POINT pt;
    LPARAM dwHitInfo = 0;
};
using LPNMMOUSE = NMMOUSE*;
