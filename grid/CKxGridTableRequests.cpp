/*
 * Asks the server for the table's values and hands the packets over in one RequestList.
 * SendRequests and RequestNow draw a request index, BuildRequests chooses between quotes for the
 * visible rows and a sort request, and SendTableRequests notes whether the page is a sorted one.
 * The sort column steers that choice, and BuildRequests may clear it on the way, so it is read
 * again afterwards. The main packet comes back as a string, empty when there is nothing to ask,
 * while side packets go into a vector.
 */
#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "chart/core/RequestDispatchApi.h"
#include "chart/core/RequestList.h"
#include "comm/CStockInfo.h"
#include "comm/FieldIds.h"
#include "comm/FinanceData.h"
#include "comm/MarketAttributes.h"
#include "comm/InfoPacketLayout.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/QuoteFields.h"
#include "comm/RequestIndexApi.h"
#include "comm/ServerKinds.h"
#include "disk/info/InfoRequestApi.h"
#include "frame/CKxChildFrame.h"
#include "grid/CKxGridTable.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "shell/PageTypeApi.h"

// The request cycle: quote requests for the rows on screen, report sort
// requests for a sort the server makes, and the report's information
// request.

namespace {

constexpr std::int16_t kRequestOption = 6;
constexpr WORD kListScope = 0x0800;
constexpr WORD kBlockScope = 0x0400;  // not a packet type
constexpr WORD kNoScope = 0xFFFF;
constexpr int kTurnoverField = 10122;
constexpr int kPriceEarningsField = 10124;
constexpr int kSentAsPreviousClose = 10126;
constexpr int kPreviousCloseField = 10059;
// The five server kinds of a list of several markets, in request order.
constexpr std::array<int, 5> kListServerKinds = {1, 2, 4, 5, 6};
constexpr int kCorrelationServerKind = 6;

// Fields a local sort orders without the server.
bool IsLocalSortField(int field) {
    return (field >= 11151 && field <= 11159) || (field >= 11172 && field <= 11199) || field == 10047 ||
           field == 10058;
}

bool CarriesStockFloats(int field) { return field == kTurnoverField || field == kPriceEarningsField; }

RequestHeader GridRequestHeader(WORD type, int requestIndex, DWORD key, std::size_t count) {
    RequestHeader header;
    header.type = type;
    header.requestIndex = static_cast<BYTE>(requestIndex);
    header.key = key;
    header.count = static_cast<std::int16_t>(count);
    header.option = kRequestOption;
    return header;
}

// A quote request for the stocks (a null one an entry of zeros), named by
// its only stock, with option 0.
PacketWriter QuoteRequest(const StockRecordList& stocks, int requestIndex, DWORD key, StockRecordList* requested) {
    RequestHeader header = GridRequestHeader(kPacketQuotes, requestIndex, key, stocks.size());
    header.option = 0;
    if (stocks.size() == 1 && stocks.front() != nullptr) header.code = stocks.front()->code;
    PacketWriter packet(header);
    for (const CStockInfo* stock : stocks) {
        packet.Put(stock != nullptr ? stock->code : StockCode());
        // Null entries keep their place in the packet but are left out of requested: two stocks
        // and a null give three entries and two requested stocks.
        if (stock != nullptr && requested != nullptr) requested->push_back(stock);
    }
    return packet;
}

// The record of the pseudo code whose answer carries the correlation
// values; one for the program, as the row lists do not own their records.
CStockInfo* CorrelationRecord() {
    static CStockInfo record;
    record.code.marketType = 0x5C00;
    record.code.SetCode("XGX");
    return &record;
}

// The float a sort by turnover or price earnings carries for a stock.
float StockSortFloat(const CStockInfo* stock, int field) {
    // A null stock or one without a finance record yields 0, as does a missing value, so the float
    // array keeps one slot per stock. Earnings are scaled by 1000: 0.25 is sent as 250.
    const FinanceRecord* finance = stock ? FindFinanceRecord(&stock->code) : nullptr;
    if (finance == nullptr) return 0;
    const double value = field == kTurnoverField ? GetCirculatingShares(finance->values, &stock->code)
                                                 : GetQuoteFieldValue(finance->values, kFieldEarningsPerShare) * 1000;
    return value == kMissingValue || value == 0 ? 0.0F : static_cast<float>(value);
}

}  // namespace

