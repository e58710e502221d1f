// The time side of a technical-analysis region: bar keys by period, the
// calendar of the trading days, the zoom level, scrolling and the batches
// of older bars.

#include <algorithm>
#include <cstdlib>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/kline/BarTimeApi.h"
#include "chart/kline/CCutTechAnalysis.h"
#include "chart/kline/CDrawTechKLine.h"
#include "comm/MarketImage.h"
#include "foundation/CPublicData.h"
#include "platform/core/CTime.h"

namespace {

// The public option of the bars per multi-day period.
constexpr std::int32_t kTechMultiDayOption = 26170;
// Stands in when the option's text does not parse to at least 1, as atoi gives 0 for text without
// a leading number.
constexpr int kTechMultiDayFallback = 10;
constexpr int kTechHistoryPerUnit = 100;
constexpr int kTechHistoryCap = 32000;
// A batch of 32768 or more becomes 32000, while anything up to 32767 passes unchanged.
constexpr int kTechHistoryCapFrom = 32768;
// 100-nanosecond units per second, as file times count.
constexpr std::int64_t kTechFileTimeUnits = 10000000;

// Days from 1970-01-01 of a proleptic Gregorian date.
std::int64_t TechDaysFromCivil(int year, int month, int day) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end, where it shifts no later month.
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    // Day within the March-based year: 1 March gives 0 and 1 January gives 1532 / 5 = 306.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era is 400 years or 146097 days, and 719468 moves day 0 to 1970-01-01. That date runs as
    // year 1969, era 4, day of era 135080: 584388 + 135080 - 719468 = 0.
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

// The time of a key in 100-nanosecond units, on a scale of its own.
std::int64_t TechKeyTime(int period, std::uint32_t key) {
    BarDateTime time;
    // Keys come in two layouts here, one shared by the day-based periods and one by the rest, so a
    // key must be read with the kind of period it was made for.
    DecodeBarTime(CCutTechAnalysis::IsDayPeriod(period) ? CCutTechAnalysis::kPeriodDay : 1, key, &time);
    const std::int64_t minutes =
        TechDaysFromCivil(time.year, time.month, time.day) * 1440 + time.hour * 60 + time.minute;
    return minutes * 60 * kTechFileTimeUnits;
}

// The session step table: by the minutes of a step, the first bar time
// of the day, the end of the morning, the start of the afternoon and the
// end of the day (hours * 100 + minutes). The last entry serves steps
// that are not listed.
struct TechSessionSteps {
    int minutes;
    int first;
    int morningEnd;
    int afternoonStart;
    int dayEnd;
};
constexpr TechSessionSteps kTechSessionSteps[] = {
    {1, 931, 1130, 1301, 1500},  {5, 935, 1130, 1305, 1500},   {15, 945, 1130, 1315, 1500},
    {30, 1000, 1130, 1330, 1500}, {60, 1030, 1130, 1400, 1500},
};

}  // namespace

// Relies on the day-based periods being numbered without a gap from kPeriodDay to kPeriodMulti.
BOOL CCutTechAnalysis::IsDayPeriod(int period) { return period >= kPeriodDay && period <= kPeriodMulti; }

// Encodes with the same two layouts TechKeyTime decodes. The answer is 0 for a period out of range
// and for a multi period with a sub-kind.
std::uint32_t CCutTechAnalysis::BarKeyFromTime(std::int64_t time) const {
    if (m_nPeriod < 1 || m_nPeriod > kPeriodCount) return 0;
    // The minute and second keys of the multi-minute and multi-second
    // periods are the data source's.
    if (m_nPeriod == kPeriodMulti && m_nPeriodSubKind != 0) return 0;
    return EncodeBarTime(IsDayPeriod(m_nPeriod) ? kPeriodDay : 1, BarDateTimeOf(CTime(static_cast<time_t>(time))));
}

// Walks the trading periods, taking each one's length off the minute until the rest fits. With
// periods 570-690 and 780-900, minute 130 leaves 10 after the first and gives 790. A minute past
// the last period gives the last close, and a missing market or one without periods gives 0.
int CCutTechAnalysis::SessionMinuteToClock(const SubMarketRecord* market, int minute) {
    if (market == nullptr || static_cast<std::int16_t>(market->subMarketType) <= 0) return 0;
    int end = 0;
    for (const TradingPeriod& period : market->tradingPeriods) {
        const int open = period.open;
        const int close = period.close;
        // An open of -1, or open and close both 0, ends the list before the array does.
        if (open == -1 || (open == 0 && close == 0)) break;
        end = close;
        // The closing minute still belongs to its own period: minute 120 above gives 690, not 780.
        if (minute <= close - open) return open + minute;
        minute -= close - open;
    }
    return end;
}

