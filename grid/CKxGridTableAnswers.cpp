/*
 * Takes network answers and pushed updates into the grid: decides whether a packet concerns this
 * table, walks its records, finds the row of each record's code and writes the values there.
 * ReceiveAnswer filters the events and OnAnswer sorts complete packets by type; pushes branch off
 * before the request key is compared, the other types after it. Quote packets share one bounded
 * walk, VisitQuoteRecords, and end in UpdateQuoteRecord, where UpdateRowFromQuote picks the row
 * writer by market. A sorted page differs in that it assigns stocks to rows instead of looking
 * their rows up, so its row counts must be settled first.
 */
#include <algorithm>
#include <array>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "chart/core/PushPacketApi.h"
#include "chart/core/RequestDispatchApi.h"
#include "chart/core/RequestList.h"
#include "comm/AnswerReceiptApi.h"
#include "comm/CStockInfo.h"
#include "comm/FieldIds.h"
#include "comm/MarketAttributes.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/RequestIndexApi.h"
#include "comm/StockCode.h"
#include "comm/StockLookup.h"
#include "disk/files/NowDataEnd.h"
#include "foundation/CPublicData.h"
#include "frame/CKxChildFrame.h"
#include "frame/CommRequestApi.h"
#include "grid/CKxGridTable.h"
#include "grid/GridPaintApi.h"
#include "grid/GridRowWriter.h"
#include "platform/net/CommEvent.h"
#include "shell/PageFrameApi.h"

// Answers and pushed updates: which are the table's, the rows of their
// records and the values written into them.

namespace {

constexpr int kAnswerHeader = kRequestHeaderSize;
constexpr int kQuoteHead = static_cast<int>(quotelayout::kBodyAt);
constexpr COLORREF kUnchangedPriceFlash = 0xFFFFFF;
constexpr WORD kCorrelationField = 11324;
constexpr UINT kCorrelationFlags = 28;
// The push stocks sent again, without packets, after a sorted page: to
// each server kind's own channel.
constexpr UINT kPushStocksOnly = kSendExactChannel;

// A code shorter than three characters simply compares unequal.
bool IsCorrelationCode(const StockCode& code) { return code.CodeView().substr(0, 3) == "XGX"; }

// A quote record of an answer: its code, 24 other bytes and the body of
// its market. It is copied out of the answer (zeros past its end), so that
// it is read at its own alignment and no row writer reads past it.
struct QuoteRecord {
    std::size_t offset = 0;
    // Length in the answer, head included. It may exceed the size of bytes, so it must not be used
    // to bound reads from the copy.
    int length = 0;
    StockCode code;
    // Room for the head and a full stock body. A shorter record leaves zeros behind it, which a
    // row writer reading through Data() then sees as zero values.
    std::array<BYTE, kQuoteHead + GridRowWriter::kStockQuoteSize> bytes{};

