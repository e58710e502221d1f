/*
 * Answers requests for a stored day of one stock: its minute trend, its ticks and two other record
 * lists. The public functions check the request and run a Build function under the market lock.
 * Each builder describes the wanted day with a DayQuery, and ReadStoredDay fills a StoredDay with
 * the raw records and the day's entry, which the builder checks or cuts to whole records before
 * writing. The trend alone has a second source: when no stored day can be read, it is made from
 * the day bars, without minutes.
 */
#include "disk/offline/HistoryDayAnswers.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/files/BarFiles.h"
#include "disk/files/QuoteRows.h"
#include "disk/files/RequestPayload.h"
#include "disk/files/StockHistoryFiles.h"

namespace historydays {

// Which records of a day to read: a date as HisDataBaseFile::ReadDay
// takes it, and skip -1 for the whole day.
struct DayQuery {
    // With the defaults a query asks for date 0 and the whole day, which is what the builders
    // without a range rely on.
    int date = 0;
    int skip = -1;
    int count = 0;
};

// Both parts are raw bytes. The layout of the entry depends on the request: the trend reads it as
// HisTrendEntry, the BSO records as HisDayEntry, and each checks its size before copying.
struct StoredDay {
    std::vector<BYTE> records;
    std::vector<BYTE> entry;
};

// The request's type selects the history file. The order of the three calls matters: ReadDay needs
// both the trade date and the opened file, and a failure of one skips the rest.
bool ReadStoredDay(const PacketReader& request, const DayQuery& query, StoredDay& day) {
    const StockCode code = request.CodeAt(dayrequestlayout::kCodeAt);
    int today = 0;
    HisDataBaseFile file;
    return GetMarketTradeDate(code, today) && OpenStockHistory(file, code, request.Type()) &&
           file.ReadDay(&day.records, &day.entry, query.date, query.skip, query.count, today);
}

// The start is signed: -1 asks for the whole day.
DayQuery RangeQuery(const PacketReader& request, int date) {
    // The count is unsigned, unlike the start: the same bits 0xFFFF mean -1 as a start and 65535
    // as a count.
    return {date, request.Get<std::int16_t>(dayrequestlayout::kStartAt), request.Get<WORD>(dayrequestlayout::kCountAt)};
}

// The day bar a trend-day date names: its own date, today for 0, or
// counted back from the newest bar (-1 the newest without today's bar);
// -1 when there is none.
int PickDayBar(const KLineArray& bars, int date, int today) {
    // The bars must not be empty and must be in ascending order of time, since the search is
    // binary and the newest bar is taken from the back.
    if (date >= 0) {
        const int wanted = date > 0 ? date : today;
        const auto found = std::ranges::lower_bound(bars, wanted, {}, &KLineRecord::time);
        // lower_bound gives the first bar at or after the date, so the time is compared again: a
        // day without a bar gives -1 and not the next day's bar.
        return found != bars.end() && found->time == wanted ? static_cast<int>(found - bars.begin()) : -1;
    }
    // Without a bar for today, -1 has to mean the last bar, so the date moves up by one. With 5
    // bars ending before today, -1 becomes 0 and picks index 4. With today's bar as the fifth, -1
    // stays and picks index 3, -4 picks index 0, and -5 falls below zero and gives -1.
    if (bars.back().time < today) ++date;
    const int picked = static_cast<int>(bars.size()) - 1 + date;
    return picked >= 0 ? picked : -1;
}

// A day stored without minutes still has its day bar: its record, the
// previous close and the day's prices without minutes, lets the history
// window show that day rather than today's prices.
bool BuildDayFromBars(const PacketReader& request, PacketWriter& answer) {
    const StockCode code = request.CodeAt(dayrequestlayout::kCodeAt);
    int today = 0;
    // The trade date is fetched first because PickDayBar needs it; without one the bars are not
    // read at all.
    const KLineArray* bars = GetMarketTradeDate(code, today) ? ReadLocalDayData(code) : nullptr;
    if (bars == nullptr || bars->empty()) return false;
    const int picked = PickDayBar(*bars, request.Get<std::int32_t>(dayrequestlayout::kTrendDayAt), today);
    if (picked < 0) return false;
    const KLineRecord& bar = (*bars)[static_cast<std::size_t>(picked)];
    TrendDayRecord day;
    day.date = bar.time;
    // The first bar has no day before it, so its own opening price stands in for the previous
    // close.
    day.previousClose = picked > 0 ? (*bars)[static_cast<std::size_t>(picked) - 1].close : bar.open;
    answer = AnswerTo(request);
    answer.Put(trendlayout::kDayRecordAt, day);
    for (const auto& [at, value] : {std::pair(TrendDayRecord::kReferencePriceAt, bar.open),
                                    std::pair(TrendDayRecord::kHighMarkAt, bar.high),
                                    std::pair(TrendDayRecord::kLowMarkAt, bar.low),
                                    std::pair(TrendDayRecord::kLastPriceAt, bar.close)}) {
        // The offsets count from the start of the snapshot, not of the packet, so the snapshot's
        // own position is added.
        answer.Put(trendlayout::kDaySnapshotAt + at, value);
    }
    return true;
}

bool BuildMultiDayTrend(const PacketReader& request, PacketWriter& answer) {
    StoredDay day;
    // Only the date is given, so skip keeps its -1 and the whole day is read. The day bars are
    // used only when this read fails; a stored day that fails the checks below gives no answer.
    if (!ReadStoredDay(request, {request.Get<std::int32_t>(dayrequestlayout::kTrendDayAt)}, day)) {
        return BuildDayFromBars(request, answer);
    }
    HisTrendEntry entry{};
    // The size must match exactly before the bytes are copied into the structure.
    if (day.entry.size() != sizeof entry) return false;
    std::memcpy(&entry, day.entry.data(), sizeof entry);
    if (!IsTrendEntryValid(entry) || day.records.size() != entry.day.count * trendlayout::kDayPointSize) {
        return false;
    }
    // The minute count sent is taken from the entry's count, which has just been matched against
    // the number of points read, so the receiver's count agrees with the points that follow.
    entry.block.minuteCount = static_cast<std::int16_t>(entry.day.count);
    answer = AnswerTo(request);
    answer.Put(trendlayout::kDayRecordAt, entry.block);
    answer.Records<BYTE>(trendlayout::kDayPointsAt, day.records);
    return true;
}

bool BuildTicks(const PacketReader& request, PacketWriter& answer) {
    const WORD type = request.Type();
    DayQuery query;
    // A negative date is raised to 0, so -3 asks for the same day as 0. Types other than the range
    // keep the default query.
    if (type == kPacketTickRange) query = RangeQuery(request, std::max(request.Get<std::int32_t>(dayrequestlayout::kDateAt), 0));
    StoredDay day;
    if (!ReadStoredDay(request, query, day)) return false;
    // The division drops a partial tick at the end, and the span is cut to match, so the count and
    // the bytes sent agree.
    const auto ticks = static_cast<std::int32_t>(day.records.size() / kTickSize);
    const auto records = std::span(day.records).first(static_cast<std::size_t>(ticks) * kTickSize);
    // Two layouts share the ticks: a plain list with its count, and for kPacketQuoteTicks the
    // stock's quote head and body in front of the count and ticks.
    if (type != kPacketQuoteTicks) {
        answer = AnswerTo(request);
        answer.Put(trendlayout::kTickListCountAt, ticks);
        answer.Records<BYTE>(trendlayout::kTickListAt, records);
        return true;
    }
    QuoteRow row;
    // Only a missing quote file stops the answer; the other results of ReadQuoteRow go on with the
    // row.
    if (ReadQuoteRow(request.CodeAt(dayrequestlayout::kCodeAt), row) == QuoteRead::kNoFile) return false;
    answer = AnswerTo(request);
    answer.Records<std::int32_t>(trendlayout::kQuoteAt, row.head);
    answer.Records<std::int32_t>(trendlayout::kQuoteBodyAt, row.body);
    answer.Put(trendlayout::kTickCountAt, ticks);
    answer.Records<BYTE>(trendlayout::kTicksAt, records);
    return true;
}

bool BuildBsoRecords(const PacketReader& request, PacketWriter& answer) {
    // The date is passed on as it came, negative values included, where the tick range raises them
    // to 0.
    const DayQuery query = RangeQuery(request, request.Get<std::int32_t>(dayrequestlayout::kDateAt));
    StoredDay day;
    if (!ReadStoredDay(request, query, day) || day.entry.size() < sizeof(HisDayEntry)) return false;
    HisDayEntry entry{};
    std::memcpy(&entry, day.entry.data(), sizeof entry);
    const std::size_t count = day.records.size() / bsolayout::kRecordSize;
    RequestHeader header = AnswerHeader(request);
    // The header repeats the start and count that were asked for. The number of records really
    // found goes to kCountAt and may be smaller.
    header.count = request.Get<std::int16_t>(dayrequestlayout::kStartAt);
    header.option = request.Get<std::int16_t>(dayrequestlayout::kCountAt);
    answer = PacketWriter(header);
    // The date sent is that of the stored entry, not the one in the request.
    answer.Put(bsolayout::kDateAt, entry.date);
    answer.Put(bsolayout::kCountAt, static_cast<std::int32_t>(count));
    answer.Records<BYTE>(bsolayout::kRecordsAt, std::span(day.records).first(count * bsolayout::kRecordSize));
    return true;
}

bool BuildTick16Records(const PacketReader& request, PacketWriter& answer) {
    StoredDay day;
    if (!ReadStoredDay(request, {}, day)) return false;
    // The count is 16 bits: a longer day answers its first records.
    const std::size_t count = std::min<std::size_t>(day.records.size() / tick16layout::kRecordSize, INT16_MAX);
    RequestHeader header = AnswerHeader(request);
    // The count matches the records cut below: a day of 40000 records is sent as its first 32767.
    header.count = static_cast<std::int16_t>(count);
    answer = PacketWriter(header);
    answer.Records<BYTE>(tick16layout::kRecordsAt, std::span(day.records).first(count * tick16layout::kRecordSize));
    return true;
}

}  // namespace historydays

