#pragma once
// The 40-byte bar of the local bar files, of received history data and of
// every bar buffer. Prices are in the stock's price unit. Bar files are
// plain arrays of these, oldest first, without a header.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "comm/PacketLayouts.h"
#include "platform/base/WinTypes.h"

struct KLineRecord {
    // yyyymmdd for day-based bars; for minute bars the day number
    // ((year - 1990) * 10000 + MMDD) * 10000 + hhmm, read unsigned.
    std::int32_t time;
    std::int32_t open;
    std::int32_t high;
    std::int32_t low;
    std::int32_t close;
    std::int32_t amount;
    std::uint32_t volume;
    // The eighth series of the formula data source; a roll keeps the last one.
    std::int32_t extra;
    std::int16_t flags;
    BYTE reserved[2];
    // With kBarHasEvent: an id of plat::ObjectIdTable naming the bar's
    // attached event. Memory only: written as 0 and cleared when read.
    DWORD eventId;
};
static_assert(sizeof(KLineRecord) == 40, "a bar is 40 bytes on disk");
static_assert(offsetof(KLineRecord, amount) == 20 && offsetof(KLineRecord, volume) == 24 &&
              offsetof(KLineRecord, extra) == 28 && offsetof(KLineRecord, flags) == 32 &&
              offsetof(KLineRecord, eventId) == 36);
static_assert(std::endian::native == std::endian::little, "bars are copied as stored");

inline constexpr int kKLineRecordSize = sizeof(KLineRecord);
// Bit of KLineRecord::flags: the bar carries eventId.
inline constexpr std::int16_t kBarHasEvent = 0x80;

using KLineArray = std::vector<KLineRecord>;

// A bar of a history answer as a stored bar: no flags, no event.
inline KLineRecord KLineRecordOf(const HistoryBarRecord& bar) {
    return KLineRecord{bar.time, bar.open, bar.high, bar.low, bar.close, bar.amount, bar.volume, bar.extra, 0, {}, 0};
}

// The part of a stored bar a history answer carries.
inline HistoryBarRecord HistoryBarOf(const KLineRecord& bar) {
    return HistoryBarRecord{bar.time, bar.open, bar.high, bar.low, bar.close, bar.amount, bar.volume, bar.extra};
}
