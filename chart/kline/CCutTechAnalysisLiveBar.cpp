// How a pushed real-time quote changes the last bar of the technical-
// analysis region's period: the bar it belongs to (the same day, week or
// month; for minute periods the same run of N trading minutes counted
// from the open; for bars of N days or N seconds the N steps from the
// live bar's start), the prices, and the volume and amount by the change
// of the quote's day totals.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "chart/core/TimeNumberApi.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "comm/CStockInfo.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/TradingMinutes.h"
#include "disk/files/PeriodBuilding.h"
#include "foundation/DateTime.h"
#include "formula/CZelMainLink.h"
#include "platform/core/CTime.h"

namespace {

// Index amounts count hundreds; stock amounts are kept in thousands.
constexpr double kLiveIndexAmountFactor = 100.0;
constexpr double kLiveThousandths = 0.001;
constexpr int kLiveMinutesPerDay = 1440;
constexpr int kLiveSecondsSubKind = 2;
constexpr int kLiveMinutesSubKind = 1;
constexpr std::int64_t kLiveSecondsPerDay = 86400;
constexpr std::int64_t kLiveSecondsPerMinute = 60;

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
    read.minute = quote.Get<WORD>(quotelayout::kMinuteAt);
    read.open = quote.Get<std::int32_t>(quotelayout::kOpenAt);
    read.high = quote.Get<std::int32_t>(quotelayout::kHighAt);
    read.low = quote.Get<std::int32_t>(quotelayout::kLowAt);
    read.last = quote.Get<std::int32_t>(quotelayout::kLastAt);
    read.volume = quote.Get<std::uint32_t>(quotelayout::kVolumeAt);
    const WORD marketClass = MarketClassOf(marketType);
    // Futures carry their amount as an integer, the others as a float.
    read.amount = marketClass == kMarketClassFutures || marketClass == kMarketClassForeign
                      ? quote.Get<std::int32_t>(quotelayout::kAmountAt)
                      : quote.Get<float>(quotelayout::kAmountAt);
    return read;
}

// The eighth word of a bar holds its value in thousandths, as the formula
// data source (EXTRA) and the data box read it: a contract's open
// interest, a fund's net value (quoted in ten-thousandths), a bond's
// accrued interest (quoted in hundredths). Other stocks quote none and
// keep the bar's.
std::int32_t LiveExtraValue(const PacketReader& quote, WORD marketType, std::int32_t kept) {
    constexpr std::int64_t kThousandths = 1000;
    constexpr std::int64_t kNetValueScale = 10;
    std::int64_t value = 0;
    const WORD marketClass = MarketClassOf(marketType);
    if (marketClass == kMarketClassFutures || marketClass == kMarketClassForeign) {
        value = std::int64_t{quote.Get<std::int32_t>(quotelayout::kOpenInterestAt)} * kThousandths;
    } else if (IsFundMarketType(marketType)) {
        value = quote.Get<std::int32_t>(quotelayout::kNetValueAt) / kNetValueScale;
    } else if (marketClass == kMarketClassStock && SubMarketOf(marketType) == kSubMarketBonds) {
        value = std::int64_t{quote.Get<std::int32_t>(quotelayout::kNetValueAt)} * kNetValueScale;
    } else {
        return kept;
    }
    // The largest word is the bar files' "missing" mark.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::int32_t>::max() - 1));
}

// Monday 0 ... Sunday 6.
int MondayWeekday(const CTime& time) { return (time.GetDayOfWeek() + 5) % 7; }

bool SameDay(const CTime& a, const CTime& b) {
    return a.GetYear() == b.GetYear() && a.GetMonth() == b.GetMonth() && a.GetDay() == b.GetDay();
}

}  // namespace

std::int64_t CCutTechAnalysis::BarTimeOfKey(std::uint32_t key) const {
    if (IsSecondsPeriod()) {
        // MMDDhhmmss in the year of the market's trading date.
        std::int64_t open = 0;
        const int year = MinuteTime(0, &open) ? CTime(static_cast<time_t>(open)).GetYear() : CTime::GetCurrentTime().GetYear();
        return CTime(year, static_cast<int>(key / 100000000u), static_cast<int>(key / 1000000u % 100u),
                     static_cast<int>(key / 10000u % 100u), static_cast<int>(key / 100u % 100u),
                     static_cast<int>(key % 100u))
            .GetTime();
    }
    BarDateTime time;
    DecodeBarTime(IsMinutePeriod() ? 1 : kPeriodDay, key, &time);
    return CTime(time.year, time.month, time.day, time.hour, time.minute, 0).GetTime();
}

