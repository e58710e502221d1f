#pragma once
// What a day of the main stock carries for the K-line prompts beside its
// prices: a hit of the last stock selection and the user's memos of that
// day. The region reads them when it marks its bars; a marked bar's event
// chain points at its day's notes.

#include <cstdint>
#include <map>
#include <vector>

#include "comm/StockCode.h"
#include "platform/base/CString.h"

struct BarNotes {
    std::int32_t date = 0;
    BOOL selected = FALSE;
    // The subjects of the day's memos, in the memo list's order.
    std::vector<CString> memos;
};

// The notes by day (YYYYMMDD).
using BarNotesByDay = std::map<std::int32_t, BarNotes>;

// Bits of KLineRecord::flags: a selection hit, and memos, on the bar's day.
inline constexpr std::int16_t kBarSelectionMark = 0x0100;
inline constexpr std::int16_t kBarMemoMark = 0x0400;  // not a packet type
// The slot of a bar's event chain that holds its day's BarNotes.
inline constexpr int kBarNotesSlot = 3;

// The stock's selection hits and memos by day.
BarNotesByDay ReadBarNotes(const StockCode& stock);
