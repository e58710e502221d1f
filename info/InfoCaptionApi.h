#pragma once
// What title lists and combo boxes show of an index record: its one-line
// caption, and the display name of its star level or of a numeric key.

#include "disk/info/InfoIndexRecord.h"
#include "info/InfoEntryMap.h"
#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// "2004年05月06日" (nothing for date 0), "10:30:00" (00:00:01 for time 0),
// two spaces and the title.
CString FormatInfoDateTime(const InfoIndexRecord& record);

// The highest star bit (0x8000000 five stars down to 0x800000 one star)
// of the flags word, or of the information user's when the word is 0; 0
// without one.
DWORD HighestStarBit(DWORD flags);
// The map's name for the flags' highest star bit, or for the key; empty
// when the map has none.
CString GetStarLevelName(DWORD flags, const InfoEntryMap& map);
CString LookupEntryName(LONG key, const InfoEntryMap& map);
