#include "chart/right/CDrawRPriceTable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "chart/core/CKxView.h"
#include "chart/core/StockRequestPacket.h"
#include "chart/right/RightPanelRequests.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/PacketTypes.h"
#include "comm/TickRecord.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/net/CommEvent.h"
#include "platform/win/VirtualKeys.h"

IMPLEMENT_DYNCREATE(CDrawRPriceTable, CKxDrawObj)

namespace {

constexpr char kTitle[] = "[个股-右小图价]";
constexpr int kFuturesOption = 1;
constexpr int kHandleHalf = 6;
constexpr int kWheelNotch = 120;
// Pushed quote records: last price, total volume, best bid and ask.
constexpr std::size_t kPushLastAt = 44;
constexpr std::size_t kPushVolumeAt = 48;
constexpr std::size_t kPushBidAt = 56;
constexpr std::size_t kPushAskAt = 96;
// Tick lists: the count at 16, records from 20; minute pushes: per stock
// a count at 8 and records from 12.
constexpr std::size_t kLevelListCountAt = 16;
constexpr std::size_t kLevelListTicksAt = 20;
constexpr std::size_t kLevelPushBlockCountAt = 8;
constexpr std::size_t kLevelPushBlockTicksAt = 12;

// The ticks a packet holds from offset, the count cut to what fits.
std::vector<TickRecord> ReadTicks(const PacketReader& packet, std::size_t countAt, std::size_t ticksAt) {
    const auto count = packet.Get<std::int32_t>(countAt);
    const std::size_t room = packet.Length() > ticksAt ? (packet.Length() - ticksAt) / TickRecord::kSize : 0;
    if (count > 0 && static_cast<std::size_t>(count) > room) packet.LogMalformed();
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), room);
    std::vector<TickRecord> ticks;
    ticks.reserve(n);
    for (std::size_t i = 0; i < n; ++i) ticks.push_back(TickRecord::Read(packet, ticksAt + i * TickRecord::kSize));
    return ticks;
}

}  // namespace

CDrawRPriceTable::CDrawRPriceTable() : m_requestKey(plat::ObjectIdTable::Instance().Add(this)) {
    m_pStockInfo = std::make_unique<CStockInfo>();
    SetTitle(kTitle);
}

CDrawRPriceTable::CDrawRPriceTable(const RECT& rect, const RECT& margins)
    : CKxDrawObj(rect), m_rcMargins(margins), m_requestKey(plat::ObjectIdTable::Instance().Add(this)) {
    ApplyMargins();
    m_pStockInfo = std::make_unique<CStockInfo>();
    if (GetPublicData()->TestDisplayFlags(kFuturesOption) == 0) RemoveStyle(kStyleBookQuotes);
    SetTitle(kTitle);
}

CDrawRPriceTable::~CDrawRPriceTable() { plat::ObjectIdTable::Instance().Remove(m_requestKey); }

BOOL CDrawRPriceTable::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRPriceTable)); }

void CDrawRPriceTable::ApplyMargins() {
    m_rcPlot = CRect(m_rect.left + m_rcMargins.left, m_rect.top + m_rcMargins.top, m_rect.right - m_rcMargins.right,
                     m_rect.bottom - m_rcMargins.bottom);
    if (m_rcPlot.right < 0) m_rcPlot.left = m_rcPlot.right = 0;
    if (m_rcPlot.bottom < 0) m_rcPlot.top = m_rcPlot.bottom = 0;
}

bool CDrawRPriceTable::IsHongKong() const { return MarketClassOf(m_pStockInfo->code.marketType) == kMarketClassHongKong; }

bool CDrawRPriceTable::IsShare() const { return MarketClassOf(m_pStockInfo->code.marketType) == kMarketClassStock; }

void CDrawRPriceTable::SetPriceStock(const CStockInfo* stock, int count, CKxView* view) {
    (void)count, (void)view;
    if (stock == nullptr) return;
    m_pStockInfo->Copy(stock);
    m_nPriceUnit = GetPriceUnit(&stock->code);
    m_nDecimals = GetRecordPriceDecimals(stock);
    m_nLot = std::max(GetLotSize(&stock->code, 0), 1);
    if (IsHongKong()) {
        RemoveStyle(kStyleBookQuotes);
    } else {
        AddStyle(kStyleBookQuotes);
    }
}

void CDrawRPriceTable::Repaint(CKxView* view) {
    if (view == nullptr) view = m_pView;
    if (view != nullptr) RepaintWhole(view);
}

void CDrawRPriceTable::ClearLevels() {
    const bool had = !m_levels.empty();
    m_levels.clear();
    m_levels.reserve(100);
    if (had) Repaint(nullptr);
}

// Levels.

std::int32_t CDrawRPriceTable::PriceStep() const {
    if (m_nDecimals <= 0) return 1;
    const int step = m_nPriceUnit / static_cast<int>(std::lround(std::pow(10.0, m_nDecimals)));
    return std::max(step, 1);
}

