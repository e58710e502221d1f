#pragma once
// One command of the content menu "插入内容": the view class a unit of a
// split page makes as a new tab for it and the page record that view
// opens.

#include <vector>

#include "chart/core/PageInfo.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

struct CRuntimeClass;

struct ContentItem {
    short kind = 0;
    UINT commandId = 0;
    CString name;
    CString secondText;
    PageInfo page;
    // None when the class is not built into the program.
    CRuntimeClass* viewClass = nullptr;
    std::vector<DWORD> values;
    CString thirdText;
};
