/*
 * Gives the detail page's tables their common ground: a private copy of the shown stock, the tick
 * requests for it, the reading of ticks and pushed records, and the filling of the visible page. A
 * derived grid turns answers into its own records and writes one of them per FillRow call, while
 * FillPage decides which rows are asked for. New data can either fill the page at once or set
 * m_refillPending, which the next OnPaint acts on. SetStockRecord has to find a stock first; until
 * then no request is built and no page is filled.
 */
#include "grid/CGridTableDetailBase.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "comm/CStockInfo.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/StockLookup.h"
#include "comm/TickRecord.h"
#include "foundation/CPublicData.h"
#include "frame/CKxChildFrame.h"
#include "grid/GridItem.h"
#include "grid/GridSetup.h"
#include "platform/afx/MessageMap.h"
#include "platform/net/CommEvent.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/win/VirtualKeys.h"
#include "shell/PageEntry.h"
#include "shell/PageTypeApi.h"
#include "views/CViewCutPage.h"

IMPLEMENT_DYNCREATE(CGridTableDetailBase, CKxGridTable)

BEGIN_MESSAGE_MAP(CGridTableDetailBase, CKxGridTable)
    ON_WM_CREATE()
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

// What Enter and F5 hand the double-click handler in place of mouse flags.
constexpr UINT kOpenKeyCode = 13;
// Window style ids that show two row blocks on split pages.
constexpr int kTwoBlockStyles = 0x84;
// On a split page, groups 1 to 20 qualify; group 0 and those above 20 do not.
constexpr int kLastPageGroup = 20;

bool SplitPageQualifies(const CKxChildFrame& frame) {
    const int type = frame.m_nPageType;
    if (type == kPageTypeSplit) {
        const int group = frame.GetPageEntry().group;
        return group >= 1 && group <= kLastPageGroup;
    }
    return type == kPageTypeMulti || type == -1;
}

}  // namespace

CGridTableDetailBase::CGridTableDetailBase(CWnd* owner) : m_owner(owner) { SetPaged(TRUE); }

CGridTableDetailBase::~CGridTableDetailBase() = default;

// OnGridCreated runs after the row blocks are chosen, so a derived grid can overrule the choice
// there, as CGridSpread does by setting one block.
int CGridTableDetailBase::OnCreate(LPCREATESTRUCT lpCreateStruct) {
    if (CKxGridTable::OnCreate(lpCreateStruct) == -1) return -1;
    SetRowBlocks(ChooseRowBlocks());
    OnGridCreated();
    return 0;
}

int CGridTableDetailBase::ChooseRowBlocks() const {
    const CKxChildFrame* frame = GetParentChildFrame();
    if (m_wantedRowBlocks <= 1 || frame == nullptr) return 1;
    if (frame->m_nPageType != kPageTypeSplit) return m_wantedRowBlocks;
    // A split page needs either a qualifying group or one of the display flags to show several
    // blocks. Other page types get the wanted number without this test.
    if (SplitPageQualifies(*frame) || GetPublicData()->TestDisplayFlags(kTwoBlockStyles) != 0) {
        return m_wantedRowBlocks;
    }
    return 1;
}

void CGridTableDetailBase::SetStockRecord(const PageInfo& record) {
    CKxGridTable::SetStockRecord(record);
    // The first stock found is kept for the life of the grid; later records reach the base class
    // but do not replace it. A failed lookup leaves m_stock null, so the next call tries again.
    if (m_stock != nullptr) return;
    const CStockInfo* found = FindStockByCode(&record.stockCode, TRUE);
    if (found == nullptr) return;
    // The grid owns a copy, so its code and reference price do not depend on how long the
    // looked-up record lives.
    m_stock = std::make_unique<CStockInfo>();
    m_stock->Copy(found);
}

WORD CGridTableDetailBase::MarketType() const { return m_stock != nullptr ? m_stock->code.marketType : WORD{0}; }

CGridTableDetailBase::RowFormat CGridTableDetailBase::CurrentRowFormat() const {
    RowFormat format;
    if (m_stock == nullptr) return format;
    format.priceUnit = GetPriceUnit(&m_stock->code);
    format.priceDecimals = GetPriceDecimals(&m_stock->code);
    format.previousClose = m_stock->referencePrice;
    return format;
}

void CGridTableDetailBase::ClearRow(int row) {
    for (int column = GetFixedColumnCount(); column < GetColumnCount(); ++column) {
        SetItemState(row, column, 0);
        SetItemText(row, column, "");
    }
}