std::string CKxGridTable::BuildQuoteRequest(const StockRecordList& stocks, int requestIndex, DWORD key,
                                            StockRecordList* requested) {
    if (stocks.empty()) return std::string();
    return QuoteRequest(stocks, requestIndex, key, requested).Take();
}

// The four arguments have no effect: what is asked for follows from the visible rows, the sort
// column and the current page. Unlike RequestNow, this also asks for the information index.
void CKxGridTable::SendRequests(int first, int last, int flag, int extra) {
    (void)first, (void)last, (void)flag, (void)extra;
    const int index = NextRequestIndex(1);
    RequestList list;
    list.requestIndex = index;
    std::string packet = BuildRequests(index, 0, nullptr, &list.packets);
    if (!packet.empty()) list.packets.insert(list.packets.begin(), std::move(packet));
    PageFrame* frame = GetActiveChildFrame();
    if (frame == nullptr || list.packets.empty()) return;
    // The page's whole push list: a unit that pages keeps the others'.
    if (auto* page = dynamic_cast<CKxChildFrame*>(frame)) list.codes = page->MainLink().PushStocks(index);
    // Read after BuildRequests, which drops the sort column when there is no page or no scope; the
    // flag then says unsorted.
    list.flags = GetColumnItem(GetSortColumn()) != nullptr ? 2 : 1;
    SendTableRequests(list);
}

void CKxGridTable::SendTableRequests(RequestList& list) {
    m_sortedPageIndex = GetColumnItem(GetSortColumn()) != nullptr ? list.requestIndex : -1;
    SendRequestPackets(list);
}

void CKxGridTable::SetReportParam(LPARAM value) {
    m_reportParam = value;
    SetTitle(GetTitle());
    SendRequests(-1, -1, 1, 0);
}

// Leaves the information request out. When nothing could be built, fallback hands over to
// SendRequests; BuildRequests has by then cleared a sort it found no page or scope for, so that
// second attempt is an unsorted one.
void CKxGridTable::RequestNow(int column, int unused, BOOL fallback) {
    (void)column, (void)unused;
    const int index = NextRequestIndex(1);
    RequestList list;
    list.requestIndex = index;
    std::string packet = BuildRequests(index, -1, nullptr, &list.packets);
    if (!packet.empty()) list.packets.insert(list.packets.begin(), std::move(packet));
    if (list.packets.empty()) {
        if (fallback) SendRequests(-1, -1, 1, 0);
        return;
    }
    if (GetActiveChildFrame() == nullptr) return;
    list.flags = 2;
    SendTableRequests(list);
}

