/*
 * Turns an index record's packed numbers and flag bits into display text. The star functions
 * reduce the flags to a single bit, which then serves as the key into the caller's map.
 */
#include "info/InfoCaptionApi.h"

#include "info/InfoListEntry.h"
#include "comm/InfoUserRecord.h"

CString FormatInfoDateTime(const InfoIndexRecord& record) {
    const LONG date = record.Date();
    CString dateText;
    // 20040506 splits into 2004, 5 and 6.
    if (date != 0) dateText.Format("%04d年%02d月%02d日", date / 10000, date / 100 % 100, date % 100);
    // A record without a time shows the first second of the day.
    const LONG time = record.Time() != 0 ? record.Time() : 1;
    CString timeText;
    timeText.Format("%02d:%02d:%02d", time / 10000, time / 100 % 100, time % 100);
    return dateText + timeText + "  " + record.Title();
}

DWORD HighestStarBit(DWORD flags) {
    // Only a word of 0 falls back to the user's flags; a word with other bits but no star bit
    // gives 0.
    if (flags == 0) flags = GetInfoUserRecord().flags;
    const DWORD stars = flags & InfoUserRecord::kStarBits;
    for (DWORD bit = 0x8000000; bit >= 0x800000; bit >>= 1) {
        if ((stars & bit) != 0) return bit;
    }
    return 0;
}

CString GetStarLevelName(DWORD flags, const InfoEntryMap& map) {
    return LookupEntryName(static_cast<LONG>(HighestStarBit(flags)), map);
}

CString LookupEntryName(LONG key, const InfoEntryMap& map) {
    InfoListEntry entry;
    return map.Lookup(key, entry) ? entry.name : CString();
}
