#include "disk/files/CTradeSessionMinutes.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "disk/files/BarMerge.h"

#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "foundation/DateTime.h"

namespace tradesession {

// The day of the month of the first Sunday (1-7) of a real month from 1900
// on. Years start in March so that leap days end them; unsigned division
// is the cheap kind.
int FirstSunday(int year, int month) {
    const unsigned y = static_cast<unsigned>(month <= 2 ? year - 1 : year);
    const unsigned m = static_cast<unsigned>(month <= 2 ? month + 9 : month - 3);
    const unsigned days = y * 365 + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + 1;
    // Day 1 (1 March of year 0) was a Wednesday.
    return static_cast<int>(7 - (days + 1) % 7);
}

// The times a group of day bars takes after its first bar: those in
// [first, first + span] or in [nextFirst, nextFirst + nextSpan], compared
// as unsigned differences, which are exact for ranges within 32 bits. A
// week running into the next month takes the start of that month as its
// second range; other groups repeat their first.
struct DateRanges {
    std::uint32_t first;
    std::uint32_t span;
    std::uint32_t nextFirst;
    std::uint32_t nextSpan;

    // The times in [first, last].
    static DateRanges Of(std::int32_t first, std::int32_t last) {
        const auto from = static_cast<std::uint32_t>(first);
        const auto span = static_cast<std::uint32_t>(last) - from;
        return {from, span, from, span};
    }
    // Both ranges tested without a branch between them: a week running
    // into the next month would mislead the branch once a month.
    bool Holds(std::int32_t time) const {
        const auto t = static_cast<std::uint32_t>(time);
        return (t - first <= span) | (t - nextFirst <= nextSpan);
    }
};

// The yyyymm number of the month after a real month's.
std::int32_t NextMonth(std::int32_t yyyymm) { return yyyymm % 100 == 12 ? yyyymm + 89 : yyyymm + 1; }

// The month of a yyyymm number as the weeks see it, worked out once for
// all the weeks that start in it.
class WeekMonth {
public:
    // False when yyyymm is no real month (years 1900-9999).
    bool Set(std::int32_t yyyymm) {
        if (yyyymm == yyyymm_) return days_ != 0;
        // The weeks of the month after a real one go on from its Sundays.
        const bool follows = days_ != 0 && yyyymm == NextMonth(yyyymm_);
        yyyymm_ = yyyymm;
        const int year = yyyymm / 100;
        const int month = yyyymm % 100;
        if (year < 1900 || year > 9999 || month < 1 || month > 12) {
            days_ = 0;
            return false;
        }
        sunday_ = follows ? sunday_ - static_cast<int>(days_) : FirstSunday(year, month);
        days_ = static_cast<std::uint32_t>(GetDaysInMonth(year, month - 1));
        dayZero_ = static_cast<std::uint32_t>(yyyymm) * 100;
        // Dates past 9999 are not real.
        nextFirst_ = year < 9999 || month < 12 ? static_cast<std::uint32_t>(NextMonth(yyyymm)) * 100 + 1 : 0;
        return true;
    }
    // The day of a time in the real month set last, found without a
    // division; 0 for other times.
    int DayOf(std::int32_t time) const {
        const std::uint32_t day = static_cast<std::uint32_t>(time) - dayZero_;
        return day - 1 < days_ ? static_cast<int>(day) : 0;
    }
    // The day of a time, moving to its month first when it lies in
    // another; 0 when the time is no real date.
    int MoveToDayOf(std::int32_t time) {
        const int day = DayOf(time);
        if (day != 0 || !Set(time / 100)) return day;
        return DayOf(time);
    }

