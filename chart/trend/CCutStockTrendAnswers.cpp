// The intraday region's complete answers: the minute chart of the day, the
// day answers of small panels and the history window, the tick chart, the
// minute answer of the index family and the series of the sub-figures,
// turned into the region's per-slot series. Every count read from a packet
// is cut to what the packet holds.

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "chart/core/CKxView.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTBuySellForce.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/TickRecord.h"
#include "platform/base/ByteReader.h"
#include "platform/net/CommEvent.h"

namespace {

// 0x0301 and 0x0302 (trendlayout's minutes), the index family's minute
// answer (indextrendlayout's).
constexpr int kMinuteItemsAt = trendlayout::kMinutesAt;
constexpr int kMinuteItemSize = trendlayout::kMinuteSize;
constexpr int kIndexItemsAt = indextrendlayout::kPointsAt;
// Series answers: 8-byte pairs or 4-byte values from 20.
constexpr int kSeriesItemsAt = kPayloadAt;

// The items a packet really holds from offset on: the count asked for, cut
// to the packet's length; 0 for a count of 0 or less.
int TrendFittingCount(int count, const PacketReader& packet, int offset, int itemSize) {
    // Only whole items count, because the integer division drops a partial one at the end: with
    // offset 100, a length of 190 and 8-byte items, a count of 300 becomes 11. A packet that ends
    // at or before the offset gives 0.
    const int length = static_cast<int>(packet.Length());
    if (count <= 0 || length <= offset) return 0;
    return std::min(count, (length - offset) / itemSize);
}

}  // namespace

// One minute or trade of an answer.
struct CCutStockTrend::MinuteItem {
    // One layout-neutral item, so that FillSlots need not know which packet it came from.
    // ReadItems leaves the fields a layout does not carry at zero.
    std::int32_t price = 0;
    // Its meaning depends on the run's volume rule: the day's running total, or the amount of this
    // item alone.
    std::uint32_t volume = 0;
    // Only day items carry it: the average's distance from the previous close in ten-thousandths,
    // so 50 stands for 1.005 times that close.
    float rate = 0.0f;
    std::int32_t minute = 0;
};

// How an answer's items become slots.
struct CCutStockTrend::MinuteRun {
    // kCumulative turns running totals into differences, kPerMinute adds single amounts up to a
    // total, and kExchangeRate stores the amounts but leaves the total at 0, so that no
    // volume-weighted average is formed.
    enum class VolumeRule { kCumulative, kPerMinute, kExchangeRate };

    // Must not exceed the items read or the slots allocated: FillSlots indexes both without a
    // check. The callers take the minimum of the fitting count and m_nSlotCount.
    int count = 0;
    VolumeRule rule = VolumeRule::kCumulative;
    // Shown in a first slot without a price when it is above zero; otherwise previousClose takes
    // its place.
    std::int32_t reference = 0;
    std::int32_t previousClose = 0;
    // Day answers of the two main indexes: the average from the item's rate.
    bool rateAverage = false;
    // Switched off by the single-day answers, which leave m_volumeRatios as it is.
    bool volumeRatio = true;
    // Stocks before their first trade show the reference price.
    bool openingRule = false;
    // A slot taking its item's price supplies a missing previous close.
    bool suppliesPreviousClose = false;
    // Tick answers keep the trade's minute index in the slot.
    bool keepsMinute = false;
};

// Decodes count consecutive items in the field order shared by all layouts: minute (ticks only),
// price, volume, rate (days only), then bytes to skip. The caller must already have cut the count
// to the packet, since the vector is sized from it before anything is read.
std::vector<CCutStockTrend::MinuteItem> CCutStockTrend::ReadItems(const PacketReader& packet, int at, int count,
                                                                  ItemLayout layout) {
    std::vector<MinuteItem> items(static_cast<std::size_t>(std::max(count, 0)));
    plat::ByteReader reader = packet.StreamFrom(static_cast<std::size_t>(at));
    for (MinuteItem& item : items) {
        if (layout == ItemLayout::kTick) item.minute = reader.I32();
        item.price = reader.I32();
        item.volume = reader.U32();
        if (layout == ItemLayout::kDay) item.rate = reader.F32();
        // An item advances the reader by 8 bytes for minutes, 12 + 8 = 20 for days and 12 + 12 =
        // 24 for ticks. These sums have to agree with the item sizes given to TrendFittingCount,
        // or later items are read from shifted positions.
        reader.Skip(layout == ItemLayout::kMinute ? 0 : layout == ItemLayout::kDay ? 8 : 12);
    }
    return items;
}

