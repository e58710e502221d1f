/*
 * Computes the figures of a chart interval in one of two forms, which m_nIDHelp tells apart. The
 * K-line form reads bars that stay the caller's, while the intraday form works on its own copy of
 * the ticks that OnAnswer takes in. The setters only store the stock, bars and interval; Compute
 * turns them into m_texts, and for ticks also into the large trades and pie percentages. Prices
 * stay in the market's whole-number units through the sums and are divided by the unit only when
 * they become text.
 */
#include "grid/CAreaStatisticsDlg.h"

#include <algorithm>
#include <cmath>

#include "comm/CommAnswerEntries.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/QuoteFields.h"
#include "comm/RequestIndexApi.h"
#include "comm/TradeSideApi.h"
#include "comm/TradingMinutes.h"
#include "disk/files/KLineRecord.h"
#include "foundation/CPublicData.h"
#include "foundation/ClassRoleApi.h"
#include "foundation/ValueText.h"
#include "frame/DialogKindApi.h"
#include "frame/PushReceivers.h"
#include "grid/FormatScaledNumber.h"
#include "messages/RegisteredMessages.h"
#include "platform/afx/DataExchangeApi.h"
#include "platform/afx/MessageMap.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/core/CTime.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/CViewCutPage.h"

IMPLEMENT_DYNCREATE(CAreaStatisticsDlg, CZelBaseDialog)
REGISTER_CLASS_ROLE(CAreaStatisticsDlg, ClassRole::kIntervalStatistics);
REGISTER_DIALOG_KIND(CAreaStatisticsDlg, {.id = 30065, .parent = DialogParent::PageView});

BEGIN_MESSAGE_MAP(CAreaStatisticsDlg, CZelBaseDialog)
    ON_WM_PAINT()
    ON_COMM_ANSWER(&CAreaStatisticsDlg::OnAnswer)
    ON_NOTIFY(DTN_DATETIMECHANGE, CAreaStatisticsDlg::kStartPicker, &CAreaStatisticsDlg::OnStartDateChange)
    ON_NOTIFY(DTN_DATETIMECHANGE, CAreaStatisticsDlg::kEndPicker, &CAreaStatisticsDlg::OnEndDateChange)
    ON_NOTIFY(TCN_SELCHANGING, CAreaStatisticsDlg::kTabs, &CAreaStatisticsDlg::OnTabChanging)
    ON_COMMAND(CAreaStatisticsDlg::kStageSortButton, &CAreaStatisticsDlg::OnStageSort)
    ON_COMMAND(CAreaStatisticsDlg::kChangeButton, &CAreaStatisticsDlg::OnChangeThreshold)
END_MESSAGE_MAP()

namespace {

constexpr char kStatsActiveBuy[] = "主买";
constexpr char kStatsActiveSell[] = "主卖";
constexpr WORD kStatsWholeDay = 0xFFF0;
// The lowest price starts from here, so the first bar's low replaces it.
constexpr double kStatsNoLow = 999999999.0;

// Clock times such as 930 become minutes of the day, 9 * 60 + 30 = 570, so that they compare with
// what MinuteIndexToClock gives.
int StatsClockOf(std::int32_t hhmm) { return hhmm / 100 * 60 + hhmm % 100; }

CString StatsClockText(int minutes) {
    CString text;
    // The hour wraps at midnight: 1500 minutes show as 01:00. The leading space parts the time
    // from the day put before it.
    text.Format(" %02d:%02d", minutes / 60 % 24, minutes % 60);
    return text;
}

CString StatsCounted(const CString& volume, int count) {
    CString text;
    text.Format("[%d个]", count);
    return volume + text;
}

CString StatsScaled(double value, ScaledMode mode, double* shown = nullptr) {
    CString text;
    const double value1 = FormatScaledNumber(value, 1, mode, text);
    if (shown != nullptr) *shown = value1;
    return text;
}

}  // namespace

