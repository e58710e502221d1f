// The intraday region's overlays: other stocks dropped on the page, drawn
// over the price figure on the percent scale they share with it, each
// asking for its own minutes with a key of its own, filled by its answer
// and moved by the quote pushes of its stock.

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/ChartRequestRecords.h"
#include "chart/core/RegionParts.h"
#include "chart/core/StockRequestPacket.h"
#include "chart/trend/CCutStockTrend.h"
#include "chart/trend/CDrawTOverlayTrend.h"
#include "chart/trend/TrendAxisApi.h"
#include "chart/trend/TrendLineStrategy.h"
#include "chart/trend/TrendUpdate.h"
#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/StockLookup.h"
#include "formula/CZelMainLink.h"
#include "foundation/CPublicData.h"
#include "foundation/ColorItem.h"
#include "platform/afx/CWinApp.h"
#include "platform/afx/CWnd.h"
#include "platform/afx/MessageBoxApi.h"
#include "platform/base/ByteReader.h"
#include "platform/base/ObjectIdTable.h"

namespace {

constexpr char kOverlayLimitText[] = "超出最大叠加支数，不能再叠加！";
constexpr char kOverlayLimitCaption[] = "叠加提示";
// Overlay k takes the indicator line colour k + 7.
constexpr int kOverlayColourBase = 7;
// The popup of an overlay's title item, and the width the item is taken
// to have: the height of a name.
constexpr int kOverlayMenu = 26081;
constexpr int kOverlayTitleItemWidth = 14;
// The view's notice of a stock dropped on the page.
constexpr int kDroppedStockNotice = 13;
// The overlay answer (0x0302) lies as the minute answer (trendlayout's).
constexpr int kOverlayItemsAt = trendlayout::kMinutesAt;
constexpr int kOverlayItemSize = trendlayout::kMinuteSize;

// The returned pointer is stored in a figure's m_pColour and outlives this call, so the fallback
// is static. It steps in when the palette has no entry for index + 7.
const ColorItem* OverlayColour(int index) {
    static const ColorItem fallback(0x00FFFF, 0, 1);
    const ColorItem* colour = GetPublicData()->GetIndicatorLineColor(index + kOverlayColourBase);
    return colour != nullptr ? colour : &fallback;
}

// Adding 0.5 before the cast rounds a positive quotient to the nearest unit: 4010 over a volume of
// 4 is 1002.5 and gives 1003. The volume must not be zero; both callers test the cumulative volume
// first.
std::int32_t RoundedOverlayAverage(double amount, double volume) {
    return static_cast<std::int32_t>(amount / volume + 0.5);
}

}  // namespace

// A match needs both the code text kept in the entry and the code of the figure's own stock
// record. A null stock matches nothing, and an overlay whose figure has no stock is passed over.
CDrawTOverlayTrend* CCutStockTrend::FindOverlay(const CStockInfo* stock) const {
    if (stock == nullptr) return nullptr;
    const CString code = StockInfo::GetCodeText(*stock);
    for (const Overlay& overlay : m_overlays) {
        if (overlay.code == code && overlay.figure->GetStockInfo() != nullptr &&
            overlay.figure->GetStockInfo()->code == stock->code) {
            return overlay.figure;
        }
    }
    return nullptr;
}

