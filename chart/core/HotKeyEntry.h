#pragma once
// One row of the hot-key settings: the action a key or a page name runs.

#include "chart/core/HotKeyRecord.h"
#include "platform/base/CString.h"

struct HotKeyEntry {
    // 0-15 select an action; -1 while unset.
    int actionId = -1;
    // Shown in the settings list.
    CString actionName;
    // May be empty.
    CString pageName;
    HotKeyRecord key;
};
