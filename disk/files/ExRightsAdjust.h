#pragma once
// Adjusting price bars for a security's ex-rights events: forward (prices
// before an ex-rights day brought to today's basis) or backward (later
// prices brought to the old basis), and hanging each event on the bar of
// its own day. Volume and amount scale the other way than prices, so a
// backward adjustment divides them by the multiplier that a forward one
// multiplies them by. Adjusted values are truncated toward zero.

#include "comm/ExRightsData.h"
#include "comm/StockCode.h"
#include "disk/files/KLineRecord.h"
#include "platform/base/WinTypes.h"

class EventList;

inline constexpr DWORD kExRightsForward = 0x20000;
inline constexpr DWORD kExRightsBackward = 0x40000;
// Bits of KLineRecord::flags set on a bar that carries an ex-rights event.
inline constexpr std::int16_t kBarHasExRights = 0x2080;
// The slot of a bar's event chain that holds its ex-rights record.
inline constexpr int kExRightsEventSlot = 1;

// Adjusts one bar by the valid records (forward when flags hold
// kExRightsForward, else backward when they hold kExRightsBackward, else
// not at all). With an event pool the record of the bar's day is attached
// (in the bar's event chain, created in the pool when the bar has none),
// or the bar's attachment is cleared when there is none. Records whose
// multiplier is not above 0 attach but do not adjust; a price unit
// of 0 or less counts as 1.
void ApplyExRightsToBar(KLineRecord& bar, const ExRightsRecords& records, DWORD flags, double priceUnit,
                        EventList* eventPool);
// Adjusts count bars by the code's records and price unit, without
// attaching; flags 1 stands for forward. -1 without bars, code or records,
// or for flags 0, else count.
int ApplyExRightsToBars(KLineRecord* bars, int count, const StockCode* code, DWORD flags);