bool CCutTechAnalysis::IsSecondsPeriod() const {
    return m_nPeriod == kPeriodMulti && m_nPeriodSubKind == kLiveSecondsSubKind;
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
    const WORD type = stock->code.marketType;
    const LiveQuote live = ReadLiveQuote(quote, type);
    std::int64_t time = 0;
    if (!QuoteTime(live.minute, &time)) return -1;
    const CTime at(static_cast<time_t>(time));
    const bool opens = bar.time == 0 || OpensNewBar(bar, at, live.minute, block);
    // An N-second bar's key is MMDDhhmmss.
    const std::uint32_t key = IsSecondsPeriod() ? static_cast<std::uint32_t>(TimeToNumber(at))
                                                : EncodeBarTime(IsMinutePeriod() ? 1 : kPeriodDay, BarDateTimeOf(at));

    const WORD marketClass = MarketClassOf(type);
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
    // The quote counts shares, as the received bars do: a lot-sized step
    // would leave the live bar a hundredth of the bars before it.
    const auto addedVolume = static_cast<std::uint32_t>(std::max(0.0, live.volume - volumeBefore));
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
        bar.extra = LiveExtraValue(quote, type, bar.extra);
    }
    return opens ? 1 : 0;
}

bool CCutTechAnalysis::QuoteTime(int minute, std::int64_t* time) const {
    if (IsMinutePeriod()) {
        // The bar of a minute period ends at the last minute of its run.
        const int n = BarMinutes();
        const int run = minute > 0 ? (minute - 1) / n : 0;
        return MinuteTime((run + 1) * n, time);
    }
    if (!IsSecondsPeriod()) return MinuteTime(minute, time);
    // A quote carries its minute; the clock gives the second within it.
    if (!MinuteTime(std::max(minute - 1, 0), time)) return false;
    *time += CTime::GetCurrentTime().GetSecond();
    return true;
}

bool CCutTechAnalysis::OpensNewBar(const KLineRecord& bar, const CTime& quote, int minute, KLineDataBlock& block) const {
    const std::int64_t barTime = BarTimeOfKey(static_cast<std::uint32_t>(bar.time));
    const CTime barAt(static_cast<time_t>(barTime));
    switch (m_nPeriod) {
        case kPeriodDay: return !SameDay(quote, barAt);
        case 7: {
            const std::int64_t days = (quote.GetTime() - barTime) / kLiveSecondsPerDay;
            return !(MondayWeekday(quote) >= MondayWeekday(barAt) && days < 7);
        }
        case 8: return quote.GetMonth() != barAt.GetMonth() || quote.GetYear() != barAt.GetYear();
        case kPeriodMulti: {
            const int n = std::max<int>(m_periodRequest.multiplier, 1);
            if (m_nPeriodSubKind == kLiveMinutesSubKind) return SameMultiPeriodBar(quote.GetTime(), barTime, minute, n, block, 0);
            if (m_nPeriodSubKind == kLiveSecondsSubKind) return SameMultiPeriodBar(quote.GetTime(), barTime, minute, n, block, 1);
            // Day bars rolled up here into N days take each day as a bar
            // of its own; N-day bars of the server turn after N days.
            if (!KeepsBarsUnrolled(m_periodRequest.Spec())) return !SameDay(quote, barAt);
            return SameMultiPeriodBar(quote.GetTime(), barTime, minute, n, block, kLiveSecondsPerDay);
        }
        default: return SameMultiPeriodBar(quote.GetTime(), barTime, minute, BarMinutes(), block, 0);
    }
}

int CCutTechAnalysis::SameMultiPeriodBar(std::int64_t quote, std::int64_t barTime, int minute, int n,
                                         KLineDataBlock& block, std::int64_t stepSeconds) const {
    if (block.barStartTime == 0) block.barStartTime = barTime;
    if (stepSeconds > 0) {
        const std::int64_t span = static_cast<std::int64_t>(n) * stepSeconds;
        const std::int64_t elapsed = quote - block.barStartTime;
        if (elapsed < span) return 0;
        block.barStartTime += elapsed / span * span;
        return 1;
    }
    const CTime quoteAt(static_cast<time_t>(quote));
    const CTime barAt(static_cast<time_t>(barTime));
    const int run = minute > 0 ? (minute - 1) / n : 0;
    if (quote < barTime) return 0;
    if (SameDay(quoteAt, barAt)) {
        const int barMinute =
            ClockToMinuteIndex(GetStockInfo()->code.marketType, barAt.GetHour() * 100 + barAt.GetMinute());
        if (run <= (barMinute > 0 ? (barMinute - 1) / n : 0)) return 0;
    }
    // The new run starts where the last one ended; the bar it closes keeps
    // a key within its run.
    std::int64_t boundary = quote - kLiveSecondsPerMinute * n;
    MinuteTime(run * n, &boundary);
    block.barStartTime = boundary;
    block.liveBarKey = EncodeBarTime(1, BarDateTimeOf(CTime(static_cast<time_t>(std::min(barTime, boundary)))));
    return 1;
}

void CCutTechAnalysis::TakeBarStart(KLineDataBlock& block) const {
    const std::size_t count = block.received.size();
    if (count < 2) return;
    const bool last = !IsMinutePeriod() || count < 3;
    block.barStartTime = BarTimeOfKey(static_cast<std::uint32_t>(block.received[last ? count - 1 : count - 2].time));
}