// Without a stock the class is 0.
int CCutStockTrend::MarketClass() const {
    const CStockInfo* stock = GetStockInfo();
    return stock ? MarketClassOf(stock->code.marketType) : 0;
}

// The key ties the packet to this region's current request and the stock check to what is shown
// now; an answer that matches only one of them is dropped.
bool CCutStockTrend::IsOwnAnswer(const PacketReader& packet) {
    return packet.Key() == m_nRequestKey && IsAnswerForStock(packet, GetStockInfo());
}

void CCutStockTrend::OnAnswer(const PacketReader& packet, CKxView* view) {
    if (view == nullptr) view = GetView();
    // Pushed data goes first and ends the handling when it is taken, so the request key is
    // compared only for the remaining packets.
    if (TakePushedAnswer(packet, view)) return;
    const bool own = IsOwnAnswer(packet);
    switch (packet.Type()) {
    case kPacketTrendMinutes:
    case kPacketOverlayMinutes:
        if (own) OnMinuteAnswer(packet, view);
        break;
    case kPacketBuySellMinutes:
        if (own) {
            OnBuySellAnswer(packet);
            // Has to follow the answer's handler, which sets m_nReceived through TakeSeriesCount.
            SendIndicatorData(m_nReceived, view);
        }
        break;
    case kPacketTrendDay:
    case kPacketAverageTrendDay:
        if (own && HasStyle(kStyleHistory | kStyleMultiDay | kStyleSmallPanel | kStyleCaptioned)) {
            OnDayAnswer(packet, view);
        }
        break;
    case kPacketQuoteTicks:
        if (own && HasStyle(kStyleTick)) OnTickAnswer(packet, view);
        break;
    case kPacketOpenInterest:
        if (own) {
            OnOpenInterestAnswer(packet);
            SendIndicatorData(m_nReceived, view);
        }
        break;
    case kPacketIndexMinutes:
        // This family is matched by stock alone; the request key is not compared.
        if (HasStyle(kStyleMultiDay | kStyleCaptioned | kStyleSmallPanel) && IsAnswerForStock(packet, GetStockInfo())) {
            OnIndexMinuteAnswer(packet, view);
        }
        break;
    default:
        // The ETF lines' answers (0x0306, 0x0308) carry nothing read here.
        break;
    }
}

