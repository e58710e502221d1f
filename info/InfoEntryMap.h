#pragma once
// The maps from a numeric key (a star bit, a department or rank number)
// to what a combo box shows for it: the entry's position in the box and
// its display name. The second number and text belong to the maps' other
// users. Walks go in insertion order.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"
#include "platform/core/CMap.h"

struct InfoListEntry {
    LONG position = 0;
    CString name;
    LONG extra = 0;
    CString extraText;
};

using InfoEntryMap = CMap<LONG, LONG, InfoListEntry, const InfoListEntry&>;
