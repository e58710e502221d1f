/*
 * Shows one day's trades of a stock, each with five levels of the book, and lets the user move to
 * other days. A change of m_date followed by a request drives it: BuildRequests empties the grid
 * and asks, OnAnswer refills m_snapshots, and FillRow turns each snapshot into cells of four
 * lines. Pushes join through the same AddSnapshot, but only while the trading day is shown.
 * m_lastSnapshot keeps the newest snapshot apart from the list, which sorting reorders; traded
 * volumes and the test for repeated pushes rest on it.
 */
#include "grid/CGridHisBuySellOrder.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "comm/CMarketTable.h"
#include "comm/CStockInfo.h"
#include "comm/MarketTables.h"
#include "comm/MarketType.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/TradingMinutes.h"
#include "foundation/CPublicData.h"
#include "foundation/DateTime.h"
#include "foundation/RunLog.h"
#include "foundation/ValueText.h"
#include "grid/GridItem.h"
#include "grid/GridPaintApi.h"
#include "platform/afx/CClientDC.h"
#include "platform/controls/DialogConstants.h"
#include "platform/core/CRuntimeClass.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/TextConstants.h"
#include "platform/net/CommEvent.h"
#include "platform/win/InputApi.h"
#include "platform/win/WindowApi.h"
#include "shell/CSuperTitle.h"
#include "views/CDlgHisBuySellSetDate.h"
#include "views/CViewCutPage.h"

IMPLEMENT_DYNCREATE(CGridHisBuySellOrder, CGridTrendDetail)

namespace {

constexpr WORD kBookTradeField = 11082;
constexpr WORD kBookFirstLevelField = 11083;
constexpr int kBookLevels = 5;

constexpr WORD kBookRequestCount = 0xFFF0;
constexpr std::int16_t kBookAllSnapshots = -1;
// A pushed quote record: its last trade's volume, the book (bids, then
// asks) and the lot size.
constexpr std::size_t kBookPushLastVolume = quotelayout::kHeadValuesAt + offsetof(QuoteHeadValues, lastVolume);
constexpr int kBookBadPushLine = 597;
constexpr int kBookDefaultLot = 100;
// Lies below any real yyyymmdd date, so without a market table no real day counts as past and
// OnRankingCommand accepts none.
constexpr int kBookNoMarketDate = 1;
// Rows hold four text lines.
constexpr int kBookLinesPerRow = 4;
constexpr int kBookFirstRowHeight = 70;
// Font item "报表动态文本".
constexpr int kBookDynamicTextFont = 2007;
constexpr int kBookLineTop = 2;
constexpr std::int64_t kBookSecondsPerDay = 86400;
constexpr std::int64_t kBookMidday = kBookSecondsPerDay / 2;
constexpr char kBookLineBreak[] = "\r\n";

// Lots in the form of a volume, the sign slot marking the volume colour.
CString BookVolumeLine(std::uint32_t volume, int lot) {
    // Only whole lots are shown: a volume of 1250 with lot 100 gives 12. The lot must not be 0,
    // which BookLotOf sees to.
    CString text = FormatUIntText(volume / static_cast<unsigned>(lot), 0, 1, 0, 0);
    if (!text.IsEmpty()) text.SetAt(0, '?');
    return text;
}

int BookLotOf(const BuySellOrderData& snapshot) { return snapshot.lotSize != 0 ? snapshot.lotSize : kBookDefaultLot; }

bool ShowsBooksOf(WORD marketClass) { return marketClass == kMarketClassStock || marketClass == kMarketClassHongKong; }

// The date a number of calendar days away.
int BookDateAfter(int date, int days) {
    const std::int64_t day = NormalizeDate(static_cast<std::uint32_t>(date), GetTodayDate());
    // Counting from midday keeps the result on the right date when a clock change makes a day an
    // hour longer or shorter. Month ends need no care: one day before 20240301 is 20240229. Days
    // without trading are not skipped, and 0 tells the caller that the date could not be read.
    return day == 0 ? 0 : GetDateOfTime(day + kBookMidday + days * kBookSecondsPerDay);
}

}  // namespace

CGridHisBuySellOrder::CGridHisBuySellOrder(CWnd* owner) : CGridTrendDetail(owner) { SetReportKey(kCaption); }

void CGridHisBuySellOrder::OnGridCreated() {
    CGridTrendDetail::OnGridCreated();
    ModifyGridFlags(kStretchColumns, FALSE);
    int height = kBookFirstRowHeight;
    if (const FontItem* font = GetPublicData()->GetFontItem(kBookDynamicTextFont); font != nullptr && m_hWnd != nullptr) {
        CClientDC dc(this);
        CFont* previous = dc.SelectObject(font->GetFont());
        // The 4 extra pixels are kBookLineTop above the lines and as much below: a text height of
        // 16 gives 68. Without the font item or a window the fixed height stays.
        height = kBookLinesPerRow * dc.GetTextExtent("A").cy + 4;
        dc.SelectObject(previous);
    }
    SetDefaultRowHeight(height);
}

