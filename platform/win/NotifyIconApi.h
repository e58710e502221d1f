#pragma once
// Icons in the desktop's notification area (the tray). An icon is named
// by its window and id; mouse events on it reach the window as its
// callback message (wParam the id, lParam the mouse message, e.g.
// WM_LBUTTONDOWN). A window's icons go with the window.

#include "platform/win/WindowStructs.h"

inline constexpr DWORD NIM_ADD = 0;
inline constexpr DWORD NIM_MODIFY = 1;
inline constexpr DWORD NIM_DELETE = 2;

inline constexpr UINT NIF_MESSAGE = 0x01;
inline constexpr UINT NIF_ICON = 0x02;
inline constexpr UINT NIF_TIP = 0x04;

// The shell's record, 488 bytes. The balloon fields are kept for the
// record's layout; no balloon is shown.
struct NOTIFYICONDATA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    CHAR szTip[128];
    DWORD dwState;
    DWORD dwStateMask;
    CHAR szInfo[256];
    UINT uTimeout;
    CHAR szInfoTitle[64];
    DWORD dwInfoFlags;
};
static_assert(sizeof(NOTIFYICONDATA) == 488);

// Adds an icon (FALSE when (window, id) has one or the window is dead),
// changes the fields uFlags names, or deletes it (FALSE when it has none).
BOOL Shell_NotifyIcon(DWORD message, const NOTIFYICONDATA* data);

namespace plat {

// A desktop reports a mouse message on an icon; false when the icon has
// no callback message.
bool DeliverTrayMouse(HWND hwnd, UINT id, UINT mouseMessage);

}  // namespace plat