// Turns items into prices, volumes, averages and volume ratios in one forward pass. The order
// matters: a slot without data copies the one before it, and the averages rest on totals carried
// from item to item. Slots from run.count on are left untouched, so callers that need them empty
// must clear or allocate first.
void CCutStockTrend::FillSlots(const MinuteRun& run, const std::vector<MinuteItem>& items) {
    CStockInfo* stock = GetStockInfo();
    const bool forex = MarketClass() == kMarketClassForex;
    // The totals are members and outlive this call, so each run starts them again from zero.
    m_dCumVolume = 0.0;
    m_dCumAmount = 0.0;
    bool beforeTrading = run.openingRule;
    for (int k = 0; k < run.count; ++k) {
        const MinuteItem& item = items[static_cast<std::size_t>(k)];
        TrendPoint& slot = m_series.minutes[static_cast<std::size_t>(k)];
        slot.flags = 0;
        if (run.keepsMinute) slot.value = item.minute;
        std::int32_t volume = 0;
        switch (run.rule) {
        case MinuteRun::VolumeRule::kCumulative:
            // Running totals of 100, 250, 240 and 300 give volumes of 100, 150, 0 and 50: a lower
            // total counts as no trade and does not pull the total back.
            if (item.volume > m_dCumVolume) {
                volume = static_cast<std::int32_t>(item.volume - m_dCumVolume);
                m_dCumVolume = item.volume;
            }
            break;
        case MinuteRun::VolumeRule::kPerMinute:
            volume = static_cast<std::int32_t>(item.volume);
            m_dCumVolume += item.volume;
            break;
        case MinuteRun::VolumeRule::kExchangeRate:
            // m_dCumVolume stays 0 here, which sends the average below to its fallback.
            volume = static_cast<std::int32_t>(item.volume);
            break;
        }
        m_series.volumes[static_cast<std::size_t>(k)] = volume;
        const std::int32_t fallback = run.reference > 0 ? run.reference : run.previousClose;
        // A price makes a slot valid by itself; volume alone does so only outside forex.
        if (item.price > 0 || (volume > 0 && !forex)) {
            // beforeTrading is cleared at the end of a pass, so the first slot with volume still
            // takes the reference price and the item's own price shows from the next slot on.
            slot.price = beforeTrading && item.price > 0 && run.reference > 0 ? run.reference : item.price;
            // Changes the stock itself, not the run: run.previousClose was copied earlier and
            // keeps its value, while callers that read the stock's price after this call see the
            // new one.
            if (run.suppliesPreviousClose && stock != nullptr && stock->referencePrice <= 0) {
                stock->referencePrice = item.price;
            }
        } else if (k == 0) {
            slot.price = fallback;
        } else {
            // Copies the whole slot, flags and value included, not just the price.
            slot = m_series.minutes[static_cast<std::size_t>(k - 1)];
        }
        // Weighs the volume with the price the slot shows, which under the opening rule can be the
        // reference price instead of the item's.
        m_dCumAmount += static_cast<double>(volume) * slot.price;
        std::int32_t& average = m_series.averages[static_cast<std::size_t>(k)];
        if (run.rateAverage) {
            // A rate of 50 on a previous close of 1234 gives 1.005 * 1234 = 1240.17, cut to 1240.
            average = static_cast<std::int32_t>((item.rate * 0.0001 + 1.0) * run.previousClose);
        } else if (m_dCumVolume > 0 && !forex) {
            // Volume-weighted and rounded to the nearest unit: 100 at 1000 and 200 at 1010 make
            // 302000 / 300 = 1006.67, stored as 1007.
            average = static_cast<std::int32_t>(m_dCumAmount / m_dCumVolume + 0.5);
        } else {
            const std::int32_t price = slot.price;
            // With no volume yet, the average lies on the price line under the opening rule and is
            // flat at the fallback otherwise.
            average = run.openingRule ? price : fallback;
        }
        if (run.volumeRatio) m_volumeRatios[static_cast<std::size_t>(k)] = VolumeRatioAt(k);
        if (m_dCumVolume > 0) beforeTrading = false;
    }
}

// Keeps the quote's two parts in m_today. The offsets are parameters because their place depends
// on the packet's layout.
void CCutStockTrend::TakeQuoteParts(const PacketReader& packet, int prefixAt, int snapshotAt) {
    packet.Copy(static_cast<std::size_t>(prefixAt), m_today.quotePrefix, TrendDayBlock::kQuotePrefixSize);
    packet.Copy(static_cast<std::size_t>(snapshotAt), m_today.day.snapshot, TrendDayRecord::kSnapshotSize);
    TakeLotSize();
}

void CCutStockTrend::TakeLotSize() {
    const CStockInfo* stock = GetStockInfo();
    m_nLotSize = GetLotSizeForStock(stock ? &stock->code : nullptr, nullptr);
    // The volume and the buy/sell force show lots.
    if (m_pVolume != nullptr) m_pVolume->SetPeriod(m_nLotSize, 0, FALSE);
    if (m_pBuySell != nullptr) m_pBuySell->SetPeriod(m_nLotSize, 0, FALSE);
}

