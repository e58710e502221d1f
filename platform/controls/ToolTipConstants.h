#pragma once
// The "tooltips_class32" window class (tool tips): its styles, the flags
// of a tool, its delays, messages and the notification codes it sends a
// tool's window in WM_NOTIFY. The records are in ToolTipStructs.h.

#include "platform/base/WinTypes.h"
#include "platform/win/WinMessages.h"

inline constexpr char TOOLTIPS_CLASS[] = "tooltips_class32";

// Tips show even while the tool's window is not active.
inline constexpr DWORD TTS_ALWAYSTIP = 0x01;
inline constexpr DWORD TTS_NOPREFIX = 0x02;

// TOOLINFO.uFlags.
inline constexpr UINT TTF_IDISHWND = 0x0001;  // uId is the tool's window
inline constexpr UINT TTF_CENTERTIP = 0x0002; // centred under the tool
inline constexpr UINT TTF_TRACK = 0x0020;     // shown at TTM_TRACKPOSITION
inline constexpr UINT TTF_ABSOLUTE = 0x0080;

// TTM_SETDELAYTIME and TTM_GETDELAYTIME kinds.
inline constexpr DWORD TTDT_AUTOMATIC = 0;
inline constexpr DWORD TTDT_RESHOW = 1;
inline constexpr DWORD TTDT_AUTOPOP = 2;
inline constexpr DWORD TTDT_INITIAL = 3;

inline constexpr UINT TTM_ACTIVATE = WM_USER + 1;
inline constexpr UINT TTM_SETDELAYTIME = WM_USER + 3;
inline constexpr UINT TTM_ADDTOOL = WM_USER + 4;
inline constexpr UINT TTM_DELTOOL = WM_USER + 5;
inline constexpr UINT TTM_NEWTOOLRECT = WM_USER + 6;
inline constexpr UINT TTM_RELAYEVENT = WM_USER + 7;
inline constexpr UINT TTM_GETTOOLINFO = WM_USER + 8;
inline constexpr UINT TTM_SETTOOLINFO = WM_USER + 9;
inline constexpr UINT TTM_GETTEXT = WM_USER + 11;
inline constexpr UINT TTM_UPDATETIPTEXT = WM_USER + 12;
inline constexpr UINT TTM_GETTOOLCOUNT = WM_USER + 13;
inline constexpr UINT TTM_TRACKACTIVATE = WM_USER + 17;
inline constexpr UINT TTM_TRACKPOSITION = WM_USER + 18;
inline constexpr UINT TTM_GETDELAYTIME = WM_USER + 21;
inline constexpr UINT TTM_SETMAXTIPWIDTH = WM_USER + 24;
inline constexpr UINT TTM_GETMAXTIPWIDTH = WM_USER + 25;
inline constexpr UINT TTM_POP = WM_USER + 28;
inline constexpr UINT TTM_UPDATE = WM_USER + 29;

// Notifications. TTN_NEEDTEXT asks for a LPSTR_TEXTCALLBACK tool's text;
// a nonzero answer to TTN_SHOW says the window placed the tip itself.
inline constexpr UINT TTN_FIRST = 0u - 520u;
inline constexpr UINT TTN_GETDISPINFO = TTN_FIRST - 0;
inline constexpr UINT TTN_NEEDTEXT = TTN_GETDISPINFO;
inline constexpr UINT TTN_SHOW = TTN_FIRST - 1;
inline constexpr UINT TTN_POP = TTN_FIRST - 2;
