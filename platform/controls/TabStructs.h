/*
 * Plain records passed by pointer with the tab control's messages and notifications.
 */
#pragma once
// The records of the tab control.

#include "platform/base/Handle.h"
#include "platform/base/WinStructs.h"
#include "platform/controls/NotifyStructs.h"

struct TCITEM {
    UINT mask = 0;
    DWORD dwState = 0;
    DWORD dwStateMask = 0;
    LPSTR pszText = nullptr;
    int cchTextMax = 0;
    // Starts at -1, since 0 is a valid image index.
    int iImage = -1;
    LPARAM lParam = 0;
};
using LPTCITEM = TCITEM*;

struct TCHITTESTINFO {
    POINT pt;
    UINT flags = 0;
};
using LPTCHITTESTINFO = TCHITTESTINFO*;

struct NMTCKEYDOWN {
    // Stays first, so the NMHDR pointer in WM_NOTIFY's lParam also points to this record.
    NMHDR hdr;
    WORD wVKey = 0;
    UINT flags = 0;
};
