// The intraday region's pushed updates: the minute pushes and the live
// quotes that extend or correct the last minute (or append a trade in the
// tick chart), and the information items of the day attached to minutes
// as marks. A push before the first complete answer, of another stock or
// for a minute outside the day changes nothing.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "chart/core/CKxView.h"
#include "chart/core/ChartInfoBrowser.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTOverlayTrend.h"
#include "chart/trend/CDrawTStockTrend.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/TickRecord.h"
#include "comm/TradingMinutes.h"
#include "disk/info/InfoIndexApi.h"
#include "frame/InfoDllLibApi.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/net/CommEvent.h"

namespace {

constexpr int kTickGrowth = 100;
constexpr int kTickReserve = 3;
constexpr WORD kPushSpecialFutures = 0x5900;
// The information marks: the tip the view shows, and where the browser
// finds the stock's intraday information.
constexpr int kInfoTipRequest = 30010;
constexpr char kInfoTipTitle[] = "个股信息地雷";
constexpr char kInfoKeyPattern[] = "%s分时资讯路径";
constexpr char kInfoPathFile[] = "infopath.ini";
// The volumes of a share's five bid or ask levels (the quote body's bids
// or asks at levelsAt).
std::int32_t QuoteLevelSum(const PacketReader& quote, std::size_t levelsAt) {
    std::int32_t sum = 0;
    for (const QuoteLevelRecord level : quote.Records<QuoteLevelRecord>(levelsAt, kQuoteLevels)) {
        sum += static_cast<std::int32_t>(level.volume);
    }
    return sum;
}

// The volume must be above zero, which each caller checks before it asks for the average.
std::int32_t RoundedAverage(double amount, double volume) { return static_cast<std::int32_t>(amount / volume + 0.5); }

}  // namespace

// The ids leave the table before the groups are destroyed, so no id can lead to a freed group.
void CCutStockTrend::InfoMarks::Forget() {
    for (DWORD id : ids) plat::ObjectIdTable::Instance().Remove(id);
    ids.clear();
    groups.clear();
}

// Replaces the groups and registers each one, keeping ids[g] parallel to groups[g]. The table
// holds the addresses of the elements, so the ids are taken after the move, and groups must not
// grow or be reordered until the next Forget.
void CCutStockTrend::InfoMarks::Take(InfoDateGroupList list) {
    Forget();
    groups = std::move(list);
    for (InfoDateGroup& group : groups) ids.push_back(plat::ObjectIdTable::Instance().Add(&group));
}

// Turns a clock time such as 930 into the minute index of the stock's market. Without an object or
// a stock the answer is 0, which is also a valid slot.
int CCutStockTrend::SlotOfTime(const CKxBase* object, int hhmm) {
    const CStockInfo* stock = object != nullptr ? object->GetStockInfo() : nullptr;
    return stock != nullptr ? ClockToMinuteIndex(stock->code.marketType, hhmm) : 0;
}

// Offers the packet to each taker in turn; false means that none of them claimed it. A code list
// or a minute push counts as taken even when it changes nothing.
bool CCutStockTrend::TakePushedAnswer(const PacketReader& packet, CKxView* view) {
    if (TakeInfoAnswer(packet)) return true;
    if (packet.Type() == kPacketCodeList) {
        OnCodeListPush(packet, view);
        return true;
    }
    if (OnOverlayAnswer(packet, view)) return true;
    if (packet.Type() != kPacketMinutePush) return false;
    OnMinutePush(packet, view);
    return true;
}

bool CCutStockTrend::TakeInfoAnswer(const PacketReader& packet) {
    if (!IsAnswerForStock(packet, GetStockInfo())) return false;
    // Parsing goes into local lists, so an answer that cannot be read leaves the present marks
    // alone.
    std::vector<InfoIndexRecord> records;
    InfoDateGroupList groups;
    if (!ParseInfoIndexAnswer(kInfoPathIntraday, packet, &records, &groups)) return false;
    m_bInfoReceived = 1;
    m_bInfoPending = 1;
    m_info.Take(std::move(groups));
    MarkInfoMinutes(m_series.minutes.data(), static_cast<int>(m_series.minutes.size()));
    return true;
}

void CCutStockTrend::OnInfoAnswer(const PacketReader& answer, CKxView* view) {
    CCutBase::OnInfoAnswer(answer, view);
    OnPluginAnswer(answer, view);
}

