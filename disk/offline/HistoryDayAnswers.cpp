#include "disk/offline/HistoryDayAnswers.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/files/QuoteRows.h"
#include "disk/files/RequestPayload.h"
#include "disk/files/StockHistoryFiles.h"

namespace historydays {

constexpr int kTick16RecordSize = 16;

// Which records of a day to read: a date as HisDataBaseFile::ReadDay
// takes it, and skip -1 for the whole day.
struct DayQuery {
    int date = 0;
    int skip = -1;
    int count = 0;
};

struct StoredDay {
    std::vector<BYTE> records;
    std::vector<BYTE> entry;
};

bool ReadStoredDay(const PacketReader& request, const DayQuery& query, StoredDay& day) {
    const StockCode code = request.CodeAt(dayrequestlayout::kCodeAt);
    int today = 0;
    HisDataBaseFile file;
    return GetMarketTradeDate(code, today) && OpenStockHistory(file, code, request.Type()) &&
           file.ReadDay(&day.records, &day.entry, query.date, query.skip, query.count, today);
}

// The start is signed: -1 asks for the whole day.
DayQuery RangeQuery(const PacketReader& request, int date) {
    return {date, request.Get<std::int16_t>(dayrequestlayout::kStartAt), request.Get<WORD>(dayrequestlayout::kCountAt)};
}

bool BuildMultiDayTrend(const PacketReader& request, CDataBuffer& answer) {
    StoredDay day;
    if (!ReadStoredDay(request, {request.Get<std::int32_t>(dayrequestlayout::kTrendDayAt)}, day)) return false;
    HisTrendEntry entry{};
    if (day.entry.size() != sizeof entry) return false;
    std::memcpy(&entry, day.entry.data(), sizeof entry);
    if (!IsTrendEntryValid(entry) || day.records.size() != entry.day.count * trendlayout::kDayPointSize) {
        return false;
    }
    if (!StartAnswer(answer, trendlayout::kDayPointsAt + day.records.size(), request)) return false;
    entry.block.minuteCount = static_cast<std::int16_t>(entry.day.count);
    PutAt(answer.data, trendlayout::kDayRecordAt, entry.block);
    std::memcpy(answer.data + trendlayout::kDayPointsAt, day.records.data(), day.records.size());
    return true;
}

bool BuildTicks(const PacketReader& request, CDataBuffer& answer) {
    const WORD type = request.Type();
    DayQuery query;
    if (type == kPacketTickRange) query = RangeQuery(request, std::max(request.Get<std::int32_t>(dayrequestlayout::kDateAt), 0));
    StoredDay day;
    if (!ReadStoredDay(request, query, day)) return false;
    const auto ticks = static_cast<std::int32_t>(day.records.size() / kTickSize);
    const std::size_t bytes = static_cast<std::size_t>(ticks) * kTickSize;
    if (type != kPacketQuoteTicks) {
        if (!StartAnswer(answer, kRequestHeaderSize + bytes, request)) return false;
        PutAt(answer.data, kWideCountAt, ticks);
        std::memcpy(answer.data + kRequestHeaderSize, day.records.data(), bytes);
        return true;
    }
    QuoteRow row;
    if (ReadQuoteRow(request.CodeAt(dayrequestlayout::kCodeAt), row) == QuoteRead::kNoFile) return false;
    if (!StartAnswer(answer, trendlayout::kTicksAt + bytes, request)) return false;
    PutAt(answer.data, trendlayout::kQuoteAt, row.head);
    PutAt(answer.data, trendlayout::kQuoteBodyAt, row.body);
    PutAt(answer.data, trendlayout::kTickCountAt, ticks);
    std::memcpy(answer.data + trendlayout::kTicksAt, day.records.data(), bytes);
    return true;
}

bool BuildBsoRecords(const PacketReader& request, CDataBuffer& answer) {
    const DayQuery query = RangeQuery(request, request.Get<std::int32_t>(dayrequestlayout::kDateAt));
    StoredDay day;
    if (!ReadStoredDay(request, query, day) || day.entry.size() < sizeof(HisDayEntry)) return false;
    HisDayEntry entry{};
    std::memcpy(&entry, day.entry.data(), sizeof entry);
    const std::size_t bytes = day.records.size() / bsolayout::kRecordSize * bsolayout::kRecordSize;
    if (!StartAnswer(answer, bsolayout::kRecordsAt + bytes, request)) return false;
    PutAt(answer.data, offsetof(RequestHeader, count), request.Get<WORD>(dayrequestlayout::kStartAt));
    PutAt(answer.data, offsetof(RequestHeader, option), request.Get<WORD>(dayrequestlayout::kCountAt));
    PutAt(answer.data, bsolayout::kDateAt, entry.date);
    PutAt(answer.data, bsolayout::kCountAt, static_cast<std::int32_t>(bytes / bsolayout::kRecordSize));
    std::memcpy(answer.data + bsolayout::kRecordsAt, day.records.data(), bytes);
    return true;
}

bool BuildTick16Records(const PacketReader& request, CDataBuffer& answer) {
    StoredDay day;
    if (!ReadStoredDay(request, {}, day)) return false;
    // The count is 16 bits: a longer day answers its first records.
    const std::size_t count = std::min<std::size_t>(day.records.size() / kTick16RecordSize, INT16_MAX);
    const std::size_t bytes = count * kTick16RecordSize;
    if (!StartAnswer(answer, kRequestHeaderSize + bytes, request)) return false;
    PutAt(answer.data, offsetof(RequestHeader, count), static_cast<std::int16_t>(count));
    std::memcpy(answer.data + kRequestHeaderSize, day.records.data(), bytes);
    return true;
}

}  // namespace historydays

void AnswerMultiDayTrend(DWORD session, const PacketReader& request) {
    const WORD type = request.Type();
    if ((type != kPacketTrendDay && type != kPacketAverageTrendDay) || !HasPayload(request.Data(), 12, 0)) return;
    AnswerUnderMarketLock(session,
                          [&](CDataBuffer& answer) { return historydays::BuildMultiDayTrend(request, answer); });
}

void AnswerTicks(DWORD session, const PacketReader& request) {
    if (request.Type() == kPacketTickRange && !HasPayload(request.Data(), 16, 0)) return;
    AnswerUnderMarketLock(session, [&](CDataBuffer& answer) { return historydays::BuildTicks(request, answer); });
}

void AnswerBsoRecords(DWORD session, const PacketReader& request) {
    if (!HasPayload(request.Data(), 16, kPacketBsoRecords)) return;
    AnswerUnderMarketLock(session,
                          [&](CDataBuffer& answer) { return historydays::BuildBsoRecords(request, answer); });
}

void AnswerTick16Records(DWORD session, const PacketReader& request) {
    if (!HasPayload(request.Data(), 8, kPacketTick16Records)) return;
    AnswerUnderMarketLock(session,
                          [&](CDataBuffer& answer) { return historydays::BuildTick16Records(request, answer); });
}