// Serves both the region's own minutes and an overlay's. Only the main answer allocates the
// series, applies the market's volume and opening rules, and rebuilds marks, bars and indicators.
void CCutStockTrend::OnMinuteAnswer(const PacketReader& packet, CKxView* view) {
    const int length = static_cast<int>(packet.Length());
    if (length < kMinuteItemsAt) return;
    CStockInfo* stock = GetStockInfo();
    const bool main = packet.Type() == kPacketTrendMinutes;
    const int asked = packet.Count();
    int itemsAt = kMinuteItemsAt;
    // Bytes left over after the fixed part and the items asked for. If they are a whole number of
    // items, the items are taken from the packet's end: with three items' worth too many, reading
    // starts three items later.
    const int extra = length - kMinuteItemsAt - kMinuteItemSize * std::max(asked, 0);
    if (main && asked > 0 && extra > 0 && extra % kMinuteItemSize == 0) itemsAt = length - kMinuteItemSize * asked;
    // Comes before the run's count is cut to m_nSlotCount, so that the cut sees the series being
    // filled.
    if (main) AllocSeries(m_nSlotsPerDay);
    const WORD marketType = stock->code.marketType;
    const auto snapshot = [&packet](int at) { return packet.Get<std::int32_t>(trendlayout::kMinuteQuoteBodyAt + at); };
    // For futures the settlement price serves as the previous close. It must be stored before
    // run.previousClose is copied from the stock below.
    if (main && (MarketClassOf(marketType) == kMarketClassFutures || marketType == kMarketIndexFutures)) {
        stock->referencePrice = snapshot(TrendDayRecord::kSettlementAt);
    }
    TakeQuoteParts(packet, trendlayout::kMinuteQuoteAt, trendlayout::kMinuteQuoteBodyAt);

    MinuteRun run;
    run.count = std::min(TrendFittingCount(asked, packet, itemsAt, kMinuteItemSize), m_nSlotCount);
    if (main) {
        const WORD marketClass = MarketClassOf(marketType);
        if (marketClass == kMarketClassHongKong) run.rule = MinuteRun::VolumeRule::kPerMinute;
        if (marketClass == kMarketClassForex) run.rule = MinuteRun::VolumeRule::kExchangeRate;
        run.openingRule = marketClass == kMarketClassStock;
        run.suppliesPreviousClose = true;
    }
    run.reference = snapshot(TrendDayRecord::kReferencePriceAt);
    run.previousClose = stock->referencePrice;
    const std::vector<MinuteItem> items = ReadItems(packet, itemsAt, run.count, ItemLayout::kMinute);
    FillSlots(run, items);
    m_nReceived = run.count;
    // Read again after FillSlots, which may just have supplied a missing reference price.
    m_nPreviousClose = stock->referencePrice;
    const std::int32_t above = snapshot(TrendDayRecord::kHighMarkAt);
    const std::int32_t below = snapshot(TrendDayRecord::kLowMarkAt);
    SendPriceData(m_nReceived, above, below, PriceSeries::kWithAverage, view);
    SendVolumeData(m_nReceived, view);
    if (main) {
        // Follows FillSlots, which rewrites the slots passed here and clears their flags.
        MarkInfoMinutes(m_series.minutes.data(), m_nSlotCount);
        RebuildBars(m_nReceived, 0);
        // A formula the figures carry follows the day (another stock's too).
        RecalcIndicators(0, m_nReceived, view);
    }
    ShowAnswer(view);
}

void CCutStockTrend::OnDayAnswer(const PacketReader& packet, CKxView* view) {
    if (!packet.Holds(0, trendlayout::kDayPointsAt)) return;
    CStockInfo* stock = GetStockInfo();
    // With several days shown, the answer is one day among others and goes into its place by date;
    // otherwise it replaces the whole series.
    if (ShowsSeveralDays()) {
        InsertDay(packet, view);
        return;
    }
    const auto day = packet.Get<TrendDayRecord>(trendlayout::kDayRecordAt);
    // The new day may be shorter than the one before it; without this its unfilled slots would
    // keep the old values.
    ClearDaySeries();
    m_today.day.date = ResolveTrendDate(day.date, stock->code.marketType);
    m_today.day.minuteCount = day.minuteCount;
    m_strDayCaption = FormatDayCaption(m_today.day.date);
    TakeLotSize();

    MinuteRun run;
    run.count = std::min(
        TrendFittingCount(day.minuteCount, packet, trendlayout::kDayPointsAt, trendlayout::kDayPointSize), m_nSlotCount);
    const WORD marketClass = MarketClassOf(stock->code.marketType);
    if (marketClass == kMarketClassHongKong) run.rule = MinuteRun::VolumeRule::kPerMinute;
    if (marketClass == kMarketClassForex) run.rule = MinuteRun::VolumeRule::kExchangeRate;
    run.reference = day.SnapshotValue(TrendDayRecord::kReferencePriceAt);
    run.previousClose = day.previousClose;
    run.rateAverage = m_bSpecialAverage != 0;
    run.volumeRatio = false;
    const std::vector<MinuteItem> items = ReadItems(packet, trendlayout::kDayPointsAt, run.count, ItemLayout::kDay);
    FillSlots(run, items);
    m_nReceived = run.count;
    // The day's own previous close wins, since an older day's differs from the stock's current
    // one.
    m_nPreviousClose = day.previousClose > 0 ? day.previousClose : stock->referencePrice;
    SendPriceData(m_nReceived, day.SnapshotValue(TrendDayRecord::kHighMarkAt),
                  day.SnapshotValue(TrendDayRecord::kLowMarkAt), PriceSeries::kDay, view);
    SendVolumeData(m_nReceived, view);
    ShowAnswer(view);
    RepaintRegion(view);
}