// Takes the dates an information plug-in reads from the packet, for the plain intraday page only:
// false in small, multi-day, tick and history styles, when the view's mode flags are set or when
// there is no view.
bool CCutStockTrend::OnPluginAnswer(const PacketReader& packet, CKxView* view) {
    if (view == nullptr) view = GetView();
    if (view == nullptr || view->TestModeFlags() ||
        HasStyle(kStyleSmallPanel | kStyleMultiDay | kStyleTick | kStyleHistory)) {
        return false;
    }
    // A plug-in that read nothing leaves the list as it was.
    InfoDateGroupList groups;
    if (!ReadInfoPluginDates(packet, &groups)) return false;
    m_info.Take(std::move(groups));
    MarkInfoMinutes(m_series.minutes.data(), static_cast<int>(m_series.minutes.size()));
    return true;
}

// Drops the groups, their ids and both flags, but does not touch the minutes; MarkInfoMinutes is
// what rewrites their mark fields.
void CCutStockTrend::ClearInfo() {
    m_bInfoReceived = 0;
    m_bInfoPending = 0;
    m_info.Forget();
}

void CCutStockTrend::MarkInfoMinutes(TrendPoint* records, int count) {
    // The tick chart keeps each trade's minute in the value field.
    if (records == nullptr || HasStyle(kStyleTick)) return;
    // The old marks are wiped first, so minutes whose items are gone from the new list do not keep
    // a stale id.
    for (int k = 0; k < count; ++k) {
        records[k].flags = 0;
        records[k].value = 0;
    }
    RefreshMinuteLabels();
    for (std::size_t g = 0; g < m_info.groups.size(); ++g) {
        for (const InfoIndexRecord& item : m_info.groups[g].records) {
            // The item's time carries seconds, so 93015 divided by 100 becomes 930.
            const int slot = SlotOfTime(this, item.Time() / 100);
            if (slot < 0 || slot >= count) continue;
            // Both sides reduce to month and day: an item date ending in 0315 and a slot number of
            // 3150930 each give 315. Without this test an item would mark the same minute of
            // another day.
            if (item.Date() % 10000 != SlotTimeNumber(slot) / 10000) continue;
            records[slot].flags |= TrendPoint::kHasInfo;
            // A slot holds a single id. If items of several groups fall into one minute, the last
            // group wins.
            records[slot].value = static_cast<std::int32_t>(m_info.ids[g]);
        }
    }
    RepaintRegion(GetView());
}

// Resolves the mark of a slot to its group. Null comes back for a slot outside the received
// minutes, for a value of 0, and in the tick chart, whose value field holds a minute and must not
// be read as an id.
const InfoDateGroup* CCutStockTrend::GetInfoGroupAt(int slot) const {
    if (slot < 0 || slot >= m_nReceived || HasStyle(kStyleTick)) return nullptr;
    const std::int32_t id = m_series.minutes[static_cast<std::size_t>(slot)].value;
    return id != 0 ? plat::ObjectIdTable::Instance().Find<InfoDateGroup>(static_cast<DWORD>(id)) : nullptr;
}

// Both ends are included and clamped to the received minutes. The lowest marked slot is returned,
// not the nearest one, and -1 if there is none.
int CCutStockTrend::FindInfoSlot(int first, int last) const {
    for (int slot = std::max(first, 0); slot <= std::min(last, m_nReceived - 1); ++slot) {
        if (GetInfoGroupAt(slot) != nullptr) return slot;
    }
    return -1;
}

CString CCutStockTrend::GetInfoTipText(int slot) const {
    CString text;
    // The pointer need not hit the mark exactly: for slot 10 the slots 8 to 13 are searched.
    const int marked = FindInfoSlot(slot - 2, slot + 3);
    if (marked < 0) return text;
    // SlotOfTime counts within one day, so a slot of the multi-day page is reduced first: slot 250
    // with 241 slots a day becomes 9. The lower bound of 1 keeps the remainder defined while the
    // day length is still 0.
    const int daySlot = HasStyle(kStyleMultiDay) ? marked % std::max(m_nSlotsPerDay, 1) : marked;
    int number = 0;
    // The group cannot be null here, since FindInfoSlot returns only slots that have one. Its
    // items for other minutes are skipped, and the rest are numbered from 1.
    for (const InfoIndexRecord& item : GetInfoGroupAt(marked)->records) {
        if (SlotOfTime(this, item.Time() / 100) != daySlot) continue;
        CString line;
        line.Format("%i、%s", ++number, static_cast<LPCTSTR>(item.Title()));
        if (!text.IsEmpty()) text += "\r\n";
        text += line;
    }
    return text;
}

