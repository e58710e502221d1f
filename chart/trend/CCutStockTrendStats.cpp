// What the intraday region gives out: the statistics of a range of its
// slots for the interval statistics window, and its minutes as text.

#include <algorithm>
#include <string_view>

#include "chart/core/CKxView.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/TrendIntervalStats.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/TradingMinutes.h"
#include "formula/PublicFormulaObjects.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/core/CTime.h"
#include "platform/sys/FileSystem.h"

namespace {

// The selection ends two slots before the slot after its last.
constexpr float kStatsSelectionEndOffset = 2.0f;
// Dates below this one, such as -1, count as not given and are filled in from the slot.
constexpr std::int32_t kStatsFirstDate = 19900101;
constexpr double kStatsAmountScale = 0.0001;
constexpr char kExportFailed[] = "保存失败";
constexpr int kExportGraphics = 2;
constexpr int kExportWithTabs = 1;

CTime StatsTime(std::int64_t seconds) { return CTime(static_cast<time_t>(seconds)); }

// An exported price or change: a plain number in the stock's price unit
// and decimals, a fall keeping its minus sign.
CString ExportNumber(std::int32_t value, int unit, int decimals) {
    // A unit below 1 is taken as 1 to keep the division valid. The value 1234 with unit 100 and 2
    // decimals gives "12.34".
    CString text;
    text.Format("%.*f", decimals, static_cast<double>(value) / std::max(unit, 1));
    return text;
}

}  // namespace

// The first slot of a day, from its place in m_pastDays: with 240 slots a day the block at
// position 1 starts at 240. A date that is not held yields the end of the list and so lands behind
// all the held days.
int CCutStockTrend::StatsDayOffset(int date) const {
    const int p = std::max(m_nSlotsPerDay, 0);
    const auto held = std::ranges::find_if(m_pastDays, [date](const auto& block) { return block->day.date == date; });
    return p * static_cast<int>(held - m_pastDays.begin());
}

// Turns a request into slot numbers. Both dates at -1 mean the selection made in the figure;
// otherwise the clock times are converted for the stock's market. On false the outputs may be
// partly written and must not be used.
bool CCutStockTrend::FindStatsRange(const TrendIntervalStats& stats, int* first, int* last, int* count) const {
    // The cast gives null when there is no figure or it is not a K-line type, and then there is no
    // range.
    const auto* hot = dynamic_cast<const CDrawTechKLine*>(m_pHotFigure != nullptr ? m_pHotFigure : m_pPrice);
    if (hot == nullptr) return false;
    // One past the last bar on show, and never beyond the bars the figure has.
    const int end = std::min(hot->GetBarCount(), hot->GetFirstBar() + hot->GetShownCount());
    // For a selection end of 10 and 5 selected slots, last becomes 12 and first 7; count stays 5
    // and last is then set back to 11, giving the slots 7 to 11.
    if (stats.startDate == -1 && stats.endDate == -1) {
        *last = static_cast<int>(hot->GetSelectionEnd() + kStatsSelectionEndOffset);
        *first = *last - static_cast<int>(hot->GetSelectedCount());
        if (*first >= end) return false;
        *first = std::max(*first, 0);
        *last = std::min(*last, end - 1);
        *count = std::min(static_cast<int>(hot->GetSelectedCount()), std::min(*last - *first + 1, m_nSlotCount));
        // The selected slots, as the K-line figures read a selection.
        *last = *first + *count - 1;
    } else {
        // Needs a stock, which is not tested here; GetIntervalStats does so before calling.
        const WORD market = GetStockInfo()->code.marketType;
        *first = ClockToMinuteIndex(market, stats.startTime);
        *last = ClockToMinuteIndex(market, stats.endTime);
        const int tradeDate = MarketTradeDate();
        if (ShowsSeveralDays() && (stats.startDate != stats.endDate || stats.startDate != tradeDate)) {
            *first += StatsDayOffset(stats.startDate);
            *last += StatsDayOffset(stats.endDate);
        }
        if (*first > end) return false;
        *first = std::max(*first, 0);
        *last = std::min(*last, end);
        *count = *last - *first + 1;
    }
    // The slots held bound every read.
    *last = std::min(*last, static_cast<int>(m_series.minutes.size()) - 1);
    // Also turns down a range whose ends are reversed, and an empty series, where last has become
    // -1.
    return *first >= 0 && *first <= *last && *count > 0;
}