// Returns the figure for the stock, either the one already there or a new one, so adding the same
// stock twice is harmless to callers. Null means that the stock was null, was the region's own, or
// found no place left.
CDrawTOverlayTrend* CCutStockTrend::AddOverlay(const CStockInfo* stock, CKxView* view) {
    const CStockInfo* own = GetStockInfo();
    if (stock == nullptr || (own != nullptr && SameStockRecord(*own, *stock))) return nullptr;
    if (CDrawTOverlayTrend* existing = FindOverlay(stock)) return existing;
    // The companion keeps its place among the three.
    const bool companion = m_pCompanion != nullptr && m_pCompanion->code == stock->code;
    // A parked companion holds one of the three places. With it parked, a third stock is refused
    // once two overlays are shown, while the companion itself skips this test and can take the
    // reserved place.
    if (!companion && GetOverlayCount() >= kMaxOverlays - (m_pCompanion != nullptr ? 1 : 0)) {
        CWnd* main = AfxGetMainWnd();
        ::MessageBox(main != nullptr ? main->m_hWnd : HWND(), kOverlayLimitText, kOverlayLimitCaption,
                     MB_OK | MB_ICONWARNING);
        return nullptr;
    }
    if (view == nullptr) view = GetView();
    // Axis request 1 is made when an overlay comes; the removal methods make request 0 once the
    // last one has gone. The two have to stay paired.
    SetTrendAxisMode(&m_dAxisRange, &m_nAxisMode, 1);
    auto figure = std::make_unique<CDrawTOverlayTrend>(CRect(), CRect(0, 0, m_nInset, 0), 0);
    // m_arrFigures takes ownership below, while m_arrChildren and m_overlays hold only this raw
    // pointer. DestroyOverlay and its callers therefore have to clear all three.
    CDrawTOverlayTrend* raw = figure.get();
    raw->SetParent(this);
    m_arrChildren.push_back(raw);
    m_arrFigures.push_back(std::move(figure));
    ChangeFlags(raw, RegionParts::kSetFlags, CChartPainter::kRightTexts);
    raw->AddStyle(CKxBase::kStyleOverlay);
    raw->SetStockInfo(stock);
    raw->m_strName = stock->GetName();
    // The count is read before the entry joins m_overlays, so it is the new overlay's zero-based
    // index: the first one gets index 0 and line colour 7. Pushing the entry earlier would shift
    // both number and colour by one.
    raw->m_nIndex = static_cast<std::int16_t>(GetOverlayCount());
    raw->m_pColour = OverlayColour(GetOverlayCount());
    raw->SetPeriod(static_cast<int>(GetPriceUnit(&stock->code)), GetRecordPriceDecimals(stock), FALSE);
    raw->SetDataCount(m_nSlotCount);
    if (view != nullptr) AddFigure(raw);
    // The id from the object table becomes the overlay's request key. AppendOverlayRequests sends
    // it and OnOverlayAnswer finds the overlay by it, so it has to stay the same for the life of
    // the entry.
    m_overlays.push_back({StockInfo::GetCodeText(*stock), raw, plat::ObjectIdTable::Instance().Add(raw)});
    if (m_pPrice != nullptr) raw->MoveTo(m_pPrice->GetRect());
    m_nDisplayPage = -1;
    ShowFromStart(0, view);
    return raw;
}

// Frees everything about an overlay except its entry in m_overlays, which the caller erases
// afterwards. The id, the view and the child list let go of the figure first, because erasing it
// from m_arrFigures destroys it.
void CCutStockTrend::DestroyOverlay(const Overlay& overlay) {
    plat::ObjectIdTable::Instance().Remove(overlay.key);
    if (m_pView != nullptr) m_pView->RemoveObject(overlay.figure);
    std::erase(m_arrChildren, overlay.figure);
    std::erase_if(m_arrFigures, [&overlay](const auto& figure) { return figure.get() == overlay.figure; });
}

// Closes the gaps a removal leaves, so that index and colour again follow the position in
// m_overlays. If the first of three goes, the other two move from colours 8 and 9 to 7 and 8.
void CCutStockTrend::NumberOverlays() {
    for (std::size_t k = 0; k < m_overlays.size(); ++k) {
        CDrawTOverlayTrend* figure = m_overlays[k].figure;
        figure->m_nIndex = static_cast<std::int16_t>(k);
        figure->m_pColour = OverlayColour(static_cast<int>(k));
    }
}

// Removes all overlays or just the selected ones, according to which; request asks for fresh data
// afterwards, though not in the tick or multi-day styles.
void CCutStockTrend::RemoveOverlays(int which, BOOL request) {
    CKxView* view = GetView();
    if (view != nullptr) view->GetSelection().clear();
    // Removing everything also gives up the parked companion, which frees the place AddOverlay
    // reserves for it.
    if (which == kRemoveAllOverlays) m_pCompanion = nullptr;
    // The axis request is made even with nothing to remove, but the region is neither repainted
    // nor asked for data.
    if (m_overlays.empty()) {
        SetTrendAxisMode(&m_dAxisRange, &m_nAxisMode, 0);
        return;
    }
    // The predicate does the destroying as well as the choosing. That works because erase_if tests
    // each entry once and the entry is still intact while DestroyOverlay reads it.
    std::erase_if(m_overlays, [&](const Overlay& overlay) {
        if (which != kRemoveAllOverlays && !(which == kRemoveSelectedOverlay && overlay.figure->IsSelected())) {
            return false;
        }
        // The cursor bar is reset while the figure still exists; DestroyOverlay on the next line
        // frees it.
        if (which != kRemoveAllOverlays) overlay.figure->SetCursorBar(-1, nullptr, nullptr);
        DestroyOverlay(overlay);
        return true;
    });
    NumberOverlays();
    if (m_overlays.empty()) SetTrendAxisMode(&m_dAxisRange, &m_nAxisMode, 0);
    RepaintRegion(view);
    if (request && !HasStyle(kStyleTick | kStyleMultiDay)) RequestData();
}