    const BYTE* Data() const { return bytes.data(); }
    // The body as far as it was copied.
    PacketReader Body() const {
        // The smaller of the two lengths counts: a long record is cut to the buffer, and a short
        // one ends at its own length, so the zero filling is not taken for body data.
        const PacketReader copied(bytes.data(), std::min<int>(length, static_cast<int>(bytes.size())));
        return copied.Slice(kQuoteHead, bytes.size());
    }
};

// Visits the quote records of an answer from offset first with their
// offset, length and code until the visitor answers false. A record is 32
// bytes and the body of its market; a record of an unknown market takes
// the uniform size of an evenly divided payload (answers may be padded,
// so a known body wins). The count is bounded by what the payload holds,
// and the walk ends at a record whose length is unknown or that would
// pass the answer's end.
template <class Visit>
void VisitQuoteRecords(const PacketReader& answer, std::size_t first, int count, bool uniformForOne,
                       const StockCode* fallback, Visit visit) {
    // An answer shorter than its header counts as an empty payload, not a negative one.
    const int payload = std::max(static_cast<int>(answer.Length()) - kAnswerHeader, 0);
    // Each record needs at least its 32-byte head, so a payload of 100 bytes allows 3 records
    // whatever count the packet states. This also keeps an even share of the payload at 32 bytes
    // or more.
    count = std::min(count, payload / kQuoteHead);
    // Tested in this order so that a one-record push divides nothing.
    const int uniform = (uniformForOne || count >= 2) && count > 0 && payload % count == 0 ? payload / count : 0;
    std::size_t offset = first;
    // The head must be present before the code in it may be read.
    for (int k = 0; k < count && answer.Holds(offset, kQuoteHead); ++k) {
        const StockCode code = answer.CodeAt(offset);
        int body = GetNowDataEnd(&code);
        // The fallback code lends its market's body size to a record whose own market is unknown.
        if (body <= 0 && fallback != nullptr) body = GetNowDataEnd(fallback);
        // With a known body of 60 bytes the record is 92 long. With none, 3 records in a payload
        // of 240 bytes are 80 each. Zero means that neither way gave a length, and the next record
        // could not be located.
        const int length = body > 0 ? kQuoteHead + body : uniform;
        if (length == 0 || !answer.Holds(offset, static_cast<std::size_t>(length))) return;
        if (!visit(offset, length, code)) return;
        offset += static_cast<std::size_t>(length);
    }
}

// The quote records VisitQuoteRecords visits, copied out.
std::vector<QuoteRecord> WalkQuoteRecords(const PacketReader& answer, std::size_t first, int count,
                                          bool uniformForOne, const StockCode* fallback) {
    std::vector<QuoteRecord> walked;
    VisitQuoteRecords(answer, first, count, uniformForOne, fallback,
                      [&](std::size_t offset, int length, const StockCode& code) {
                          QuoteRecord& record = walked.emplace_back();
                          record.code = code;
                          record.length = length;
                          record.offset = offset;
                          // At most the buffer's size is copied, while the walk itself still
                          // advances by the full record length.
                          answer.Copy(offset, record.bytes.data(),
                                      std::min(record.bytes.size(), static_cast<std::size_t>(length)));
                          return true;
                      });
    return walked;
}

}  // namespace

// The event comes as a pointer in lParam. The result is 0 whether or not the table took the
// answer.
LRESULT CKxGridTable::OnCommDataMsg(WPARAM wParam, LPARAM lParam) {
    (void)wParam;
    ReceiveAnswer(reinterpret_cast<const CommEvent*>(lParam));
    return 0;
}

// An incomplete answer is reported to OnAnswerArriving with the bytes received so far and the
// expected total; its records are not read until the state is complete.
void CKxGridTable::ReceiveAnswer(const CommEvent* report) {
    if (report == nullptr || report->eventCode != CommEvent::kAnswerData) return;
    if (report->state != CommEvent::kComplete) {
        OnAnswerArriving(PacketReader(report->packet, report->receivedLength), report->totalLength);
        return;
    }
    // A sorted page being waited for is admitted by its own index, so it sets anyIndex even in a
    // table that does not take every request index.
    const bool anyIndex = TakesEveryRequestIndex() || IsAwaitedSortedPage(PacketReader::Of(report));
    if (const auto answer = ReceivedAnswer(report, anyIndex)) OnAnswer(*answer);
}

// A negative m_sortedPageIndex means that no page is awaited; TakeSortedAnswer puts it back to -1.
bool CKxGridTable::IsAwaitedSortedPage(const PacketReader& answer) const {
    return m_sortedPageIndex >= 0 && answer.IsComplete() && answer.Type() == kPacketSortedReport &&
           answer.RequestIndex() == m_sortedPageIndex;
}