// An exact hit is preferred; otherwise slots from 3 before to 2 after are searched. The result
// points into m_info.groups and holds only until the marks are next replaced or cleared.
const InfoIndexRecord* CCutStockTrend::GetInfoItemToOpen(int slot) const {
    const int marked = GetInfoGroupAt(slot) != nullptr ? slot : FindInfoSlot(slot - 3, slot + 2);
    const InfoDateGroup* group = marked >= 0 ? GetInfoGroupAt(marked) : nullptr;
    return group != nullptr && !group->records.empty() ? &group->records.front() : nullptr;
}

int CCutStockTrend::ShowInfoTip(CPoint point) {
    CKxView* view = GetView();
    if (view == nullptr || m_pPrice == nullptr || m_series.minutes.empty()) return 0;
    if (!m_pPrice->GetPainter()->GetDrawArea().PtInRect(point)) return 0;
    const int slot = m_pPrice->HitTestBar(point.x, point.y, FALSE);
    if (slot < 0) return 0;
    // A point to the right of the newest minute is treated as that minute, so a mark near the end
    // can still be reached.
    ChartTipRequest tip{kInfoTipTitle, GetInfoTipText(std::min(slot, m_nReceived - 1))};
    if (tip.text.IsEmpty()) return 0;
    return view->OnObjectRequest(kInfoTipRequest, &tip);
}

int CCutStockTrend::LoadInfoMines(CPoint point) { return ShowInfoTip(point); }

// Returns 1 when an item was found and handed to the browser, 0 when there is none near the slot.
// The request only borrows the item, the stock and the groups.
int CCutStockTrend::OpenInfoAtSlot(int slot) {
    const InfoIndexRecord* item = GetInfoItemToOpen(slot);
    if (item == nullptr) return 0;
    CKxView* view = GetView();
    ChartInfoRequest request;
    request.window = view != nullptr ? view->GetSafeHwnd() : HWND();
    request.keyPattern = kInfoKeyPattern;
    request.item = item;
    request.stock = GetStockInfo();
    request.dayGroups = &m_info.groups;
    request.pathFile = kInfoPathFile;
    ShowChartInfoBrowser(request);
    return 1;
}

// Pushes.

std::int32_t CCutStockTrend::VolumeRatioAt(int slot) const {
    const CStockInfo* stock = GetStockInfo();
    const std::int32_t base = stock != nullptr ? stock->extraValue : 0;
    // A missing stock or average gives 0 and avoids a division by zero. Example: 241 slots,
    // 1200000 shares traded by slot 119 and a base of 10000 hands give 240 * 1200000 / (120 *
    // 10000) = 240, a ratio of 2.40.
    if (base == 0) return 0;
    // The base is the five-day average in hands and the volumes are in
    // shares: their quotient is already the ratio in hundredths, as the
    // quote panels and the report reckon it.
    return static_cast<std::int32_t>((m_nSlotCount - 1) * m_dCumVolume / (static_cast<double>(slot + 1) * base));
}

// Finds the slot a push writes to and opens it if needed. With 50 minutes received, minute 53
// fills 50 to 52 as a gap, opens 53 and returns 53; any minute below 50 returns slot 49.
// CanTakePush must have passed, as the copy reads the slot before.
int CCutStockTrend::OpenPushSlot(int minute, bool* added) {
    *added = minute >= m_nReceived;
    if (!*added) return m_nReceived - 1;
    for (int k = m_nReceived; k <= minute; ++k) {
        const auto at = static_cast<std::size_t>(k);
        // A minute without a trade copies the price before it, not its
        // information mark.
        m_series.minutes[at] = m_series.minutes[at - 1];
        if (!HasStyle(kStyleTick)) {
            m_series.minutes[at].flags = 0;
            m_series.minutes[at].value = 0;
        }
        m_series.volumes[at] = 0;
        m_series.averages[at] = m_series.averages[at - 1];
        // The cumulative volume has not changed yet, so the ratios of the gap fall as time passes.
        // The opened minute is left out because the push has still to add its volume.
        if (k < minute) m_volumeRatios[at] = VolumeRatioAt(k);
    }
    m_buySums[static_cast<std::size_t>(minute)] = 0;
    m_sellSums[static_cast<std::size_t>(minute)] = 0;
    m_nReceived = minute + 1;
    return minute;
}