// Does for one stock what RemoveOverlays does for a selection, without touching the view's
// selection or the companion. A stock that is not overlaid changes nothing.
void CCutStockTrend::RemoveOverlay(const CStockInfo* stock, BOOL request) {
    CDrawTOverlayTrend* figure = FindOverlay(stock);
    if (figure == nullptr) return;
    const auto found = std::ranges::find(m_overlays, figure, &Overlay::figure);
    figure->SetCursorBar(-1, nullptr, nullptr);
    // DestroyOverlay reads the entry through a reference, so the entry may be erased only after it
    // returns.
    DestroyOverlay(*found);
    m_overlays.erase(found);
    NumberOverlays();
    if (m_overlays.empty()) SetTrendAxisMode(&m_dAxisRange, &m_nAxisMode, 0);
    RepaintRegion(GetView());
    if (request && !HasStyle(kStyleTick | kStyleMultiDay)) RequestData();
}

// Parks a shown overlay: its stock is remembered in m_pCompanion and its figure removed without a
// data request. RestoreCompanion brings it back later. A stock that is not an overlay is ignored.
void CCutStockTrend::SetCompanion(const CStockInfo* stock) {
    if (FindOverlay(stock) == nullptr) return;
    // m_pCompanion is a borrowed pointer, so the record found by FindStockInfo is preferred and
    // the caller's own pointer is taken only when the lookup yields none.
    const CStockInfo* listed = MainData() != nullptr ? FindStockInfo(&stock->code) : nullptr;
    m_pCompanion = listed != nullptr ? listed : stock;
    RemoveOverlay(stock, FALSE);
}

void CCutStockTrend::RestoreCompanion() {
    if (m_pCompanion == nullptr) return;
    // The region's own stock may be the companion: it does not count.
    std::unique_ptr<CStockInfo> own = std::move(m_pStockInfo);
    // AddOverlay must still see m_pCompanion set, since that is what lets the stock into its
    // reserved place. The pointer is cleared only afterwards, whether or not the overlay was
    // added.
    CKxView* view = GetView();
    CDrawTOverlayTrend* added = AddOverlay(m_pCompanion, view);
    // The own stock returns before any exit below, so the region is never left without it.
    m_pStockInfo = std::move(own);
    m_pCompanion = nullptr;
    if (added == nullptr || view == nullptr) return;
    view->GetSelection().clear();
    AttachToView(view, FALSE);
}

// Overlays are drawn over the price figure, so they have to be given the same rectangle whenever
// it moves.
void CCutStockTrend::MoveOverlays(const RECT& rect) {
    for (const Overlay& overlay : m_overlays) overlay.figure->MoveTo(rect);
}

// A dropped stock takes the same path as a drop made directly on the region. A code of -1, a null
// record or a notice of another kind goes to the base class.
int CCutStockTrend::OnViewNotification(WPARAM code, LPARAM data) {
    const auto* notice = reinterpret_cast<const ViewNoticeRecord*>(data);
    if (code == static_cast<WPARAM>(-1) || notice == nullptr || notice->kind != kDroppedStockNotice) {
        return CCutBase::OnViewNotification(code, data);
    }
    return OnDrop(kDropStock, nullptr, reinterpret_cast<LPARAM>(notice->stock));
}

