#pragma once
// The window that shows an open popup menu: its class and the message
// that names the menu it shows. Such windows are made and destroyed by
// menu tracking (TrackPopupMenu, the menu bar); they never take the focus.

#include "platform/base/WinTypes.h"

inline constexpr LPCSTR POPUPMENU_CLASS = "#32768";

// The HMENU the window shows (its value).
inline constexpr UINT MN_GETHMENU = 0x01E1;