void CGridTableDetailBase::RedrawPage(const PageEntry* page) {
    if (page == nullptr || m_stock == nullptr) return;
    // With m_fillOnPaint set, the work waits for OnPaint, and several redraws before it cost one
    // fill.
    if (m_fillOnPaint) {
        RefillPageOnPaint();
        return;
    }
    FillPage(*page);
}

void CGridTableDetailBase::FillPage(const PageEntry& entry) {
    const PageEntry* page = &entry;
    // Any fill meets a waiting request, so the flag is dropped here and not only in OnPaint.
    m_refillPending = false;
    // A page from data row 1 to 20 with one header row makes 21 rows; an empty one from 1 to 0
    // makes just the header.
    const int fixedRows = GetFixedRowCount();
    // An empty list's page ends before it starts; the header rows stay.
    if (!SetRowCount(std::max(page->last - page->first + 1, 0) + fixedRows)) return;
    // A focus cell outside the new rows moves to the first data cell, provided there is a data row
    // and a column to hold it.
    if (!IsValidCell(GetFocusCell().row, GetFocusCell().column) && page->first >= 0 &&
        GetRowCount() > fixedRows && GetColumnCount() > GetFixedColumnCount()) {
        SetFocusCell(fixedRows, GetFixedColumnCount());
    }
    // The price format is the same for every row of a stock, so it is looked up once for the page.
    const RowFormat format = CurrentRowFormat();
    const int focusRow = GetFocusCell().row;
    // Every row is written twice (emptied, filled): the page is painted
    // once, after.
    const CellPaintHold hold(*this);
    int dataRow = page->first;
    for (int row = fixedRows; row < GetRowCount() && dataRow <= page->last; ++row, ++dataRow) {
        // The row is cleared before the focus state is set, because clearing resets the state of
        // the cells as well. FillRow comes last and finds empty texts, so a column it leaves out
        // does not show an old value.
        ClearRow(row);
        if (row == focusRow) {
            for (int column = GetFixedColumnCount(); column < GetColumnCount(); ++column) {
                SetItemState(row, column, kFocusRowState);
            }
        }
        FillRow(row, dataRow, format);
    }
    ApplyColumnWidths();
}

int CGridTableDetailBase::FillRow(int, int, const RowFormat&) { return 0; }

// A derived grid orders its own records first and then calls this to show them, as
// CGridSpread::SortLevels does.
void CGridTableDetailBase::SortRecords(int) { RedrawPage(GetCurrentPageRange()); }

void CGridTableDetailBase::OnHeaderClick(GridCellId cell, int order) {
    if (!IsValidCell(cell.row, cell.column) || !CanSortColumn(cell.row, cell.column)) return;
    // The header's order must be taken before SortRecords runs, since the sort column is read back
    // from the grid here and the direction by the sorting itself. Records are sorted by field id,
    // so the sort does not depend on where the column stands.
    TakeHeaderOrder(cell.column, order);
    InvalidateGrid();
    if (const GridItem* item = GetColumnItem(GetSortColumn())) SortRecords(item->fieldId);
}

void CGridTableDetailBase::OnLButtonDblClk(UINT nFlags, CPoint point) {
    // Only the keys that stand in for a double click reach the table class. A real double click
    // goes past it to the grid control.
    if (nFlags == kOpenKeyCode) {
        CKxGridTable::OnLButtonDblClk(nFlags, point);
        return;
    }
    CKxGridCtrl::OnLButtonDblClk(nFlags, point);
}

