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

// The days of a real date's month; 0 for other dates and outside 1900-9999.
int WeekDateMonthDays(const CivilDate& d) {
    if (d.year < 1900 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return 0;
    const int days = GetDaysInMonth(d.year, d.month - 1);
    return d.day <= days ? days : 0;
}

// 0 = Sunday ... 6 = Saturday, of a real date from 1900 on. Years start in
// March so that leap days end them; unsigned division is the cheap kind.
int Weekday(const CivilDate& d) {
    const unsigned year = static_cast<unsigned>(d.month <= 2 ? d.year - 1 : d.year);
    const unsigned month = static_cast<unsigned>(d.month <= 2 ? d.month + 9 : d.month - 3);
    const unsigned days = year * 365 + year / 4 - year / 100 + year / 400 + (153 * month + 2) / 5 +
                          static_cast<unsigned>(d.day);
    // Day 1 (1 March of year 0) was a Wednesday.
    return static_cast<int>((days + 2) % 7);
}

// The real dates of the week from a real date to its Sunday: the rest of
// the date's month, then the start of the next month when the week runs on.
// Real dates order as their numbers do.
struct WeekDates {
    std::int32_t first;
    std::int32_t monthLast;
    std::int32_t nextFirst;
    std::int32_t last;

    bool Holds(std::int32_t date) const {
        return (date >= first && date <= monthLast) | (date >= nextFirst && date <= last);
    }
};

WeekDates WeekFrom(std::int32_t yyyymmdd, const CivilDate& d, int monthDays) {
    const int weekday = Weekday(d);
    const int lastDay = d.day + (weekday == 0 ? 0 : 7 - weekday);
    if (lastDay <= monthDays) return {yyyymmdd, yyyymmdd - d.day + lastDay, yyyymmdd, yyyymmdd};
    const int nextMonth = d.month == 12 ? (d.year + 1) * 100 + 1 : d.year * 100 + d.month + 1;
    const std::int32_t monthLast = yyyymmdd - d.day + monthDays;
    // Dates past 9999 are not real.
    if (nextMonth / 100 > 9999) return {yyyymmdd, monthLast, yyyymmdd, yyyymmdd};
    return {yyyymmdd, monthLast, nextMonth * 100 + 1, nextMonth * 100 + lastDay - monthDays};
}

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
    const tradesession::CivilDate start = tradesession::SplitDate(next_->time);
    const int limit = std::min(Remaining(), GetDaysInMonth(start.year, start.month - 1));
    // The times t with t / 100 == month, as division truncates toward zero.
    const std::int64_t month = next_->time / 100;
    const std::int64_t first = month > 0 ? month * 100 : month * 100 - 99;
    const std::uint64_t span = month == 0 ? 198 : 99;
    int run = 1;
    while (run < limit && static_cast<std::uint64_t>(next_[run].time - first) <= span) ++run;
    return run;
}

int CTradeSessionMinutes::WeekRun() const {
    const tradesession::CivilDate start = tradesession::SplitDate(next_->time);
    const int monthDays = tradesession::WeekDateMonthDays(start);
    if (monthDays == 0) return 1;
    // Sunday ends a week.
    const tradesession::WeekDates week = tradesession::WeekFrom(next_->time, start, monthDays);
    const int limit = std::min(Remaining(), 7);
    int run = 1;
    while (run < limit && week.Holds(next_[run].time)) ++run;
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