// Returns 1 when the point lies on an overlay's title item and the view was asked for the popup,
// otherwise 0.
int CCutStockTrend::OnContextMenu(int x, int y) {
    CKxView* view = GetView();
    if (view == nullptr || m_pHotFigure == nullptr || GetStockInfo() == nullptr || m_overlays.empty() ||
        HasStyle(kStyleHistory | kStyleSmallPanel | kStyleMultiDay)) {
        return 0;
    }
    // Overlay k of n owns the k-th of the last n name-high items of the
    // title line.
    const int n = GetOverlayCount();
    for (int k = 0; k < n; ++k) {
        // With a title width of 100 and three overlays the items start at 58, 72 and 86. On a
        // narrow title the start can turn negative, and the next line clamps it to 0 before
        // packing it into the low word.
        const int left = m_nTitleWidth - kOverlayTitleItemWidth * (n - k);
        if (GetOverlay(k)->HitTestTitle(MAKELONG(std::max(left, 0), kOverlayTitleItemWidth), x, y) == 0) continue;
        ChartMenuRequest at{x, y};
        view->OnObjectRequest(kOverlayMenu, &at);
        return 1;
    }
    return 0;
}

// Appends to both lists in step, so a packet and its stock share an index. An overlay without a
// stock adds to neither.
void CCutStockTrend::AppendOverlayRequests(BYTE index, std::vector<std::string>& packets,
                                           std::vector<const CStockInfo*>& stocks) {
    for (const Overlay& overlay : m_overlays) {
        CStockInfo* stock = overlay.figure->GetStockInfo();
        if (stock == nullptr) continue;
        packets.push_back(StockRequestPacket(kPacketOverlayMinutes, index, overlay.key, stock->code, 1));
        stocks.push_back(stock);
    }
}

// The key picks the overlay and the stock is then checked as well. False means the packet was not
// used, and TakePushedAnswer goes on to its next test.
bool CCutStockTrend::OnOverlayAnswer(const PacketReader& packet, CKxView* view) {
    if (m_overlays.empty() || packet.Type() != kPacketOverlayMinutes) return false;
    const auto found = std::ranges::find(m_overlays, packet.Key(), &Overlay::key);
    if (found == m_overlays.end() || !IsAnswerForStock(packet, found->figure->GetStockInfo())) return false;
    OnOverlayMinutes(*found->figure, packet, view);
    return true;
}

// Record k and bit k of found belong to overlay k; the caller has already dropped the bit and the
// record of the region's own stock.
void CCutStockTrend::TakeOverlayQuotes(std::span<const PacketReader> records, unsigned found, CKxView* view) {
    if (MainData() == nullptr) return;
    const std::size_t n = std::min(records.size(), m_overlays.size());
    for (std::size_t k = 0; k < n; ++k) {
        CDrawTOverlayTrend& overlay = *m_overlays[k].figure;
        // The first overlay without minutes or without a quote ends it.
        if (overlay.m_data.minutes.empty() || (found & (1u << k)) == 0) break;
        OnOverlayQuote(overlay, records[k], view);
    }
}

// Rebuilds the overlay's series from a complete answer; nothing of the old minutes survives.
void CCutStockTrend::OnOverlayMinutes(CDrawTOverlayTrend& overlay, const PacketReader& packet, CKxView* view) {
    const CStockInfo* stock = overlay.GetStockInfo();
    const int asked = packet.Count();
    const int length = static_cast<int>(packet.Length());
    const int held = length > kOverlayItemsAt ? (length - kOverlayItemsAt) / kOverlayItemSize : 0;
    // The smallest of three limits: the count the packet states, the items its length can hold and
    // the slots of the page. A packet stating 241 items but holding 100 is read to 100, and a
    // negative count reads none.
    const int count = std::min({std::max(asked, 0), held, m_nSlotCount});
    overlay.FreeSeries();
    TrendSeries& data = overlay.m_data;
    // The arrays cover the whole page, not just the received minutes, so OnOverlayQuote can open
    // later slots without resizing.
    data.minutes.assign(static_cast<std::size_t>(m_nSlotCount), TrendPoint());
    data.volumes.assign(static_cast<std::size_t>(m_nSlotCount), 0);
    data.averages.assign(static_cast<std::size_t>(m_nSlotCount), 0);
    const auto bodyValue = [&packet](std::size_t inBody) {
        return packet.Get<std::int32_t>(trendlayout::kMinuteQuoteBodyAt + inBody);
    };
    const std::int32_t reference = bodyValue(offsetof(StockQuoteBody, open));
    // This price stands in for a first minute without a trade and for averages before any volume.
    const std::int32_t fallback = reference >= 1 ? reference : stock->referencePrice;
    std::uint32_t cumulative = 0;
    double amount = 0.0;
    plat::ByteReader items = packet.StreamFrom(kOverlayItemsAt);
    for (int k = 0; k < count; ++k) {
        const auto at = static_cast<std::size_t>(k);
        const std::int32_t price = items.I32();
        const std::uint32_t total = items.U32();
        // A lower cumulative volume is a correction, no trade.
        const std::uint32_t volume = total > cumulative ? total - cumulative : 0;
        if (total != 0) cumulative = std::max(cumulative, total);
        if (volume != 0 || price != 0) {
            data.minutes[at].price = price;
        } else if (k == 0) {
            data.minutes[at].price = fallback;
        } else {
            data.minutes[at] = data.minutes[at - 1];
        }
        data.volumes[at] = static_cast<std::int32_t>(volume);
        // The average is weighted by volume: 100 at 1000 and then 300 at 1020 make an amount of
        // 406000 over 400, which is 1015.
        amount += static_cast<double>(volume) * data.minutes[at].price;
        data.averages[at] = cumulative != 0 ? RoundedOverlayAverage(amount, cumulative) : fallback;
    }
    overlay.m_nReceived = count;
    // The unsigned total is kept in a signed field; OnOverlayQuote casts it back before it
    // subtracts.
    overlay.m_nCumVolume = static_cast<std::int32_t>(cumulative);
    overlay.m_dCumAmount = amount;
    const TrendUpdate update{count,
                             0,
                             fallback,
                             bodyValue(offsetof(StockQuoteBody, high)),
                             bodyValue(offsetof(StockQuoteBody, low)),
                             &TrendLineStrategy::PriceWithAverage()};
    overlay.SeriesChanged(update, &m_dAxisRange, view);
    RepaintRegion(view);
}

