// The intraday region's days: the past day the history window shows, the
// multi-day view (past days oldest first, each one day of slots, today
// after them) with its commands and keys, and the calendar time of a slot.

#include <algorithm>

#include "chart/core/CKxView.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/MarketTables.h"
#include "comm/TradingMinutes.h"
#include "platform/core/CTime.h"

int CCutStockTrend::MarketTradeDate() const {
    const CStockInfo* stock = GetStockInfo();
    const CMarketTable* table = stock != nullptr ? GetMarketTable(stock->code.marketType) : nullptr;
    return table != nullptr ? table->marketImage.header.tradeDate : 0;
}

void CCutStockTrend::SetDayRecord(const TrendDayRecord* day) {
    const CStockInfo* stock = GetStockInfo();
    if (day == nullptr) {
        m_today = TrendDayBlock();
        if (stock != nullptr && MainData() != nullptr) m_today.day.date = MarketTradeDate();
        return;
    }
    // The block keeps the date as given (a negative one counts trading days
    // back when asked for); the caption names the calendar day.
    m_today.day = *day;
    if (stock == nullptr) return;
    m_strDayCaption = FormatDayCaption(ResolveTrendDate(day->date, stock->code.marketType));
    ResetForStock(stock);
}

int CCutStockTrend::ShowDays(int extraDays) {
    extraDays = std::clamp(extraDays, 0, kMaxExtraDays);
    if (extraDays == 0) {
        m_nExtraDays = 0;
        m_pastDays.clear();
        RemoveStyle(kStyleMultiDay);
        ResetForStock(GetStockInfo());
        return 1;
    }
    m_bTickFlag = HasStyle(kStyleTick) ? 1 : 0;
    if (m_bTickFlag != 0) {
        RemoveStyle(kStyleTick);
        m_pastDays.clear();
        ResetForStock(GetStockInfo());
    }
    // Today is asked for with the past days while nothing of it is held
    // (a page opened on several days).
    if (m_nReceived == 0) m_bTickFlag = 1;
    RemoveOverlays(kRemoveAllOverlays, FALSE);
    AddStyle(kStyleMultiDay);
    m_nExtraDays = extraDays;
    const int surplus = GetPastDayCount() - extraDays;
    if (surplus > 0) {
        m_pastDays.erase(m_pastDays.begin(), m_pastDays.begin() + surplus);
        DropFirstSlots(surplus * std::max(m_nSlotsPerDay, 0));
    }
    // The title names the days before any of them arrives.
    RepaintRegion(GetView());
    return 1;
}

void CCutStockTrend::DropFirstSlots(int count) {
    count = std::min(count, m_nSlotCount);
    if (count <= 0) return;
    ForEachSlotBuffer([count](auto& buffer) {
        buffer.erase(buffer.begin(), buffer.begin() + std::min<std::ptrdiff_t>(count, std::ssize(buffer)));
    });
    m_nSlotCount -= count;
    m_nReceived = std::max(m_nReceived - count, 0);
    m_series.lineSetA.Resize(m_nSlotCount);
    m_series.lineSetB.Resize(m_nSlotCount);
    TellFiguresSlotCount();
    CKxView* view = GetView();
    SendPriceData(m_nReceived, 0, 0, PriceSeries::kDay, nullptr);
    SendVolumeData(m_nReceived, nullptr);
    SendIndicatorData(m_nReceived, nullptr);
    ShowAnswer(view);
    RepaintRegion(view);
}

int CCutStockTrend::ReuseOldestDay(int offset) {
    const int p = std::max(m_nSlotsPerDay, 0);
    offset = std::max(offset - p, 0);
    ForEachSlotBuffer([p, offset](auto& buffer) {
        using Value = typename std::decay_t<decltype(buffer)>::value_type;
        const auto end = std::min<std::ptrdiff_t>(p + offset, std::ssize(buffer));
        if (end < p) return;
        std::rotate(buffer.begin(), buffer.begin() + p, buffer.begin() + end);
        std::fill(buffer.begin() + (end - p), buffer.begin() + end, Value());
    });
    return offset;
}

std::int64_t CCutStockTrend::GetSlotTime(int slot) const {
    const CStockInfo* stock = GetStockInfo();
    if (slot < 0 || stock == nullptr) return 0;
    const WORD market = stock->code.marketType;
    CTime time;
    if (HasStyle(kStyleTick)) {
        if (slot >= m_nReceived) return 0;
        return MinuteIndexToTime(time, market, m_series.minutes[static_cast<std::size_t>(slot)].value, FALSE)
                   ? time.GetTime()
                   : 0;
    }
    if (!HasStyle(kStyleMultiDay)) return MinuteIndexToTime(time, market, slot, FALSE) ? time.GetTime() : 0;
    // Past day j holds slots j * p to (j + 1) * p - 1; today follows.
    const int p = std::max(m_nSlotsPerDay, 1);
    const int day = slot / p;
    if (!MinuteIndexToTime(time, market, slot % p, FALSE)) return 0;
    if (day >= GetPastDayCount()) return time.GetTime();
    const int date = m_pastDays[static_cast<std::size_t>(day)]->day.date;
    return MakeTime(date / 10000, date / 100 % 100, date % 100, time.GetHour(), time.GetMinute(), 0, -1).GetTime();
}

int CCutStockTrend::StepDays(bool more) {
    if (HasStyle(kStyleHistory) || IsSmallPanel()) return 0;
    if (more) {
        if (!HasStyle(kStyleMultiDay)) m_nExtraDays = 0;
        if (m_nExtraDays >= kMaxExtraDays) return 1;
        AddStyle(kStyleMultiDay);
        OnCommand(kFirstDaysCommand + static_cast<UINT>(m_nExtraDays));
        RequestData();
        return 1;
    }
    // One day fewer: the command of extra days - 1.
    const UINT command = static_cast<UINT>(m_nExtraDays) + kFirstDaysCommand - 2;
    if (m_nExtraDays >= 2 && command <= kLastDaysCommand) {
        AddStyle(kStyleMultiDay);
        OnCommand(command);
    } else if (HasStyle(kStyleMultiDay)) {
        if (CKxView* view = GetView()) view->GetSelection().clear();
        OnCommand(kTodayCommand);
        RequestData();
    }
    return 1;
}