void CAreaStatisticsDlg::ThousandsSum::Add(double value) {
    // The test comes before the addition. With 4294967000 held, adding 1500 would pass the limit,
    // so the sum becomes 4294967 and grows by 1 to 4294968. From then on each value loses its part
    // below 1000, and readers must look at the thousands flag to know the scale.
    if (!thousands && sum + value > limit) {
        sum = std::trunc(sum / 1000);
        thousands = true;
    }
    sum += thousands ? std::trunc(value / 1000) : value;
}

// The key stands for this dialog in its tick request, and OnAnswer takes only answers that carry
// it. The other constructors delegate to this one, so the key and the push registration are made
// once for each dialog.
CAreaStatisticsDlg::CAreaStatisticsDlg() : CZelBaseDialog(kTrendDialog, nullptr), m_key(plat::ObjectIdTable::Instance().Add(this)) {
    if (const OptionItem* option = GetPublicData()->GetOptionByKey(kThresholdOption)) {
        // Without the option the default of 500 lots stays. Text that is not a number gives 0, and
        // then every trade counts as large.
        m_threshold = std::atoi(option->value.GetString());
    }
    RegisterPushReceiver(this);
}

CAreaStatisticsDlg::CAreaStatisticsDlg(const CStockInfo* stock, const KLineRecord* bars, int count, BOOL dayBased,
                                       CWnd* parent)
    : CAreaStatisticsDlg() {
    m_pParentWnd = parent;
    SetKLineForm(stock, bars, count, dayBased);
}

CAreaStatisticsDlg::CAreaStatisticsDlg(const CStockInfo* stock, BOOL modeless, CWnd* parent) : CAreaStatisticsDlg() {
    m_pParentWnd = parent;
    SetTrendForm(stock);
    if (modeless && Create(kTrendDialog, parent)) {
        // Set only after Create has succeeded. If it were set earlier, a window destroyed during a
        // failed Create would delete the object inside its own constructor.
        m_modeless = true;
        ShowWindow(SW_SHOW);
    }
}

CAreaStatisticsDlg::~CAreaStatisticsDlg() {
    // Both registrations of the constructor are undone here, so that neither table keeps a pointer
    // to a dialog that is gone.
    UnregisterPushReceiver(this);
    plat::ObjectIdTable::Instance().Remove(m_key);
}

void CAreaStatisticsDlg::PostNcDestroy() {
    CZelBaseDialog::PostNcDestroy();
    // Must stay the last step, since no member may be touched after it. A modal dialog belongs to
    // its caller and is not deleted here.
    if (m_modeless) delete this;
}

void CAreaStatisticsDlg::SetKLineForm(const CStockInfo* stock, const KLineRecord* bars, int count, BOOL dayBased) {
    // The id switches IsKLineForm and with it the branch Compute takes. It has to change together
    // with the template name, and before the window is created.
    m_nIDHelp = kKLineDialog;
    m_lpszTemplateName = MAKEINTRESOURCE(kKLineDialog);
    m_haveStock = stock != nullptr;
    if (stock != nullptr) m_stock.Copy(stock);
    // The bars are not copied: the array must outlive each later Compute. A null array or a
    // negative count is held as 0 bars, for which ComputeKLine leaves the texts blank.
    m_bars = bars;
    m_barCount = bars != nullptr ? std::max(count, 0) : 0;
    m_dayBased = dayBased;
}

void CAreaStatisticsDlg::SetTrendForm(const CStockInfo* stock) {
    m_nIDHelp = kTrendDialog;
    m_lpszTemplateName = MAKEINTRESOURCE(kTrendDialog);
    m_haveStock = stock != nullptr;
    if (stock == nullptr) return;
    m_stock.Copy(stock);
    const WORD type = stock->code.marketType;
    if (GetSubMarketInfo(type) == nullptr) return;
    // The index of the last trading minute, counted from 0: a market of 240 minutes gives 239. The
    // two times below are minutes of the day, not HHMM like the interval's times.
    m_lastMinute = std::max(GetTradingMinuteCount(type) - 1, 0);
    m_firstTime = MinuteIndexToClock(type, 0, nullptr);
    m_lastTime = MinuteIndexToClock(type, m_lastMinute, nullptr);
}