// Holds only after a first answer has delivered minutes, and only for a minute inside the page.
// The push handlers index the series with no further check.
bool CCutStockTrend::CanTakePush(int minute) const {
    return m_nReceived > 0 && minute >= 0 && minute < m_nSlotCount && !m_series.minutes.empty();
}

// Applies a minute push for the region's stock, using the first trade of its record. A missing
// record or an empty one is ignored.
void CCutStockTrend::OnMinutePush(const PacketReader& packet, CKxView* view) {
    const int found = FindStockRecord24(packet);
    if (found < 0) return;
    const std::size_t record = kRequestHeaderSize + static_cast<std::size_t>(found);
    if (packet.Get<std::int32_t>(record + tickblocklayout::kCountAt) <= 0) return;
    const auto tick = packet.Get<TickRecord>(record + tickblocklayout::kTicksAt);
    // The index is read as signed, so a value with the top bit set becomes negative and
    // CanTakePush refuses it.
    const int minute = static_cast<std::int16_t>(tick.minuteIndex);
    if (!CanTakePush(minute)) return;
    const std::int32_t price = tick.price;
    const std::uint32_t volume = tick.volume;
    const int oldReceived = m_nReceived;
    bool added = false;
    const int slot = OpenPushSlot(minute, &added);
    const auto at = static_cast<std::size_t>(slot);
    if (price > 0) {
        m_series.minutes[at].flags = 0;
        m_series.minutes[at].price = price;
        std::int32_t increment = 0;
        // Foreign markets push the running total, the others the traded volume itself. With 5000
        // held, a foreign push of 5200 adds 200, while elsewhere a push of 200 adds the same. A
        // foreign volume of 0 leaves the total alone.
        if (MarketClass() == kMarketClassForeign) {
            if (volume != 0) {
                increment = static_cast<std::int32_t>(volume - m_dCumVolume);
                m_dCumVolume = volume;
            }
        } else {
            increment = static_cast<std::int32_t>(volume);
            m_dCumVolume += increment;
        }
        m_dCumAmount += static_cast<double>(price) * increment;
        m_series.volumes[at] += increment;
    }
    // With no volume yet there is nothing to divide by: a newly opened slot takes the previous
    // close, and an existing one repeats the average before it.
    if (m_dCumVolume > 0) {
        m_series.averages[at] = RoundedAverage(m_dCumAmount, m_dCumVolume);
    } else if (added) {
        m_series.averages[at] = m_nPreviousClose;
    } else if (slot > 0) {
        m_series.averages[at] = m_series.averages[at - 1];
    }
    SendPushData(oldReceived, 0, 0, view);
}

// Looks up the region's stock and its overlays in a single pass over the push. Entry 0 is the
// region's own stock, and overlay k stands at k + 1 in both codes and records.
void CCutStockTrend::OnCodeListPush(const PacketReader& packet, CKxView* view) {
    const CStockInfo* stock = TakesQuotePushes() ? GetStockInfo() : nullptr;
    // Nothing to walk the push for.
    if (stock == nullptr && (m_overlays.empty() || MainData() == nullptr)) return;
    std::array<StockCode, kMaxOverlays + 1> codes{};
    // Slot 0 stays reserved even when the region takes no quotes itself, so the overlay positions
    // do not shift.
    std::size_t n = 1;
    if (stock != nullptr) codes[0] = stock->code;
    for (const Overlay& overlay : m_overlays) {
        if (n < codes.size()) codes[n++] = overlay.figure->GetStockInfo()->code;
    }
    // Each record alone: records of markets with a shorter body read as
    // zero past their end.
    const PacketReader none(nullptr, 0);
    static_assert(kMaxOverlays + 1 == 4, "one empty reader for the stock and each overlay");
    std::array<PacketReader, kMaxOverlays + 1> records{none, none, none, none};
    const unsigned found = m_quoteFinder.Find(packet, std::span(codes).first(n), records);
    // Dropping the first record and shifting the bits by one lines both up with m_overlays, as
    // TakeOverlayQuotes expects.
    TakeOverlayQuotes(std::span(records).subspan(1, n - 1), found >> 1, view);
    if (stock != nullptr && (found & 1u) != 0) OnQuotePush(records[0], view);
}