// Puts one day into a series laid out in blocks of m_nSlotsPerDay: the past days by ascending
// date, then today. m_pastDays has the same order, so past day i starts at slot p * i, and both
// must change together.
void CCutStockTrend::InsertDay(const PacketReader& packet, CKxView* view) {
    const CStockInfo* stock = GetStockInfo();
    const int tradeDate = MarketTradeDate();
    if (stock == nullptr || tradeDate <= 0 || !packet.Holds(0, trendlayout::kDayPointsAt)) return;
    auto day = packet.Get<TrendDayRecord>(trendlayout::kDayRecordAt);
    if (day.minuteCount <= 0) return;
    // A day without a date counts as the current trade date and so lands in today's block.
    if (day.date < 1) day.date = tradeDate;
    const int p = std::max(m_nSlotsPerDay, 0);
    const auto held = std::ranges::find_if(m_pastDays, [&day](const auto& block) { return block->day.date == day.date; });
    int offset = 0;
    // A day already held keeps its place and is refilled: with p = 240 the second past day starts
    // at slot 240.
    if (held != m_pastDays.end()) {
        (*held)->day = day;
        offset = p * static_cast<int>(held - m_pastDays.begin());
    } else if (day.date < tradeDate) {
        // The number of older days is the sorted position: with the 5th and the 7th held, the 6th
        // gets position 1.
        auto at = static_cast<int>(
            std::ranges::count_if(m_pastDays, [&day](const auto& block) { return block->day.date < day.date; }));
        std::unique_ptr<TrendDayBlock> block;
        if (GetPastDayCount() < m_nExtraDays) {
            block = std::make_unique<TrendDayBlock>();
            offset = p * at;
            // Compared before m_nReceived changes. A block opened inside the received part pushes
            // the later days back by p slots, so the received count grows by p too.
            const bool beforeReceived = offset < m_nReceived;
            GrowSeries(p, m_nSlotCount, offset);
            if (beforeReceived) m_nReceived += p;
        } else {
            // Reached with no past days only when no extra days are allowed; there is then nothing
            // to replace.
            if (m_pastDays.empty()) return;
            // Every past day is held: the oldest leaves and its slots hold
            // the new day.
            offset = ReuseOldestDay(p * at);
            block = std::move(m_pastDays.front());
            m_pastDays.erase(m_pastDays.begin());
            // Removing the oldest day moves the rest down by one, so position 2 becomes 1; 0 stays
            // 0.
            at = std::max(at - 1, 0);
        }
        block->day = day;
        m_pastDays.insert(m_pastDays.begin() + at, std::move(block));
    } else {
        // The trade date or a later one goes behind all past days. With p = 240 and two past days
        // it starts at slot 480, and 480 existing slots grow by 240 to hold it.
        offset = p * GetPastDayCount();
        if (m_pastDays.empty()) {
            AllocSeries(p);
        } else if (m_nSlotCount < offset + p) {
            GrowSeries(offset + p - m_nSlotCount, m_nSlotCount, -1);
        }
        m_today.day = day;
    }
    // The slots must already exist and be in their final order, because the offset is used as it
    // stands.
    FillDaySlots(packet, day, offset);
    m_nPreviousClose = stock->referencePrice;
    TakeLotSize();
    SendPriceData(m_nReceived, 0, 0, PriceSeries::kDay, view);
    SendVolumeData(m_nReceived, view);
    // The other days' bars moved with their slots.
    RebuildBarRange(offset, offset + std::max(m_nSlotsPerDay, 0), m_nReceived);
    ShowAnswer(view);
    RepaintRegion(view);
}

