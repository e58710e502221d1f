// The interval-statistics window of a K-line figure: the statistics of
// the selected bars, or of the bars between the window's two dates, as
// the texts of its controls.

#include <cstdint>

#include "chart/kline/CDrawTechKLine.h"
#include "chart/kline/IntervalStats.h"
#include "comm/MarketAttributes.h"
#include "foundation/DateTime.h"
#include "platform/afx/CDateTimeCtrl.h"
#include "platform/afx/CWnd.h"
#include "platform/core/CTime.h"

namespace {

// The controls of the window, by index.
enum IntervalControl {
    kFirstOpenText = 0,
    kHighestText = 1,
    kLowestText = 2,
    kLastCloseText = 3,
    kVolumeText = 4,
    kAmountText = 5,
    kSharesText = 6,
    kChangeText = 7,
    kRangeText = 8,
    kDifferenceText = 9,
    kAverageCloseText = 10,
    kAveragePriceText = 11,
    kTurnoverText = 12,
    kFirstOpenDate = 13,
    kHighestDate = 14,
    kLowestDate = 15,
    kLastCloseDate = 16,
    // Indexes 17 and 18 are not used here, so the numbering jumps from 16 to 19.
    kCountText = 19,
    kFromPicker = 20,
    kToPicker = 21,
    // One more than the highest index, so a window with at least this many controls can be indexed
    // by any name above.
    kIntervalControlCount = 22
};

// Amount sums shown in 100 million, 100 thousand or ten, as their size
// asks.
constexpr double kHundredMillion = 100000000.0;
constexpr double kHundredThousand = 100000.0;
constexpr double kAveragePriceScale = 10000.0;

void SetControlText(const IntervalWindow& window, int index, const CString& text) {
    // A null entry is skipped, so a window may leave out single controls.
    if (CWnd* control = window.controls[index]) control->SetWindowText(text);
}

CString IntervalPriceText(double price, int unit, int decimals) {
    CString text;
    // Prices are stored as multiples of the unit: 1234 with unit 100 and 2 decimals gives 12.34. A
    // unit of 0 counts as 1 to avoid dividing by zero.
    text.Format("%.*f", decimals, price / (unit != 0 ? unit : 1));
    return text;
}

CString IntervalDateText(std::int32_t time) {
    const int date = GetDateOfTime(time);
    CString text;
    // Splits an eight-digit number: the first four digits are the year, the next two the month and
    // the last two the day.
    text.Format("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
    return text;
}

CString AmountSumText(double amount) {
    CString text;
    // The divisors fit sums counted in thousands: 5000 is shown as 500.00万 and 250000 as 2.50亿.
    // Each limit is one below the power of ten, so exactly 100000 already reads 1.00亿.
    if (amount > 99999999) {
        text.Format("%.2f千亿", amount / kHundredMillion);
    } else if (amount > 99999) {
        text.Format("%.2f亿", amount / kHundredThousand);
    } else {
        text.Format("%.2f万", amount / 10);
    }
    return text;
}

// The date key of a picker's day; -1 without one.
std::int32_t PickerDateKey(CWnd* control) {
    auto* picker = dynamic_cast<CDateTimeCtrl*>(control);
    CTime time;
    // A missing control, one of another class and a picker without a date all end in -1.
    if (picker == nullptr || picker->GetTime(time) != GDT_VALID) return -1;
    // Year, month and day occupy separate digits, so keys compare in calendar order.
    return time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay();
}

void SetPickerTime(CWnd* control, std::int32_t time) {
    if (auto* picker = dynamic_cast<CDateTimeCtrl*>(control)) picker->SetTime(CTime(static_cast<time_t>(time)));
}

}  // namespace

int CDrawTechKLine::FillIntervalWindow(const IntervalWindow& window) {
    IntervalStats stats;
    FillIntervalControls(window, stats);
    return 0;
}

int CDrawTechKLine::FillIntervalWindowByDate(const IntervalWindow& window) {
    // Checked before the pickers are read, since they sit at indexes 20 and 21.
    if (window.controls == nullptr || window.count < kIntervalControlCount) return 0;
    IntervalStats stats;
    stats.from = PickerDateKey(window.controls[kFromPicker]);
    stats.to = PickerDateKey(window.controls[kToPicker]);
    FillIntervalControls(window, stats);
    return 0;
}

void CDrawTechKLine::FillIntervalControls(const IntervalWindow& window, IntervalStats& stats) const {
    // The statistics are gathered last, after the window has proved usable. When there are none,
    // all controls keep their present texts.
    if (window.controls == nullptr || window.count < kIntervalControlCount || GetIntervalStats(&stats) == 0) return;
    const int unit = GetPriceUnit(&stats.stock);
    const int decimals = GetPriceDecimals(&stats.stock);
    const auto price = [&](double value) { return IntervalPriceText(value, unit, decimals); };
    CString text;
    text.Format("共%d组数据", stats.count);
    SetControlText(window, kCountText, text);
    const struct {
        int valueControl, dateControl;
        std::int32_t value, time;
    } prices[] = {{kFirstOpenText, kFirstOpenDate, stats.firstOpen, stats.firstOpenTime},
                  {kHighestText, kHighestDate, stats.highest, stats.highestTime},
                  {kLowestText, kLowestDate, stats.lowest, stats.lowestTime},
                  {kLastCloseText, kLastCloseDate, stats.lastClose, stats.lastCloseTime}};
    for (const auto& item : prices) {
        SetControlText(window, item.valueControl, price(item.value));
        SetControlText(window, item.dateControl, IntervalDateText(item.time));
    }
    text.Format("%.0f", stats.volumeSum);
    SetControlText(window, kVolumeText, text);
    SetControlText(window, kAmountText, AmountSumText(stats.amountSum));
    SetControlText(window, kAverageCloseText, price(stats.closeSum / stats.count));
    // No volume, no average price.
    text.Empty();
    // The empty text is written too, so an average from an earlier interval does not remain.
    if (stats.volumeSum != 0.0) {
        // The unit is 1 because the scaled quotient must not be divided again: an amount of 30
        // over a volume of 20000 gives 15.
        text = IntervalPriceText(stats.amountSum / stats.volumeSum * kAveragePriceScale, 1, decimals);
    }
    SetControlText(window, kAveragePriceText, text);
    // The pickers move to the first and last bars actually counted, which may differ from the days
    // the user chose.
    SetPickerTime(window.controls[kFromPicker], stats.firstOpenTime);
    SetPickerTime(window.controls[kToPicker], stats.lastCloseTime);
    // Without a share count there is no turnover to compute, and both controls keep their texts.
    if (stats.circulatingShares > 0.0) {
        text.Format("%.3f", stats.circulatingShares);
        SetControlText(window, kSharesText, text);
        text.Format("%.3f%%", TurnoverPercent(stats.volumeSum, stats.circulatingShares));
        SetControlText(window, kTurnoverText, text);
    }
    const double firstOpen = stats.firstOpen;
    // Guards the divisions below. A first open of 2000 and a last close of 2100 give 5.00%.
    if (firstOpen != 0.0) {
        text.Format("%.2f%%", (stats.lastClose - firstOpen) * 100 / firstOpen);
        SetControlText(window, kChangeText, text);
        // The cast makes the subtraction run in double, so it cannot overflow 32 bits. A high of
        // 2200 and a low of 1900 over an open of 2000 give 15.000, written without a percent sign.
        text.Format("%.3f", (static_cast<double>(stats.highest) - stats.lowest) * 100 / firstOpen);
        SetControlText(window, kRangeText, text);
    }
    // Written even when the first open is 0, as nothing is divided by it; a fall shows as a
    // negative price.
    SetControlText(window, kDifferenceText, price(stats.lastClose - firstOpen));
}