// Without a sort column this asks for quotes of the visible rows. A local sort field orders the
// list here and then asks for quotes too; for other fields the server is asked to sort. If
// rowStocks is given, it receives the stocks the request concerns.
std::string CKxGridTable::BuildRequests(int requestIndex, int info, StockRecordList* rowStocks,
                                        std::vector<std::string>* packets) {
    if (info != -1 && packets != nullptr) {
        int length = 0;
        const std::string request = BuildInfoRequest(nullptr, static_cast<BYTE>(requestIndex), &length, kPacketInfoIndex,
                                                     "%s报表资讯路径", m_requestKey, nullptr, "", "", "infopath.ini");
        // The three fields are patched inside the first request block, so a request too short to
        // hold that block up to its path entry is left out; the main packet is built regardless.
        if (request.size() >= infolayout::kRequestBlockOffset + infolayout::kBlockPathEntry) {
            // The whole index (no content range), of path type 1.
            PacketWriter index;
            index.Bytes(request);
            index.Put(infolayout::kRequestBlockOffset + infolayout::kBlockContentStart, DWORD{0});
            index.Put(infolayout::kRequestBlockOffset + infolayout::kBlockContentEnd, DWORD{0});
            index.Put(infolayout::kRequestBlockOffset + infolayout::kBlockPathType, DWORD{1});
            packets->push_back(index.Take());
        }
    }
    const GridItem* sortItem = GetColumnItem(GetSortColumn());
    if (sortItem == nullptr) return BuildPageQuoteRequest(requestIndex, rowStocks, packets);
    const int field = sortItem->fieldId;
    const PageEntry* page = GetCurrentPageRange();
    if (page == nullptr) {
        SetSortColumn(-1);
        InvalidateGrid();
        return std::string();
    }
    if (IsLocalSortField(field)) {
        RowStockList sorted = m_rowStocks.Stocks();
        GetLocalSortCache().SortStocks(&sorted, field, GetSortOrder());
        m_rowStocks.Assign(std::move(sorted));
        RedrawPage(page);
        const int sortColumn = GetSortColumn();
        // The recursive call must see no sort column, or it would land in this branch again
        // without end. Info is -1 there because the information packet has been dealt with above.
        // The column is put back so that the callers still mark the page as sorted.
        SetSortColumn(-1);
        std::string packet = BuildRequests(requestIndex, -1, rowStocks, packets);
        SetSortColumn(sortColumn);
        return packet;
    }
    int count = 0;
    WORD scope = kNoScope;
    if (!GetSortRequestScope(m_report, static_cast<WORD>(field), count, scope)) {
        SetSortColumn(-1);
        InvalidateGrid();
        return std::string();
    }
    std::string packet = BuildSortRequest(requestIndex, field, scope, count, rowStocks == nullptr);
    if (rowStocks != nullptr) AppendVisibleRowStocks(*rowStocks);
    return packet;
}

// Needs a current page range, which BuildRequests checks before calling, as the range is read here
// without a test. Floats go along only for the turnover and price earnings fields, and only when
// BuildRequests was not given a list to collect row stocks in.
std::string CKxGridTable::BuildSortRequest(int requestIndex, int field, WORD scope, int count, bool withFloats) const {
    const PageEntry* page = GetCurrentPageRange();
    const int fixedRows = GetFixedRowCount();
    const int listed = scope == kListScope ? count : 0;
    const bool floats = withFloats && CarriesStockFloats(field) && count > 0;
    // A block scope carries a zero word and the block's name; the floats
    // (one spare) follow the codes, or the name.
    const std::size_t codesEnd = sortedreportlayout::kCodesAt + sizeof(StockCode) * static_cast<std::size_t>(listed);
    const std::size_t floatsStart =
        scope == kBlockScope ? sortedreportlayout::kBlockNameAt + PageInfo::kTextLength : codesEnd;
    const std::size_t floatCount = floats ? static_cast<std::size_t>(count) + 1 : 0;
    const std::size_t written = floatsStart + sizeof(float) * floatCount;
    constexpr std::size_t kUnit = kRequestUnitSize;
    // The header counts units of kRequestUnitSize, not stocks. Ten listed codes without floats
    // make 10 + 3 = 13 units; with floats, eleven of them take 44 bytes, rounded up to whole
    // units, on top. The max below raises the number if the written bytes need more, so that the
    // final padding reaches past the data.
    std::size_t units = static_cast<std::size_t>(listed > 0 ? listed + 3 : 3) + (sizeof(float) * floatCount + kUnit - 1) / kUnit;
    units = std::max(units, (written - kPayloadAt + kUnit - 1) / kUnit);
    std::vector<const CStockInfo*> stocks;
    for (int k = fixedRows; k < m_rowStocks.Count(); ++k) stocks.push_back(m_rowStocks.At(k));

    RequestHeader header = GridRequestHeader(kPacketSortedReport, requestIndex, m_requestKey, units);
    if (scope == kBlockScope) header.route = static_cast<BYTE>((m_report.pageWord & 3) | 4);
    if (listed > 0 && !stocks.empty() && stocks.front() != nullptr) header.code = stocks.front()->code;
    SortedReportRequest asked{};
    asked.selector = scope;
    // Sent without the fixed rows: with one fixed row, a page that starts at list index 21 goes
    // out as 20.
    asked.first = static_cast<std::int16_t>(page->first - fixedRows);
    // A paged grid asks for a full page, so 20 rows in 2 blocks ask for 40 even where the last
    // page is shorter. Otherwise the length of the page range counts.
    asked.rows = static_cast<std::int16_t>(IsPaged() && GetRowsPerBlock() > 0 ? GetRowsPerBlock() * std::max(GetRowBlocks(), 1)
                                                                               : page->last - page->first + 1);
    // Sort order 0 stands for descending, so the flag is the inverse of the stored order.
    asked.descending = GetSortOrder() == 0 ? 1 : 0;
    asked.field = field == kSentAsPreviousClose ? kPreviousCloseField : field;
    asked.listed = static_cast<std::int16_t>(scope == kListScope || CarriesStockFloats(field) ? count : 0);
    PacketWriter packet(header);
    packet.Put(sortedreportlayout::kRequestAt, asked);
    if (scope == kBlockScope) packet.Bytes(sortedreportlayout::kBlockNameAt, std::string_view(m_report.text, PageInfo::kTextLength));
    for (int k = 0; k < listed && k < static_cast<int>(stocks.size()); ++k) {
        const CStockInfo* stock = stocks[static_cast<std::size_t>(k)];
        if (stock != nullptr) packet.Put(sortedreportlayout::kCodesAt + sizeof(StockCode) * static_cast<std::size_t>(k), stock->code);
    }
    for (int k = 0; floats && k < count && k < static_cast<int>(stocks.size()); ++k) {
        packet.Put(floatsStart + sizeof(float) * static_cast<std::size_t>(k), StockSortFloat(stocks[static_cast<std::size_t>(k)], field));
    }
    packet.PadTo(kPayloadAt + kUnit * units);
    return packet.Take();
}