// Pushes are handled in the first switch because they are not matched against m_requestKey. What
// reaches the second switch must carry the table's key.
void CKxGridTable::OnAnswer(const PacketReader& answer) {
    switch (answer.Type()) {
    case kPacketSubclassPush:
        // With a count of 0 the OnPushData below returns at once.
        OnPushData(answer, 0, 0);
        return;
    case kPacketCodeList: {
        if (IsLargeOrderPush(answer)) return;
        // A code-list push keeps its count as a 32-bit value at byte 16, and its records follow
        // the header.
        const int count = answer.Get<std::int32_t>(16);
        if (count > 0) OnPushData(answer, kAnswerHeader, count);
        return;
    }
    default:
        break;
    }
    if (!IsMyAnswer(answer)) return;
    switch (answer.Type()) {
    case kPacketSortedReport:
        TakeSortedAnswer(answer);
        break;
    case kPacketQuotes: {
        const int count = answer.Count();
        if (count > 0) OnQuoteData(answer, kAnswerHeader, count);
        break;
    }
    case kPacketMassData: {
        const int count = answer.Get<std::int32_t>(masslayout::kCountAt);
        if (count >= 1) OnQuoteData(answer, 0, count);
        break;
    }
    case kPacketDayFigures:
    case kPacketPriceLimits:
        // A count of 0 makes the OnQuoteData below return without touching a row.
        OnQuoteData(answer, 0, 0);
        break;
    case kPacketReportRecords:
        OnRecordData(answer);
        break;
    default:
        break;
    }
}

// Adjusts the row counts to what the server reports, then fills the page. The order matters
// because OnSortedData stops at the grid's current row count.
void CKxGridTable::TakeSortedAnswer(const PacketReader& answer) {
    // Cleared before any check, so an empty answer also ends the wait.
    m_sortedPageIndex = -1;
    const int count = answer.Count();
    const int total = answer.Option();
    const PageEntry* page = GetCurrentPageRange();
    if (count <= 0 || page == nullptr) return;
    const int fixedRows = GetFixedRowCount();
    const int stocks = m_rowStocks.Count() - fixedRows;
    // With one fixed row and 51 entries the table holds 50 stocks; a reported total of 60 resizes
    // the list to 61, header row included.
    if (total > 0 && total != stocks) {
        if (IsPaged()) SetPagedRowCount(total + 1, 1, 0);
        m_rowStocks.Resize(total + 1);
    } else if (count < page->last - page->first + 1 && IsPaged()) {
        // The page came back short. If rows 100 to 149 were asked for and 12 records came, the
        // paged count becomes 112 and the last row 111.
        const int first = page->first;
        SetPagedRowCount(first + count, first + count - 1, 0);
    }
    OnSortedData(answer);
}

BOOL CKxGridTable::IsMyAnswer(const PacketReader& answer) const { return answer.Key() == m_requestKey; }

// Types other than the code list pass unchecked. For a code list just the low byte of the index
// counts, so 0x105 matches a current index of 5.
BOOL CKxGridTable::IsCurrentPush(int requestIndex, WORD type) const {
    return type != kPacketCodeList || static_cast<BYTE>(requestIndex) == GetCurrentRequestIndex();
}

// A null stock stands for the current one. The answer's code is first looked up, so a code without
// stock information gives FALSE even if it equals the stock's code.
BOOL CKxGridTable::IsAnswerForCode(const PacketReader& answer, CStockInfo* stock) {
    if (stock == nullptr) stock = GetCurrentStock();
    if (!answer.IsComplete() || stock == nullptr) return FALSE;
    const StockCode code = answer.Code();
    const CStockInfo* named = FindStockInfo(&code);
    return named != nullptr && named->code == stock->code;
}

// Returns the entry's offset counted from the end of the header, or -1. An entry is 12 bytes, with
// the code at 0 and the item count at 8, followed by 24 bytes per item: 3 items make 84 bytes, so
// the next entry starts at 84.
int CKxGridTable::FindItemListEntry(const PacketReader& answer, CStockInfo* stock) {
    if (stock == nullptr) stock = GetCurrentStock();
    if (!answer.IsComplete() || stock == nullptr) return -1;
    const int count = answer.Count();
    std::size_t offset = 0;
    for (int k = 0; k < count && answer.Holds(kAnswerHeader + offset, 12); ++k) {
        const PacketReader entry = answer.Slice(kAnswerHeader + offset, 12);
        const int items = entry.Get<std::int32_t>(8);
        // A negative item count would spoil the offset of the following entry, so the search gives
        // up.
        if (items < 0) return -1;
        if (entry.CodeAt(0) == stock->code) return static_cast<int>(offset);
        offset += 12 + 24 * static_cast<std::size_t>(items);
    }
    return -1;
}

