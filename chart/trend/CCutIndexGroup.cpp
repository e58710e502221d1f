/*
 * Runs a group of index minute charts, each with an optional volume chart, as one region. AddIndex
 * creates the figures, SetUpFigures fits them to their stocks once these are loaded, and
 * RequestData asks for the minute data. Answers and pushes come back through OnAnswer into an
 * index's series, and UpdateIndex then tells the figures that draw from it. The cross cursor and
 * the zoom level are shared by the group, with the first index setting the limits for both the
 * cursor keys and the reported units.
 */
#include "chart/trend/CCutIndexGroup.h"

#include <algorithm>

#include "chart/core/CChartPainter.h"
#include "chart/core/CKxView.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/RequestList.h"
#include "chart/core/StockRequestPacket.h"
#include "chart/core/TitleItem.h"
#include "chart/kline/ViewWindowDC.h"
#include "chart/figure/CAreaStatChart.h"
#include "chart/figure/CDrawHorzSplitter.h"
#include "chart/figure/CDrawVertSplitter.h"
#include "chart/trend/CDrawTMajorIndexTrend.h"
#include "chart/trend/CDrawTVolume.h"
#include "chart/trend/TrendUpdate.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "platform/core/CArchive.h"
#include "platform/base/ObjectIdTable.h"
#include "platform/net/CommEvent.h"
#include "platform/win/InputApi.h"
#include "platform/win/VirtualKeys.h"

namespace {

// Colour items of the titles.
constexpr int kGroupNameColour = 6;     // "名称文本"
constexpr int kGroupRiseColour = 9;     // "上涨"
constexpr int kGroupFallColour = 10;    // "下跌"
constexpr int kGroupFlatColour = 11;    // "平盘"
// Titles show index values in thousandths.
constexpr double kGroupTitleScale = 0.001;

// GetKeyState sets the top bit of its short while the key is down, which makes the result
// negative.
bool IsGroupKeyDown(int key) { return GetKeyState(key) < 0; }

}  // namespace

CCutIndexGroup::~CCutIndexGroup() {
    // The keys were registered in AddIndex and must leave the table with the group, or it would go
    // on naming figures that are gone.
    for (const auto& index : m_indices) plat::ObjectIdTable::Instance().Remove(index->key);
}

// The index lives on the heap behind a unique_ptr, so the series pointers given to the figures and
// the returned reference stay valid when m_indices grows.
CCutIndexGroup::Index& CCutIndexGroup::AddIndex(const RECT& indexMargins, DWORD indexFlags,
                                                const RECT* volumeMargins, DWORD volumeFlags, CKxView* view) {
    auto index = std::make_unique<Index>();
    const CRect none;
    index->figure = AttachFigure(std::make_unique<CDrawTMajorIndexTrend>(none, indexMargins, indexFlags), view);
    index->figure->SetTrendSeries(&index->series.Data());
    // This key travels in the index's requests and comes back in the answers, where OnIndexAnswer
    // looks for it.
    index->key = plat::ObjectIdTable::Instance().Add(index->figure);
    if (volumeMargins != nullptr) {
        index->volume = AttachFigure(std::make_unique<CDrawTVolume>(none, *volumeMargins, volumeFlags), view);
        // Price and volume figures read the same series, so one answer feeds both.
        index->volume->SetTrendSeries(&index->series.Data());
    }
    // The first index added becomes the current child, and its point level the zoom level that
    // StepZoom starts from.
    if (m_indices.empty()) {
        m_pCurrentChild = index->figure;
        m_nZoomLevel = index->figure->GetPointLevel();
    }
    m_indices.push_back(std::move(index));
    return *m_indices.back();
}