void CGridHisBuySellOrder::SetStockRecord(const PageInfo& record) {
    CGridTrendDetail::SetStockRecord(record);
    // Each record of a stock puts the grid back on the trading day, even if another day was chosen
    // before. It follows the base call because TradingDate goes by the current stock's market.
    if (GetCurrentStock() != nullptr) m_date = TradingDate();
}

int CGridHisBuySellOrder::TradingDate() const {
    const CMarketTable* table = GetCurrentStock() != nullptr ? GetMarketTable(MarketType()) : nullptr;
    return table != nullptr ? table->marketImage.header.tradeDate : kBookNoMarketDate;
}

bool CGridHisBuySellOrder::ShowsPastDay() const { return m_date < TradingDate(); }

CString CGridHisBuySellOrder::DayTitle() const {
    if (m_date == TradingDate()) return "今日买卖盘明细";
    CString title;
    // 20240305 splits into 2024, 3 and 5.
    title.Format("%d年%d月%d日买卖盘明细", m_date / 10000, m_date / 100 % 100, m_date % 100);
    return title;
}

void CGridHisBuySellOrder::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    AddFieldColumn(kBookTradeField);
    // Levels take the fields 11083 to 11087; FillRow and SortRecords work out a level from the
    // same first field.
    for (int level = 0; level < kBookLevels; ++level) AddFieldColumn(static_cast<WORD>(kBookFirstLevelField + level));
    CKxGridTable::OnColumnsChanged(scheme);
}

// An empty string means there is nothing to send: no stock, a market whose books are not shown, or
// a day already asked for. The stock joins rowStocks before the last two tests, so it is listed
// for pushes even then.
std::string CGridHisBuySellOrder::BuildRequests(int requestIndex, int, StockRecordList* rowStocks,
                                                std::vector<std::string>*) {
    CStockInfo* stock = GetCurrentStock();
    if (stock == nullptr) return std::string();
    // The stock's quotes are pushed: today grows with them.
    if (rowStocks != nullptr) rowStocks->push_back(stock);
    // Only stocks' books are read and shown: the 0x0608 answers of
    // futures and foreign contracts have another layout.
    if (!ShowsBooksOf(MarketClass())) return std::string();
    const int today = TradingDate();
    // The day shown was asked for already.
    const PacketReader last(m_lastRequest.data(), static_cast<int>(m_lastRequest.size()));
    // The size is tested first because m_lastRequest is empty before the first request. A date of
    // 0 in it stands for the trading day, as written below, and so matches only while m_date is
    // still that day.
    if (m_lastRequest.size() == kRequestSize && last.Code() == stock->code) {
        const auto asked = last.Get<std::int32_t>(dayrequestlayout::kDateAt);
        if ((asked == 0 && m_date == today) || asked == m_date) return std::string();
    }
    // The old rows go before the answer comes, so they never stand under the new day's title, and
    // an answer without records leaves the grid empty.
    ClearRecords();
    DeleteNonFixedRows();
    UpdateRowCount(0);
    RequestHeader header;
    header.type = kPacketBsoRecords;
    header.requestIndex = static_cast<BYTE>(requestIndex);
    header.key = GetRequestKey();
    header.code = stock->code;
    header.count = static_cast<std::int16_t>(kBookRequestCount);
    PacketWriter out(header);
    // The order and widths of these four fields must agree with kRequestSize and kDateAt, or the
    // test above would not recognise the kept request and would ask again each time.
    out.Put(stock->code);
    out.Put(kBookAllSnapshots);
    out.Put(WORD{0});
    out.Put(std::int32_t{m_date == today ? 0 : m_date});
    m_lastRequest = out.Take();
    if (CViewCutPage* view = GetParentPageView()) {
        if (auto* title = dynamic_cast<CSuperTitle*>(view->GetTitleBar())) {
            title->SetTitle(DayTitle(), &stock->code);
            title->Invalidate();
        }
    }
    return m_lastRequest;
}