void CKxGridTable::AppendVisibleRowStocks(StockRecordList& stocks) const {
    const GridCellRange visible = GetVisibleCellRange();
    for (int row = std::max(visible.minRow, GetFixedRowCount()); row <= visible.maxRow; ++row) {
        if (const CStockInfo* stock = GetRowStock(row)) stocks.push_back(stock);
    }
}

// On a page that starts at list index 21, with one fixed row, row 3 gives 21 + 3 - 1 = 23. Without
// paging the row number is the list index itself, since the list keeps slots for the fixed rows.
CStockInfo* CKxGridTable::GetListStockOfRow(int row) const {
    const PageEntry* page = IsPaged() ? GetCurrentPageRange() : nullptr;
    const int fixedRows = GetFixedRowCount();
    if (row < fixedRows) return nullptr;
    return GetRowStockAt(page ? page->first + row - fixedRows : row);
}

// With one fixed row and rows 1 to 20 visible, count is 20 and entries has 21 places, the first of
// them null. The header counts these 21; the zero entry put at the end comes on top. The count is
// cut to the rows the grid has before it is multiplied by the row blocks.
std::string CKxGridTable::BuildPageQuoteRequest(int requestIndex, StockRecordList* rowStocks,
                                                std::vector<std::string>* packets) {
    if (m_rowStocks.IsEmpty()) return std::string();
    const GridCellRange visible = GetVisibleCellRange();
    const int firstRow = std::max(visible.minRow, GetFixedRowCount());
    int count = visible.maxRow - firstRow + 1;
    count = std::min(count, GetRowCount() - firstRow);
    if (GetRowBlocks() >= 2) count *= GetRowBlocks();
    if (count < 1) return std::string();
    // Entry k holds the stock of the k-th row from the one above the first
    // visible row, which is the header row on a page.
    StockRecordList entries(static_cast<std::size_t>(count) + 1, nullptr);
    for (int k = 1; k <= count; ++k) entries[static_cast<std::size_t>(k)] = GetListStockOfRow(firstRow + k - 1);
    if (GetReportKind() == kListReport) return BuildListQuoteRequests(entries, requestIndex, rowStocks, packets);
    RequestHeader header = GridRequestHeader(kPacketQuotes, requestIndex, m_requestKey, entries.size());
    // Named by its first stock.
    const auto named = std::find_if(entries.begin(), entries.end(), [](const CStockInfo* stock) { return stock != nullptr; });
    if (named != entries.end()) header.code = (*named)->code;
    PacketWriter packet(header);
    for (const CStockInfo* stock : entries) {
        packet.Put(stock != nullptr ? stock->code : StockCode());
        if (stock != nullptr && rowStocks) rowStocks->push_back(stock);
    }
    // A spare entry of zeros.
    packet.Put(StockCode());
    return packet.Take();
}

