#include "disk/CTradeSessionMinutes.h"

#include <optional>

#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "foundation/DateTime.h"

namespace tradesession {

struct CivilDate {
    int year;
    int month;
    int day;
};

CivilDate SplitDate(std::int32_t yyyymmdd) {
    return {yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100};
}

bool IsWeekDate(const CivilDate& d) {
    return d.year >= 1900 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= GetDaysInMonth(d.year, d.month - 1);
}

// The yyyymmdd date days (0-6) after a real date.
std::int32_t DateAfter(const CivilDate& d, int days) {
    CivilDate later{d.year, d.month, d.day + days};
    const int monthDays = GetDaysInMonth(d.year, d.month - 1);
    if (later.day > monthDays) {
        later.day -= monthDays;
        if (++later.month > 12) {
            later.month = 1;
            ++later.year;
        }
    }
    return later.year * 10000 + later.month * 100 + later.day;
}

// Days since 1970-01-01 of the proleptic Gregorian calendar.
int DayNumber(const CivilDate& d) {
    const int y = d.month <= 2 ? d.year - 1 : d.year;
    const int era = y / 400;
    const int yearOfEra = y - era * 400;
    const int dayOfYear = (153 * (d.month > 2 ? d.month - 3 : d.month + 9) + 2) / 5 + d.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// 0 = Sunday ... 6 = Saturday.
int Weekday(int dayNumber) { return (dayNumber % 7 + 11) % 7; }

// Minute bar times are (year - 1990) * 100000000 + MMDD * 10000 + hhmm,
// beyond 31 bits since 2012: read them unsigned.
std::uint32_t MinuteBarDay(std::int32_t time) { return static_cast<std::uint32_t>(time) / 10000; }

// The trading minute of the day at a bar's clock time, counted from the
// first session's open; none outside every session.
std::optional<int> ElapsedMinute(std::int32_t time, const std::optional<SubMarketRecord>& market) {
    const int hhmm = static_cast<int>(static_cast<std::uint32_t>(time) % 10000);
    const int minute = hhmm / 100 * 60 + hhmm % 100;
    if (!market) {
        if (hhmm >= 930 && hhmm <= 1130) return minute - 570;
        // 13:00 follows 11:30 as the next minute.
        if (hhmm >= 1300 && hhmm <= 1500) return minute - 659;
        return std::nullopt;
    }
    int before = 0;
    for (const TradingPeriod& session : market->tradingPeriods) {
        if (session.open <= minute && minute <= session.close) return minute - session.open + before;
        before += (session.close - session.open + 1440) % 1440;
    }
    return std::nullopt;
}

}  // namespace tradesession

CTradeSessionMinutes& CTradeSessionMinutes::Instance() {
    // Each thread rolls its own bars into its own buffers.
    thread_local CTradeSessionMinutes instance;
    return instance;
}

void CTradeSessionMinutes::Begin(const KLineRecord* bars, int count, const BarRequestSpec& barQuery) {
    bars_ = count > 0 ? bars : nullptr;
    next_ = bars_;
    last_ = bars_ != nullptr ? bars_ + count - 1 : nullptr;
    spec_ = barQuery;
    // A copy, taken once: the tables may be rebuilt while we roll.
    const MarketTableLock lock = LockMarketTables();
    const SubMarketRecord* market = GetSubMarketInfo(barQuery.code.marketType);
    market_ = market != nullptr ? std::optional(*market) : std::nullopt;
}

int CTradeSessionMinutes::TakeGroup() {
    const int size = std::clamp(GroupSize(), 1, Remaining());
    next_ += size;
    return size;
}

int CTradeSessionMinutes::GroupSize() const {
    const int period = spec_.period;
    switch (spec_.kind) {
        case kBarKindDay:
            if (period == 30) return MonthRun();
            if (period == 7) return WeekRun();
            return period;
        case kBarKindFiveMinutes: return period > 1 ? MinuteRun(5) : 1;
        case kBarKindMinute: return period > 1 ? MinuteRun(1) : 1;
        default: return 1;
    }
}

int CTradeSessionMinutes::MonthRun() const {
    // Year and month both: a year-long gap must not merge two Mays.
    const int month = next_->time / 100;
    const tradesession::CivilDate start = tradesession::SplitDate(next_->time);
    const int limit = std::min(Remaining(), GetDaysInMonth(start.year, start.month - 1));
    int run = 1;
    while (run < limit && next_[run].time / 100 == month) ++run;
    return run;
}

int CTradeSessionMinutes::WeekRun() const {
    const tradesession::CivilDate start = tradesession::SplitDate(next_->time);
    if (!tradesession::IsWeekDate(start)) return 1;
    const int weekday = tradesession::Weekday(tradesession::DayNumber(start));
    // Sunday ends a week. Real dates order as their numbers do.
    const std::int32_t weekEnd = tradesession::DateAfter(start, weekday == 0 ? 0 : 7 - weekday);
    const int limit = std::min(Remaining(), 7);
    int run = 1;
    for (; run < limit; ++run) {
        const std::int32_t date = next_[run].time;
        if (date < next_->time || date > weekEnd || !tradesession::IsWeekDate(tradesession::SplitDate(date))) break;
    }
    return run;
}

int CTradeSessionMinutes::MinuteRun(int unit) const {
    const std::optional<int> first = tradesession::ElapsedMinute(next_->time, market_);
    if (!first) return 1;
    const int span = spec_.period * unit;
    // A bar on a boundary closes its bucket; a session's first bar is alone.
    const int bucketEnd = (*first + span - 1) / span * span;
    const std::uint32_t day = tradesession::MinuteBarDay(next_->time);
    const int limit = Remaining();
    int run = 1;
    for (; run < limit && tradesession::MinuteBarDay(next_[run].time) == day; ++run) {
        const std::optional<int> elapsed = tradesession::ElapsedMinute(next_[run].time, market_);
        if (!elapsed || *elapsed > bucketEnd) break;
    }
    return run;
}
