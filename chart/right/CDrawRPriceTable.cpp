/*
 * Holds the state behind a chart of traded volume per price: the stock, the plot rectangle, the
 * grid positions, the volume and price ranges and the cursor. The levels belong to the panel's
 * data object and are read through GetLevels; a change enters at PriceLevelsChanged, which
 * refreshes the units and the reference price, has UpdateRange derive the extremes and ends in a
 * repaint. Painting turns those extremes into an axis and records the drawn prices, and a click is
 * resolved against that record, so it selects nothing before the first paint.
 */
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
#include "foundation/CPublicData.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/win/VirtualKeys.h"

IMPLEMENT_DYNCREATE(CDrawRPriceTable, CKxDrawObj)

namespace {

constexpr char kTitle[] = "[个股-右小图价]";
constexpr int kFuturesOption = 1;
constexpr int kHandleHalf = 6;
constexpr int kWheelNotch = 120;
}  // namespace

// The id taken here travels in the requests as their key; the destructor gives it back.
CDrawRPriceTable::CDrawRPriceTable() : m_requestKey(plat::ObjectIdTable::Instance().Add(this)) {
    m_pStockInfo = std::make_unique<CStockInfo>();
    SetTitle(kTitle);
}

CDrawRPriceTable::CDrawRPriceTable(const RECT& rect, const RECT& margins)
    : CKxDrawObj(rect), m_rcMargins(margins), m_requestKey(plat::ObjectIdTable::Instance().Add(this)) {
    ApplyMargins();
    m_pStockInfo = std::make_unique<CStockInfo>();
    // The display flag decides this style only until SetPriceStock, which sets it by market.
    if (GetPublicData()->TestDisplayFlags(kFuturesOption) == 0) RemoveStyle(kStyleBookQuotes);
    SetTitle(kTitle);
}

CDrawRPriceTable::~CDrawRPriceTable() {
    // Leaves the data object's client list first, so that it keeps no pointer to a destroyed
    // chart.
    SetPanelData(nullptr);
    plat::ObjectIdTable::Instance().Remove(m_requestKey);
}

BOOL CDrawRPriceTable::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRPriceTable)); }

void CDrawRPriceTable::ApplyMargins() {
    // m_rcMargins holds four distances, not a rectangle: its right and bottom are subtracted from
    // the outer edges.
    m_rcPlot = CRect(m_rect.left + m_rcMargins.left, m_rect.top + m_rcMargins.top, m_rect.right - m_rcMargins.right,
                     m_rect.bottom - m_rcMargins.bottom);
    // A rectangle smaller than its margins near the origin gives a negative edge: an empty one
    // with a right margin of 10 would end at -10. That axis collapses to 0 instead.
    if (m_rcPlot.right < 0) m_rcPlot.left = m_rcPlot.right = 0;
    if (m_rcPlot.bottom < 0) m_rcPlot.top = m_rcPlot.bottom = 0;
}

bool CDrawRPriceTable::IsHongKong() const { return MarketClassOf(m_pStockInfo->code.marketType) == kMarketClassHongKong; }

bool CDrawRPriceTable::IsShare() const { return MarketClassOf(m_pStockInfo->code.marketType) == kMarketClassStock; }