    // The dates of the week from a real date of the month to its Sunday (real
    // dates order as their numbers do): the rest of the month, then the start
    // of the next month when the week runs on.
    DateRanges WeekFrom(std::int32_t yyyymmdd, int day) {
        const int lastDay = SundayFrom(day);
        const int days = static_cast<int>(days_);
        if (lastDay <= days) return DateRanges::Of(yyyymmdd, yyyymmdd - day + lastDay);
        DateRanges week = DateRanges::Of(yyyymmdd, yyyymmdd - day + days);
        if (nextFirst_ != 0) {
            week.nextFirst = nextFirst_;
            week.nextSpan = static_cast<std::uint32_t>(lastDay - days - 1);
        }
        return week;
    }

private:
    // The day of the month of the Sunday ending the week of day, taken
    // from the Sunday found last: the next week's is seven days on.
    int SundayFrom(int day) {
        if (day > sunday_) {
            sunday_ += day - sunday_ <= 7 ? 7 : (day - sunday_ + 6) / 7 * 7;
        } else if (sunday_ - day >= 7) {
            sunday_ -= (sunday_ - day) / 7 * 7;
        }
        return sunday_;
    }

    std::int32_t yyyymm_ = std::numeric_limits<std::int32_t>::min();
    // The month's day count; 0 when it is no real month.
    std::uint32_t days_ = 0;
    // The time of the month's day 0 (yyyymm00), which its days count from.
    std::uint32_t dayZero_ = 0;
    // The first date of the next month; 0 past 9999.
    std::uint32_t nextFirst_ = 0;
    // A Sunday of the month as a day number (may lie outside it).
    int sunday_ = 0;
};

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

// The rules that cut bars into groups. Start(first) sees a group's first
// bar and gives the most bars the group may have; Continues(bar) tells
// whether a later bar still belongs to it.

// Fixed runs of period bars.
struct RunRule {
    int period;
    int Start(const KLineRecord&) const { return period; }
    bool Continues(const KLineRecord&) const { return true; }
};

// Every bar alone.
struct SingleRule {
    int Start(const KLineRecord&) const { return 1; }
    bool Continues(const KLineRecord&) const { return false; }
};

// Calendar months: year and month both, so a year-long gap does not merge
// two Mays; never more bars than the month has days.
struct MonthRule {
    static constexpr std::int64_t kMinTime = std::numeric_limits<std::int32_t>::min();
    static constexpr std::int64_t kMaxTime = std::numeric_limits<std::int32_t>::max();

    DateRanges dates{};
    std::int64_t limitMonth = std::numeric_limits<std::int64_t>::min();
    int limit = 0;

    int Start(const KLineRecord& bar) {
        // The times t with t / 100 == month, as division truncates toward zero.
        const std::int64_t month = bar.time / 100;
        const std::int64_t first = month > 0 ? month * 100 : month * 100 - 99;
        const std::int64_t last = first + (month == 0 ? 198 : 99);
        // The months at the ends of the time range reach past it.
        dates = DateRanges::Of(static_cast<std::int32_t>(std::max<std::int64_t>(first, kMinTime)),
                               static_cast<std::int32_t>(std::min<std::int64_t>(last, kMaxTime)));
        if (month != limitMonth) {
            limitMonth = month;
            limit = GetDaysInMonth(static_cast<int>(month / 100), static_cast<int>(month % 100) - 1);
        }
        return limit;
    }
    bool Continues(const KLineRecord& bar) const { return dates.Holds(bar.time); }
};

// Calendar weeks ending on Sunday, at most seven bars; a bar that is no
// real date is a group of its own.
struct WeekRule {
    DateRanges dates{};
    WeekMonth month;

    int Start(const KLineRecord& bar) {
        const int day = month.MoveToDayOf(bar.time);
        // A bar whose day is no date.
        if (day == 0) return 1;
        dates = month.WeekFrom(bar.time, day);
        return 7;
    }
    bool Continues(const KLineRecord& bar) const { return dates.Holds(bar.time); }
};

// Buckets of span trading minutes of one day; a bar on a boundary closes
// its bucket, a session's first bar is alone, a bar outside every session
// is a group of its own.
struct MinuteRule {
    const std::optional<SubMarketRecord>* market;
    int span;
    int bucketEnd = 0;
    std::uint32_t day = 0;

