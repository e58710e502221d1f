/*
 * Answers intraday and tick requests from a stock's local data area, or from its tick history
 * where that reaches as far. The two dispatch functions choose an answer function by packet type;
 * the two answer functions here run a builder under the market lock, while the other types go to
 * the history and statistics answers. A builder returns false when it has nothing to answer with,
 * and otherwise starts the answer from the request and fills in counts and records.
 */
#include "disk/offline/TrendAnswers.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/TickRecord.h"
#include "disk/offline/AnswerDelivery.h"
#include "disk/offline/HistoryDayAnswers.h"
#include "disk/files/MinuteItems.h"
#include "disk/files/RequestPayload.h"
#include "disk/files/StockHistoryFiles.h"
#include "disk/offline/StatisticsAnswers.h"

namespace trendanswers {

constexpr std::size_t kCodeOffset = kPayloadAt;
// The recent ticks asked for, after the code.
constexpr std::size_t kRecentTickCountOffset = kCodeOffset + sizeof(StockCode);

bool BuildTrendItems(const PacketReader& request, PacketWriter& answer) {
    const WORD type = request.Type();
    TrendAnswerLayout layout{};
    // A type without a layout is turned down before any file is read.
    if (!GetTrendAnswerLayout(type, layout)) return false;
    StockDataArea area;
    if (!ReadStockDataArea(request.CodeAt(kCodeOffset), area)) return false;
    // The count goes out as a signed 16-bit number. The packing below uses the same capped count,
    // so the packet never announces more or fewer minutes than were asked to be packed.
    const int count = std::min<int>(area.ItemCount(), INT16_MAX);
    answer = AnswerTo(request);
    answer.Put(layout.countOffset, static_cast<std::int16_t>(count));
    answer.Records<BYTE>(layout.headOffset, std::span(area.record + kQuoteHeadOffset, layout.headSize));
    answer.Records<BYTE>(layout.bodyOffset, std::span(area.record + kQuoteBodyOffset, layout.bodySize));
    // PackMinuteValues is given no offset, so the answer must already reach to where the values
    // begin.
    answer.PadTo(layout.valuesOffset);
    PackMinuteValues(type, area.Items(), count, answer);
    return true;
}

// The latest time (seconds of the trading minutes) of the ticks with a
// price; -1 without any. The data area leaves its unused ticks zero.
int LatestTickTime(std::span<const BYTE> ticks) {
    const PacketReader bytes(ticks.data(), static_cast<int>(ticks.size()));
    int latest = -1;
    // Stops before an incomplete record at the end.
    for (std::size_t at = 0; at + TickRecord::kSize <= ticks.size(); at += TickRecord::kSize) {
        const TickRecord tick = TickRecord::Read(bytes, at);
        // Minute 100, second 30 gives 6030. Taking the maximum means the ticks need not be in time
        // order.
        if (tick.price != 0) latest = std::max(latest, tick.minuteIndex * 60 + tick.second);
    }
    return latest;
}

bool BuildRecentTicks(const PacketReader& request, PacketWriter& answer) {
    // The count only has to be positive here; its size matters only when the data area answers.
    if (request.Get<std::int16_t>(kRecentTickCountOffset) <= 0) return false;
    const StockCode code = request.CodeAt(kCodeOffset);
    StockDataArea area;
    ReadStockDataArea(code, area);
    const auto areaTicks = std::span<const BYTE>(area.bytes).first(static_cast<std::size_t>(area.TickCount()) * kTickSize);
    // The tick list has no pushes offline: it shows the whole day, as the
    // day's tick table does, from the same history, unless a session left
    // later ticks in the data area than the history holds.
    int today = 0;
    std::vector<BYTE> day;
    if (GetMarketTradeDate(code, today) && ReadTodayTicks(code, today, day) &&
        LatestTickTime(day) >= LatestTickTime(areaTicks)) {
        answer = AnswerTo(request);
        // One more than the stored ticks, for the empty tick put in front: 240 stored ticks are
        // announced as 241.
        answer.Put(trendlayout::kTickListCountAt, static_cast<std::int32_t>(day.size() / kTickSize + 1));
        // A recent list's first tick is only what the next one's volume
        // counts from: the day from its first trade starts from nothing.
        answer.Put(trendlayout::kTickListAt, TickRecord{});
        answer.Records<BYTE>(day);
        return true;
    }
    // A request for 50 ticks with 30 stored gets 30. The test that follows catches a data area
    // without ticks.
    const int count = std::min<int>(request.Get<std::int16_t>(kRecentTickCountOffset), area.TickCount());
    if (count <= 0) return false;
    answer = AnswerTo(request);
    answer.Put(trendlayout::kTickListCountAt, static_cast<std::int32_t>(count));
    answer.Records<BYTE>(trendlayout::kTickListAt, areaTicks.first(static_cast<std::size_t>(count) * kTickSize));
    return true;
}

}  // namespace trendanswers

void DispatchTrendRequest(DWORD session, const PacketReader& request) {
    switch (request.Type()) {
        case kPacketTrendMinutes:
        case kPacketOverlayMinutes:
        // These types share one builder, which tells them apart by the layout it looks up for the
        // type.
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
        // Open interest is answered as a series of minute values, so it takes the trend route
        // although it arrives among the tick requests.
        case kPacketOpenInterest: AnswerTrendItems(session, request); break;
        case kPacketHighLowStatistics: AnswerHighLowStatistics(session, request); break;
        case kPacketHongKongStatistics: AnswerHongKongStatistics(session, request); break;
        default: break;
    }
}

void AnswerTrendItems(DWORD session, const PacketReader& request) {
    // Asks for the 8 bytes of the StockCode, which BuildTrendItems reads without a check of its
    // own.
    if (!HasPayload(request.Data(), 8, 0)) return;
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return trendanswers::BuildTrendItems(request, answer); });
}

void AnswerRecentTicks(DWORD session, const PacketReader& request) {
    AnswerUnderMarketLock(session,
                          [&](PacketWriter& answer) { return trendanswers::BuildRecentTicks(request, answer); });
}
