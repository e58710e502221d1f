#pragma once
// The records that window messages point to and the framework cracks:
// notification headers (WM_NOTIFY) and help requests (WM_HELP); the
// owner-draw requests come from the controls.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/controls/OwnerDrawStructs.h"

struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom = 0;
    UINT code = 0;
};
using LPNMHDR = NMHDR*;

inline constexpr int HELPINFO_WINDOW = 0x0001;
inline constexpr int HELPINFO_MENUITEM = 0x0002;

struct HELPINFO {
    UINT cbSize = sizeof(HELPINFO);
    int iContextType = 0;
    int iCtrlId = 0;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId = 0;
    POINT MousePos;
};
using LPHELPINFO = HELPINFO*;
