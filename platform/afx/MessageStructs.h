#pragma once
// The records that window messages point to and the framework cracks:
// help requests (WM_HELP); the notification records (WM_NOTIFY) and the
// owner-draw requests come from the controls.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/controls/NotifyStructs.h"
#include "platform/controls/OwnerDrawStructs.h"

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