// The figures must already have their ids, as the bar refers to its neighbours by id. For a
// vertical bar, above and below stand for its two groups of items.
void CCutIndexGroup::AddSplitter(DWORD id, bool vertical, const std::vector<CKxBase*>& above,
                                 const std::vector<CKxBase*>& below, CKxView* view) {
    std::unique_ptr<CKxBase> bar;
    if (vertical) {
        bar = std::make_unique<CDrawVertSplitter>(CRect(), view, this);
    } else {
        bar = std::make_unique<CDrawHorzSplitter>(CRect(), view, this);
    }
    for (CKxBase* each : above) {
        if (vertical) {
            bar->AddItem(CDrawSplitterBar::IdItem(each->GetId()));
        } else {
            bar->AddAboveItem(CDrawSplitterBar::IdItem(each->GetId()));
        }
    }
    for (CKxBase* each : below) {
        if (vertical) {
            bar->AddSubItem(CDrawSplitterBar::IdItem(each->GetId()));
        } else {
            bar->AddBelowItem(CDrawSplitterBar::IdItem(each->GetId()));
        }
    }
    bar->RecalcLayout();
    // A vertical bar is dragged sideways, a horizontal one up and down.
    bar->SetFixedId(id, vertical ? kDragHorizontal : kDragVertical);
    // The child list holds a plain pointer and m_arrObjects the ownership, so the pointer is taken
    // before the move empties bar.
    m_arrChildren.push_back(bar.get());
    m_arrObjects.push_back(std::move(bar));
}

// The indices stay, with their stocks and series, but lose their figures. The pointers are cleared
// before the base class removes the objects, and the other methods check figure for null because
// of this state.
void CCutIndexGroup::RemoveAll() {
    for (const auto& index : m_indices) {
        index->figure = nullptr;
        index->volume = nullptr;
    }
    m_pCurrentChild = nullptr;
    m_arrChildren.clear();
    CCutBase::RemoveAll();
}

void CCutIndexGroup::SetUpFigures() {
    if (!m_bStocksLoaded) return;
    for (const auto& each : m_indices) {
        Index& index = *each;
        const CStockInfo& stock = index.stock;
        if (index.figure == nullptr) continue;
        index.figure->SetPeriod(GetPriceUnit(&stock.code), GetRecordPriceDecimals(&stock), FALSE);
        index.previousClose = stock.referencePrice;
        const SubMarketRecord* market = GetSubMarketInfo(stock.code.marketType);
        // An unknown market ends the set-up here, for the indices after this one as well.
        if (market == nullptr) return;
        // Both ends of the session count as points: 240 trading minutes give 241.
        const int points = market->tradeMinutes + 1;
        index.figure->SetDataCount(points);
        if (index.volume != nullptr) {
            index.volume->SetPeriod(1, 0, FALSE);
            index.volume->SetDataCount(points);
        }
        index.series.SetPointCount(points);
        // Runs after the point count and previous close are set, since the update carries the
        // filled count and that close. Starting at 0 covers the whole series.
        UpdateIndex(index, 0, {}, nullptr);
        index.figure->SetBase(index.previousClose);
    }
}

// The figure must not be null, which callers check first; the volume figure may be missing.
// firstChanged is the first point that differs, 0 for all of them.
void CCutIndexGroup::UpdateIndex(Index& index, int firstChanged,
                                 const CCutMajorIndexTrendSeries::PassedValues& values, CKxView* view) {
    const TrendUpdate update{index.series.GetFilledCount(), firstChanged, index.previousClose, values.above,
                             values.below, nullptr};
    index.figure->SeriesChanged(update, view);
    if (index.volume != nullptr) index.volume->SeriesChanged(update, view);
}

void CCutIndexGroup::PlaceSplitter(DWORD id, const CRect& rect, CKxView* view) {
    // A group without a splitter of this id is left alone.
    if (CKxBase* splitter = FindChild(id)) {
        splitter->SetRect(rect, view);
        splitter->RecalcLayout();
    }
}

std::string CCutIndexGroup::IndexRequest(const Index& index, int requestIndex) {
    return StockRequestPacket(kPacketIndexMinutes, requestIndex, index.key, index.stock.code, 1);
}

// Returns the first index's packet, or an empty string when there is nothing to ask for;
// AppendMoreRequests adds the others. The stock pointers point into the indices, so they hold only
// as long as the group does.
std::string CCutIndexGroup::BuildRequests(int requestIndex, std::vector<const CStockInfo*>* stocks) {
    if (!m_bStocksLoaded || m_indices.empty()) return {};
    if (stocks != nullptr) stocks->push_back(&m_indices.front()->stock);
    return IndexRequest(*m_indices.front(), requestIndex);
}