void CDrawRPriceTable::SetPriceStock(const CStockInfo* stock, int count, CKxView* view) {
    (void)count, (void)view;
    // A null record leaves the former stock in place. Nothing is repainted here, and the reference
    // price is taken over only by PriceLevelsChanged.
    if (stock == nullptr) return;
    m_pStockInfo->Copy(stock);
    m_nPriceUnit = GetPriceUnit(&stock->code);
    m_nDecimals = GetRecordPriceDecimals(stock);
    // The volume labels and the header divide by the lot, so it must not be 0.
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

void CDrawRPriceTable::SetPanelData(RightPanelData* data) {
    // The pointer is not owned. The old object is left before the new one is joined, and
    // PanelDataGone clears the pointer without calling back.
    if (m_pData != nullptr) m_pData->RemoveClient(this);
    m_pData = data;
    if (m_pData == nullptr) return;
    m_pData->KeepPriceLevels();
    m_pData->AddClient(this);
}

const std::vector<CDrawRPriceTable::Level>& CDrawRPriceTable::GetLevels() const {
    // The empty list is static because the caller gets a reference, which must outlive the call.
    static const std::vector<Level> none;
    return m_pData != nullptr ? m_pData->GetPriceLevels().Levels() : none;
}

// Levels.

std::int32_t CDrawRPriceTable::PriceStep() const {
    if (m_nDecimals <= 0) return 1;
    // With a price unit of 1000 and 2 decimals a step is 1000 / 100 = 10 raw units. A unit finer
    // in decimals than in value, 100 with 3 decimals, would give 0 and is raised to 1.
    const int step = m_nPriceUnit / static_cast<int>(std::lround(std::pow(10.0, m_nDecimals)));
    return std::max(step, 1);
}

void CDrawRPriceTable::PriceLevelsChanged(CKxView* view) {
    (void)view;
    // Unit, decimals and reference must be current before UpdateRange, which measures deviations
    // from the reference and takes its smallest range from the price step.
    m_nPriceUnit = GetPriceUnit(&m_pStockInfo->code);
    m_nDecimals = GetRecordPriceDecimals(m_pStockInfo.get());
    m_nReference = m_pStockInfo->referencePrice;
    UpdateRange();
}

void CDrawRPriceTable::UpdateRange() {
    std::int32_t maxSell = INT_MIN, maxBuy = INT_MIN, minSell = INT_MAX, minBuy = INT_MAX;
    std::int64_t deviation = 0;
    const std::vector<Level>& levels = GetLevels();
    for (const Level& level : levels) {
        maxSell = std::max(maxSell, level.sell);
        maxBuy = std::max(maxBuy, level.buy);
        minSell = std::min(minSell, level.sell);
        minBuy = std::min(minBuy, level.buy);
        // The difference is taken in 64 bits because two 32-bit prices can lie further apart than
        // 32 bits hold.
        deviation = std::max<std::int64_t>(deviation, std::llabs(static_cast<std::int64_t>(level.price) - m_nReference));
    }
    // Without levels the extremes still hold their INT_MIN and INT_MAX start values, so 0 is
    // stored instead.
    m_nMaxVolume = levels.empty() ? 0 : std::max(maxSell, maxBuy);
    m_nMinVolume = levels.empty() ? 0 : std::min(minSell, minBuy);
    // The axis spans at least one price step per row. With 10 rows and a step of 10 the half range
    // is 50: a deviation of 30 becomes 50, one of 120 stays. The row count is that of the last
    // grid, 0 before the first.
    const std::int64_t halfRange = static_cast<std::int64_t>(m_nRows / 2) * PriceStep();
    m_nMaxDeviation = static_cast<std::int32_t>(std::min<std::int64_t>(std::max(deviation, halfRange), INT_MAX));
    RecalcGrid();
    Repaint(nullptr);
}

// Grid.

void CDrawRPriceTable::RecalcGrid() {
    // Yields count + 1 line positions spread over the whole length. A fixed count determines the
    // step, otherwise the step determines the count: length 100 and step 18 give 5 intervals,
    // stretched to 20 pixels each. A count of 0 yields no lines.
    const auto positions = [](int from, int length, int& step, int& count, bool fixed, bool upward) {
        if (fixed) {
            step = count > 0 ? length / count : 0;
        } else {
            count = step > 0 ? length / step : 0;
        }
        std::vector<int> lines;
        for (int i = 0; i <= count && count > 0; ++i) {
            // The last line is put on the far edge itself, free of rounding.
            const int offset = i == count ? length : static_cast<int>(std::lround(double(i) * length / count));
            lines.push_back(upward ? from - offset : from + offset);
        }
        return lines;
    };
    m_columnX = positions(m_rcPlot.left, m_rcPlot.Width(), m_nColumnStep, m_nColumns, m_bColumnsFixed, false);
    // Rows run upward, so index 0 is the bottom line and the lowest price; the price labels and
    // BarY count on this order.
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
    // Right and bottom are exclusive, hence the extra pixel.
    return CRect(point.x - kHandleHalf, point.y - kHandleHalf, point.x + kHandleHalf + 1, point.y + kHandleHalf + 1);
}

// Requests and answers.

std::string CDrawRPriceTable::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    (void)stocks;
    if (HasStyle(kStyleHistory)) {
        // The levels are cleared as soon as another day's ticks are asked for; the request for the
        // current day leaves them standing.
        if (m_pData != nullptr) m_pData->ClearPriceLevels();
        return rpanel::DayTicksRequest(requestIndex, m_requestKey, m_pStockInfo->code, rpanel::ShownDay(m_pView));
    }
    std::string request = StockRequestPacket(kPacketTicks, requestIndex, m_requestKey, m_pStockInfo->code, 1);
    if (m_pView != nullptr) m_pView->OnTableRequest();
    return request;
}

// Keys, wheel and clicks.

int CDrawRPriceTable::OnCursorKey(UINT key, int a, int b, CKxView* view) {
    // Is -1 without levels. Turning the cursor on takes at least two levels, hence the tests for
    // last > 0.
    const int last = static_cast<int>(GetLevels().size()) - 1;
    bool handled = true;
    switch (key) {
        case VK_ESCAPE:
            // Escape counts as handled only if it switched a cursor off; otherwise the base class
            // gets the key.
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
                // The cursor wraps at both ends: with 5 levels Up goes from 0 to 4 and Down from 4
                // to 0.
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
    // A delta of 240 makes two key steps. Less than 120 makes none and is not carried over to the
    // next call.
    for (int notch = std::abs(delta) / kWheelNotch; notch > 0; --notch) OnCursorKey(key, 0, 0, m_pView);
    return 1;
}

int CDrawRPriceTable::HitTestHandle(int x, int y, CKxView* view, int pressed, UINT flags) {
    // The base class's handles take precedence over selecting a level.
    if (const int handle = CKxDrawObj::HitTestHandle(x, y, view, pressed, flags); handle != 0) return handle;
    if (pressed == 0 || !m_rect.PtInRect(CPoint(x, y)) || GetLevels().size() < 2 || m_rcPlot.Height() <= 0) return 0;
    // Inverts the axis: with 9000 at the bottom, 11000 at the top and a plot 200 pixels high, a
    // point 50 above the bottom is 9500.
    const double price = m_nBottomPrice + double(m_rcPlot.bottom - y) / m_rcPlot.Height() * (m_nTopPrice - m_nBottomPrice);
    const std::vector<std::int32_t>& prices = m_barPrices;
    // The search expects the prices in descending order, as DrawBars recorded them. A point above
    // the highest selects nothing; one below the lowest keeps the last level chosen beforehand.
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
    // The cursor has moved, but no handle was hit, which is what the result reports.
    return 0;
}