void CGridHisBuySellOrder::OnAnswer(const PacketReader& answer) {
    if (!TakesAnswer()) return;
    if (answer.Type() == kPacketCodeList) {
        PacketReader record(nullptr, 0);
        if (FindPushedRecord(answer, record)) AppendPushSnapshot(record);
        return;
    }
    // Only this grid's own answer of the stock's layout: 0x0607 answers
    // carry shorter Hong Kong records.
    if (answer.Type() != kPacketBsoRecords || !IsMyAnswer(answer) || !IsAnswerForCode(answer, GetCurrentStock())) {
        return;
    }
    const std::int32_t count = answer.Get<std::int32_t>(bsolayout::kCountAt);
    if (count <= 0) return;
    // The whole packet is measured before ClearRecords, so a short one costs none of the rows
    // held.
    if (!answer.HoldsEntries(bsolayout::kRecordsAt, count, sizeof(BuySellOrderData))) {
        answer.LogMalformed();
        return;
    }
    ClearRecords();
    // The date in the answer wins over the one asked for; 0 leaves m_date alone.
    if (const std::int32_t date = answer.Get<std::int32_t>(bsolayout::kDateAt); date != 0) m_date = date;
    m_snapshots.reserve(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        BuySellOrderData snapshot;
        answer.Copy(bsolayout::kRecordsAt + sizeof snapshot * static_cast<std::size_t>(i), &snapshot, sizeof snapshot);
        AddSnapshot(snapshot);
    }
    // Comes after the loop, since FillRow finds its data in m_snapshots by row index.
    UpdateRowCount(count);
}

void CGridHisBuySellOrder::AppendPushSnapshot(const PacketReader& record) {
    if (record.Get<std::int32_t>(kBookPushLastVolume) == 0) {
        WriteErrorLine("Oriel", "GridHisBuySellOrder", kBookBadPushLine, "历史买卖盘收到错误的主推实时数据包");
        return;
    }
    // Pushes are today's.
    if (m_date != TradingDate()) return;
    // Starts as zeros because the comparison below takes in every byte, including fields not set
    // here.
    BuySellOrderData snapshot{};
    snapshot.minute = record.Get<std::int16_t>(kPushMinute);
    snapshot.lotSize = record.Get<std::uint16_t>(quotelayout::kLotAt);
    snapshot.volume = record.Get<std::uint32_t>(kPushVolume);
    snapshot.price = record.Get<std::int32_t>(kPushPrice);
    // FillRow gives this field to the formatter as the value that the row's prices are compared
    // with.
    snapshot.reserved = GetCurrentStock()->referencePrice;
    // One copy fills both arrays, so the asks must follow the bids directly, in the struct as in
    // the pushed record.
    record.Copy(quotelayout::kBidsAt, snapshot.bids, sizeof snapshot.bids + sizeof snapshot.asks);
    // A push that changes neither the trade nor the book adds no row. The test for an empty list
    // is needed because ClearRecords leaves m_lastSnapshot zeroed, not absent.
    if (!m_snapshots.empty() && std::memcmp(&m_lastSnapshot, &snapshot, sizeof snapshot) == 0) return;
    AddSnapshot(snapshot);
    AppendRecordRow();
}

void CGridHisBuySellOrder::AddSnapshot(const BuySellOrderData& snapshot) {
    // The first snapshot's whole volume; a day's volume that shrank counts
    // as no trade.
    const std::uint32_t before = m_snapshots.empty() ? 0 : std::min(m_lastSnapshot.volume, snapshot.volume);
    m_snapshots.push_back({snapshot, snapshot.volume - before});
    m_lastSnapshot = snapshot;
}

void CGridHisBuySellOrder::ClearRecords() {
    m_snapshots.clear();
    m_lastSnapshot = BuySellOrderData{};
}

int CGridHisBuySellOrder::FillRow(int row, int dataRow, const RowFormat& format) {
    // Data rows count from below the fixed rows, while m_snapshots starts at 0. A row outside the
    // list returns 0 and writes no cell.
    const int index = dataRow - GetFixedRowCount();
    if (GetCurrentStock() == nullptr || index < 0 || index >= static_cast<int>(m_snapshots.size())) return 0;
    const BookRow& shown = m_snapshots[static_cast<std::size_t>(index)];
    const BuySellOrderData& snapshot = shown.snapshot;
    const int lot = BookLotOf(snapshot);
    const auto decimals = static_cast<short>(format.priceDecimals);
    const auto price = [&](std::int32_t value) {
        return FormatIntText(value, snapshot.reserved, format.priceUnit, decimals, 0);
    };
    const CString time = MinuteIndexClockText(MarketType(), snapshot.minute);
    // Only a price equal to the best bid counts as a sale; any other, even one between bid and
    // ask, counts as a buy.
    const CString side = snapshot.price == snapshot.bids[0].price ? "-卖" : "+买";
    PutCell(row, kBookTradeField,
            time + kBookLineBreak + price(snapshot.price) + kBookLineBreak + BookVolumeLine(shown.traded, lot) +
                kBookLineBreak + side);
    for (int level = 0; level < kBookLevels; ++level) {
        const OrderLevelData& ask = snapshot.asks[level];
        const OrderLevelData& bid = snapshot.bids[level];
        // Ask price and volume, then bid price and volume: four lines like the trade cell, as the
        // row height allows for kBookLinesPerRow.
        PutCell(row, static_cast<WORD>(kBookFirstLevelField + level),
                price(ask.price) + kBookLineBreak + BookVolumeLine(ask.volume, lot) + kBookLineBreak + price(bid.price) + kBookLineBreak +
                    BookVolumeLine(bid.volume, lot));
    }
    return 1;
}