void CCutIndexGroup::AppendMoreRequests(int requestIndex, std::vector<std::string>* packets,
                                        std::vector<const CStockInfo*>* stocks) {
    if (!m_bStocksLoaded) return;
    // Starts at 1 because BuildRequests has already covered index 0.
    for (std::size_t i = 1; i < m_indices.size(); ++i) {
        if (packets != nullptr) packets->push_back(IndexRequest(*m_indices[i], requestIndex));
        if (stocks != nullptr) stocks->push_back(&m_indices[i]->stock);
    }
}

void CCutIndexGroup::CollectRequests(RequestList* list) {
    std::string first = BuildRequests(list->requestIndex, &list->codes);
    if (first.empty()) return;
    list->packets.push_back(std::move(first));
    AppendMoreRequests(list->requestIndex, &list->packets, &list->codes);
}

int CCutIndexGroup::RequestData() {
    if (m_pView == nullptr || !m_bStocksLoaded) return 0;
    RequestList list;
    // One request index serves the packets of the whole group; the keys tell their answers apart.
    list.requestIndex = NextRequestIndex(1);
    CollectRequests(&list);
    list.flags = 1;
    SendRequestPackets(list);
    return 1;
}

void CCutIndexGroup::OnAnswer(const PacketReader& packet, CKxView* view) {
    if (packet.Type() == kPacketCodeList) {
        OnPush(packet, view);
    } else if (packet.Type() == kPacketIndexMinutes) {
        OnIndexAnswer(packet, view);
    } else {
        return;
    }
    // Runs for both handled packet types, even when no index took anything from the packet.
    OnCompileUpdate(view, 0, 0);
}

void CCutIndexGroup::OnPush(const PacketReader& packet, CKxView* view) {
    if (packet.Get<std::int32_t>(quotelayout::kPushCountAt) <= 0) return;
    for (const auto& each : m_indices) {
        Index& index = *each;
        // A push only extends a series that already has points, so it is ignored until the minute
        // answer has filled the series.
        if (index.series.GetFilledCount() <= 0 || index.figure == nullptr) continue;
        PacketReader record(nullptr, 0);
        // One push can carry records for several indices, so a missing record moves on to the next
        // index instead of ending the loop.
        if (FindStockRecordVar(packet, &record, &index.stock) < 0) continue;
        CCutMajorIndexTrendSeries::PassedValues values;
        int firstChanged = 0;
        if (!index.series.ApplyPush(record, index.previousClose, &values, &firstChanged)) continue;
        UpdateIndex(index, firstChanged, values, view);
    }
}

void CCutIndexGroup::OnIndexAnswer(const PacketReader& packet, CKxView* view) {
    for (const auto& each : m_indices) {
        Index& index = *each;
        // The key belongs to the figure and stays the same when its stock changes, so the code is
        // compared too; a late answer for the former stock is dropped.
        if (packet.Key() != index.key || !(packet.Code() == index.stock.code) || index.figure == nullptr) continue;
        CCutMajorIndexTrendSeries::PassedValues values;
        if (!index.series.ApplyIntradayAnswer(packet, index.previousClose, &values)) return;
        TakeAnswerUnits(index);
        UpdateIndex(index, 0, values, view);
        // An answer belongs to a single index, so the search ends here.
        return;
    }
}

void CCutIndexGroup::MoveCrossCursor(int minute, CKxView* view) {
    if (minute == m_nCursorPoint) return;
    if (view == nullptr) view = m_pView;
    ViewWindowDC dc(view);
    m_nCursorPoint = minute;
    // A negative minute means no cursor: the position is stored, but the figures are not told.
    if (minute < 0) return;
    for (const auto& index : m_indices) {
        if (index->figure != nullptr) index->figure->SetCursorBar(minute, view, dc.Get());
    }
}

