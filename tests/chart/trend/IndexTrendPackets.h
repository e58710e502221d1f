#pragma once
// The packets an index intraday region reads, written from the layouts in
// comm/ for tests: the complete answers 0x0702-0x0706 and the 0x0A01 push.

#include <cstdint>
#include <string>
#include <vector>

#include "chart/trend/TrendPoint.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

namespace indextrendtest {

// One minute of a complete answer; the lead fields only in 0x0702 (and
// rises and falls in 0x0705), the ADL value (a) in 0x0704, buy (a) and
// sell (b) in 0x0706.
struct AnswerPoint {
    std::int32_t value = 0;
    std::uint32_t cumulative = 0;
    std::int16_t ratio = 0;
    std::int16_t rises = 0;
    std::int16_t falls = 0;
    std::int32_t a = 0;
    std::int32_t b = 0;
};

struct AnswerSpec {
    WORD type = 0x0703;
    BYTE requestIndex = 0;
    DWORD key = 0;
    StockCode code;
    std::int32_t first = 0;
    std::int32_t above = 0;
    std::int32_t below = 0;
    std::vector<AnswerPoint> points;
    // The count the answer claims; -1: the number of points.
    int claimed = -1;
    std::int16_t lot = 0;
};

inline void PutPoint(PacketWriter& out, WORD type, const AnswerPoint& point) {
    const IndexMinutePoint minute{point.value, point.cumulative};
    switch (type) {
    case kPacketIndexLead: out.Put(IndexLeadPoint{minute, point.ratio, point.rises, point.falls, {}}); break;
    case kPacketIndexIndicatorA: out.Put(IndexAdlPoint{minute, point.a}); break;
    case kPacketIndexIndicatorB: out.Put(IndexLongShortPoint{minute, {}, point.rises, point.falls, {}}); break;
    case kPacketIndexIndicatorC: out.Put(IndexBuySellPoint{minute, point.a, point.b}); break;
    default: out.Put(minute); break;
    }
}

inline std::string BuildAnswer(const AnswerSpec& spec) {
    RequestHeader header;
    header.type = spec.type;
    header.requestIndex = spec.requestIndex;
    header.key = spec.key;
    header.code = spec.code;
    PacketWriter out(header);
    IndexQuoteBody body{};
    body.open = spec.first;
    body.high = spec.above;
    body.low = spec.below;
    body.lot = spec.lot;
    out.Put(indextrendlayout::kBodyAt, body);
    const int claimed = spec.claimed >= 0 ? spec.claimed : static_cast<int>(spec.points.size());
    out.Put(indextrendlayout::kCountAt, static_cast<std::int16_t>(claimed));
    out.PadTo(indextrendlayout::kPointsAt);
    for (const AnswerPoint& point : spec.points) PutPoint(out, spec.type, point);
    return out.Take();
}

// One pushed record of an index: its common part and the body of an index
// of a stock market.
struct PushRecord {
    StockCode code{};
    WORD minute = 0;
    std::int32_t above = 0;
    std::int32_t below = 0;
    std::int32_t latest = 0;
    std::uint32_t cumulative = 0;
    std::int16_t ratio = 0;
    std::int16_t rises = 0;
    std::int16_t falls = 0;
    std::int32_t buy = 0;
    std::int32_t sell = 0;
    std::int32_t adl = 0;
};

inline void PutRecord(PacketWriter& out, const PushRecord& record) {
    QuoteRecordHead head{};
    head.code = record.code;
    head.values.minute = record.minute;
    IndexQuoteBody body{};
    body.high = record.above;
    body.low = record.below;
    body.last = record.latest;
    body.volume = record.cumulative;
    body.averageRatio = record.ratio;
    body.leadRising = record.rises;
    body.leadFalling = record.falls;
    body.buyVolume = static_cast<std::uint32_t>(record.buy);
    body.sellVolume = static_cast<std::uint32_t>(record.sell);
    body.advanceDecline = record.adl;
    out.Put(head);
    out.Put(body);
}

inline std::string BuildRecord(const PushRecord& record) {
    PacketWriter out;
    PutRecord(out, record);
    return out.Take();
}

inline std::string BuildPush(const std::vector<PushRecord>& records) {
    RequestHeader header;
    header.type = kPacketCodeList;
    PacketWriter out(header);
    out.Put(quotelayout::kPushCountAt, static_cast<std::int32_t>(records.size()));
    for (const PushRecord& record : records) PutRecord(out, record);
    return out.Take();
}

// The fields of a packed slot, read by value.
inline std::int32_t PriceOf(const TrendPoint& point) { return point.price; }
inline int FlagsOf(const TrendPoint& point) { return point.flags; }
inline std::int32_t ValueOf(const TrendPoint& point) { return point.value; }

inline PacketReader Reader(const std::string& packet) {
    return PacketReader(packet.data(), static_cast<int>(packet.size()));
}

}  // namespace indextrendtest