void CGridHisBuySellOrder::SortRecords(int fieldId) {
    // Only the list is reordered. m_lastSnapshot stays the newest one, so the next push still gets
    // its right traded volume.
    SortByKey(m_snapshots, [fieldId](const BookRow& row) -> double {
        const BuySellOrderData& snapshot = row.snapshot;
        // The time first: lot sizes differ between answered and pushed
        // snapshots.
        if (fieldId == kBookTradeField) {
            // The minute fills the high 16 bits and the lot size only parts equal minutes: minute
            // 5 with lot 100 gives 5 * 65536 + 100 = 327780. The cast to an unsigned 16-bit value
            // keeps a negative minute from spreading its sign over the key.
            return static_cast<double>((static_cast<std::uint32_t>(static_cast<std::uint16_t>(snapshot.minute)) << 16) |
                                       snapshot.lotSize);
        }
        const int level = fieldId - kBookFirstLevelField;
        // Level columns sort by their ask price; an unknown field gives every row the same key.
        return level >= 0 && level < kBookLevels ? snapshot.asks[level].price : 0;
    });
    CGridTableDetailBase::SortRecords(fieldId);
}

void CGridHisBuySellOrder::OnRankingCommand(int command) {
    if (command != static_cast<int>(kChooseDayCommand) && command != static_cast<int>(kDayBeforeCommand) &&
        command != static_cast<int>(kDayAfterCommand)) {
        return;
    }
    // Without a readable date there is nothing to step from or to offer in the dialog.
    if (NormalizeDate(static_cast<std::uint32_t>(m_date), GetTodayDate()) == 0) return;
    int date = 0;
    if (command == static_cast<int>(kChooseDayCommand)) {
        CDlgHisBuySellSetDate dialog;
        dialog.SetChosenDate(m_date);
        // Cancelling, or choosing the day already shown, sends nothing.
        if (dialog.DoModal() != IDOK || dialog.GetChosenDate() == m_date) return;
        date = dialog.GetChosenDate();
    } else {
        date = BookDateAfter(m_date, command == static_cast<int>(kDayBeforeCommand) ? -1 : 1);
    }
    // Stepping forward ends at the trading day; 0 is a date that could not be worked out.
    if (date == 0 || date > TradingDate()) return;
    // Must be set before the request goes out, as BuildRequests takes the day and the title from
    // it.
    m_date = date;
    SendRequests(-1, -1, 1, 0);
}

void CGridHisBuySellOrder::OnRightRelease(UINT, CPoint point) {
    CViewCutPage* view = GetParentPageView();
    if (view == nullptr || !::IsWindow(view->m_hWnd)) {
        // Without a live page window the grid shows its own menu at the point in its client area;
        // the page's menu below gets the cursor's screen position instead.
        ShowContextMenu(point.x, point.y, HitTest(point, TRUE));
        return;
    }
    CPoint cursor;
    ::GetCursorPos(&cursor);
    view->ShowTableContextMenu(0, cursor);
}

void CGridHisBuySellOrder::OpenRowStock(UINT, int, int) {
    // Opening a row closes nothing in the grid itself but goes to the page view as an escape,
    // whichever row it was.
    if (CViewCutPage* view = GetParentPageView()) view->OnEscape(1);
}

int CGridHisBuySellOrder::DrawCell(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind,
                                   GridItem* columnItem, int* format, CFont* font, CFont*, const GridFlash*) {
    // Body cells take the path of fixed cells too, which is why DrawFixedCellText has to tell the
    // two apart by row.
    return DrawFixedCell(dc, row, column, rect, erase, kind, columnItem, format, font);
}

void CGridHisBuySellOrder::DrawFixedCellText(CDC* dc, int row, const GridItem& item, const CString& shown,
                                             const CRect& area, UINT format) {
    if (row < GetFixedRowCount()) {
        CGridTrendDetail::DrawFixedCellText(dc, row, item, shown, area, format);
        return;
    }
    // Draws the item's stored text rather than the one passed in, as the lines need their breaks
    // and leading marks.
    const CString text = item.text.IsEmpty() ? GetEmptyValueText() : item.text;
    const CRect lines(area.left, area.top + kBookLineTop, area.right, area.bottom);
    // Vertical centring is taken out because the lines are stacked from the top of the area, and
    // DT_NOPREFIX keeps an ampersand from being read as an underline mark.
    gridpaint::DrawMarkedLines(dc, std::string_view(text.GetString(), static_cast<std::size_t>(text.GetLength())), lines,
                               (format & ~DT_VCENTER) | DT_SINGLELINE | DT_NOPREFIX);
}