// Works out where a key would put the cursor without moving it. False means the key is not used
// here, and OnCursorKey passes it to the base class.
bool CCutIndexGroup::CursorKeyPoint(UINT key, int* point) const {
    const CDrawTMajorIndexTrend* first = m_indices.empty() ? nullptr : m_indices.front()->figure;
    if (first == nullptr) return false;
    const int c = m_nCursorPoint;
    const int d = first->GetFirstBar();
    const int shown = first->GetShownCount();
    const int end = first->GetEndIndex();
    const int filled = m_indices.front()->series.GetFilledCount();
    const bool ctrl = IsGroupKeyDown(VK_CONTROL);
    switch (key) {
    // With Ctrl the jump goes to the last filled point, otherwise to the last one in view, never
    // beyond the filled points.
    case VK_END: *point = ctrl ? filled - 1 : std::min(end - 1, filled - 1); return true;
    case VK_HOME: *point = ctrl ? 0 : d; return true;
    // Ctrl moves by a quarter of the shown points: with 240 shown, from 100 to 40. From 50 the
    // result would be -10, which becomes 0 if the view is scrolled, while a view already at the
    // first point refuses the key.
    case VK_LEFT:
        *point = ctrl ? c - shown / 4 : c - 1;
        if (*point >= 0) return true;
        if (d == 0) return false;
        *point = 0;
        return true;
    case VK_RIGHT: *point = std::min(ctrl ? c + shown / 4 : c + 1, filled - 1); return true;
    default: return false;
    }
}

int CCutIndexGroup::OnCursorKey(UINT key, int a, int b, CKxView* view) {
    if (CKxDrawObj* child = CurrentChild()) {
        // A non-zero answer from the current child ends the handling, so the group sees just the
        // keys the child leaves.
        if (const int answer = child->OnCursorKey(key, a, b, view)) return answer;
    }
    if (key == VK_ESCAPE) {
        MoveCrossCursor(-1, view);
        return 0;
    }
    int point = -1;
    if (!CursorKeyPoint(key, &point)) return CCutBase::OnCursorKey(key, a, b, view);
    // CursorKeyPoint returned true, so a first index with a figure exists. Its first bar is
    // compared before and after the move, because a scrolled chart needs the whole region
    // repainted.
    const int firstBar = m_indices.front()->figure->GetFirstBar();
    MoveCrossCursor(point, view);
    if (m_indices.front()->figure->GetFirstBar() != firstBar) RepaintRegion(view);
    return 1;
}

int CCutIndexGroup::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    (void)repeat, (void)flags;
    if (key == VK_UP || key == VK_DOWN) StepZoom(key == VK_UP ? 1 : -1);
    return 0;
}

// The painter tells which index's title is wanted; without a match nothing is drawn and 0 is
// returned.
int CCutIndexGroup::DrawTrendTitle(CChartPainter* painter) {
    const auto found = std::ranges::find_if(
        m_indices, [painter](const auto& index) { return index->figure != nullptr && index->figure->GetPainter() == painter; });
    if (found == m_indices.end() || painter == nullptr) return 0;
    Index& index = **found;
    const CString name = index.stock.GetName();
    std::vector<TitleItem> items{{name, 0.0, CChartPainter::ItemColor(kGroupNameColour)}};
    const int filled = index.series.GetFilledCount();
    // Without points the title is the name alone. A last value of 3050120 against a previous close
    // of 3040000 adds 3050.12 and the change 10.12, both in the rise colour.
    if (filled >= 1) {
        const std::int32_t last = index.series.PointAt(filled - 1).price;
        const int colour = last > index.previousClose   ? kGroupRiseColour
                           : last == index.previousClose ? kGroupFlatColour
                                                         : kGroupFallColour;
        items.push_back({"", last * kGroupTitleScale, CChartPainter::ItemColor(colour), 2});
        items.push_back({"", (last - index.previousClose) * kGroupTitleScale, CChartPainter::ItemColor(colour), 2,
                         TitleItem::kSignMark});
    }
    // The pointers are taken once items is complete, since a later push_back could move its
    // elements.
    std::vector<const TitleItem*> list;
    for (const TitleItem& item : items) list.push_back(&item);
    return painter->DrawTitleItemArray(list);
}

// Either pointer may be null, and without a first figure the caller's values stay untouched.
void CCutIndexGroup::GetBarUnits(int* divisor, int* decimals) const {
    const CDrawTMajorIndexTrend* first = m_indices.empty() ? nullptr : m_indices.front()->figure;
    if (first == nullptr) return;
    if (divisor != nullptr) *divisor = first->GetUnit();
    if (decimals != nullptr) *decimals = first->GetDecimals();
}

void CCutIndexGroup::SerializeStocks(CArchive& ar) {
    // No count goes into the archive, so loading needs the same indices, added in the same order
    // as when storing.
    for (const auto& index : m_indices) index->stock.Serialize(ar);
}
