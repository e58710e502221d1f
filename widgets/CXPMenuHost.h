#pragma once

#include "platform/base/WinTypes.h"
// The page frame whose menus the XP-look buttons of its bars drop: it
// fills them and takes their choices.

class CMenu;

class CXPMenuHost {
public:
    virtual ~CXPMenuHost() = default;

    // The indicators of one kind (menu 28775 trend, 28776 oscillator,
    // 28777 volume), "name\tformula" items numbered from 1.
    virtual BOOL FillIndicatorMenu(CMenu* pMenu, UINT nMenuId) = 0;
    // The instruments, whose commands go to the frame.
    virtual BOOL FillMarketMenu(CMenu* pMenu) = 0;
};
