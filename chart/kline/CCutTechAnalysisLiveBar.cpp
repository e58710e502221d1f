// How a pushed real-time quote changes the last bar of the technical-
// analysis region's period: the bar it belongs to (the same day, week or
// month; for minute periods the same run of N trading minutes counted
// from the open), the prices, and the volume and amount by the change of
// the quote's day totals.

#include <algorithm>

#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/TradingMinutes.h"
#include "foundation/DateTime.h"
#include "formula/CZelMainLink.h"
#include "platform/core/CTime.h"

namespace {

// The quote record: the minute index of its other block, then the quote
// body's open, high, low, last price, day volume and day amount.
constexpr int kLiveQuoteMinuteAt = 8;
constexpr int kLiveQuoteOpenAt = 32;
constexpr int kLiveQuoteHighAt = 36;
constexpr int kLiveQuoteLowAt = 40;
constexpr int kLiveQuoteLastAt = 44;
constexpr int kLiveQuoteVolumeAt = 48;
constexpr int kLiveQuoteAmountAt = 52;
// The lot argument of a quote body, which the warrants market's lot
// size comes from.
constexpr int kLiveQuoteLotAt = 136;
// Markets from this class up count volumes as they are.
constexpr WORD kLivePlainVolumeClass = 0x9000;
// Index amounts count hundreds; stock amounts are kept in thousands.
constexpr double kLiveIndexAmountFactor = 100.0;
constexpr double kLiveThousandths = 0.001;
constexpr int kLiveMinutesPerDay = 1440;
constexpr int kLiveSecondsSubKind = 2;
constexpr int kLiveMinutesSubKind = 1;

struct LiveQuote {
    int minute = 0;
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t last = 0;
    std::uint32_t volume = 0;
    double amount = 0.0;
};

LiveQuote ReadLiveQuote(const PacketReader& quote, WORD marketType) {
    LiveQuote read;
    read.minute = quote.Get<WORD>(kLiveQuoteMinuteAt);
    read.open = quote.Get<std::int32_t>(kLiveQuoteOpenAt);
    read.high = quote.Get<std::int32_t>(kLiveQuoteHighAt);
    read.low = quote.Get<std::int32_t>(kLiveQuoteLowAt);
    read.last = quote.Get<std::int32_t>(kLiveQuoteLastAt);
    read.volume = quote.Get<std::uint32_t>(kLiveQuoteVolumeAt);
    const WORD marketClass = MarketClassOf(marketType);
    // Futures carry their amount as an integer, the others as a float.
    read.amount = marketClass == kMarketClassFutures || marketClass == kMarketClassForeign
                      ? quote.Get<std::int32_t>(kLiveQuoteAmountAt)
                      : quote.Get<float>(kLiveQuoteAmountAt);
    return read;
}

// Monday 0 ... Sunday 6.
int MondayWeekday(const CTime& time) { return (time.GetDayOfWeek() + 5) % 7; }

}  // namespace

std::int64_t CCutTechAnalysis::BarTimeOfKey(std::uint32_t key) const {
    BarDateTime time;
    DecodeBarTime(IsMinutePeriod() ? 1 : kPeriodDay, key, &time);
    return CTime(time.year, time.month, time.day, time.hour, time.minute, 0).GetTime();
}

BOOL CCutTechAnalysis::IsMinutePeriod() const {
    return !IsDayPeriod(m_nPeriod) || (m_nPeriod == kPeriodMulti && m_nPeriodSubKind == kLiveMinutesSubKind);
}

int CCutTechAnalysis::BarMinutes() const {
    switch (m_nPeriod) {
        case 2: return 5;
        case 3: return 15;
        case 4: return 30;
        case 5: return 60;
        case kPeriodCount: return 180;
        case kPeriodMulti:
            return m_nPeriodSubKind == kLiveMinutesSubKind ? std::max<int>(m_periodRequest.multiplier, 1) : 1;
        default: return 1;
    }
}

bool CCutTechAnalysis::MinuteTime(int minute, std::int64_t* time) const {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr) return false;
    for (int m = std::min(minute, kLiveMinutesPerDay); m >= 0; --m) {
        CTime at;
        if (MinuteIndexToTime(at, stock->code.marketType, m, FALSE)) {
            *time = at.GetTime();
            return true;
        }
    }
    return false;
}

