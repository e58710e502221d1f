/*
 * Converts between minute indexes, clock minutes and calendar times by walking a market's trading
 * periods. Each conversion starts from ReadDayPeriods, which copies the periods under the table
 * lock, and then calculates on that copy. MakeTime stands apart: it turns the resulting date and
 * clock parts into a time.
 */
#include "comm/TradingMinutes.h"

#include "comm/MarketTables.h"

namespace {

struct DayPeriods {
    TradingPeriod periods[kTradingPeriodCount];
    int tradeMinutes;
    int tradeDate;
};

// The periods of the type's clamped record; false without a table.
bool ReadDayPeriods(WORD marketType, DayPeriods& day) {
    // Taken before the lookup, since the table and its record are read until the copy is complete.
    const MarketTableLock lock = LockMarketTables();
    const CMarketTable* table = GetMarketTable(marketType);
    if (table == nullptr) return false;
    const SubMarketRecord& record = table->GetClampedSubMarket(marketType);
    for (int i = 0; i < kTradingPeriodCount; ++i) day.periods[i] = record.tradingPeriods[i];
    day.tradeMinutes = record.tradeMinutes;
    day.tradeDate = table->marketImage.header.tradeDate;
    return true;
}

int PeriodLength(const TradingPeriod& period) { return period.close - period.open; }

}  // namespace

int MinuteIndexToClock(WORD marketType, int minuteIndex, BOOL* nextDay) {
    DayPeriods day{};
    if (!ReadDayPeriods(marketType, day)) return 0;
    const TradingPeriod first = day.periods[0];
    const TradingPeriod second = day.periods[1];
    // With periods 570-690 and 780-900, index 120 gives 690 (11:30), while index 121 gives 691,
    // past the close, and becomes 691 + 90 = 781 (13:01).
    SHORT clock = static_cast<SHORT>(first.open + minuteIndex);
    if (clock <= first.close) return clock;
    clock = static_cast<SHORT>(clock + (second.open - first.close));
    if (clock > second.close) clock = second.close;
    // The flag is only ever set here, so the caller must clear it beforehand.
    if (first.close == 1440 && nextDay != nullptr) *nextDay = TRUE;
    return clock;
}

CString MinuteIndexClockText(WORD marketType, int minuteIndex) {
    const int clock = MinuteIndexToClock(marketType, minuteIndex, nullptr);
    CString text;
    // The remainder by 24 shows minute 1440 as 00:00.
    text.Format("%02d:%02d", clock / 60 % 24, clock % 60);
    return text;
}

int ClockToMinuteIndex(WORD marketType, int hhmm) {
    DayPeriods day{};
    if (!ReadDayPeriods(marketType, day)) return 0;
    const int value = hhmm % 2459;
    const int clock = value / 100 * 60 + value % 100;
    int passed = 0;
    for (const TradingPeriod& period : day.periods) {
        // With the same periods 13:05 is clock minute 785 and gives 785 - 780 + 120 = 125. Both
        // 11:30 and 13:00 give 120.
        if (period.open <= clock && clock <= period.close) return clock - period.open + passed;
        passed += PeriodLength(period);
    }
    return 0;
}

BOOL MinuteIndexToTime(CTime& time, WORD marketType, int minuteIndex, BOOL snap) {
    DayPeriods day{};
    if (!ReadDayPeriods(marketType, day)) return FALSE;
    // With 240 trade minutes, index 231 becomes 240 and 230 stays.
    if (snap && minuteIndex > day.tradeMinutes - 10) minuteIndex = day.tradeMinutes;
    int passed = 0;
    // A period's close belongs to it, so the last minute index is the close.
    for (const TradingPeriod& period : day.periods) {
        if (minuteIndex <= passed + PeriodLength(period)) {
            const int clock = minuteIndex + period.open - passed;
            // The date is a decimal number of the form yyyymmdd, taken apart by division.
            const int date = day.tradeDate;
            time = MakeTime(date / 10000, date / 100 % 100, date % 100, clock / 60, clock % 60, 0, -1);
            return TRUE;
        }
        passed += PeriodLength(period);
    }
    return FALSE;
}

CTime MakeTime(int year, int month, int day, int hour, int minute, int second, int daylight) {
    if (day < 1 || day > 31) day = 1;
    if (month < 1 || month > 12) month = 1;
    if (year < 1970 || year > 2038) year = CTime::GetCurrentTime().GetYear();
    // The time of day is added to midnight, so minutes past the day carry over.
    return CTime(year, month, day, 0, 0, 0, daylight) + CTimeSpan(0, hour, minute, second);
}