// Makes one request per server kind found among the entries; a stock of a kind outside the table
// is not asked for, and null entries are dropped. With stocks of kinds 1 and 4, the packet for 1
// goes into packets and the one for 4 is returned.
std::string CKxGridTable::BuildListQuoteRequests(const StockRecordList& entries, int requestIndex,
                                                 StockRecordList* rowStocks, std::vector<std::string>* packets) {
    std::vector<PacketWriter> built;
    for (int kind : kListServerKinds) {
        StockRecordList taken;
        for (const CStockInfo* stock : entries) {
            if (stock != nullptr && GetServerKindOfMarket(&stock->code) == kind) taken.push_back(stock);
        }
        if (taken.empty()) continue;
        if (rowStocks) rowStocks->insert(rowStocks->end(), taken.begin(), taken.end());
        const bool correlation = kind == kCorrelationServerKind;
        if (correlation && rowStocks) rowStocks->push_back(CorrelationRecord());
        // One spare entry: the correlation code for kind 6, else zero.
        taken.push_back(correlation ? CorrelationRecord() : nullptr);
        PacketWriter packet = QuoteRequest(taken, requestIndex, m_requestKey, nullptr);
        packet.Put(StockCode());
        built.push_back(std::move(packet));
    }
    if (built.empty()) return std::string();
    // The last request carries the option.
    RequestHeader last = built.back().Header();
    last.option = kRequestOption;
    built.back().SetHeader(last);
    for (std::size_t k = 0; packets != nullptr && k + 1 < built.size(); ++k) packets->push_back(built[k].Take());
    return built.back().Take();
}

// Mode 1 takes the list or the drawn rows, mode 2 the rows in view, other modes the selected rows,
// whose selection survives only in mode 5. The result is the size of stocks, including what it
// held before the call.
int CKxGridTable::CollectStocks(StockRecordList& stocks, int mode) {
    if (mode == 1) return CollectRowStocks(stocks);
    if (mode == 2) {
        const GridCellRange visible = GetVisibleCellRange();
        const int first = visible.minRow - 1;
        int count = visible.maxRow - visible.minRow + 1;
        const int listLength = m_rowStocks.Count();
        if (first == 0 && count <= 3) count = std::min(listLength, kFirstFillRows);
        // The window begins one row early and includes both ends: rows 21 to 40 in view give 20
        // and 40.
        m_pageFirst = first;
        m_pageLast = first + count;
        if (GetRowCount() < m_pageLast && listLength < m_pageLast) m_pageLast = listLength;
        for (int index = m_pageFirst; index <= m_pageLast; ++index) {
            if (CStockInfo* stock = GetRowStockAt(index)) stocks.push_back(stock);
        }
        return static_cast<int>(stocks.size());
    }
    const int firstColumn = GetFixedColumnCount();
    for (int row = GetFixedRowCount(); row < GetRowCount(); ++row) {
        if (!(GetItemState(row, firstColumn) & GridCell::kSelected)) continue;
        if (CStockInfo* stock = GetRowStock(row)) stocks.push_back(stock);
    }
    if (mode != 5) {
        ClearSelection();
        InvalidateGrid();
    }
    return static_cast<int>(stocks.size());
}

