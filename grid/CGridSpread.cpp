/*
 * Turns a stock's trades into one row per traded price, with the volume, its share of the day and
 * the part on each side of the quote, those two drawn as bars. OnAnswer sorts the packets: a tick
 * answer rebuilds the levels, a minute push adds ticks to them, and a code list is searched for
 * one quote record that goes to OnPushRecord. AddTicks leaves running totals behind from which
 * OnPushRecord works out what a push adds. Each level lives once in a deque, while the price index
 * and the rows hold pointers to it. FillRow writes the volumes as texts in lots, and DrawCellItem
 * reads those texts back to size the bars.
 */
#include "grid/CGridSpread.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "comm/CStockInfo.h"
#include "foundation/CPublicData.h"
#include "grid/GridCell.h"
#include "grid/GridItem.h"
#include "grid/GridPaintApi.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/TradeSideApi.h"
#include "foundation/RunLog.h"
#include "foundation/ValueText.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/net/CommEvent.h"

IMPLEMENT_DYNCREATE(CGridSpread, CGridTableDetailBase)

namespace {

// The five ids must stay consecutive, with the price lowest and the outer volume highest:
// CanDragHeader recognises the table's own columns by that range alone.
constexpr WORD kSpreadPriceField = 11066;
constexpr WORD kSpreadVolumeField = 11067;
constexpr WORD kSpreadInnerField = 11068;
constexpr WORD kSpreadShareField = 11069;
constexpr WORD kSpreadOuterField = 11070;

constexpr int kDefaultMinuteCount = 240;
constexpr int kBarInset = 3;
constexpr double kBarShare = 0.7;
constexpr COLORREF kBarBottomColour = 0x000080;
constexpr unsigned kSpreadStyleBits = CKxGridCtrl::kCanDraw | CKxGridCtrl::kStretchColumns;
// A grid showing a past day takes no Hong Kong tick answers.
constexpr unsigned kPastDayFlag = 0x800000;
// The line number the run log gives a level that could not be allocated.
constexpr int kLevelAllocationLine = 378;

// Received volumes may sum past 32 bits: a level's sums saturate.
void AddSaturated(std::int32_t& sum, std::int64_t added) {
    // The addition is done in 64 bits and clamped before it is narrowed. A sum of 2147483600 with
    // 100 added stays at 2147483647 instead of wrapping to a negative volume.
    sum = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum + added, std::numeric_limits<std::int32_t>::min(),
                                                             std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

CGridSpread::CGridSpread(CWnd* owner) : CGridTableDetailBase(owner) {}

CGridSpread::~CGridSpread() = default;

void CGridSpread::OnGridCreated() {
    SetRowBlocks(1);
    ModifyGridFlags(kSpreadStyleBits, FALSE);
}

// The bar columns are fitted after the base class has handled the new size, since their width
// comes from the client area.
void CGridSpread::OnSize(UINT nType, int cx, int cy) {
    CGridTableDetailBase::OnSize(nType, cx, cy);
    FitBarColumns();
}

int CGridSpread::CanDragHeader(int row, int column) {
    const GridItem* item = GetColumnItem(column);
    const WORD field = item != nullptr ? item->fieldId : WORD{0};
    return field >= kSpreadPriceField && field <= kSpreadOuterField ? 0 : CGridTableDetailBase::CanDragHeader(row, column);
}

void CGridSpread::DrawGrid(CDC* dc, int xOffset, int block) {
    CGridTableDetailBase::DrawGrid(dc, xOffset, block);
    const int outer = GetColumnIndexByField(kSpreadOuterField);
    const int inner = GetColumnIndexByField(kSpreadInnerField);
    CPoint outerAt;
    CPoint innerAt;
    // The two lines replace missing vertical grid lines, so nothing is added when the grid draws
    // its own. Both columns must exist and give an origin, or neither line is drawn.
    if ((GetGridFlags() & kVertLines) != 0 || outer < 0 || inner < 0 || !GetCellOrigin(0, outer, outerAt) ||
        !GetCellOrigin(0, inner, innerAt)) {
        return;
    }
    CRect grid;
    GetGridRect(grid);
    const int top = GetFixedRowHeight();
    gridpaint::LinePens pens;
    CPen* previous = dc->GetCurrentPen();
    gridpaint::DrawVertLine(dc, pens.horz, xOffset + outerAt.x, top, grid.bottom);
    gridpaint::DrawVertLine(dc, pens.horz, xOffset + innerAt.x + GetColumnWidth(inner), top, grid.bottom);
    // The earlier pen goes back while the local pens still exist, so the device context does not
    // keep a pen that is destroyed on return.
    dc->SelectObject(previous);
}

void CGridSpread::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    // The order of this list is the order on screen. The outer column stands directly left of the
    // inner one, so the bars of DrawCellItem start at their common edge and grow away from each
    // other.
    for (WORD field : {kSpreadPriceField, kSpreadVolumeField, kSpreadShareField, kSpreadOuterField, kSpreadInnerField}) {
        AddFieldColumn(field);
    }
    CKxGridTable::OnColumnsChanged(scheme);
}

void CGridSpread::OnAnswer(const PacketReader& answer) {
    if (!TakesAnswer() || MarketClass() == kMarketClassForex) return;
    std::vector<TickRecord> ticks;
    if (answer.Type() == kPacketCodeList) {
        PacketReader record(nullptr, 0);
        // Hong Kong stocks skip this path because their new trades come as minute pushes, which
        // BuildRequests asks for separately. No repaint is requested here, as OnPushRecord
        // arranges its own.
        if (MarketClass() != kMarketClassHongKong && FindPushedRecord(answer, record)) OnPushRecord(record);
        return;
    } else if (!IsAnswerForCode(answer, GetCurrentStock()) || !IsMyAnswer(answer)) {
        return;
    } else if (answer.Type() == kPacketMinutePush) {
        if ((GetGridFlags() & kPastDayFlag) != 0) return;
        if (ReadBlockTicks(answer, ticks)) AddTicks(ticks);
    } else if (answer.Type() == kPacketTicks) {
        const int count = answer.Get<std::int32_t>(16);
        // The old levels are cleared only after the new ticks have been read, so an empty or
        // malformed answer leaves the table as it was.
        if (count < 1 || !ReadTicks(answer, kRequestHeaderSize, count, ticks)) return;
        ClearLevels();
        AddTicks(ticks);
        FitBarColumns();
    }
    InvalidateGrid();
}

// The price index and the rows point into m_store, so all of them have to be emptied together. New
// rows follow the price index again, whatever column they were sorted by before.
void CGridSpread::ClearLevels() {
    m_store.clear();
    m_byPrice.clear();
    m_prices.clear();
    m_rows.clear();
    m_rowsByPrice = true;
    m_volumeSum = 0;
    m_quoteVolume = 0;
}

const CGridSpread::PriceLevel* CGridSpread::FindLevel(std::int32_t price) const {
    // The cast is sound because LevelOf changes nothing when add is false.
    return const_cast<CGridSpread*>(this)->LevelOf(price, false);
}

// The halving step picks its half without a branch: a run of pushes at
// scattered prices would mispredict every other step of a branching
// search, which costs more than the whole update.
std::size_t CGridSpread::PricePosition(std::int32_t price) const {
    if (m_prices.empty()) return 0;
    // The prices run downwards, and base stays on the first price or on one above the price
    // sought. With 1030, 1020, 1010, 1000 and 1010 sought, the first step compares 1010 and stays,
    // the second compares 1020 and moves to it, and the last line adds one to give position 2.
    const std::int32_t* base = m_prices.data();
    for (std::size_t length = m_prices.size(); length > 1;) {
        const std::size_t half = length / 2;
        base = base[half] > price ? base + half : base;
        length -= half;
    }
    // The one price left is still to be compared: a price above all others gives position 0, one
    // below all others gives the size of the index.
    return static_cast<std::size_t>(base - m_prices.data()) + (*base > price ? 1 : 0);
}

CGridSpread::PriceLevel* CGridSpread::LevelOf(std::int32_t price, bool add) {
    const std::size_t position = PricePosition(price);
    const auto found = m_prices.begin() + static_cast<std::ptrdiff_t>(position);
    if (found != m_prices.end() && *found == price) return m_byPrice[position];
    if (!add) return nullptr;
    // Adding at the end of a deque leaves its existing elements where they are, so the pointers
    // held by the index and the rows stay valid.
    PriceLevel* level = &m_store.emplace_back();
    level->price = price;
    // m_prices and m_byPrice must take the new level at the same position, since a position found
    // in one is used in the other.
    m_prices.insert(found, price);
    m_byPrice.insert(m_byPrice.begin() + position, level);
    // Rows sorted by another column take a new price at their end.
    if (m_rowsByPrice) {
        m_rows.insert(m_rows.begin() + position, level);
    } else {
        m_rows.push_back(level);
    }
    return level;
}

void CGridSpread::Classify(PriceLevel& level, std::int64_t volume, std::int32_t price, std::int32_t bid,
                           std::int32_t ask) {
    // A cumulative total that went backwards counts as no trade here. The outer side gets whatever
    // the inner side does not, so the two additions always make up the share, also where a trade
    // is split.
    const auto share = static_cast<std::int32_t>(std::max<std::int64_t>(volume, 0));
    const std::int64_t inner = InnerShareOf(price, bid, ask, share);
    AddSaturated(level.innerVolume, inner);
    AddSaturated(level.outerVolume, share - inner);
}

void CGridSpread::AddTicks(const std::vector<TickRecord>& ticks) {
    const SubMarketRecord* market = GetSubMarketInfo(MarketType());
    // From the last minute index on, a price change counts even without new volume. With 241
    // trading minutes that is index 240 and later.
    const int minuteCount = market != nullptr ? GetTradingMinuteCount(MarketType()) - 1 : kDefaultMinuteCount;
    const bool perTick = MarketClass() == kMarketClassHongKong || MarketClass() == kMarketClassForeign;
    // With room for a level per tick in the indexes, only the level's own
    // storage can fail below, and a failure leaves the indexes whole.
    if (!ReserveLevels(m_prices.size() + ticks.size())) return;
    TickRecord previous;
    m_previousCumulative = 0;
    for (const TickRecord& tick : ticks) {
        // A tick without a price is passed over before the running totals move, so with cumulative
        // volumes its trades are counted at the next priced tick.
        if (tick.price == 0) continue;
        // In these markets a tick's volume is taken as its own and not as a running total, so
        // nothing may be subtracted from it.
        if (perTick) {
            previous.volume = 0;
            m_previousCumulative = 0;
        }
        const bool used = tick.volume != previous.volume ||
                          (tick.minuteIndex >= minuteCount && tick.price != previous.price);
        if (!used) continue;
        // Elsewhere the volumes are cumulative: totals of 100 and then 250 add 100 to the first
        // tick's level and 150 to the second's.
        const std::int64_t added = static_cast<std::int64_t>(tick.volume) - m_previousCumulative;
        PriceLevel* level = nullptr;
        try {
            level = LevelOf(tick.price, true);
        } catch (const std::bad_alloc&) {
            LogLevelAllocationFailure();
            break;
        }
        AddSaturated(level->volume, added);
        m_volumeSum += added;
        Classify(*level, static_cast<std::int64_t>(tick.volume) - previous.volume, tick.price, tick.bid, tick.ask);
        // With cumulative volumes, the totals left by the last tick are where the next push
        // carries on, so trades in this answer are not counted again.
        previous = tick;
        m_quoteVolume = tick.volume;
        m_lastTotalVolume = m_previousCumulative = tick.volume;
    }
    // This runs after an early break as well, so the levels made before the memory ran out still
    // get their rows.
    UpdateRowCount(static_cast<int>(m_rows.size()));
}

bool CGridSpread::ReserveLevels(std::size_t count) {
    // The smallest of the three capacities decides, as a new level needs a place in each vector.
    // With room for 100 and 101 wanted, 200 are reserved. If a later reservation fails, the
    // vectors keep their contents and the caller adds nothing.
    const std::size_t room = std::min({m_prices.capacity(), m_byPrice.capacity(), m_rows.capacity()});
    if (count <= room) return true;
    // At least doubled: a run of one-trade answers copies the indexes
    // rarely.
    count = std::max(count, 2 * room);
    try {
        m_prices.reserve(count);
        m_byPrice.reserve(count);
        m_rows.reserve(count);
    } catch (const std::bad_alloc&) {
        LogLevelAllocationFailure();
        return false;
    }
    return true;
}

void CGridSpread::LogLevelAllocationFailure() {
    WriteErrorLine("Oriel", "GridSpread", kLevelAllocationLine, "malloc memory fail...");
}

void CGridSpread::OnPushRecord(const PacketReader& record) {
    const auto last = record.Get<std::int32_t>(kPushPrice);
    const auto total = record.Get<std::uint32_t>(kPushVolume);
    // The push carries the day's total, so the trade is its difference from the last total. Both
    // are widened first, because an unsigned subtraction would wrap when the total falls.
    const std::int64_t added = static_cast<std::int64_t>(total) - m_previousCumulative;
    const std::size_t levels = m_byPrice.size();
    // A price without a level gets one only when at least one unit was traded. Otherwise the push
    // is dropped with the running totals unchanged, so a mere repeat of the quote makes no empty
    // row.
    PriceLevel* level = LevelOf(last, added >= 1);
    if (level == nullptr) return;
    AddSaturated(level->volume, added);
    m_volumeSum += added;
    const auto marketType = record.Get<WORD>(0);
    // Index quotes carry no bid and ask to classify a trade by.
    if (!IsIndexCodeType(marketType)) {
        // The side is worked out from the volume since the last classified quote, which is kept
        // apart from the cumulative total because index quotes leave it alone.
        Classify(*level, static_cast<std::int64_t>(total) - m_quoteVolume, last, record.Get<std::int32_t>(kPushBid),
                 PushedAsk(record, MarketClassOf(marketType)));
        m_quoteVolume = total;
    }
    m_previousCumulative = m_lastTotalVolume = total;
    // A new price changes the number of rows and so perhaps the pages. A price already listed only
    // needs its page filled again at the next paint.
    if (m_byPrice.size() > levels) {
        AppendRecordRow();
    } else {
        RefillPageOnPaint();
    }
}

int CGridSpread::FillRow(int row, int dataRow, const RowFormat& format) {
    // Data rows are counted with the header: with one fixed row, data row 1 shows m_rows[0].
    const int index = dataRow - GetFixedRowCount();
    const CStockInfo* stock = GetCurrentStock();
    if (stock == nullptr || index < 0 || index >= static_cast<int>(m_rows.size())) return 0;
    const PriceLevel& level = *m_rows[static_cast<std::size_t>(index)];
    // The lot is held at 1 or more because it serves as a divisor. ScaleOfBars must use the same
    // lot, since the texts written here are measured against its range.
    const int lot = std::max(GetDefaultLotSize(stock->code.marketType, 0), 1);
    PutCell(row, kSpreadPriceField,
            FormatIntText(level.price, format.previousClose, format.priceUnit,
                          static_cast<short>(format.priceDecimals), 0));
    PutCell(row, kSpreadVolumeField, FormatIntText(level.volume, 0, lot, 0, kValueTextNoPlus));
    CString share;
    // A level with 250 out of a sum of 1000 reads 25.00; without any volume the share is 0.
    share.Format("%4.2f  ", m_volumeSum > 0 ? level.volume * 100.0 / static_cast<double>(m_volumeSum) : 0.0);
    PutCell(row, kSpreadShareField, share);
    PutCell(row, kSpreadOuterField, FormatIntText(level.outerVolume, 0, lot, 0, kValueTextNoPlus));
    PutCell(row, kSpreadInnerField, FormatIntText(level.innerVolume, 0, lot, 0, kValueTextNoPlus));
    return 1;
}

void CGridSpread::SortLevels(int fieldId) {
    const double total = m_lastTotalVolume;
    const auto key = [fieldId, total](const PriceLevel* level) -> double {
        switch (fieldId) {
        case kSpreadPriceField: return level->price;
        case kSpreadVolumeField: return level->volume;
        case kSpreadInnerField: return level->innerVolume;
        case kSpreadOuterField: return level->outerVolume;
        case kSpreadShareField: return total > 0 ? level->volume * 100.0 / total : 0;
        default: return 0;
        }
    };
    // Only m_rows is reordered. m_byPrice and m_prices must keep their falling order, because
    // PricePosition searches by it.
    SortByKey(m_rows, key);
    // Sort order 0 on the price column matches the price index, so LevelOf may insert a new row at
    // the index position. After any other sort it appends the row instead.
    m_rowsByPrice = fieldId == kSpreadPriceField && GetSortOrder() == 0;
    CGridTableDetailBase::SortRecords(fieldId);
}

void CGridSpread::FitBarColumns() {
    const int outer = GetColumnIndexByField(kSpreadOuterField);
    const int inner = GetColumnIndexByField(kSpreadInnerField);
    if (outer < 0 || inner < 0 || m_hWnd == nullptr) return;
    CRect client;
    GetClientRect(&client);
    int others = 0;
    for (int column = 0; column < GetColumnCount(); ++column) {
        if (column != outer && column != inner) others += GetColumnWidth(column);
    }
    // With a client width of 400 and 180 taken by the other columns, each bar column gets (400 -
    // 180 - 2) / 2 = 109. A window too narrow for them gives 0, not a negative width.
    const int share = std::max((client.Width() - others - 2) / 2, 0);
    SetColumnWidth(outer, share);
    SetColumnWidth(inner, share);
    UpdateScrollBars();
    InvalidateGrid();
}

CGridSpread::BarScale CGridSpread::ScaleOfBars() const {
    BarScale scale;
    if (m_byPrice.empty() || GetCurrentStock() == nullptr) return scale;
    // Starting all four at zero keeps zero inside the range, so a bar's length stands for the
    // volume itself and not for its distance from the smallest level.
    std::int32_t innerLow = 0;
    std::int32_t innerHigh = 0;
    std::int32_t outerLow = 0;
    std::int32_t outerHigh = 0;
    for (const PriceLevel* level : m_byPrice) {
        innerLow = std::min(innerLow, level->innerVolume);
        innerHigh = std::max(innerHigh, level->innerVolume);
        outerLow = std::min(outerLow, level->outerVolume);
        outerHigh = std::max(outerHigh, level->outerVolume);
    }
    // The ranges of 32-bit volumes need 33 bits.
    const bool inner = std::int64_t{innerHigh} - innerLow >= std::int64_t{outerHigh} - outerLow;
    const double lot = std::max(GetDefaultLotSize(MarketType(), 0), 1);
    // Both columns use the one wider range, which makes their bars comparable. With highs of 5000
    // inner and 8000 outer and a lot of 100, the scale runs from 0 to 80.
    scale.low = (inner ? innerLow : outerLow) / lot;
    scale.high = (inner ? innerHigh : outerHigh) / lot;
    return scale;
}

int CGridSpread::DrawCellItem(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind,
                              GridItem* columnItem, int* format, CFont* font, CFont* linkFont, GridItem& item,
                              const GridFlash* flash) {
    const WORD field = columnItem != nullptr ? columnItem->fieldId : WORD{0};
    const bool outer = field == kSpreadOuterField;
    // The header, the printed table and the other columns are drawn by the base class; only data
    // cells of the two bar columns go on below.
    if (row < GetFixedRowCount() || dc->IsPrinting() || (!outer && field != kSpreadInnerField)) {
        // The volumes at a price read in the total volume's colour.
        const COLORREF volume = gridpaint::ItemColor(gridpaint::kTotalVolume);
        if (row >= GetFixedRowCount() && (field == kSpreadVolumeField || field == kSpreadShareField)) {
            item.textColor = &volume;
        }
        return CGridTableDetailBase::DrawCellItem(dc, row, column, rect, erase, kind, columnItem, format, font,
                                                  linkFont, item, flash);
    }
    const bool highlighted = (item.state & GridCell::kRowHighlighted) != 0;
    if (highlighted || erase) {
        dc->FillSolidRect(&rect, gridpaint::ItemColor(highlighted ? gridpaint::kHighlightBack : gridpaint::kBackground));
    }
    CRect inside = rect;
    inside.DeflateRect(kBarInset, kBarInset);
    // A cell 106 wide leaves 100 inside the insets, of which the number gets 30, at the left for
    // the outer column and at the right for the inner one.
    const int numberWidth = static_cast<int>(inside.Width() * (1 - kBarShare));
    const COLORREF colour = gridpaint::ItemColor(outer ? gridpaint::kRise : gridpaint::kFall);
    CRect number = inside;
    if (outer) {
        number.right = number.left + numberWidth;
    } else {
        number.left = number.right - numberWidth;
    }
    gridpaint::FontScope scope(*dc, font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(colour);
    dc->DrawText(item.text, &number, DT_SINGLELINE | DT_VCENTER | (outer ? DT_LEFT : DT_RIGHT));
    const BarScale scale = ScaleOfBars();
    const double value = std::abs(std::atof(item.text));
    // The number is already drawn at this point. An empty scale would divide by zero below, and a
    // value above the scale would run past its room, so both go without a bar.
    if (item.text.IsEmpty() || item.text == GetEmptyValueText() || scale.high <= scale.low || value > scale.high) {
        return 1;
    }
    const double ratio = (value - scale.low) / (scale.high - scale.low);
    const double room = rect.Width() * kBarShare - (outer ? 2 * kBarInset : 0);
    // On a scale of 0 to 80, a value of 40 has the ratio 0.5. In an outer cell 106 wide the room
    // is 74.2 - 6 = 68.2, which makes the bar 34 long.
    const int length = static_cast<int>(room * ratio);
    if (length <= 0) return 1;
    CRect bar = inside;
    if (outer) {
        bar.left = rect.right - kBarInset - length;
        bar.right = rect.right - kBarInset;
    } else {
        bar.left = rect.left + kBarInset;
        bar.right = bar.left + length;
    }
    CPublicData::DrawGradientBox(dc, bar.left, bar.top, bar.right, bar.bottom, 0, kBarBottomColour, colour);
    return 1;
}