// The cheap tests come first and also establish that there is a stock, which ShowsTradingDay reads
// without checking. A small panel takes quotes only while it shows the market's current trading
// day.
bool CCutStockTrend::TakesQuotePushes() const {
    if (GetStockInfo() == nullptr || MarketClass() == kMarketClassHongKong || HasStyle(kStyleHistory) ||
        m_nReceived <= 0 || m_series.minutes.empty()) {
        return false;
    }
    return !IsSmallPanel() || ShowsTradingDay();
}

void CCutStockTrend::OnQuotePush(const PacketReader& quote, CKxView* view) {
    int minute = quote.Get<std::uint16_t>(quotelayout::kMinuteAt);
    // Today is the last day on a multi-day page. With 1205 slots and 241 minutes a day, minute 10
    // of today is slot 974.
    if (HasStyle(kStyleMultiDay)) minute += m_nSlotCount - GetTradingMinuteCount(GetStockInfo()->code.marketType);
    // The day's quote values are stored before the series is touched, so they are kept even when
    // the minute is refused further down.
    quote.Copy(quotelayout::kHeadValuesAt, m_today.quotePrefix);
    quote.Copy(quotelayout::kBodyAt, m_today.day.snapshot);
    if (HasStyle(kStyleTick)) {
        TakeQuoteTrade(quote, view);
    } else {
        TakeQuoteMinute(quote, minute, view);
    }
}

// A date of 0 in m_today counts as the current day, provided the main data exists.
bool CCutStockTrend::ShowsTradingDay() const {
    if (MainData() == nullptr) return false;
    const CMarketTable* table = GetMarketTable(GetStockInfo()->code.marketType);
    const int tradeDate = table != nullptr ? table->marketImage.header.tradeDate : 0;
    return m_today.day.date == 0 || tradeDate == m_today.day.date;
}

// Corrects or opens one minute from a live quote, then updates the averages, level sums, ratio and
// open interest before the indicators and figures hear of it.
void CCutStockTrend::TakeQuoteMinute(const PacketReader& quote, int minute, CKxView* view) {
    if (!CanTakePush(minute)) return;
    const int oldReceived = m_nReceived;
    const WORD marketType = GetStockInfo()->code.marketType;
    const WORD marketClass = MarketClassOf(marketType);
    const bool forex = marketClass == kMarketClassForex;
    bool added = false;
    const int slot = OpenPushSlot(minute, &added);
    const auto at = static_cast<std::size_t>(slot);
    const std::int32_t last = quote.Get<std::int32_t>(quotelayout::kLastAt);
    const std::uint32_t volume = quote.Get<std::uint32_t>(quotelayout::kVolumeAt);
    if (last > 0) {
        m_series.minutes[at].flags = 0;
        m_series.minutes[at].price = last;
        // The quote carries the day's total, so the minute gets the difference. A total below the
        // one held makes it negative and corrects the volume downwards.
        const auto increment = static_cast<std::int32_t>(volume - m_dCumVolume);
        m_dCumAmount += static_cast<double>(last) * increment;
        m_dCumVolume = volume;
        if (added) {
            // Forex minutes carry a constant volume of 1 from the moment they are opened; later
            // quotes leave it as it is.
            m_series.volumes[at] = forex ? 1 : increment;
        } else if (!forex) {
            m_series.volumes[at] += increment;
        }
    }
    if (m_bSpecialAverage != 0) {
        // The ratio is in ten-thousandths above or below the previous close: 150 with a close of
        // 30005 gives 30455.075, cut to 30455.
        const double rate =
            quote.Get<std::int16_t>(quotelayout::kBodyAt + offsetof(IndexQuoteBody, averageRatio)) * 0.0001;
        m_series.averages[at] = static_cast<std::int32_t>((rate + 1.0) * m_nPreviousClose);
    } else if (m_dCumVolume > 0 && !forex) {
        m_series.averages[at] = RoundedAverage(m_dCumAmount, m_dCumVolume);
    } else {
        m_series.averages[at] = m_nPreviousClose;
    }
    if (marketClass != kMarketClassFutures) {
        m_buySums[at] = QuoteLevelSum(quote, quotelayout::kBidsAt);
        m_sellSums[at] = QuoteLevelSum(quote, quotelayout::kAsksAt);
    }
    m_volumeRatios[at] = VolumeRatioAt(slot);
    if (marketClass == kMarketClassFutures || marketType == kPushSpecialFutures) {
        const std::int32_t interest = quote.Get<std::int32_t>(quotelayout::kOpenInterestAt);
        // A quote reporting zero open interest repeats the minute before, so the line does not
        // drop to zero; the first slot has nothing to repeat.
        m_openInterest[at] = interest != 0 || slot == 0 ? interest : m_openInterest[at - 1];
    }
    const int firstChanged = std::max(oldReceived - 1, 0);
    // The mark only moves down, so bars left stale by an earlier push stay included.
    m_nStaleBarsFrom = std::min(m_nStaleBarsFrom, firstChanged);
    RecalcIndicators(firstChanged, m_nReceived, view, kPacketCodeList);
    SendPushData(oldReceived, quote.Get<std::int32_t>(quotelayout::kHighAt), quote.Get<std::int32_t>(quotelayout::kLowAt),
                 view);
}