// Fills a single day's block by the cumulative rule. Its totals are local, so each day's average
// starts afresh and m_dCumVolume and m_dCumAmount are not touched.
void CCutStockTrend::FillDaySlots(const PacketReader& packet, const TrendDayRecord& day, int offset) {
    const int p = std::max(m_nSlotsPerDay, 0);
    const int count =
        std::min(TrendFittingCount(day.minuteCount, packet, trendlayout::kDayPointsAt, trendlayout::kDayPointSize), p);
    // A day that would not fit keeps its slots zero.
    if (m_nSlotCount < offset + count || count <= 0) return;
    const auto first = static_cast<std::size_t>(offset);
    std::fill_n(m_series.minutes.begin() + offset, count, TrendPoint());
    std::fill_n(m_series.volumes.begin() + offset, count, 0);
    std::fill_n(m_series.averages.begin() + offset, count, 0);
    const std::int32_t previousClose = day.previousClose != 0 ? day.previousClose : GetStockInfo()->referencePrice;
    const std::vector<MinuteItem> items = ReadItems(packet, trendlayout::kDayPointsAt, count, ItemLayout::kDay);
    std::uint32_t cumulative = 0;
    double amount = 0.0;
    for (int k = 0; k < count; ++k) {
        const MinuteItem& item = items[static_cast<std::size_t>(k)];
        const std::size_t at = first + static_cast<std::size_t>(k);
        // A lower or missing cumulative volume is no trade and does not
        // lower the count.
        const std::uint32_t volume = item.volume > cumulative ? item.volume - cumulative : 0;
        // Cumulative volumes of 500, 480 and 520 store 500, 0 and 20.
        cumulative = std::max(cumulative, item.volume);
        m_series.volumes[at] = static_cast<std::int32_t>(volume);
        if (volume > 0 || item.price >= 1) {
            m_series.minutes[at].price = item.price;
        } else if (k == 0) {
            // The day's first slot must not copy the one before it, which belongs to another day.
            m_series.minutes[at].price = previousClose;
        } else {
            m_series.minutes[at] = m_series.minutes[at - 1];
        }
        const std::int32_t price = m_series.minutes[at].price;
        amount += static_cast<double>(volume) * price;
        if (m_bSpecialAverage != 0) {
            m_series.averages[at] = static_cast<std::int32_t>((item.rate * 0.0001 + 1.0) * previousClose);
        } else {
            m_series.averages[at] = cumulative > 0 ? static_cast<std::int32_t>(amount / cumulative + 0.5) : previousClose;
        }
    }
    // Never lowers the count: filling an early day while later ones are held keeps it, and 120
    // items at slot 480 raise a count of 480 to 600.
    m_nReceived = std::min(std::max(m_nReceived, offset + count), m_nSlotCount);
}

// Here a slot is one trade, not one minute, so the series is allocated for the number of ticks the
// packet holds instead of m_nSlotsPerDay.
void CCutStockTrend::OnTickAnswer(const PacketReader& packet, CKxView* view) {
    if (!packet.Holds(0, trendlayout::kTicksAt)) return;
    const int said = packet.Get<std::int32_t>(trendlayout::kTickCountAt);
    const int count = TrendFittingCount(said, packet, trendlayout::kTicksAt, TickRecord::kSize);
    AllocSeries(count);
    MinuteRun run;
    run.count = std::min(count, m_nSlotCount);
    run.reference = packet.Get<std::int32_t>(trendlayout::kQuoteBodyAt + TrendDayRecord::kReferencePriceAt);
    run.previousClose = GetStockInfo()->referencePrice;
    run.keepsMinute = true;
    const std::vector<MinuteItem> items = ReadItems(packet, trendlayout::kTicksAt, run.count, ItemLayout::kTick);
    FillSlots(run, items);
    m_nReceived = run.count;
    SendPriceData(m_nReceived, 0, 0, PriceSeries::kWithAverage, view);
    SendVolumeData(m_nReceived, view);
    ShowAnswer(view);
}