    int Start(const KLineRecord& bar) {
        const std::optional<int> first = ElapsedMinute(bar.time, *market);
        if (!first) return 1;
        bucketEnd = (*first + span - 1) / span * span;
        day = MinuteBarDay(bar.time);
        return std::numeric_limits<int>::max();
    }
    bool Continues(const KLineRecord& bar) const {
        if (MinuteBarDay(bar.time) != day) return false;
        const std::optional<int> elapsed = ElapsedMinute(bar.time, *market);
        return elapsed && *elapsed <= bucketEnd;
    }
};

// Where the group from first ends at the latest: limit bars on, or end.
inline const KLineRecord* GroupBound(const KLineRecord* first, const KLineRecord* end, int limit) {
    // Compared in bytes, which spares a division per group.
    const std::ptrdiff_t bytes = reinterpret_cast<const char*>(end) - reinterpret_cast<const char*>(first);
    return bytes > std::ptrdiff_t{limit} * kKLineRecordSize ? first + std::max(limit, 1) : end;
}

// The bars from first that make its group.
template <class Rule>
const KLineRecord* GroupEnd(Rule& rule, const KLineRecord* first, const KLineRecord* end) {
    const KLineRecord* last = GroupBound(first, end, rule.Start(*first));
    const KLineRecord* bar = first + 1;
    while (bar < last && rule.Continues(*bar)) ++bar;
    return bar;
}

// Adds the bars from bar that continue the group to merge; where it stops.
template <class Rule>
const KLineRecord* TakeGroupBars(const Rule& rule, BarMerge& merge, const KLineRecord* bar, const KLineRecord* last) {
    while (bar < last && rule.Continues(*bar)) merge.Add(*bar++);
    return bar;
}

// Room of the calling thread for the bars rolled from count bars, not
// cleared: appending each rolled bar to a vector would clear it first and
// update the vector's end, which costs as much as writing it.
class RollScratch {
public:
    KLineRecord* Take(std::size_t count) {
        if (count > room_) {
            bars_ = std::make_unique_for_overwrite<KLineRecord[]>(count);
            room_ = count;
        }
        return bars_.get();
    }
    // Gives up room beyond what day bars need.
    void Trim() {
        if (room_ <= kKeptBars) return;
        bars_.reset();
        room_ = 0;
    }

private:
    static constexpr std::size_t kKeptBars = 16384;
    std::unique_ptr<KLineRecord[]> bars_;
    std::size_t room_ = 0;
};

thread_local RollScratch theRollScratch;

// Rolls every group into out in one pass over the bars.
template <class Rule>
void RollGroups(Rule rule, const KLineRecord* bar, const KLineRecord* end, KLineArray& out) {
    KLineRecord* const rolled = theRollScratch.Take(static_cast<std::size_t>(end - bar));
    KLineRecord* next = rolled;
    while (bar < end) {
        const KLineRecord* last = GroupBound(bar, end, rule.Start(*bar));
        BarMerge merge(*bar);
        bar = TakeGroupBars(rule, merge, bar + 1, last);
        merge.WriteTo(*next++);
    }
    out.insert(out.end(), rolled, next);
    theRollScratch.Trim();
}

thread_local RollScratch theMonthScratch;

// Rolls day bars into weeks and months at once when every time is a real
// date, cutting them into pieces of bars that lie in one week's dates of
// one month: a piece is merged bar by bar, weeks and months piece by piece,
// each written from week and month on. A week then ends where a bar falls
// outside its dates and a month where a bar falls outside it, as with each
// rolled alone, so the order of the bars does not matter; but rolled alone
// a week stops at seven bars and a month at its number of days, which only
// bars of repeated dates reach. False for a time that is no real date or
// such a group, having written an unspecified part.
bool RollDates(const KLineRecord* bar, const KLineRecord* end, KLineRecord*& week, KLineRecord*& month) {
    WeekMonth calendar;
    DateRanges weekDates{};
    std::uint32_t monthFirst = 0;
    int monthDays = 0;
    BarMerge weekBars(*bar);
    BarMerge monthBars(*bar);
    for (bool first = true; bar < end; first = false) {
        const std::int32_t time = bar->time;
        const auto unsignedTime = static_cast<std::uint32_t>(time);
        const bool sameWeek = !first && weekDates.Holds(time);
        if (!sameWeek) {
            const int day = calendar.MoveToDayOf(time);
            if (day == 0) return false;
            weekDates = calendar.WeekFrom(time, day);
        }
        const bool sameMonth = !first && unsignedTime - monthFirst < 100;
        // The piece: the bars in the week's dates of this month.
        const bool thisMonth = unsignedTime - weekDates.first <= weekDates.span;
        const std::uint32_t from = thisMonth ? weekDates.first : weekDates.nextFirst;
        const std::uint32_t span = thisMonth ? weekDates.span : weekDates.nextSpan;
        BarMerge piece(*bar);
        for (++bar; bar < end && static_cast<std::uint32_t>(bar->time) - from <= span; ++bar) piece.Add(*bar);
        if (sameWeek) {
            weekBars.Absorb(piece);
        } else {
            if (!first) weekBars.WriteTo(*week++);
            weekBars = piece;
        }
        if (sameMonth) {
            monthBars.Absorb(piece);
        } else {
            if (!first && monthBars.Count() > monthDays) return false;
            if (!first) monthBars.WriteTo(*month++);
            monthBars = piece;
            monthFirst = unsignedTime - unsignedTime % 100;
            monthDays = GetDaysInMonth(time / 10000, time / 100 % 100 - 1);
        }
        if (weekBars.Count() > 7) return false;
    }
    if (monthBars.Count() > monthDays) return false;
    weekBars.WriteTo(*week++);
    monthBars.WriteTo(*month++);
    return true;
}

}  // namespace tradesession