// Appends one slot for each quote that raises the day's total; a quote without new volume is no
// trade and is ignored.
void CCutStockTrend::TakeQuoteTrade(const PacketReader& quote, CKxView* view) {
    const std::uint32_t volume = quote.Get<std::uint32_t>(quotelayout::kVolumeAt);
    if (MainData() == nullptr || volume <= m_dCumVolume) return;
    // Room is made before the slot is indexed and before point is bound to an element, since
    // growing the series could move its storage. If the page is still full afterwards, the trade
    // is dropped.
    GrowSeries(kTickGrowth, kTickReserve, -1);
    if (m_nReceived >= m_nSlotCount) return;
    const int slot = m_nReceived;
    const auto at = static_cast<std::size_t>(slot);
    const bool forex = MarketClass() == kMarketClassForex;
    const std::int32_t last = quote.Get<std::int32_t>(quotelayout::kLastAt);
    std::int32_t traded = 0;
    // For forex nothing counts as traded and the cumulative volume stays put, so the average below
    // falls back to the previous close.
    if (!forex) {
        traded = static_cast<std::int32_t>(volume - m_dCumVolume);
        m_dCumVolume = volume;
    }
    TrendPoint& point = m_series.minutes[at];
    point.flags = 0;
    // The tick chart has no fixed slot per minute, so the trade's minute is kept in value. This is
    // why the information marks stay out of this style.
    point.value = quote.Get<std::uint16_t>(quotelayout::kMinuteAt);
    // The price before is repeated only when the quote brings neither a price nor a traded volume;
    // the first slot has no predecessor and takes the quote as it is.
    point.price = slot == 0 || traded > 0 || last > 0 ? last : m_series.minutes[at - 1].price;
    m_series.volumes[at] = traded;
    m_dCumAmount = std::max(m_dCumAmount + static_cast<double>(traded) * point.price, 0.0);
    m_series.averages[at] = m_dCumVolume > 0 && !forex ? RoundedAverage(m_dCumAmount, m_dCumVolume) : m_nPreviousClose;
    m_volumeRatios[at] = VolumeRatioAt(slot);
    const auto interest = static_cast<std::int32_t>(quote.Get<float>(quotelayout::kOpenInterestAt));
    m_openInterest[at] = interest != 0 || slot == 0 ? interest : m_openInterest[at - 1];
    m_nReceived = slot + 1;
    SendPushData(slot, 0, 0, view);
}

// Passes the changed tail of the series to the price and volume figures. It starts at the last
// slot held before the push: with 50 held, from slot 49, as that slot may have been corrected.
void CCutStockTrend::SendPushData(int oldReceived, std::int32_t extraAbove, std::int32_t extraBelow, CKxView* view) {
    const int firstChanged = std::max(oldReceived - 1, 0);
    SendPriceData(m_nReceived, extraAbove, extraBelow, PriceSeries::kWithAverage, view, firstChanged);
    SendVolumeData(m_nReceived, view, firstChanged);
    // The data box is refreshed only while the cursor stands on the newest slot, the one the push
    // has just written.
    if (IsCursorShown() && m_nCursorSlot == m_nReceived - 1) RefreshDataBox();
}
