#include "disk/offline/TrendAnswers.h"

#include <algorithm>
#include <cstdint>

#include "comm/PacketTypes.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/offline/HistoryDayAnswers.h"
#include "disk/files/MinuteItems.h"
#include "disk/files/RequestPayload.h"
#include "disk/offline/StatisticsAnswers.h"

namespace trendanswers {

constexpr std::size_t kCodeOffset = kPayloadAt;
// The recent ticks asked for, after the code.
constexpr std::size_t kRecentTickCountOffset = kCodeOffset + sizeof(StockCode);

bool BuildTrendItems(const PacketReader& request, CDataBuffer& answer) {
    const WORD type = request.Type();
    TrendAnswerLayout layout{};
    if (!GetTrendAnswerLayout(type, layout)) return false;
    StockDataArea area;
    if (!ReadStockDataArea(request.CodeAt(kCodeOffset), area)) return false;
    const int count = std::min<int>(area.ItemCount(), INT16_MAX);
    const std::size_t size = static_cast<std::size_t>(MinuteValueSize(type));
    if (!StartAnswer(answer, layout.valuesOffset + size * static_cast<std::size_t>(count), request)) return false;
    PutAt(answer.data, layout.countOffset, static_cast<std::int16_t>(count));
    std::memcpy(answer.data + layout.headOffset, area.record + kQuoteHeadOffset, layout.headSize);
    std::memcpy(answer.data + layout.bodyOffset, area.record + kQuoteBodyOffset, layout.bodySize);
    PackMinuteValues(type, area.Items(), count, answer.data + layout.valuesOffset);
    return true;
}

bool BuildRecentTicks(const PacketReader& request, CDataBuffer& answer) {
    StockDataArea area;
    if (!ReadStockDataArea(request.CodeAt(kCodeOffset), area)) return false;
    const int count = std::min<int>(request.Get<std::int16_t>(kRecentTickCountOffset), area.TickCount());
    if (count <= 0) return false;
    const std::size_t bytes = static_cast<std::size_t>(count) * kTickSize;
    if (!StartAnswer(answer, kRequestHeaderSize + bytes, request)) return false;
    PutAt(answer.data, kWideCountAt, static_cast<std::int32_t>(count));
    std::memcpy(answer.data + kRequestHeaderSize, area.bytes.data(), bytes);
    return true;
}

}  // namespace trendanswers

void DispatchTrendRequest(DWORD session, const PacketReader& request) {
    switch (request.Type()) {
        case kPacketTrendMinutes:
        case kPacketOverlayMinutes:
        case kPacketBuySellMinutes: AnswerTrendItems(session, request); break;
        case kPacketTrendDay:
        case kPacketAverageTrendDay: AnswerMultiDayTrend(session, request); break;
        default: break;
    }
}

void DispatchTickRequest(DWORD session, const PacketReader& request) {
    switch (request.Type()) {
        case kPacketQuoteTicks:
        case kPacketTicks:
        case kPacketTickRange: AnswerTicks(session, request); break;
        case kPacketDayFigures: AnswerDayFigures(session, request); break;
        case kPacketBsoRecords: AnswerBsoRecords(session, request); break;
        case kPacketRecentTicks: AnswerRecentTicks(session, request); break;
        case kPacketTick16Records: AnswerTick16Records(session, request); break;
        case kPacketOpenInterest: AnswerTrendItems(session, request); break;
        case kPacketHighLowStatistics: AnswerHighLowStatistics(session, request); break;
        case kPacketHongKongStatistics: AnswerHongKongStatistics(session, request); break;
        default: break;
    }
}

void AnswerTrendItems(DWORD session, const PacketReader& request) {
    if (!HasPayload(request.Data(), 8, 0)) return;
    AnswerUnderMarketLock(session,
                          [&](CDataBuffer& answer) { return trendanswers::BuildTrendItems(request, answer); });
}

void AnswerRecentTicks(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session,
                          [&](CDataBuffer& answer) { return trendanswers::BuildRecentTicks(request, answer); });
}