void CGridTableDetailBase::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) {
    CViewCutPage* view = GetParentPageView();
    // Escape goes to the page view only while no column is sorted; otherwise the table class
    // handles the key.
    if (nChar == VK_ESCAPE && GetSortColumn() < 0 && view != nullptr) {
        view->OnEscape(1);
        return;
    }
    CKxGridTable::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CGridTableDetailBase::UpdateRowCount(int count) {
    GridSetup setup;
    setup.flags = 0x80000;
    setup.rowCount = count;
    // The header is given separately as the one fixed row; CGridSpread passes its number of levels
    // as the count.
    setup.fixedRowCount = 1;
    SetupGrid(setup);
}

void CGridTableDetailBase::AppendRecordRow() {
    if (AppendPagedRows(1)) return;
    // The row goes on the page shown only when that page is the last one.
    if (GetCurrentPage() != GetPageCount() - 1) return;
    RedrawPage(GetCurrentPageRange());
}

void CGridTableDetailBase::RefillPageOnPaint() {
    // A burst of pushes between two paints asks for one repaint and leads to one fill, however
    // many records changed.
    if (m_refillPending) return;
    m_refillPending = true;
    InvalidateGrid();
}

void CGridTableDetailBase::OnPaint() {
    // Refilled before the paint starts, so that what the refill invalidates
    // is painted now.
    const PageEntry* page = GetCurrentPageRange();
    // Without a page or a stock the request stays pending, so a later paint can still carry it
    // out.
    if (m_refillPending && page != nullptr && m_stock != nullptr) FillPage(*page);
    CKxGridTable::OnPaint();
}

bool CGridTableDetailBase::ReadTicks(const PacketReader& packet, std::size_t offset, int count,
                                     std::vector<TickRecord>& ticks) {
    ticks.clear();
    // The count comes from the packet, so it is checked against the packet's length before it
    // sizes the vector. The vector was emptied first, so a failed read hands back no old ticks.
    if (!packet.HoldsEntries(offset, count, TickRecord::kSize)) {
        packet.LogMalformed();
        return false;
    }
    // A day holds tens of thousands of ticks: copied as they lie, the
    // record being the packet's layout.
    static_assert(sizeof(TickRecord) == TickRecord::kSize && std::is_trivially_copyable_v<TickRecord>);
    // The copy is right only while the record in memory has exactly the layout of the packet; a
    // moved field or added padding stops the build here.
    static_assert(offsetof(TickRecord, second) == 3 && offsetof(TickRecord, price) == 4 &&
                  offsetof(TickRecord, extra) == 20);
    ticks.resize(static_cast<std::size_t>(count));
    packet.Copy(offset, ticks.data(), ticks.size() * TickRecord::kSize);
    return true;
}

bool CGridTableDetailBase::ReadBlockTicks(const PacketReader& answer, std::vector<TickRecord>& ticks) {
    const int entry = FindItemListEntry(answer, m_stock.get());
    if (entry < 0) return false;
    // The entry is counted from the end of the request header, so the header's size is added
    // before the block's own offsets.
    const std::size_t block = kRequestHeaderSize + static_cast<std::size_t>(entry);
    const int count = answer.Get<std::int32_t>(block + tickblocklayout::kCountAt);
    return count > 0 && ReadTicks(answer, block + tickblocklayout::kTicksAt, count, ticks);
}

bool CGridTableDetailBase::FindPushedRecord(const PacketReader& push, PacketReader& record) {
    const BYTE* found = nullptr;
    FindCodeInAnswer(push.Data(), static_cast<int>(push.Length()), m_stock.get(), found, nullptr);
    if (found == nullptr) return false;
    const auto offset = static_cast<std::size_t>(found - push.Data());
    // The slice begins at the stock's record, so callers read its fields from offset 0, but it
    // runs on to the end of the packet and may hold other stocks' records behind it.
    record = push.Slice(offset, push.Length() - offset);
    return true;
}

std::int32_t CGridTableDetailBase::PushedAsk(const PacketReader& record, WORD marketClass) {
    constexpr std::size_t kContractAsk = quotelayout::kBodyAt + offsetof(FuturesQuoteBody, ask);
    constexpr std::size_t kAsk = quotelayout::kAsksAt + offsetof(QuoteLevelRecord, price);
    // Futures and foreign quotes keep the ask in a body of their own; for the rest it is the price
    // of the first ask level.
    const bool contract = marketClass == kMarketClassFutures || marketClass == kMarketClassForeign;
    return record.Get<std::int32_t>(contract ? kContractAsk : kAsk);
}

std::string CGridTableDetailBase::BuildRequests(int requestIndex, int, StockRecordList* rowStocks,
                                                std::vector<std::string>* packets) {
    if (m_stock == nullptr) return std::string();
    if (rowStocks != nullptr) rowStocks->push_back(m_stock.get());
    // Hong Kong stocks need a second request for the minute pushes. It goes out through packets,
    // while the tick request is the return value in every market.
    if (MarketClass() == kMarketClassHongKong && packets != nullptr) {
        packets->push_back(TickRequest(kPacketMinutePush, requestIndex));
    }
    return TickRequest(kPacketTicks, requestIndex);
}

std::string CGridTableDetailBase::TickRequest(WORD type, int requestIndex) const {
    RequestHeader header;
    header.type = type;
    header.requestIndex = static_cast<BYTE>(requestIndex);
    header.key = GetRequestKey();
    // The caller must have checked m_stock. The code is sent twice, in the header and as the
    // single entry that the count of 1 announces.
    header.code = m_stock->code;
    header.count = 1;
    PacketWriter out(header);
    out.Put(m_stock->code);
    return out.Take();
}
