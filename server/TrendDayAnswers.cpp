/*
 * Builds the answer for the day being played out of the provider's minute answer for the same
 * stock. Answer filters requests by type and day; PlayedDay then asks the provider with a minute
 * request of its own and repacks the reply as a day record followed by widened items. An empty
 * string stands for "no answer" at every step.
 */
#include "server/TrendDayAnswers.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/StockLookup.h"

namespace {

// The minute answer's items lie at its end (trendlayout's minutes); a day
// answer's carry the average rate and 8 bytes more.
constexpr std::size_t kPlayedItemSize = trendlayout::kMinuteSize;
constexpr std::size_t kPlayedItemTail = trendlayout::kDayPointSize - trendlayout::kMinuteSize;

// The day's previous close: the reference price of the code's market
// record (the snapshot begins with the day's open, not with it).
std::int32_t PreviousCloseOf(const StockCode& code) {
    // The lock lasts to the end of the function, so the price is copied out of the record while
    // the tables are still held. A code without a record gives 0.
    const MarketTableLock lock = LockMarketTables();
    const CStockInfo* stock = FindStockByCode(&code, FALSE);
    return stock != nullptr ? stock->referencePrice : 0;
}

// The vector is taken by value, so the matching answer can be moved out of it rather than copied.
std::string FirstOfType(std::vector<std::string> answers, WORD type) {
    for (std::string& answer : answers) {
        if (PacketReader(answer.data(), static_cast<int>(answer.size())).Type() == type) return std::move(answer);
    }
    return {};
}

}  // namespace

std::string TrendDayAnswers::Answer(const PacketReader& request, ProviderAnswers& provider, int playedDate) {
    const WORD type = request.Type();
    if ((type != kPacketTrendDay && type != kPacketAverageTrendDay) ||
        !request.Holds(dayrequestlayout::kTrendDayAt, sizeof(std::int32_t))) {
        return {};
    }
    const auto day = request.Get<std::int32_t>(dayrequestlayout::kTrendDayAt);
    if (day == 0 || day == playedDate) return PlayedDay(request, provider, playedDate);
    return {};
}

std::string TrendDayAnswers::PlayedDay(const PacketReader& request, ProviderAnswers& provider, int playedDate) {
    // The minute request: the header with a count of 1 and the code.
    RequestHeader header = request.Header();
    header.type = kPacketTrendMinutes;
    header.count = 1;
    PacketWriter minutes(header);
    minutes.Put(request.CodeAt(dayrequestlayout::kCodeAt));
    const std::string answer = FirstOfType(provider.Answer(minutes.Data()), kPacketTrendMinutes);
    const PacketReader in(answer.data(), static_cast<int>(answer.size()));
    // Also covers the empty string of a provider without a minute answer, and keeps the
    // subtraction below from going under zero.
    if (!in.Holds(0, trendlayout::kMinutesAt)) return {};
    const std::size_t room = (in.Length() - trendlayout::kMinutesAt) / kPlayedItemSize;
    // The packet's own count holds only as far as whole items fit: with room for 3, a count of 5
    // becomes 3 and a negative one 0.
    const auto count = static_cast<std::size_t>(std::clamp<int>(in.Count(), 0, static_cast<int>(room)));
    TrendDayRecord day;
    day.date = playedDate;
    day.previousClose = PreviousCloseOf(request.CodeAt(dayrequestlayout::kCodeAt));
    in.Copy(trendlayout::kMinuteQuoteBodyAt, day.snapshot, sizeof day.snapshot);
    day.minuteCount = static_cast<std::int16_t>(count);
    PacketWriter out(request.EchoHeader());
    out.Put(trendlayout::kDayRecordAt, day);
    // Counted back from the end, so bytes between the fixed part and the items are skipped.
    const std::size_t itemsAt = in.Length() - kPlayedItemSize * count;
    for (std::size_t k = 0; k < count; ++k) {
        out.Bytes(in.Bytes(itemsAt + kPlayedItemSize * k, kPlayedItemSize));
        // Fills each item up to kDayPointSize, the step between the items of a day answer.
        out.Zeros(kPlayedItemTail);
    }
    return out.Take();
}