void AnswerMultiDayTrend(DWORD session, const PacketReader& request) {
    const WORD type = request.Type();
    // The 12 bytes are the 8-byte code and the 32-bit day. The type is compared here because two
    // types are accepted.
    if ((type != kPacketTrendDay && type != kPacketAverageTrendDay) || !HasPayload(request.Data(), 12, 0)) return;
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return historydays::BuildMultiDayTrend(request, answer); });
}

void AnswerTicks(DWORD session, const PacketReader& request) {
    // A range request carries 16 bytes: the 8-byte code, a 32-bit date and the 16-bit start and
    // count.
    if (request.Type() == kPacketTickRange && !HasPayload(request.Data(), 16, 0)) return;
    AnswerUnderMarketLock(session, [&](PacketWriter& answer) { return historydays::BuildTicks(request, answer); });
}

void AnswerBsoRecords(DWORD session, const PacketReader& request) {
    if (!HasPayload(request.Data(), 16, kPacketBsoRecords)) return;
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return historydays::BuildBsoRecords(request, answer); });
}

void AnswerTick16Records(DWORD session, const PacketReader& request) {
    // The 8 bytes are the stock code alone, as this request has neither date nor range.
    if (!HasPayload(request.Data(), 8, kPacketTick16Records)) return;
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return historydays::BuildTick16Records(request, answer); });
}
