#pragma once
// The byte layouts of the packets' records, each declared once: a record
// is a struct of its fields in packet order with its size asserted, read
// with PacketReader::Get<T> (one record) or PacketReader::Records<T> (a
// counted run); where a packet places its records is a constant of its
// family's namespace. Packets are little-endian, like the program.

#include <bit>
#include <cstddef>
#include <cstdint>

#include "comm/StockCode.h"

static_assert(std::endian::native == std::endian::little, "records are copied as the packets carry them");

// The bar of the history answers (kPacketBarsFromStart, kPacketBars,
// kPacketBarsWithPosition): the first 32 bytes of a stored bar
// (disk/files/KLineRecord.h), without its flags.
struct HistoryBarRecord {
    std::int32_t time;
    std::int32_t open;
    std::int32_t high;
    std::int32_t low;
    std::int32_t close;
    std::int32_t amount;
    std::uint32_t volume;
    std::int32_t extra;
};
static_assert(sizeof(HistoryBarRecord) == 32);

namespace historylayout {

// The answer's bar count (32 bits, over the header's count and option).
inline constexpr std::size_t kBarCountAt = 16;
inline constexpr std::size_t kBarsAt = 20;
// kPacketBarsWithPosition: the position held at 20, the bars after it.
inline constexpr std::size_t kPositionAt = 20;
inline constexpr std::size_t kPositionedBarsAt = 24;

}  // namespace historylayout

namespace trendlayout {

// A day of minutes (kPacketTrendDay, kPacketAverageTrendDay): the day's
// record from 16 (its date, previous close, quote snapshot and minute
// count), then its minute points.
inline constexpr std::size_t kDayRecordAt = 16;
inline constexpr std::size_t kDayPointsAt = 140;
inline constexpr std::size_t kDayPointSize = 20;
// Today's quote and ticks (kPacketQuoteTicks): the quote's head and body
// from 16, then the tick count and the ticks (TickRecord).
inline constexpr std::size_t kQuoteAt = 16;
inline constexpr std::size_t kQuoteBodyAt = 40;
inline constexpr std::size_t kTickCountAt = 152;
inline constexpr std::size_t kTicksAt = 156;

}  // namespace trendlayout

namespace bsolayout {

// A day's buy-sell records (kPacketBsoRecords): the asked first record and
// count echoed at 16 and 18, the day's date, the record count, the records.
inline constexpr std::size_t kDateAt = 20;
inline constexpr std::size_t kCountAt = 24;
inline constexpr std::size_t kRecordsAt = 28;
inline constexpr std::size_t kRecordSize = 96;

}  // namespace bsolayout

namespace dayrequestlayout {

// A request for a stored day's records (ticks, buy-sell records): the
// stock's code, the first record (-1: the whole day) and how many, the
// date. A trend day request names its day (a date, or trading days back
// when below 0) where the first record goes.
inline constexpr std::size_t kCodeAt = 20;
inline constexpr std::size_t kStartAt = 28;
inline constexpr std::size_t kCountAt = 30;
inline constexpr std::size_t kDateAt = 32;
inline constexpr std::size_t kTrendDayAt = 28;

}  // namespace dayrequestlayout

// A stock of the comprehensive ranking answer (kPacketRanking81): its code,
// price and the value it is ranked by.
struct RankingRecord {
    StockCode code;
    std::int32_t price;
    std::int32_t value;
};
static_assert(sizeof(RankingRecord) == 16);

namespace rankinglayout {

// The kinds the answer carries (a bit each), the stocks per kind and the
// minutes of a period ranking; the records follow, kind by kind.
inline constexpr std::size_t kKindsAt = 16;
inline constexpr std::size_t kCountAt = 18;
inline constexpr std::size_t kMinutesAt = 22;
inline constexpr std::size_t kRecordsAt = 24;

}  // namespace rankinglayout