// Works in two ways. Without records it stops at the first match, sets record and returns its
// index, or -1. With records it collects every match, leaves record null and returns the vector's
// size, which includes entries the caller had already put there. The pointers lead into the answer
// and last no longer than its buffer.
int CKxGridTable::FindCodeInAnswer(const BYTE* answer, int length, CStockInfo* stock, const BYTE*& record,
                                   std::vector<const BYTE*>* records) {
    if (stock == nullptr) stock = GetCurrentStock();
    record = nullptr;
    const PacketReader packet(answer, length);
    if (answer == nullptr || stock == nullptr || length < kAnswerHeader || IsLargeOrderPush(packet)) {
        return records ? 0 : -1;
    }
    // Pushes hold many records: they are looked at in place, not copied.
    int index = -1;
    int k = 0;
    VisitQuoteRecords(packet, kAnswerHeader, packet.Count(), false, nullptr,
                      [&](std::size_t offset, int, const StockCode& code) {
                          // Counts every visited record, matching or not, so the index is the
                          // position in the packet.
                          const int at = k++;
                          if (code != stock->code) return true;
                          if (records != nullptr) {
                              records->push_back(answer + offset);
                              return true;
                          }
                          record = answer + offset;
                          index = at;
                          return false;
                      });
    return records ? static_cast<int>(records->size()) : index;
}

// The stock must not be null. The row writer gets the body and the values in the record's head as
// two separate pointers.
void CKxGridTable::UpdateQuoteRecord(const BYTE* record, const GridCellStyle* style, UINT flags, int row,
                                     CStockInfo* stock) {
    const int unit = GetPriceUnit(&stock->code);
    // Held until the row is written.
    const GridRows::Update update(Rows());
    UpdateRowFromQuote(row, stock, unit, GetPriceDecimals(&stock->code), stock->referencePrice, record + kQuoteHead,
                       record + quotelayout::kHeadValuesAt, style, flags);
}

void CKxGridTable::OnQuoteData(const PacketReader& packet, std::size_t recordsAt, int count) {
    if (count <= 0) return;
    // The packet's own code serves as the fallback when a record's market has no known body size.
    const StockCode asked = packet.Code();
    for (const QuoteRecord& record : WalkQuoteRecords(packet, recordsAt, count, true, &asked)) {
        // Such a record fills cells in the rows of other codes; it then still goes through the
        // ordinary row lookup.
        if (IsCorrelationCode(record.code)) FillCorrelationCells(record.Body(), nullptr);
        int row = -1;
        CStockInfo* stock = FindRowOfCode(record.code, row);
        if (stock == nullptr || stock->code.marketType == 0 || stock->code.CodeView().empty()) continue;
        UpdateQuoteRecord(record.Data(), nullptr, kAnswerUpdate, row, stock);
    }
    ApplyColumnWidths();
    InvalidateGrid();
}