void CTradeSessionMinutes::RollWeeksAndMonths(const KLineRecord* bars, int count, KLineArray& weeks,
                                              KLineArray& months) {
    if (bars == nullptr || count <= 0) return;
    const KLineRecord* end = bars + count;
    KLineRecord* const rolledWeeks = tradesession::theRollScratch.Take(static_cast<std::size_t>(count));
    KLineRecord* const rolledMonths = tradesession::theMonthScratch.Take(static_cast<std::size_t>(count));
    KLineRecord* week = rolledWeeks;
    KLineRecord* month = rolledMonths;
    if (tradesession::RollDates(bars, end, week, month)) {
        weeks.insert(weeks.end(), rolledWeeks, week);
        months.insert(months.end(), rolledMonths, month);
        tradesession::theRollScratch.Trim();
        tradesession::theMonthScratch.Trim();
        return;
    }
    tradesession::theMonthScratch.Trim();
    tradesession::RollGroups(tradesession::WeekRule{}, bars, end, weeks);
    tradesession::RollGroups(tradesession::MonthRule{}, bars, end, months);
}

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
    market_.reset();
    if (MinuteUnit() == 0) return;
    // A copy, taken once: the tables may be rebuilt while we roll.
    const MarketTableLock lock = LockMarketTables();
    const SubMarketRecord* market = GetSubMarketInfo(barQuery.code.marketType);
    market_ = market != nullptr ? std::optional(*market) : std::nullopt;
}

int CTradeSessionMinutes::TakeGroup() {
    if (!HasMore()) return 0;
    const KLineRecord* end = last_ + 1;
    const int size =
        WithRule([this, end](auto rule) { return static_cast<int>(tradesession::GroupEnd(rule, next_, end) - next_); });
    next_ += size;
    return size;
}

void CTradeSessionMinutes::RollAll(KLineArray& out) {
    if (!HasMore()) return;
    const KLineRecord* end = last_ + 1;
    WithRule([this, end, &out](auto rule) {
        tradesession::RollGroups(rule, next_, end, out);
        return 0;
    });
    next_ = end;
}

int CTradeSessionMinutes::MinuteUnit() const {
    if (spec_.period <= 1) return 0;
    if (spec_.kind == kBarKindFiveMinutes) return 5;
    return spec_.kind == kBarKindMinute ? 1 : 0;
}

template <class Use>
int CTradeSessionMinutes::WithRule(Use use) {
    if (spec_.kind == kBarKindDay) {
        if (spec_.period == 30) return use(tradesession::MonthRule{});
        if (spec_.period == 7) return use(tradesession::WeekRule{});
        return use(tradesession::RunRule{spec_.period});
    }
    const int unit = MinuteUnit();
    if (unit == 0) return use(tradesession::SingleRule{});
    return use(tradesession::MinuteRule{&market_, spec_.period * unit});
}