// Uses stats both as the question and the answer. It returns 1 when filled; on 0 the caller's
// structure is unchanged, since nothing is written before the range is found.
int CCutStockTrend::GetIntervalStats(TrendIntervalStats* stats) const {
    const CStockInfo* stock = GetStockInfo();
    int first = 0;
    int last = 0;
    int count = 0;
    if (stats == nullptr || stock == nullptr || !FindStatsRange(*stats, &first, &last, &count)) return 0;
    // The reset clears the old results, so the four range ends are saved before and put back after
    // it.
    const TrendIntervalStats given = *stats;
    *stats = TrendIntervalStats();
    stats->startDate = given.startDate;
    stats->endDate = given.endDate;
    stats->startTime = given.startTime;
    stats->endTime = given.endTime;
    stats->stock = stock->code;
    stats->count = count;
    // Fills only the ends the caller left open, so given dates and times are kept. A slot at 14:30
    // on 5 March 2024 becomes 20240305 and 1430; the date is filled only when several days are
    // shown.
    const auto fillEnd = [this](int slot, std::int32_t& date, std::int32_t& time) {
        const CTime at = StatsTime(GetSlotTime(slot));
        if (ShowsSeveralDays() && date < kStatsFirstDate) date = at.GetYear() * 10000 + at.GetMonth() * 100 + at.GetDay();
        if (time < 0) time = at.GetHour() * 100 + at.GetMinute();
    };
    fillEnd(first, stats->startDate, stats->startTime);
    fillEnd(last, stats->endDate, stats->endTime);
    const auto price = [this](int slot) -> std::int32_t { return m_series.minutes[static_cast<std::size_t>(slot)].price; };
    // The price just before the range is the base for its change. At the first slot, or when that
    // price is 0, the stock's reference price takes its place.
    stats->previousPrice = first > 0 ? price(first - 1) : 0;
    if (stats->previousPrice == 0) stats->previousPrice = stock->referencePrice;
    stats->firstPrice = price(first);
    // Both extremes start from the first slot. The comparisons below are strict, so of several
    // equal extremes the earliest slot gives the time.
    stats->highest = stats->lowest = price(first);
    int highestSlot = first;
    int lowestSlot = first;
    for (int slot = first; slot <= last; ++slot) {
        const std::int32_t value = price(slot);
        if (value > stats->highest) stats->highest = value, highestSlot = slot;
        if (value < stats->lowest) stats->lowest = value, lowestSlot = slot;
        const auto at = static_cast<std::size_t>(slot);
        stats->volumeSum += m_series.volumes[at];
        stats->averageSum += m_series.averages[at];
        // The cast comes before the multiplication, so the product is formed as a double and does
        // not overflow an integer.
        stats->amount += static_cast<double>(m_series.volumes[at]) * value;
    }
    stats->lastPrice = price(last);
    stats->firstTime = static_cast<std::int32_t>(GetSlotTime(first));
    stats->lastTime = static_cast<std::int32_t>(GetSlotTime(last));
    stats->highestTime = static_cast<std::int32_t>(GetSlotTime(highestSlot));
    stats->lowestTime = static_cast<std::int32_t>(GetSlotTime(lowestSlot));
    // Has to follow the loop, which adds up volumes for every market.
    if (HasNoAverageLine(stock->code.marketType)) stats->amount = stats->volumeSum = 0.0;
    // A volume of 100 at the price 1234 adds 123400, which is 12.34 after scaling.
    stats->amount *= kStatsAmountScale;
    stats->circulatingShares = GetPublicFormulaObjects().GetDataSource().GetCirculatingShares();
    return 1;
}

// The kind changes only the heading, with or without a tab behind each label; the rows are
// separated by tabs either way.
CString CCutStockTrend::FormatExportText(int kind) {
    const CStockInfo* stock = GetStockInfo();
    CString text;
    text.Format(kind == kExportWithTabs ? "股票名称:\t%s\t股票代码:\t%s\r\n\r\n" : "股票名称:%s\t股票代码:%s\r\n\r\n",
                stock->GetName().GetString(), StockInfo::GetCodeText(*stock).GetString());
    text += "时间\t最新价\t涨跌幅\t均价\t量\t\r\n";
    const int unit = GetPriceUnit(&stock->code);
    const int decimals = GetRecordPriceDecimals(stock);
    // Index volumes are written undivided. For others the later integer division drops a part lot:
    // 250 with a lot size of 100 shows 2.
    const int lots = IsIndexCodeType(stock->code.marketType) ? 1 : std::max(m_nLotSize, 1);
    // Stops at the minutes received, so the slots still to come are not exported, and at those
    // held, so the count cannot lead past the series.
    const int received = std::min(m_nReceived, static_cast<int>(m_series.minutes.size()));
    CString line;
    for (int slot = 0; slot < received; ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        const std::int32_t price = m_series.minutes[at].price;
        // A slot without a price shows a change of 0, not a fall by the whole reference price.
        const std::int32_t change = price != 0 ? price - stock->referencePrice : 0;
        line.Format("%s\t%s\t%s\t%s\t%d\t\r\n", FormatTimeLabel(slot, 0).GetString(),
                    ExportNumber(price, unit, decimals).GetString(), ExportNumber(change, unit, decimals).GetString(),
                    ExportNumber(m_series.averages[at], unit, decimals).GetString(), m_series.volumes[at] / lots);
        text += line;
    }
    return text;
}

// Graphics go to the base class. The text kinds return 1 on success, or -1 after a message; the
// text is complete before the target file is touched.
int CCutStockTrend::ExportData(LPCTSTR path, int kind, CKxView* view) {
    if (kind == kExportGraphics) return CCutBase::ExportData(path, kind, view);
    if (GetStockInfo() == nullptr || MainData() == nullptr || path == nullptr) {
        AfxMessageBox(kExportFailed);
        return -1;
    }
    const CString text = FormatExportText(kind);
    if (!plat::ReplaceFileContents(path, std::string_view(text.GetString(), static_cast<std::size_t>(text.GetLength())))) {
        AfxMessageBox(kExportFailed);
        return -1;
    }
    return 1;
}