// Counts from Monday as 0 to Sunday as 6. January and February enter as months 13 and 14 of the
// year before, so 2024-01-01 is worked out as month 13 of 2023: 2548 % 7 = 0, a Monday.
int CCutTechAnalysis::Weekday(int year, int month, int day) {
    if (month <= 2) {
        month += 12;
        --year;
    }
    return (year + year / 4 + (3 * month + 3) / 5 + year / 400 + 2 * month + day - year / 100) % 7;
}

int CCutTechAnalysis::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Works on a running month number: December 2023 plus 1 is 24288, which is month 1 of 2024. The
// day is left alone, so 31 January plus one month reads 31 February until the caller corrects it.
void CCutTechAnalysis::AddMonths(BarDateTime& date, int months) {
    const int index = date.year * 12 + date.month - 1 + months;
    date.year = static_cast<WORD>(index / 12);
    date.month = static_cast<WORD>(index % 12 + 1);
}

void CCutTechAnalysis::AddDays(BarDateTime& date, int days) {
    const auto step = [&date](int count) {
        // The day is worked in an int because the date's WORD field cannot hold the negative
        // values met on the way.
        int day = date.day + count;
        while (day > DaysInMonth(date.year, date.month)) {
            day -= DaysInMonth(date.year, date.month);
            AddMonths(date, 1);
        }
        while (day < 1) {
            // Going back, the month changes first, since the days to add are those of the month
            // entered: 1 March 2024 less a day is day 0, then 0 + 29 in February.
            AddMonths(date, -1);
            day += DaysInMonth(date.year, date.month);
        }
        date.day = static_cast<WORD>(day);
    };
    step(days);
    while (Weekday(date.year, date.month, date.day) == 6) step(2);
}

// Both keys must be of the given period. The result is never negative and counts 100-nanosecond
// units.
std::int64_t CCutTechAnalysis::TimeDifference(int period, std::uint32_t first, std::uint32_t second) {
    const std::int64_t difference = TechKeyTime(period, first) - TechKeyTime(period, second);
    return difference < 0 ? -difference : difference;
}

// Scans all bars, so they need no order. An equal key ends the search at once, the earlier of two
// equally near bars wins, and an empty array gives -1.
int CCutTechAnalysis::NearestBar(int period, const KLineRecord* bars, int count, std::uint32_t key) {
    int nearest = -1;
    std::int64_t best = 0;
    for (int i = 0; i < count; ++i) {
        const auto barKey = static_cast<std::uint32_t>(bars[i].time);
        if (barKey == key) return i;
        const std::int64_t difference = TimeDifference(period, barKey, key);
        if (nearest < 0 || difference < best) nearest = i, best = difference;
    }
    return nearest;
}

void CCutTechAnalysis::StepSessionTime(BarDateTime& time, int barMinutes) {
    const TechSessionSteps* steps = &kTechSessionSteps[std::size(kTechSessionSteps) - 1];
    for (const TechSessionSteps& entry : kTechSessionSteps) {
        if (entry.minutes == barMinutes) steps = &entry;
    }
    // Hours * 100 + minutes compares correctly against the table but cannot be added to; the plain
    // step below therefore goes through minutes: 10:45 plus 15 is 660, which gives 1100.
    const int clock = time.hour * 100 + time.minute;
    int next = 0;
    if (clock >= steps->dayEnd) {
        AddDays(time, 1);
        next = steps->first;
    } else if (clock >= steps->morningEnd && clock < steps->afternoonStart) {
        next = steps->afternoonStart;
    } else {
        const int minutes = time.hour * 60 + time.minute + steps->minutes;
        next = minutes / 60 * 100 + minutes % 60;
    }
    time.hour = static_cast<WORD>(next / 100);
    time.minute = static_cast<WORD>(next % 100);
}