void CAreaStatisticsDlg::SetInterval(std::int32_t startDate, std::int32_t endDate, std::int32_t startTime,
                                     std::int32_t endTime) {
    // Zero stands for a bound that is not set, and negative input is brought to it. ComputeKLine
    // then takes the first or last bar's time, and ComputeTrend takes the whole day when both
    // times are 0.
    m_startDate = std::max(startDate, 0);
    m_endDate = std::max(endDate, 0);
    m_startTime = std::max(startTime, 0);
    m_endTime = std::max(endTime, 0);
}

std::string CAreaStatisticsDlg::BuildTickRequest(BYTE requestIndex) const {
    RequestHeader header;
    header.type = kPacketTicks;
    header.requestIndex = requestIndex;
    header.key = m_key;
    header.code = m_stock.code;
    // In the signed field this becomes -16, a mark for the whole day and not a number of ticks.
    header.count = static_cast<std::int16_t>(kStatsWholeDay);
    PacketWriter out(header);
    out.Put(m_stock.code);
    out.Put(std::int16_t{-1});
    out.Put(std::int16_t{0});
    out.Put(std::int32_t{0});
    return out.Take();
}

int CAreaStatisticsDlg::OnAnswer(const PacketReader& answer) {
    if (answer.Type() != kPacketTicks || answer.Key() != m_key) return 0;
    const std::int32_t count = answer.Get<std::int32_t>(trendlayout::kTickListCountAt);
    if (count < 1) return 0;
    const auto ticks = answer.Records<TickRecord>(trendlayout::kTickListAt, count);
    // The count comes from the packet itself, so it is checked against the data before anything is
    // copied. A malformed answer leaves the ticks and figures held so far as they were.
    if (!ticks.Whole()) {
        answer.LogMalformed();
        return 0;
    }
    m_ticks.assign(ticks.begin(), ticks.end());
    m_largeTrades.clear();
    m_refillList = true;
    Compute();
    // An answer may come while there is no window; the figures are ready all the same when one is
    // made.
    if (m_hWnd != nullptr) Invalidate();
    return 1;
}

void CAreaStatisticsDlg::Compute() {
    if (IsKLineForm()) {
        ComputeKLine();
    } else {
        ComputeTrend();
    }
}

CAreaStatisticsDlg::PriceFormat CAreaStatisticsDlg::FormatOf() const {
    PriceFormat format;
    // Prices are divided by the unit and volumes by the lot, so both are kept at 1 or more; a lot
    // size below 1 becomes 100.
    format.unit = std::max(GetPriceUnit(&m_stock.code), 1);
    // Builds a format from the decimals: 2 gives "%.2f", which Price then applies.
    format.format.Format("%%.%df", GetPriceDecimals(&m_stock.code));
    format.lot = GetLotSize(&m_stock.code, 0);
    if (format.lot < 1) format.lot = 100;
    return format;
}

CString CAreaStatisticsDlg::Price(const PriceFormat& format, double price) const {
    CString text;
    text.Format(format.format.GetString(), price);
    return text;
}

CString CAreaStatisticsDlg::Change(const PriceFormat& format, double change, double base) const {
    CString percent;
    // The percentage is a ratio of two raw prices and needs no unit. With a unit of 100 and two
    // decimals, a change of 50 on a base of 1000 reads 0.50(5.00%). A zero base gives 0.00%.
    percent.Format("(%.2f%%)", base != 0 ? change * 100 / base : 0.0);
    return Price(format, change / format.unit) + percent;
}

