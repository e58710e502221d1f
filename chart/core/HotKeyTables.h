#pragma once
// The program-wide tables of the chart hot keys: the entries the settings
// list shows, page names to action ids and keys to action ids. Made among
// the chart library's start-up objects, emptied at exit; main thread only.

#include <memory>
#include <vector>

#include "chart/core/CHotKeyMap.h"
#include "chart/core/HotKeyEntry.h"
#include "platform/core/CMap.h"

struct HotKeyTables {
    std::vector<std::unique_ptr<HotKeyEntry>> entries;
    // In insertion order, which the hot-key file keeps.
    CMap<CString, LPCTSTR, int, int> names;
    CHotKeyMap keys;
};

HotKeyTables& GetHotKeyTables();