// Gives the page's rows to the stocks in the order of the answer. With one fixed row and a page
// starting at 100, the first known stock goes to row 1 with list index 100.
void CKxGridTable::OnSortedData(const PacketReader& packet) {
    const PageEntry* page = GetCurrentPageRange();
    if (page == nullptr || GetActivePageView() == nullptr) return;
    int row = GetFixedRowCount();
    int listIndex = page->first;
    for (const QuoteRecord& record : WalkQuoteRecords(packet, kAnswerHeader, packet.Count(), true, nullptr)) {
        if (row >= GetRowCount()) break;
        CStockInfo* stock = FindStockByCode(&record.code, FALSE);
        // An unknown stock uses up no row, so the following records close the gap.
        if (stock == nullptr) continue;
        for (int column = 0; column < GetColumnCount(); ++column) {
            // The cells are set up for the new stock before its quote values are written over
            // them.
            FillCell(row, column, GetCell(row, column), stock, listIndex, FALSE, nullptr);
        }
        if (row == GetFocusCell().row) {
            for (int column = 0; column < GetColumnCount(); ++column) SetItemState(row, column, kFocusRowState);
        }
        UpdateQuoteRecord(record.Data(), nullptr, kAnswerUpdate, row, stock);
        ++row;
        ++listIndex;
    }
    ApplyColumnWidths();
    InvalidateGrid();
    if (IsSortStale()) ResendPushStocks();
}

// Does nothing unless the active child frame is a CKxChildFrame, whose main link supplies the
// stocks for the current request index.
void CKxGridTable::ResendPushStocks() {
    auto* frame = dynamic_cast<CKxChildFrame*>(GetActiveChildFrame());
    if (frame == nullptr) return;
    RequestList list;
    list.codes = frame->MainLink().PushStocks(GetCurrentRequestIndex());
    list.flags = kPushStocksOnly;
    SendRequestPackets(list);
}

// Writes pushed records in a style of their own and flashes changed rows. A lone record of unknown
// market ends the walk, since no even share is worked out for one record here.
void CKxGridTable::OnPushData(const PacketReader& packet, std::size_t recordsAt, int count) {
    if (count <= 0 || m_rowStocks.IsEmpty()) return;
    CPublicData* data = GetPublicData();
    const bool bigFont = (GetGridFlags() & kBigFont) != 0;
    // The body cells' font, which the changed values are painted in.
    m_pushStyle.font = bigFont ? &data->FontMember(kBigQuoteFontMember) : data->GetFontItem(kBodyFontItem);
    const int priceColumn = FindColumnByField(kFieldPrice);
    for (const QuoteRecord& record : WalkQuoteRecords(packet, recordsAt, count, false, nullptr)) {
        if (IsCorrelationCode(record.code)) {
            FillCorrelationCells(record.Body(), &m_pushStyle);
        }
        int row = -1;
        CStockInfo* stock = FindRowOfCode(record.code, row);
        if (stock == nullptr) continue;
        // The row number doubles as the timer id, so each flashing row has its own timer, and
        // another push to that row restarts it.
        if (row >= 1 && row <= kLastFlashRow) {
            // Rounded, not cut: a text such as 0.29 times 1000 reads a hair
            // below 290.
            const double shown = std::abs(std::atof(GetItemText(row, priceColumn).GetString())) * GetPriceUnit(&stock->code);
            // The price on screen is the old value, so it has to be read before UpdateQuoteRecord
            // overwrites the cell. A text of 12.34 at unit 1000 gives 12340; a pushed 12350 is
            // higher and takes the rise colour.
            const std::int64_t previous = std::llround(shown);
            const std::int32_t now = record.Body().Get<std::int32_t>(offsetof(StockQuoteBody, last));
            m_flashColor.colour = now > previous   ? gridpaint::ItemColor(gridpaint::kRise)
                                  : now < previous ? gridpaint::ItemColor(gridpaint::kFall)
                                                   : kUnchangedPriceFlash;
            m_pushStyle.color = &m_flashColor;
            SetTimer(static_cast<UINT_PTR>(row), kFlashDelay, nullptr);
        }
        UpdateQuoteRecord(record.Data(), &m_pushStyle, kPushUpdate, row, stock);
    }
    // Puts the normal body font back after a walk that may have used the big one.
    m_pushStyle.font = data->GetFontItem(kBodyFontItem);
}