void CDrawRPriceTable::AddVolume(std::int32_t price, std::int32_t volume, std::int32_t bid, std::int32_t ask) {
    // Highest price first.
    const auto at = std::lower_bound(m_levels.begin(), m_levels.end(), price,
                                     [](const Level& level, std::int32_t wanted) { return level.price > wanted; });
    auto level = at != m_levels.end() && at->price == price ? at : m_levels.insert(at, Level{price, 0, 0});
    if (price == bid) {
        level->sell += volume;
    } else if (price == ask) {
        level->buy += volume;
    } else {
        const std::int64_t toBid = std::llabs(static_cast<std::int64_t>(price) - bid);
        const std::int64_t toAsk = std::llabs(static_cast<std::int64_t>(price) - ask);
        if (toBid < toAsk) {
            level->sell += volume;
        } else if (toAsk < toBid) {
            level->buy += volume;
        } else {
            level->sell += volume / 2;
            level->buy += volume / 2;
        }
    }
}

void CDrawRPriceTable::TakeTicks(const std::vector<std::int32_t>& fields, int count, bool fresh,
                                 std::int32_t reference) {
    m_nPriceUnit = GetPriceUnit(&m_pStockInfo->code);
    m_nDecimals = GetRecordPriceDecimals(m_pStockInfo.get());
    m_nReference = reference != 0 ? reference : m_pStockInfo->referencePrice;
    if (fresh) m_nLastVolume = 0;
    const bool hongKong = IsHongKong();
    for (int i = 0; i < count; ++i) {
        const std::int32_t* tick = &fields[static_cast<std::size_t>(i) * 4];
        const std::int32_t total = tick[1];
        if (total == 0) continue;
        const std::int32_t traded = hongKong ? total : total - m_nLastVolume;
        if (traded > 0) AddVolume(tick[0], traded, tick[2], tick[3]);
        m_nLastVolume = total;
    }
    UpdateRange();
}

void CDrawRPriceTable::UpdateRange() {
    std::int32_t maxSell = INT_MIN, maxBuy = INT_MIN, minSell = INT_MAX, minBuy = INT_MAX;
    std::int64_t deviation = 0;
    for (const Level& level : m_levels) {
        maxSell = std::max(maxSell, level.sell);
        maxBuy = std::max(maxBuy, level.buy);
        minSell = std::min(minSell, level.sell);
        minBuy = std::min(minBuy, level.buy);
        deviation = std::max<std::int64_t>(deviation, std::llabs(static_cast<std::int64_t>(level.price) - m_nReference));
    }
    m_nMaxVolume = m_levels.empty() ? 0 : std::max(maxSell, maxBuy);
    m_nMinVolume = m_levels.empty() ? 0 : std::min(minSell, minBuy);
    const std::int64_t halfRange = static_cast<std::int64_t>(m_nRows / 2) * PriceStep();
    m_nMaxDeviation = static_cast<std::int32_t>(std::min<std::int64_t>(std::max(deviation, halfRange), INT_MAX));
    RecalcGrid();
    Repaint(nullptr);
}

// Grid.

void CDrawRPriceTable::RecalcGrid() {
    const auto positions = [](int from, int length, int& step, int& count, bool fixed, bool upward) {
        if (fixed) {
            step = count > 0 ? length / count : 0;
        } else {
            count = step > 0 ? length / step : 0;
        }
        std::vector<int> lines;
        for (int i = 0; i <= count && count > 0; ++i) {
            const int offset = i == count ? length : static_cast<int>(std::lround(double(i) * length / count));
            lines.push_back(upward ? from - offset : from + offset);
        }
        return lines;
    };
    m_columnX = positions(m_rcPlot.left, m_rcPlot.Width(), m_nColumnStep, m_nColumns, m_bColumnsFixed, false);
    m_rowY = positions(m_rcPlot.bottom, m_rcPlot.Height(), m_nRowStep, m_nRows, m_bRowsFixed, true);
}

int CDrawRPriceTable::SetRect(const RECT& rect, CKxView* view) {
    const CRect before = m_rect;
    const int result = CKxDrawObj::SetRect(rect, view);
    if (before != m_rect) {
        ApplyMargins();
        RecalcGrid();
    }
    return result;
}

CRect CDrawRPriceTable::GetPriceHandleRect(int handle, CKxView* view) const {
    (void)view;
    const CPoint point = GetHandlePoint(handle);
    return CRect(point.x - kHandleHalf, point.y - kHandleHalf, point.x + kHandleHalf + 1, point.y + kHandleHalf + 1);
}

// Requests and answers.

std::string CDrawRPriceTable::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    (void)stocks;
    if (HasStyle(kStyleHistory)) {
        m_levels.clear();
        return rpanel::DayTicksRequest(requestIndex, m_requestKey, m_pStockInfo->code, rpanel::ShownDay(m_pView));
    }
    std::string request = StockRequestPacket(kPacketTicks, requestIndex, m_requestKey, m_pStockInfo->code, 1);
    if (m_pView != nullptr) m_pView->OnTableRequest();
    return request;
}