void CAreaStatisticsDlg::ComputeKLine() {
    m_texts.assign(kKLineValues, CString());
    m_barCountText.Empty();
    if (m_bars == nullptr || m_barCount < 1) return;
    const PriceFormat format = FormatOf();
    const std::int32_t start = m_startDate != 0 ? m_startDate : m_bars[0].time;
    const std::int32_t end = m_endDate != 0 ? m_endDate : m_bars[m_barCount - 1].time;
    // The bars must be in rising time order. The interval runs from the first bar not before the
    // start to the last one not after the end: with bars of the 3rd, 4th and 7th, a start on the
    // 5th takes the 7th. A start after all bars falls back to the first bar, an end before all
    // bars to the last.
    int first = 0;
    while (first < m_barCount && m_bars[first].time < start) ++first;
    if (first == m_barCount) first = 0;
    int last = m_barCount - 1;
    while (last >= 0 && m_bars[last].time > end) --last;
    if (last < 0) last = m_barCount - 1;
    const double open = m_bars[first].open;
    const double close = m_bars[last].close;
    double high = 0;
    double low = kStatsNoLow;
    ThousandsSum volume;
    ThousandsSum amount;
    // Amounts change to thousands at the signed 32-bit limit, earlier than volumes, so the two
    // sums can be on different scales.
    amount.limit = 2147483647.0;
    // Bars hold shares (an index hands); the figures count in lots.
    const unsigned barLot = IsIndexCodeType(m_stock.code.marketType) ? 1u : static_cast<unsigned>(format.lot);
    for (int i = first; i <= last; ++i) {
        high = std::max(high, static_cast<double>(m_bars[i].high));
        low = std::min(low, static_cast<double>(m_bars[i].low));
        volume.Add(m_bars[i].volume / barLot);
        amount.Add(m_bars[i].amount);
    }
    CString text;
    m_texts[0] = Price(format, open / format.unit);
    m_texts[1] = Price(format, high / format.unit);
    m_texts[2] = Price(format, low / format.unit);
    m_texts[3] = Price(format, close / format.unit);
    FormatScaledNumber(volume.sum, volume.thousands ? 1000 : 1, ScaledMode::Volume, m_texts[4]);
    FormatScaledNumber(amount.sum, amount.thousands ? 1000 : 1, ScaledMode::Amount, m_texts[5]);
    const double thousandsVolume = volume.thousands ? volume.sum : volume.sum * 0.001;
    // Keeps the quotient the same whichever scale the amount is in. For 10000 lots of 100 and an
    // amount of 10000000, it is 10000000 / 100 / 10 = 10000 in ones and 10000 / 100 / 0.01 = 10000
    // in thousands.
    const double divisor = amount.thousands ? thousandsVolume * 0.001 : thousandsVolume;
    if (divisor == 0) {
        m_texts[kWeightedAverage] = GetEmptyValueText();
    } else {
        double average = amount.sum / format.lot / divisor;
        // The quotient still carries a factor that depends on the market. The market class and the
        // low four bits of the type choose the correction; other types keep it as it is.
        const WORD type = m_stock.code.marketType;
        if (MarketClassOf(type) == kMarketClassHongKong) {
            average *= 0.001;
        } else if (MarketClassOf(type) == kMarketClassStock && (type & 0xF) == 0x3) {
            average *= 0.1;
        } else if (MarketClassOf(type) == kMarketClassStock && (type & 0xF) == 0xA) {
            average *= 0.0001;
        }
        m_texts[kWeightedAverage] = Price(format, average);
    }
    m_texts[7] = Change(format, close - open, open);
    m_texts[8] = Change(format, high - low, low);
    m_texts[kTurnoverRate] = TurnoverRate(volume, format.lot);
    if (IsIndexCodeType(m_stock.code.marketType)) {
        m_texts[kWeightedAverage].Empty();
        m_texts[kTurnoverRate].Empty();
    }
    // Both end bars count: indexes 2 to 5 make 4 bars.
    m_barCountText.Format("%d个", last + 1 - first);
    if (!m_dayBased) {
        const auto dateText = [](std::int32_t value) {
            // The last eight digits are month, day, hour and minute: 1503140935 gives 03/14 09:35.
            // The unsigned step keeps the digits right for values above the signed 32-bit limit,
            // which arrive here as negative numbers.
            const std::int64_t v = static_cast<std::uint32_t>(value) % 100000000;
            CString out;
            out.Format("%02d/%02d %02d:%02d", static_cast<int>(v / 1000000), static_cast<int>(v % 1000000 / 10000),
                       static_cast<int>(v % 10000 / 100), static_cast<int>(v % 100));
            return out;
        };
        m_startText = dateText(m_bars[first].time);
        m_endText = dateText(m_bars[last].time);
    }
}