// A negative step first undoes a saved zoom and leaves the level alone. Without a level yet (-1),
// kFirstZoomLevel is taken whatever the step. The answer is the largest absolute result of the
// figures' SetBarWidth, or 0 when nothing was applied.
int CCutTechAnalysis::ApplyZoomLevel(int step, CKxView* view, BOOL force) {
    if (step < 0 && !m_arrZoomStack.empty()) {
        const ZoomRecord saved = m_arrZoomStack.back();
        m_arrZoomStack.pop_back();
        for (CDrawTechKLine* figure : KLineFigures()) figure->ApplyZoomRecord(&saved);
        return 0;
    }
    const int current = m_nZoomLevel;
    int level = current == -1 ? kFirstZoomLevel : current + step;
    if (level >= CDrawTechKLine::kLevelCount) return 0;
    if (level < 0) {
        if (m_nMode == kModeFormulaLine || level != -1) return 0;
        level = 0;
        // One step below level 0 applies level 0 again; without force the equality test below
        // would end the call.
        force = TRUE;
    }
    if (!force && level == current) return 0;
    // Tested before the level is stored, so a refused zoom leaves m_nZoomLevel as it was.
    if (m_pMainFigure == nullptr || !m_pMainFigure->FitsLevel(level)) return 0;
    m_nZoomLevel = level;
    int answer = 0;
    for (CDrawTechKLine* figure : KLineFigures()) {
        answer = std::max(answer, std::abs(figure->SetBarWidth(level, view, nullptr, -1)));
    }
    return answer;
}

// Each of the two keys takes its own kinds of record; a mismatch returns 0 and touches no figure.
// A reset record only empties the stack.
int CCutTechAnalysis::ApplyZoomKey(UINT key, const ZoomRecord* record) {
    if (record == nullptr) return 0;
    const bool step = record->kind == ZoomRecord::kStepPitch || record->kind == ZoomRecord::kSavedStep;
    const bool fit = record->kind == ZoomRecord::kFitBars || record->kind == ZoomRecord::kSetPitch;
    if (key == kKeyZoomRecord && record->kind == ZoomRecord::kReset) {
        m_arrZoomStack.clear();
        return 1;
    }
    if ((key == kKeyZoomRecord && !step) || (key == kKeySavedZoomRecord && !fit)) return 0;
    for (CDrawTechKLine* figure : KLineFigures()) figure->ApplyZoomRecord(record);
    if (key == kKeySavedZoomRecord && record->next != nullptr) {
        ZoomRecord saved = *record->next;
        // The stack keeps a copy cut from its chain, so it holds no pointer into the caller's
        // records.
        saved.next = nullptr;
        m_arrZoomStack.push_back(saved);
    }
    RepaintRegion(m_pView);
    return 1;
}

CString CCutTechAnalysis::GetZoomMenuText() const {
    return m_arrZoomStack.empty() ? CString("返回(&B)") : CString("取消放大(&B)");
}

// Undoes one thing per call: the newest saved zoom if there is one, otherwise the cross cursor.
int CCutTechAnalysis::PopZoom(CKxView* view) {
    if (view == nullptr) view = m_pView;
    if (!m_arrZoomStack.empty()) {
        ApplyZoomLevel(-1, view, FALSE);
        return 1;
    }
    return LeaveCrossCursor(view);
}

int CCutTechAnalysis::LeaveCrossCursor(CKxView* view) {
    if (view == nullptr) view = m_pView;
    const int previous = TakeLinkState();
    PlaceDataBox(FALSE, CRect());
    const int last = m_pMainBlock != nullptr ? m_pMainBlock->GetBarCount() - 1 : -1;
    for (CDrawTechKLine* figure : KLineFigures()) figure->SetCursorBar(last, view, nullptr);
    if (IsVisible() && view != nullptr) OnCompileUpdate(view, 0, 0);
    return previous;
}

// Sizes the next batch of older bars and marks it pending, so further calls give 0 until the mark
// is cleared. The factors count five-minute bars or days per bar, such as 12 for 60 minutes.
int CCutTechAnalysis::NextHistoryBatch() {
    if (m_bHistoryPending || m_periodRequest.held == -1) return 0;
    int bars = 1;
    switch (m_nPeriod) {
    case 3: bars = 3; break;
    case 4: bars = 6; break;
    case 5: bars = 12; break;
    case 7: bars = 5; break;
    case 8: bars = 30; break;
    case 10: bars = 36; break;
    case kPeriodMulti:
        if (const OptionItem* option = GetPublicData()->GetOptionByKey(kTechMultiDayOption)) {
            const int days = std::atoi(option->value.GetString());
            bars = days >= 1 ? days : kTechMultiDayFallback;
        }
        break;
    default: break;
    }
    // At least 100 bars of the period, or half of what is held if that is more: 60 minutes gives
    // 1200, but 1500 with 3000 held.
    bars = std::max(bars * kTechHistoryPerUnit, m_periodRequest.held / 2);
    m_bHistoryPending = 1;
    return bars >= kTechHistoryCapFrom ? kTechHistoryCap : bars;
}