// Finds the scope of a server sort and the number of stocks it must list or send floats for. A
// market type with bit 0x40 is folded, so 0x0042 becomes 0x1302. For a block report the record
// itself is changed, adding the list kind; CanSortColumn therefore passes a copy, so that merely
// asking leaves m_report alone.
BOOL CKxGridTable::GetSortRequestScope(PageInfo& record, WORD fieldId, int& count, WORD& scope) {
    count = 0;
    scope = kNoScope;
    const int stocks = std::max(m_rowStocks.Count() - GetFixedRowCount(), 0);
    switch (record.secondWord & kReportKindMask) {
    case kMarketReport:
    case kMarketReportAlt: {
        count = CarriesStockFloats(fieldId) ? stocks : 0;
        const WORD type = record.stockCode.marketType;
        scope = (type & 0x40) ? static_cast<WORD>((type & 0xF) | 0x1300) : type;
        return scope != kNoScope;
    }
    case kBlockReport:
        record.secondWord |= kListReport;
        [[fallthrough]];
    case kListReport:
        count = stocks;
        scope = kListScope;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CKxGridTable::CanSortColumn(int row, int column) {
    const GridItem* item = GetColumnItem(column);
    if (item == nullptr) return FALSE;
    PageInfo record = m_report;
    int count = 0;
    WORD scope = kNoScope;
    if (GetSortRequestScope(record, item->fieldId, count, scope)) {
        // The top four bits decide: 0x1302 is served, 0x5C00 is not. The list scope 0x0800 has
        // none of those bits and needs its own test. Where no scope exists, the base class alone
        // decides.
        const WORD marketClass = scope & 0xF000;
        const bool served = marketClass == 0x1000 || marketClass == 0x2000 || marketClass == 0x4000 ||
                            marketClass == 0x8000 || scope == kListScope;
        if (!served) return FALSE;
    }
    return CKxGridCtrl::CanSortColumn(row, column);
}

void CKxGridTable::ResetSortState() {
    SetSortColumn(-1);
    m_sortedPageIndex = -1;
    m_serverSortField = -1;
    m_pageFirst = m_pageLast = 0;
    GetLocalSortCache().Clear();
}

void CKxGridTable::SetSortState(int fieldId, int order) {
    SetSortColumn(GetFixedColumnCount());
    SetSortOrder(static_cast<BYTE>(order));
    m_serverSortField = fieldId;
}

void CKxGridTable::SortByServerField(int fieldId) {
    SetSortColumn(GetFixedColumnCount());
    SetSortOrder(0);
    m_serverSortField = fieldId;
    OnColumnsChanged(m_savedScheme);
    FitVisibleColumns(TRUE);
    InvalidateGrid();
    RequestNow(GetSortColumn(), -1, TRUE);
}

// Without a sort this answers whether the active page is a report page. With one it drops the
// sort, rebuilds the columns if a server field was in force, and returns TRUE.
BOOL CKxGridTable::CancelSort() {
    if (GetSortColumn() < 0) {
        const PageFrame* frame = GetActiveChildFrame();
        return frame != nullptr && frame->GetPageId() == kPageTypeReport;
    }
    SetSortColumn(-1);
    if (m_serverSortField != -1) {
        m_serverSortField = -1;
        OnColumnsChanged(m_savedScheme);
        FitColumnToText(GetFixedColumnCount(), TRUE);
    }
    PageInfo record = m_report;
    ++record.stockCode.code[0];
    ApplyPageInfo(record, 0);
    SetSortOrder(1);
    // Field 10058 is a local sort field, so with its column present RequestNow reorders the list
    // here, ascending, and asks for plain quotes. Clearing the column has to wait until after that
    // call; the list then keeps the order while no column counts as sorted.
    SetSortColumn(GetColumnIndexByField(10058));
    RequestNow(GetSortColumn(), -1, TRUE);
    SetSortColumn(-1);
    return TRUE;
}