CString CAreaStatisticsDlg::TurnoverRate(const ThousandsSum& volume, int lot) const {
    const FinanceRecord* finance = FindFinanceRecord(&m_stock.code);
    if (finance == nullptr) return CString();
    double shares = GetCirculatingShares(finance->values, &m_stock.code);
    // A missing or negative share count becomes 0, which skips both divisions below and shows
    // 0.00%. Without any finance record the text is blank instead.
    if (std::trunc(shares) == kMissingValue || shares < 0) shares = 0;
    // Both scales end in whole thousands of lots, so 12345 lots count as 12000.
    const double traded = volume.thousands ? volume.sum * 1000 : std::trunc(volume.sum / 1000) * 1000;
    double rate = 0;
    if (shares > 10000) {
        rate = traded / (shares * lot * 0.0001);
    } else if (shares > 0) {
        rate = traded / (shares * lot);
    }
    CString text;
    text.Format("%.2f%%", rate);
    return text;
}

int CAreaStatisticsDlg::CountMinutes(int start, int end) const {
    const WORD type = m_stock.code.marketType;
    int count = 0;
    for (int minute = 0; minute <= m_lastMinute; ++minute) {
        // Each trading minute is tested by its clock time instead of subtracting the ends, so a
        // pause between sessions adds nothing. Both ends are included.
        const int clock = MinuteIndexToClock(type, minute, nullptr);
        if (clock >= start && clock <= end) ++count;
    }
    return count;
}

CString CAreaStatisticsDlg::DayText() const {
    // The ticks are of the market's trading day, which after the close or
    // offline is not the clock's day; the clock only without a market date.
    const CMarketTable* table = GetMarketTable(m_stock.code.marketType);
    const std::int32_t tradeDate = table != nullptr ? table->marketImage.header.tradeDate : 0;
    CString text;
    if (tradeDate > 0) {
        // The date is in YYYYMMDD form: 20240315 gives 03/15.
        text.Format("%02d/%02d", tradeDate / 100 % 100, tradeDate % 100);
    } else {
        const CTime now = CTime::GetCurrentTime();
        text.Format("%02d/%02d", now.GetMonth(), now.GetDay());
    }
    return text;
}

