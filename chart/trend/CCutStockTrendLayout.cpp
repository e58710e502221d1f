// The intraday region's time labels: of the trade in the tick chart, of
// the day's minute in small panels and the history day, of the day and
// minute in the multi-day view, and the chart core's otherwise.

#include <algorithm>
#include <cstdlib>

#include "chart/trend/CCutStockTrend.h"
#include "comm/TradingMinutes.h"
#include "platform/core/CTime.h"

namespace {

// A date and time compared by their dates only.
int TrendLabelDate(const CTime& time) { return time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay(); }

}  // namespace

CString CCutStockTrend::FormatTimeLabel(int slot, int kind) {
    const CStockInfo* stock = GetStockInfo();
    const WORD market = stock ? stock->code.marketType : 0;
    CString text;
    CTime time;
    if (HasStyle(kStyleTick)) {
        if (kind == 2) {
            text.Format("%i", slot);
        } else if (slot >= 0 && slot < m_nReceived &&
                   MinuteIndexToTime(time, market, m_minutes[static_cast<std::size_t>(slot)].value, FALSE)) {
            text.Format(kind == 1 ? "%02d/%02d-%02d:%02d" : "%02d%02d%02d%02d", time.GetMonth(), time.GetDay(),
                        time.GetHour(), time.GetMinute());
        }
        return text;
    }
    if (HasStyle(kStyleMultiDay)) return FormatMultiDayLabel(slot, kind);
    if (IsSmallPanel() || HasStyle(kStyleHistoryDay)) {
        if (MinuteIndexToTime(time, market, slot, FALSE)) text.Format("%02d:%02d", time.GetHour(), time.GetMinute());
        return text;
    }
    return CCutBase::FormatTimeLabel(slot, kind);
}

CString CCutStockTrend::FormatMultiDayLabel(int slot, int kind) const {
    const CStockInfo* stock = GetStockInfo();
    const WORD market = stock ? stock->code.marketType : 0;
    const int d = std::max(m_nSlotsPerDay, 1);
    const int given = slot;
    if (kind != 0 && kind != 1) slot += slot / d;
    const int day = slot / d;
    CTime t;
    MinuteIndexToTime(t, market, slot % d, FALSE);
    CTime dayTime;
    if (day >= 0 && day < static_cast<int>(m_pastDays.size())) {
        const int date = m_pastDays[static_cast<std::size_t>(day)]->day.date;
        dayTime = CTime(date / 10000, date / 100 % 100, date % 100, 0, 0, 0);
    } else if (std::abs(given - m_nSlotCount) > 1) {
        MinuteIndexToTime(dayTime, market, given % d, FALSE);
    } else {
        MinuteIndexToTime(dayTime, market, d, FALSE);
        t = dayTime;
    }
    const bool earlierDay = TrendLabelDate(dayTime) < TrendLabelDate(t);
    CString text;
    if (kind == 1) {
        if (earlierDay) {
            text.Format("%02d/%02d-%02d:%02d", dayTime.GetMonth(), dayTime.GetDay(), t.GetHour(), t.GetMinute());
        } else {
            text.Format("%02d:%02d", t.GetHour(), t.GetMinute());
        }
    } else if (kind == 0) {
        text.Format("%02d%02d%02d%02d", dayTime.GetMonth(), dayTime.GetDay(), t.GetHour(), t.GetMinute());
    } else if (earlierDay) {
        const int inDay = slot % d;
        if (inDay <= d / 10 || inDay >= d - d / 10) text.Format("%02d/%02d", dayTime.GetMonth(), dayTime.GetDay());
    } else {
        text.Format("%02d:%02d", dayTime.GetHour(), dayTime.GetMinute());
    }
    return text;
}