void CKxGridTable::OnRecordData(const PacketReader& answer) {
    const int kind = answer.Get<WORD>(16);
    const int count = answer.Get<std::int32_t>(20);
    // The record kind fixes the record size; other kinds are ignored. Records start at byte 24, so
    // the third of kind 101 lies at 24 + 2 * 18 = 60.
    const std::size_t size = kind == 100 ? 20 : kind == 101 ? 18 : 0;
    if (size == 0 || count <= 0) return;
    for (int k = 0; k < count && answer.Holds(24 + k * size, size); ++k) {
        const BYTE* record = answer.Slice(24 + k * size, size).Data();
        int row = -1;
        CStockInfo* stock = FindRowOfCode(answer.CodeAt(24 + k * size), row);
        if (stock == nullptr) continue;
        // A code without a row is passed over, but a row beyond the grid ends the whole loop.
        if (row >= GetRowCount()) break;
        const GridRows::Update update(Rows());
        UpdateRowFromRecord(row, stock, GetPriceUnit(&stock->code), GetPriceDecimals(&stock->code),
                            stock->referencePrice, answer.Data(), record, nullptr, kRecordUpdate);
    }
    InvalidateGrid();
}

void CKxGridTable::UpdateRowFromQuote(int row, CStockInfo* stock, int priceUnit, int priceDecimals,
                                      int referencePrice, const BYTE* quote, const BYTE* extra,
                                      const GridCellStyle* style, UINT flags) {
    const WORD type = stock->code.marketType;
    // The top four bits choose the market class: 0x5900 gives 0x5000 and so a futures row.
    const WORD marketClass = type & 0xF000;
    if (marketClass == 0x4000 || marketClass == 0x5000) {
        UpdateFuturesRow(row, stock, priceUnit, priceDecimals, referencePrice, quote, extra, style, flags);
    } else if (marketClass == 0x1000 && (type & 0x0F00) != 0 && ((type & 0xF) == 0 || (type & 0xF) == 0xE)) {
        // In class 0x1000 the second hex digit must be non-zero and the last one 0 or E: 0x1100
        // and 0x110E come here, while 0x1101 and 0x1000 become stock rows.
        UpdateIndexRow(row, stock, priceUnit, priceDecimals, referencePrice, quote, extra, style, flags);
    } else if (marketClass == 0x8000) {
        UpdateForexRow(row, stock, priceUnit, priceDecimals, referencePrice, quote, extra, style, flags);
    } else if (marketClass == 0x2000) {
        UpdateHKRow(row, stock, priceUnit, priceDecimals, referencePrice, quote, extra, style, flags);
    } else {
        UpdateStockRow(row, stock, priceUnit, priceDecimals, referencePrice, quote, extra, style, flags);
    }
}

void CKxGridTable::FillCorrelationCells(const PacketReader& body, const GridCellStyle* style) {
    const int column = FindColumnByField(kCorrelationField);
    // The furthest value starts at byte 40 and takes four bytes, hence the minimum of 44.
    if (column < 0 || body.Length() < 44) return;
    // The values travel raised by 1000.
    const auto value = [&body](std::size_t offset) { return body.Get<std::int32_t>(offset) - 1000; };
    struct Entry {
        WORD market;
        const char* code;
        std::int32_t value;
        int reference;
    };
    // XAU gets a fixed 1000 against a reference of 1000; the others are read from the body, where
    // a raw 1850 becomes 850.
    const Entry entries[] = {
        {0x5C00, "XAU", 1000, 1000},  {0x5C00, "XAG", value(12), 1}, {0x5900, "AGT+D", value(24), 1},
        {0x5900, "AUT+D", value(4), 1}, {0x5400, "CONC", value(8), 1}, {0x5130, "SP500", value(40), 1},
    };
    for (const Entry& entry : entries) {
        StockCode code;
        code.marketType = entry.market;
        code.SetCode(entry.code);
        int row = -1;
        // Codes that have no row in this table are left out.
        if (FindRowOfCode(code, row) == nullptr) continue;
        SetCellNumber(row, column, entry.value, entry.reference, 1000, 3, kCorrelationFlags, style);
    }
}
