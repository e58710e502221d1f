#pragma once
// The maps from a numeric key to what a combo box shows for it. Walks go
// in insertion order.

#include "info/InfoListEntry.h"
#include "platform/base/WinTypes.h"
#include "platform/core/CMap.h"

using InfoEntryMap = CMap<LONG, LONG, InfoListEntry, const InfoListEntry&>;