int CCutTechAnalysis::UpdateLastBarFromQuote(KLineRecord& bar, const PacketReader& quote, KLineDataBlock& block) {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr || GetZelMain() == nullptr) return -1;
    if (m_nPeriod == kPeriodMulti && m_nPeriodSubKind == kLiveSecondsSubKind) return -1;
    const WORD type = stock->code.marketType;
    const LiveQuote live = ReadLiveQuote(quote, type);
    const int n = BarMinutes();
    // The bar of a minute period ends at the last minute of its run.
    const int run = live.minute > 0 ? (live.minute - 1) / n : 0;
    std::int64_t time = 0;
    if (!MinuteTime(IsMinutePeriod() ? (run + 1) * n : live.minute, &time)) return -1;
    const CTime at(static_cast<time_t>(time));
    const bool opens = bar.time == 0 || OpensNewBar(bar, at, run, n);
    const std::uint32_t key = EncodeBarTime(IsMinutePeriod() ? 1 : kPeriodDay, BarDateTimeOf(at));

    const WORD marketClass = MarketClassOf(type);
    const int lot = GetLotSize(&stock->code, type == kMarketShanghaiWarrants ? quote.Get<WORD>(kLiveQuoteLotAt) : 0);
    const double divisor = marketClass >= kLivePlainVolumeClass ? 1.0 : std::max(lot, 1);
    const bool thousands = marketClass == kMarketClassStock || marketClass == kMarketClassHongKong;
    const double amountFactor = IsIndexCodeType(type) ? kLiveIndexAmountFactor * kLiveThousandths
                                : thousands           ? kLiveThousandths
                                                      : 1.0;
    // A new day counts its totals from nothing; so does a block that has
    // not seen a quote.
    const bool fromNothing =
        (opens && IsDayPeriod(m_nPeriod)) || (block.previousVolume == 0 && block.previousAmount == 0.0f);
    const double volumeBefore = fromNothing ? 0.0 : static_cast<std::uint32_t>(block.previousVolume);
    const double amountBefore = fromNothing ? 0.0 : block.previousAmount;
    const auto addedVolume = static_cast<std::uint32_t>(std::max(0.0, (live.volume - volumeBefore) / divisor));
    const auto addedAmount = static_cast<std::int32_t>(std::max(0.0, (live.amount - amountBefore) * amountFactor));
    const bool dayPrices = IsDayPeriod(m_nPeriod) && live.high > 0 && live.low > 0;
    if (opens) {
        const bool dayOpen = m_nPeriod == kPeriodDay || m_nPeriod == 7 || m_nPeriod == 8 ||
                             (m_nPeriod == kPeriodMulti && m_nPeriodSubKind == 0);
        bar = KLineRecord{};
        bar.open = dayOpen && live.open > 0 ? live.open : live.last;
        bar.high = dayPrices ? live.high : live.last;
        bar.low = dayPrices ? live.low : live.last;
        bar.volume = addedVolume;
        bar.amount = addedAmount;
    } else {
        if (m_nPeriod == kPeriodDay && dayPrices) {
            bar.high = live.high;
            bar.low = live.low;
        } else {
            bar.high = std::max(bar.high, live.last);
            bar.low = bar.low > 0 ? std::min(bar.low, live.last) : live.last;
        }
        if (marketClass != kMarketClassForex) {
            bar.volume = fromNothing && m_nPeriod == kPeriodDay ? addedVolume : bar.volume + addedVolume;
            bar.amount = fromNothing && m_nPeriod == kPeriodDay ? addedAmount : bar.amount + addedAmount;
        }
    }
    bar.time = static_cast<std::int32_t>(key);
    bar.close = live.last;
    if (marketClass != kMarketClassForex) {
        block.previousVolume = static_cast<int>(live.volume);
        block.previousAmount = static_cast<float>(live.amount);
    }
    return opens ? 1 : 0;
}

bool CCutTechAnalysis::OpensNewBar(const KLineRecord& bar, const CTime& quote, int run, int n) const {
    const CTime barTime(static_cast<time_t>(BarTimeOfKey(static_cast<std::uint32_t>(bar.time))));
    const bool sameDay = quote.GetYear() == barTime.GetYear() && quote.GetMonth() == barTime.GetMonth() &&
                         quote.GetDay() == barTime.GetDay();
    switch (m_nPeriod) {
        case kPeriodDay: return !sameDay;
        case 7: {
            const std::int64_t days = (quote.GetTime() - barTime.GetTime()) / 86400;
            return !(MondayWeekday(quote) >= MondayWeekday(barTime) && days < 7);
        }
        case 8: return quote.GetMonth() != barTime.GetMonth() || quote.GetYear() != barTime.GetYear();
        case kPeriodMulti:
            if (m_nPeriodSubKind != kLiveMinutesSubKind) return false;
            break;
        default: break;
    }
    if (!sameDay) return true;
    const CStockInfo* stock = GetStockInfo();
    const int barMinute = ClockToMinuteIndex(stock->code.marketType, barTime.GetHour() * 100 + barTime.GetMinute());
    const int barRun = barMinute > 0 ? (barMinute - 1) / n : 0;
    return run != barRun;
}