void CAreaStatisticsDlg::ComputeTrend() {
    // Texts, percentages and large trades are emptied before the check for ticks, so an empty list
    // leaves no figures of an earlier interval.
    m_texts.assign(kTrendValues, CString());
    m_percents.fill(0);
    m_largeTrades.clear();
    if (m_ticks.empty()) return;
    const PriceFormat format = FormatOf();
    const WORD type = m_stock.code.marketType;
    const bool hongKong = MarketClassOf(type) == kMarketClassHongKong;
    const bool interval = m_startTime != 0 || m_endTime != 0;
    const int start = StatsClockOf(m_startTime);
    const int end = StatsClockOf(m_endTime);
    const CString day = DayText();
    double first = 0, high = 0, low = 0, last = 0, total = 0, turnover = 0;
    double buyLarge = 0, buySmall = 0, sellLarge = 0, sellSmall = 0;
    int count = 0, buyLargeCount = 0, sellLargeCount = 0;
    const TickRecord* previous = nullptr;
    for (const TickRecord& tick : m_ticks) {
        const int clock = MinuteIndexToClock(type, tick.minuteIndex, nullptr);
        if (interval && (clock < start || clock > end)) continue;
        ++count;
        // Zero in first and low means not set yet, so ticks without a price are passed over for
        // both.
        if (first == 0 && tick.price != 0) first = tick.price;
        high = std::max(high, static_cast<double>(tick.price));
        if (tick.price != 0 && (low == 0 || tick.price < low)) low = tick.price;
        last = tick.price;
        std::uint32_t shares = tick.volume;
        // Outside Hong Kong a tick carries the volume summed so far, and the trade is the step
        // from the tick before: 1200 then 1500 gives 300. A falling sum counts as 0, since the
        // unsigned subtraction would wrap to a huge number. Hong Kong ticks carry their own
        // volume.
        if (!hongKong && previous != nullptr) shares = tick.volume >= previous->volume ? tick.volume - previous->volume : 0;
        previous = &tick;
        // Whole lots only: 350 shares at a lot of 100 count as 3.
        const std::uint32_t lots = shares / static_cast<std::uint32_t>(format.lot);
        const auto volume = static_cast<double>(lots);
        total += volume;
        turnover += volume * tick.price;
        // The sides as the panel's 外盘 and 内盘 count a trade: bought at
        // the ask (an active buy), sold at the bid (an active sell).
        const auto sold = static_cast<double>(InnerShareOf(tick.price, tick.bid, tick.ask, lots));
        // Taken as the rest, so the two sides always add up to the trade's volume.
        const double bought = volume - sold;
        // The whole trade is measured against the threshold, and its two sides go to their own
        // sums. With a threshold of 500, a trade of 600 lots with 200 sold adds 400 to buyLarge
        // and 200 to sellLarge, but makes one list entry and one count, as a buy. Equal sides also
        // count as a buy.
        if (volume >= m_threshold) {
            const bool buy = bought >= sold;
            LargeTrade trade;
            trade.direction = buy ? kStatsActiveBuy : kStatsActiveSell;
            trade.price = tick.price;
            trade.volume = static_cast<std::int32_t>(volume);
            trade.priceUnit = format.unit;
            trade.date = day;
            trade.time = StatsClockText(clock);
            m_largeTrades.push_back(trade);
            buyLarge += bought;
            sellLarge += sold;
            ++(buy ? buyLargeCount : sellLargeCount);
        } else {
            buySmall += bought;
            sellSmall += sold;
        }
    }
    m_texts[0] = day + StatsClockText(interval ? start : m_firstTime);
    m_texts[1] = day + StatsClockText(interval ? end : m_lastTime);
    m_texts[2].Format("%d", interval ? CountMinutes(start, end) : m_lastMinute + 1);
    m_texts[3] = Price(format, first / format.unit);
    m_texts[4] = Price(format, high / format.unit);
    m_texts[5] = Price(format, low / format.unit);
    m_texts[6] = Price(format, last / format.unit);
    // The average price is weighted by lots. When no tick made a whole lot there is nothing to
    // divide by, and the first price stands in.
    m_texts[7] = Price(format, turnover != 0 && total != 0 ? turnover / total / format.unit : first / format.unit);
    m_texts[8].Format("%d", count != 0 ? static_cast<int>(total / count) : 0);
    m_texts[9] = Change(format, last - first, first);
    m_texts[10] = Change(format, high - low, low);
    double inner = 0, outer = 0;
    // inner and outer receive the values FormatScaledNumber returns, and the total below is made
    // from these, not from the raw sums.
    m_texts[11] = StatsScaled(sellLarge + sellSmall, ScaledMode::Volume, &inner);
    m_texts[12] = StatsScaled(buyLarge + buySmall, ScaledMode::Volume, &outer);
    m_texts[13].Format("%d", count);
    const double both = inner + outer;
    if (both > 1e8) {
        // Above 1e8 the value is handed over in thousands with a matching scale: 150000000 goes in
        // as 150000 times 1000.
        FormatScaledNumber(both / 1000, 1000, ScaledMode::Volume, m_texts[14]);
    } else {
        m_texts[14] = StatsScaled(both, ScaledMode::Volume);
    }
    m_texts[15] = StatsCounted(StatsScaled(buyLarge + sellLarge, ScaledMode::Volume), buyLargeCount + sellLargeCount);
    m_texts[16] = StatsCounted(StatsScaled(buyLarge, ScaledMode::Volume), buyLargeCount);
    m_texts[17] = StatsCounted(StatsScaled(sellLarge, ScaledMode::Volume), sellLargeCount);
    if (total > 0) {
        const double parts[4] = {buyLarge, buySmall, sellLarge, sellSmall};
        int sum = 0;
        // Each share is cut to a whole percent, so the four can fall short of 100: parts of 1, 1,
        // 1 and 0 out of 3 give 33, 33, 33 and 0. The fifth slice takes the missing 1, so that the
        // pie closes.
        for (int i = 0; i < 4; ++i) sum += m_percents[static_cast<std::size_t>(i)] = static_cast<int>(parts[i] * 100 / total);
        m_percents[4] = std::max(100 - sum, 0);
    }
}