void CDrawRPriceTable::OnCommData(const CommEvent* answer, CKxView* view) {
    const PacketReader packet = PacketReader::Of(answer);
    if (!packet.IsComplete() || !packet.IsCurrent()) return;
    const bool history = HasStyle(kStyleHistory) != FALSE;
    switch (packet.Type()) {
        case kPacketCodeList:
            if (!history && !IsHongKong()) TakePush(packet);
            return;
        case kPacketMinutePush:
            if (!history) TakeMinutePush(packet);
            return;
        case kPacketTicks:
        case kPacketTickRange: {
            if (!IsAnswerForStock(packet, m_pStockInfo.get()) ||
                GetZelMain(view != nullptr ? view->GetMainData() : nullptr) == nullptr) {
                return;
            }
            if (history && packet.Type() != kPacketTickRange) return;
            m_levels.clear();
            std::vector<std::int32_t> fields;
            const std::vector<TickRecord> ticks = ReadTicks(packet, kLevelListCountAt, kLevelListTicksAt);
            for (const TickRecord& tick : ticks) {
                fields.insert(fields.end(), {tick.price, static_cast<std::int32_t>(tick.volume), tick.bid, tick.ask});
            }
            TakeTicks(fields, static_cast<int>(ticks.size()), true, 0);
            return;
        }
        default: return;
    }
}

void CDrawRPriceTable::TakePush(const PacketReader& packet) {
    PacketReader record(nullptr, 0);
    if (FindStockRecordVar(packet, &record, m_pStockInfo.get()) < 0) return;
    const std::vector<std::int32_t> fields{record.Get<std::int32_t>(kPushLastAt), record.Get<std::int32_t>(kPushVolumeAt),
                                           record.Get<std::int32_t>(kPushBidAt), record.Get<std::int32_t>(kPushAskAt)};
    TakeTicks(fields, 1, false, 0);
}

void CDrawRPriceTable::TakeMinutePush(const PacketReader& packet) {
    const int at = FindStockRecord24(packet, m_pStockInfo.get());
    if (at < 0) return;
    const std::size_t block = kRequestHeaderSize + static_cast<std::size_t>(at);
    std::vector<std::int32_t> fields;
    const std::vector<TickRecord> ticks = ReadTicks(packet, block + kLevelPushBlockCountAt, block + kLevelPushBlockTicksAt);
    for (const TickRecord& tick : ticks) {
        fields.insert(fields.end(), {tick.price, static_cast<std::int32_t>(tick.volume), tick.bid, tick.ask});
    }
    TakeTicks(fields, static_cast<int>(ticks.size()), false, 0);
}

// Keys, wheel and clicks.

int CDrawRPriceTable::OnCursorKey(UINT key, int a, int b, CKxView* view) {
    const int last = static_cast<int>(m_levels.size()) - 1;
    bool handled = true;
    switch (key) {
        case VK_ESCAPE:
            handled = m_bCursor;
            m_bCursor = false;
            break;
        case VK_END:
            if (m_bCursor) m_nCursor = last;
            break;
        case VK_HOME:
            if (m_bCursor) m_nCursor = 0;
            break;
        case VK_UP:
            if (m_bCursor) {
                m_nCursor = m_nCursor <= 0 ? last : m_nCursor - 1;
            } else if (last > 0) {
                m_bCursor = true;
                m_nCursor = last;
            }
            break;
        case VK_DOWN:
            if (m_bCursor) {
                m_nCursor = m_nCursor >= last ? 0 : m_nCursor + 1;
            } else if (last > 0) {
                m_bCursor = true;
                m_nCursor = 0;
            }
            break;
        default: handled = false; break;
    }
    Repaint(view);
    return handled ? 1 : CKxDrawObj::OnCursorKey(key, a, b, view);
}

int CDrawRPriceTable::OnMouseWheel(UINT flags, short delta, int x, int y) {
    (void)flags, (void)x, (void)y;
    const UINT key = delta > 0 ? VK_UP : VK_DOWN;
    for (int notch = std::abs(delta) / kWheelNotch; notch > 0; --notch) OnCursorKey(key, 0, 0, m_pView);
    return 1;
}

int CDrawRPriceTable::HitTestHandle(int x, int y, CKxView* view, int pressed, UINT flags) {
    if (const int handle = CKxDrawObj::HitTestHandle(x, y, view, pressed, flags); handle != 0) return handle;
    if (pressed == 0 || !m_rect.PtInRect(CPoint(x, y)) || m_levels.size() < 2 || m_rcPlot.Height() <= 0) return 0;
    const double price = m_nBottomPrice + double(m_rcPlot.bottom - y) / m_rcPlot.Height() * (m_nTopPrice - m_nBottomPrice);
    const std::vector<std::int32_t>& prices = m_barPrices;
    if (prices.size() < 2 || price > prices.front()) return 0;
    int chosen = static_cast<int>(prices.size()) - 1;
    for (std::size_t i = 0; i + 1 < prices.size(); ++i) {
        if (price <= prices[i] && price >= prices[i + 1]) {
            // Ties go to the lower price.
            chosen = static_cast<int>(prices[i] - price < price - prices[i + 1] ? i : i + 1);
            break;
        }
    }
    m_nCursor = chosen;
    m_bCursor = true;
    Repaint(view);
    return 0;
}