// Applies one live quote to an overlay. It needs a first answer, since the gap filling copies from
// the slot before and nothing is received until then.
void CCutStockTrend::OnOverlayQuote(CDrawTOverlayTrend& overlay, const PacketReader& quote, CKxView* view) {
    const int minute = quote.Get<std::uint16_t>(quotelayout::kMinuteAt);
    TrendSeries& data = overlay.m_data;
    const int slots = std::min(m_nSlotCount, static_cast<int>(data.minutes.size()));
    const int received = overlay.m_nReceived;
    if (minute >= slots || received <= 0) return;
    const std::int32_t previousClose = overlay.GetStockInfo()->referencePrice;
    // A quote for the last minute or an earlier one corrects the last received slot; older slots
    // are not reopened.
    int slot = received - 1;
    if (minute >= received) {
        // The minutes of the gap repeat the last one without volume.
        for (int k = received; k <= minute; ++k) {
            const auto at = static_cast<std::size_t>(k);
            data.minutes[at] = data.minutes[at - 1];
            data.volumes[at] = 0;
            data.averages[at] = data.averages[at - 1];
        }
        slot = minute;
        overlay.m_nReceived = minute + 1;
    }
    const auto at = static_cast<std::size_t>(slot);
    const auto last = quote.Get<std::int32_t>(quotelayout::kLastAt);
    // A last price of zero keeps the price the slot already has.
    if (last != 0) data.minutes[at].price = last;
    const auto total = quote.Get<std::uint32_t>(quotelayout::kVolumeAt);
    // The subtraction is unsigned, so totals beyond the signed range still give the right
    // difference. A total lower than the one held gives a negative increment, which takes volume
    // and amount back out.
    const auto increment = static_cast<std::int32_t>(total - static_cast<std::uint32_t>(overlay.m_nCumVolume));
    overlay.m_dCumAmount += static_cast<double>(data.minutes[at].price) * increment;
    overlay.m_nCumVolume = static_cast<std::int32_t>(total);
    data.volumes[at] += increment;
    data.averages[at] = overlay.m_nCumVolume != 0
                            ? RoundedOverlayAverage(overlay.m_dCumAmount, static_cast<std::uint32_t>(overlay.m_nCumVolume))
                            : previousClose;
    // The redraw starts at the last slot held before the quote, because that slot may have been
    // corrected; a gap begins right after it.
    const TrendUpdate update{overlay.m_nReceived, std::max(received - 1, 0), previousClose,
                             quote.Get<std::int32_t>(quotelayout::kHighAt), quote.Get<std::int32_t>(quotelayout::kLowAt),
                             &TrendLineStrategy::PriceWithAverage()};
    overlay.SeriesChanged(update, &m_dAxisRange, view);
}
