// The intraday region's title line and time labels: of the trade in the
// tick chart, of the day's minute in small panels and the history day, of
// the day and minute in the multi-day view, and the chart core's
// otherwise.

#include <algorithm>
#include <cstdlib>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/TitleItem.h"
#include "chart/trend/CCutStockTrend.h"
#include "comm/MarketType.h"
#include "comm/TradingMinutes.h"
#include "foundation/CPublicData.h"
#include "platform/core/CTime.h"

namespace {

// Colour items of the title.
constexpr int kTrendTitleColour = 46;
constexpr int kTrendPriceColour = 30;
constexpr int kTrendAverageColour = 32;
constexpr int kTrendVolumeColour = 34;
constexpr int kTrendRiseColour = 9;
constexpr int kTrendFallColour = 10;
constexpr int kTrendFlatColour = 11;
constexpr int kTrendLastVolumeColour = 13;
constexpr int kTrendRatioColour = 35;
constexpr int kTrendBuyColour = 38;

COLORREF TrendColour(int id) {
    const ColorItem* item = GetPublicData()->GetColorItem(id);
    return item ? item->GetColor() : 0xFFFFFF;
}

// A date and time compared by their dates only.
int TrendLabelDate(const CTime& time) { return time.GetYear() * 10000 + time.GetMonth() * 100 + time.GetDay(); }

}  // namespace

int CCutStockTrend::DrawTitle(CChartPainter* painter, const std::vector<const TitleItem*>* extra) {
    const CStockInfo* stock = GetStockInfo();
    if (painter == nullptr || stock == nullptr) return 0;
    CKxView* view = GetView();
    std::vector<TitlePart> parts;
    if (view != nullptr && view->TestModeFlags()) {
        parts = ComposeCompactTitle();
    } else if (m_nMode == kModeEtfLines) {
        parts = ComposeLineTitle();
    } else if (HasStyle(kStyleHistoryDay) || IsSmallPanel()) {
        return m_nTitleWidth;
    } else {
        parts = ComposeTitle();
    }
    std::vector<TitleItem> items;
    for (const TitlePart& part : parts) items.push_back(TitleItem{part.text, 0.0, part.colour, 0, 0});
    std::vector<const TitleItem*> pointers;
    for (const TitleItem& item : items) pointers.push_back(&item);
    if (extra != nullptr) pointers.insert(pointers.end(), extra->begin(), extra->end());
    m_nTitleWidth = static_cast<std::int16_t>(painter->DrawTitleItemArray(pointers));
    return m_nTitleWidth;
}

std::vector<CCutStockTrend::TitlePart> CCutStockTrend::ComposeTitle() const {
    const CStockInfo* stock = GetStockInfo();
    const ColorItem* title = GetPublicData()->GetColorItem(kTrendTitleColour);
    std::vector<TitlePart> parts;
    parts.push_back({stock->GetName() + " " + StockInfo::GetCodeText(*stock), title ? title->GetInverseColor() : 0});
    CString chart("分时");
    if (HasStyle(kStyleTick)) {
        chart = "TICK图";
    } else if (HasStyle(kStyleMultiDay)) {
        chart.Format("最近%d日分时", m_nExtraDays + 1);
    }
    parts.push_back({chart, TrendColour(kTrendPriceColour)});
    if (MarketClass() == kMarketClassForex) {
        parts.push_back({"跳动量", TrendColour(kTrendVolumeColour)});
    } else {
        parts.push_back({"均线", TrendColour(kTrendAverageColour)});
        parts.push_back({"成交量", TrendColour(kTrendVolumeColour)});
    }
    if (m_nMode == kModeBuySellForce) parts.push_back({"买卖力道", TrendColour(kTrendBuyColour)});
    if (m_nMode == kModeVolumeRatio) parts.push_back({"量比指标", TrendColour(kTrendRatioColour)});
    if (m_nMode == kModeOpenInterest) parts.push_back({"总持指标", TrendColour(kTrendPriceColour)});
    return parts;
}

std::vector<CCutStockTrend::TitlePart> CCutStockTrend::ComposeCompactTitle() const {
    const std::int32_t last = m_today.day.SnapshotValue(TrendDayRecord::kLastPriceAt);
    if (last == 0) {
        const COLORREF flat = TrendColour(kTrendFlatColour);
        return {{" 价:-", flat}, {" -", flat}, {" -%", flat}, {" 现手:-", TrendColour(kTrendLastVolumeColour)}};
    }
    const double unit = std::max(m_fBarPriceDivisor, 1.0f);
    const std::int32_t change = last - m_nPreviousClose;
    const COLORREF colour = TrendColour(change > 0 ? kTrendRiseColour : change < 0 ? kTrendFallColour : kTrendFlatColour);
    CString price;
    CString difference;
    CString percent;
    CString volume;
    price.Format(" 价:%.*f", m_nBarPriceDecimals, last / unit);
    difference.Format(" %+.*f", m_nBarPriceDecimals, change / unit);
    percent.Format(" %+.2f%%", m_nPreviousClose != 0 ? change * 100.0 / m_nPreviousClose : 0.0);
    volume.Format(" 现手:%d", m_today.PrefixValue(TrendDayBlock::kLastVolumeAt) / std::max(m_nLotSize, 1));
    return {{price, colour}, {difference, colour}, {percent, colour}, {volume, TrendColour(kTrendLastVolumeColour)}};
}

std::vector<CCutStockTrend::TitlePart> CCutStockTrend::ComposeLineTitle() const {
    std::vector<TitlePart> parts;
    for (WORD key = 0; key < CTrendLineSet::kLineCount; ++key) {
        if (const TrendLineEntry* line = m_lineSetA.GetLine(key)) parts.push_back({line->style->name, line->style->GetColor()});
    }
    return parts;
}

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