void CCutStockTrend::OnIndexMinuteAnswer(const PacketReader& packet, CKxView* view) {
    if (!packet.Holds(0, kIndexItemsAt)) return;
    // The series keeps its size; only the values are reset before the new minutes go in.
    ClearDaySeries();
    MinuteRun run;
    // This family has its count as a 16-bit value in its own layout, not in the packet's common
    // count. A negative one ends as 0 items.
    const int asked = packet.Get<std::int16_t>(indextrendlayout::kCountAt);
    run.count = std::min(TrendFittingCount(asked, packet, kIndexItemsAt, kMinuteItemSize), m_nSlotCount);
    if (MarketClass() == kMarketClassForex) run.rule = MinuteRun::VolumeRule::kExchangeRate;
    run.reference = packet.Get<std::int32_t>(indextrendlayout::kBodyAt + offsetof(IndexQuoteBody, open));
    run.previousClose = GetStockInfo()->referencePrice;
    const std::vector<MinuteItem> items = ReadItems(packet, kIndexItemsAt, run.count, ItemLayout::kMinute);
    FillSlots(run, items);
    m_nReceived = run.count;
    SendPriceData(m_nReceived, 0, 0, PriceSeries::kMinutesOnly, view);
    SendVolumeData(m_nReceived, view);
}

// Allocates one day, then sets m_nReceived to the items that both the packet and the day can hold.
// The sub-figure handlers use the result as their loop bound.
int CCutStockTrend::TakeSeriesCount(const PacketReader& packet, int itemSize) {
    AllocSeries(m_nSlotsPerDay);
    m_nReceived = std::min(TrendFittingCount(packet.Count(), packet, kSeriesItemsAt, itemSize), m_nSlotsPerDay);
    return m_nReceived;
}

// Zeroes prices, volumes and averages only; m_nReceived, the volume ratios and the sub-figures'
// series stay as they are.
void CCutStockTrend::ClearDaySeries() {
    std::fill(m_series.minutes.begin(), m_series.minutes.end(), TrendPoint());
    std::ranges::fill(m_series.volumes, 0);
    std::ranges::fill(m_series.averages, 0);
}

void CCutStockTrend::OnBuySellAnswer(const PacketReader& packet) {
    const int count = TakeSeriesCount(packet, 8);
    plat::ByteReader reader = packet.StreamFrom(kSeriesItemsAt);
    for (int k = 0; k < count; ++k) {
        // Each pair holds the buy sum first, then the sell sum.
        m_buySums[static_cast<std::size_t>(k)] = reader.I32();
        m_sellSums[static_cast<std::size_t>(k)] = reader.I32();
    }
}

// A zero stands for no new value and repeats the one before it. For index futures the leading gap
// is also filled backwards: 0, 0, 500, 0, 510 becomes 500, 500, 500, 500, 510.
void CCutStockTrend::OnOpenInterestAnswer(const PacketReader& packet) {
    const int count = TakeSeriesCount(packet, 4);
    int firstValue = -1;
    for (int k = 0; k < count; ++k) {
        const auto item = packet.Get<std::int32_t>(kSeriesItemsAt + 4 * static_cast<std::size_t>(k));
        std::int32_t& value = m_openInterest[static_cast<std::size_t>(k)];
        value = item == 0 && k > 0 ? m_openInterest[static_cast<std::size_t>(k - 1)] : item;
        // Stays -1 when every value is zero, and then nothing is filled backwards.
        if (firstValue < 0 && value != 0) firstValue = k;
    }
    // Other markets keep their leading zeros. A first value in slot 0 leaves no gap to fill.
    if (GetStockInfo()->code.marketType == kMarketIndexFutures && firstValue > 0) {
        std::fill_n(m_openInterest.begin(), firstValue, m_openInterest[static_cast<std::size_t>(firstValue)]);
    }
}
