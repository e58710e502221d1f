/*
 * Shows the recent trades of one stock as grid rows: the first column holds the trade, the other
 * five hold order levels or position figures, and a cell's text is four lines joined by line
 * breaks. BuildPanelRequests picks a request type by market class, OnAnswer copies the answered
 * records out and hands them to one of three parsers, and a pushed quote adds a single row through
 * OnPushRecord. Both paths call StartRows first, because the text helpers read the m_format it
 * sets and share its caches. DrawCellItem paints the lines and corrects the row height when the
 * drawn text differs from it.
 */
#include "grid/CGridBuySellOrder.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "chart/core/StockRequestPacket.h"
#include "comm/HkStaticTable.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/MarketVocabulary.h"
#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"
#include "comm/PacketTypes.h"
#include "comm/PacketWriter.h"
#include "comm/TradingMinutes.h"
#include "foundation/RunLog.h"
#include "foundation/ValueText.h"
#include "grid/CDefRightBase.h"
#include "grid/GridItem.h"
#include "grid/GridPaintApi.h"
#include "platform/afx/CClientDC.h"
#include "platform/afx/CFrameWnd.h"
#include "platform/gdi/GdiConstants.h"
#include "platform/gdi/TextConstants.h"
#include "platform/net/CommEvent.h"
#include "platform/win/WinMessages.h"
#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"
#include "views/PanelRequestArgs.h"

IMPLEMENT_DYNCREATE(CGridBuySellOrder, CGridRightBase)

namespace {

// Six columns are needed: AppendRow puts the trade in column 0 and writes columns 1 to 5 without
// checking that they exist.
constexpr WORD kColumnFields[] = {11082, 11083, 11084, 11085, 11086, 11087};
constexpr char kLineBreak[] = "\r\n";
// FitRowHeight and DrawCellItem both build on these two margins. If only one of them used a
// changed value, the predicted height would no longer match the painted one and rows would be
// resized while painting.
constexpr int kLineTop = 2;
constexpr int kRowExtra = 4;
// Every cell holds four lines.
constexpr int kCellLines = 4;
constexpr char kLogModule[] = "Oriel";
constexpr char kLogSource[] = "GridBuySellOrder";

// Offsets of the pushed quote record.
namespace push {
// Offsets count from the start of one quote record, not from the start of the packet. The minute,
// last price, last volume and bid are read alike for every market class; the ask, volume and count
// offsets depend on the class, since the bodies differ.
constexpr std::size_t kMinute = quotelayout::kMinuteAt;
constexpr std::size_t kLastVolume = quotelayout::kHeadValuesAt + offsetof(QuoteHeadValues, lastVolume);
constexpr std::size_t kLastPrice = quotelayout::kLastAt;
constexpr std::size_t kBid = quotelayout::kBidsAt;
constexpr std::size_t kStockAsk = quotelayout::kAsksAt;
constexpr std::size_t kHkAsk = quotelayout::kBodyAt + offsetof(HongKongQuoteBody, ask);
constexpr std::size_t kHkBidVolumes = quotelayout::kBodyAt + offsetof(HongKongQuoteBody, bidVolumes);
constexpr std::size_t kHkAskVolumes = quotelayout::kBodyAt + offsetof(HongKongQuoteBody, askVolumes);
constexpr std::size_t kHkStatic = quotelayout::kBodyAt + offsetof(HongKongQuoteBody, boardLot);
constexpr std::size_t kOpenInterest = quotelayout::kOpenInterestAt;
constexpr std::size_t kFuturesBidVolume = quotelayout::kBodyAt + offsetof(FuturesQuoteBody, bidVolume);
constexpr std::size_t kFuturesAsk = quotelayout::kBodyAt + offsetof(FuturesQuoteBody, ask);
constexpr std::size_t kFuturesAskVolume = quotelayout::kBodyAt + offsetof(FuturesQuoteBody, askVolume);
// The long and short positions opened and closed.
constexpr std::size_t kFuturesCounts = quotelayout::kBodyAt + offsetof(FuturesQuoteBody, longOpened);
}  // namespace push

// Zero means that the class has no request of this kind; BuildPanelRequests then returns an empty
// packet.
WORD RequestTypeOf(WORD marketClass) {
    switch (marketClass) {
        case kMarketClassStock: return kPacketBsoRecords;
        case kMarketClassHongKong: return kPacketOrderQueue;
        case kMarketClassFutures:
        case kMarketClassForeign: return kPacketOrderQueueDetail;
        default: return 0;
    }
}

bool IsFuturesClass(WORD marketClass) { return marketClass == kMarketClassFutures || marketClass == kMarketClassForeign; }

// Joins the texts with a break between them and none at the end. The break is added only once some
// text exists, so the first line must not be empty or the cell would have one line fewer.
CString Lines(std::initializer_list<CString> lines) {
    // Room for every line and break at once.
    std::size_t length = 0;
    // The 2 is the length of the line break.
    for (const CString& line : lines) length += static_cast<std::size_t>(line.GetLength()) + 2;
    std::string text;
    text.reserve(length);
    for (const CString& line : lines) {
        if (!text.empty()) text += kLineBreak;
        text += line.str();
    }
    return CString(std::move(text));
}

// The records of an answer that fit in it, copied out.
template <class Record>
std::vector<Record> RecordsOf(const PacketReader& answer, int count) {
    // The count comes from the packet, so it is limited to the whole records that the bytes after
    // the header can hold. A count of 10 with room for 7 gives 7, and a negative count or an
    // answer that ends at the header gives none. The bytes are copied as they are, so Record must
    // match the packet's layout exactly.
    const std::size_t room = answer.Length() > bsolayout::kRecordsAt
                                 ? (answer.Length() - bsolayout::kRecordsAt) / sizeof(Record)
                                 : 0;
    std::vector<Record> records(static_cast<std::size_t>(std::clamp<long long>(count, 0, static_cast<long long>(room))));
    if (!records.empty()) answer.Copy(bsolayout::kRecordsAt, records.data(), records.size() * sizeof(Record));
    return records;
}

// A trade's own volume: the growth of the cumulative volume, else the
// cumulative volume itself.
template <class Record>
std::uint32_t TradeVolume(const Record* records, int i) {
    // Cumulative volumes 1000, 1300 give 1000 for the first record, which has no predecessor, and
    // 300 for the second. A following 200 gives 200: subtracting only after a rise keeps the
    // unsigned difference from wrapping.
    if (i > 0 && records[i - 1].volume < records[i].volume) return records[i].volume - records[i - 1].volume;
    return records[i].volume;
}

}  // namespace

CGridBuySellOrder::CGridBuySellOrder() = default;

// The columns are the same for every scheme; the scheme is only passed on to the base class.
void CGridBuySellOrder::OnColumnsChanged(const CString& scheme) {
    DeleteColumnItems(-1, -1);
    for (WORD field : kColumnFields) AddFieldColumn(field);
    CGridRightBase::OnColumnsChanged(scheme);
}

// A parent panel's stock takes precedence over the grid's own, even when the panel has none, so
// callers must be ready for null.
CStockInfo* CGridBuySellOrder::PanelStock() const {
    auto* panel = dynamic_cast<const CDefRightBase*>(GetParent());
    return panel != nullptr ? panel->GetStock() : GetCurrentStock();
}

std::string CGridBuySellOrder::BuildPanelRequests(PanelRequestArgs& args) {
    // Cleared first, so that every early return reports a length that agrees with its empty
    // packet.
    if (args.length != nullptr) *args.length = 0;
    const CStockInfo* stock = args.stock;
    const WORD type = stock != nullptr ? RequestTypeOf(MarketClassOf(stock->code.marketType)) : WORD{0};
    if (type == 0) return std::string();
    // Rows already filled for this stock are kept: the view only moves to the newest row and
    // nothing is requested. Pushed records have kept those rows going in the meantime.
    if (GetRowCount() > GetFixedRowCount() && SameStockRecord(*stock, m_stock)) {
        ScrollToCell(GetRowCount() - 1, 0, -1, -1);
        Invalidate();
        return std::string();
    }
    // The stock is remembered for the comparison above on the next call. The old rows and the open
    // interest base belong to the former stock, so they are dropped before the new answer arrives.
    m_stock.Copy(stock);
    DeleteNonFixedRows();
    m_lastOpenInterest = 0;
    CRect client;
    if (m_hWnd != nullptr) GetClientRect(&client);
    // Asks for as many rows as the window shows, plus one for a partly visible row: a height of
    // 400 with rows of 54 gives 7 + 1 = 8, unless kLeastRows is larger. The inner max keeps a row
    // height of zero from dividing.
    const int rows = std::max(client.Height() / std::max(m_rowHeight, 1) + 1, kLeastRows);
    PacketWriter out;
    out.Bytes(StockRequestPacket(type, args.requestIndex != nullptr ? *args.requestIndex : 0, GetRequestKey(),
                                 stock->code, 2));
    out.Put(dayrequestlayout::kStartAt, std::int16_t{0});
    out.Put(dayrequestlayout::kCountAt, static_cast<WORD>(rows));
    out.Put(dayrequestlayout::kDateAt, std::int32_t{0});
    std::string packet = out.Take();
    if (args.length != nullptr) *args.length = static_cast<WORD>(packet.size());
    return packet;
}

void CGridBuySellOrder::OnAnswer(const PacketReader& answer) {
    // Pushed quotes are handled before IsMyAnswer, because they are matched by the stock's code
    // and not as the answer to this grid's request.
    if (answer.Type() == kPacketCodeList) {
        const BYTE* record = nullptr;
        FindCodeInAnswer(answer.Data(), static_cast<int>(answer.Length()), PanelStock(), record, nullptr);
        if (record != nullptr) {
            const auto at = static_cast<std::size_t>(record - answer.Data());
            // The slice starts at the found record, which is what the push offsets are relative
            // to.
            OnPushRecord(answer.Slice(at, answer.Length() - at));
        }
        return;
    }
    if (!IsMyAnswer(answer)) return;
    switch (answer.Type()) {
        case kPacketBsoRecords: {
            // The count is 32 bits wide here but 16 bits in the other two layouts, though it sits
            // at the same offset. A count of zero leaves the present rows alone and logs nothing;
            // a positive count without room for a record still reaches ParseOrders, which logs it.
            const auto records = RecordsOf<BuySellOrderData>(answer, answer.Get<std::int32_t>(bsolayout::kCountAt));
            if (answer.Get<std::int32_t>(bsolayout::kCountAt) > 0) ParseOrders(records.data(), static_cast<int>(records.size()));
            break;
        }
        case kPacketOrderQueue: {
            const auto records = RecordsOf<HKBuySellOrderData>(answer, answer.Get<std::int16_t>(bsolayout::kCountAt));
            ParseHKOrders(records.data(), static_cast<int>(records.size()));
            break;
        }
        case kPacketOrderQueueDetail: {
            const auto records = RecordsOf<FuturesBuySellOrderData>(answer, answer.Get<std::int16_t>(bsolayout::kCountAt));
            ParseFuturesOrders(records.data(), static_cast<int>(records.size()));
            break;
        }
        default: break;
    }
}

// The row and the position play no part: the command goes to the active page's frame window.
void CGridBuySellOrder::OpenRowStock(UINT code, int x, int y) {
    (void)code, (void)x, (void)y;
    if (PageFrame* frame = GetActiveChildFrame()) frame->GetFrameWnd()->SendMessage(WM_COMMAND, kDetailCommand, 0);
}

// Texts.

CString CGridBuySellOrder::Time(int minute) const {
    // The minute is an index into the trading sessions of m_format's market, so StartRows must
    // have set the market first. A clock of 570 minutes becomes "09:30".
    return m_times.Text(minute, [this](std::int64_t index) {
        const int clock = MinuteIndexToClock(m_format.marketType, static_cast<int>(index), nullptr);
        CString text;
        text.Format("%02d:%02d", clock / 60, clock % 60);
        return text;
    });
}

CString CGridBuySellOrder::Price(std::int32_t price) const {
    // The cache is keyed by the price alone although the text also depends on the reference, unit
    // and decimals. That holds only because StartRows clears it when the format changes.
    return m_prices.Text(price, [this](std::int64_t value) {
        return FormatIntText(static_cast<std::int32_t>(value), m_format.reference, m_format.unit, m_format.decimals, 0);
    });
}

// Overwrites the first character instead of inserting one, so the text passed in must begin with a
// character that may be lost. An empty text becomes the mark alone.
CString CGridBuySellOrder::VolumeMark(const CString& text) {
    if (text.IsEmpty()) return CString("?");
    CString marked = text;
    marked.SetAt(0, '?');
    return marked;
}

CString CGridBuySellOrder::Volume(std::uint32_t volume, int divisor) const {
    // Whole lots only: 1250 shares with a divisor of 100 show as 12. The cache is keyed by this
    // quotient and its text depends on nothing else, so it stays valid when the stock changes.
    const std::uint32_t shown = volume / static_cast<unsigned>(std::max(divisor, 1));
    return m_volumes.Text(shown, [](std::int64_t value) {
        return VolumeMark(FormatIntText(static_cast<int>(value), 0, 1, 0, 0));
    });
}

CString CGridBuySellOrder::Number(std::int64_t value) { return FormatIntText(static_cast<int>(value), 0, 1, 0, 0); }

CString CGridBuySellOrder::Zero() { return FormatIntText(0, 0, 1, 0, 0); }

// A trade at the best bid is labelled as a sale, and one at any other price as a purchase.
// OnPushRecord also compares this text to recognise a repeated trade.
CString CGridBuySellOrder::FirstColumn(int minute, std::int32_t price, std::uint32_t volume, int divisor,
                                       bool atBid) const {
    return Lines({Time(minute), Price(price), Volume(volume, divisor), CString(atBid ? "-卖" : "+买")});
}

CString CGridBuySellOrder::Level(std::int32_t ask, std::uint32_t askVolume, std::int32_t bid, std::uint32_t bidVolume,
                                 int divisor) const {
    return Lines({Price(ask), Volume(askVolume, divisor), Price(bid), Volume(bidVolume, divisor)});
}

// Hong Kong records carry a price for the best level only, so level n lies n - 1 price steps away,
// upwards for asks and downwards for bids. With a unit of 1000, a best ask of 50000 and a spread
// of 0.05, the step is 50 and level 3 stands at 50100. The step is taken at the best price and
// used for all five levels.
CString CGridBuySellOrder::HkLevel(int n, std::int32_t bestAsk, std::uint32_t askVolume, std::int32_t bestBid,
                                   std::uint32_t bidVolume, int divisor) const {
    const double unit = m_format.unit;
    const auto askStep = static_cast<std::int32_t>(GetHKPriceSpread(static_cast<float>(bestAsk / unit), m_format.marketType) * unit);
    const auto bidStep = static_cast<std::int32_t>(GetHKPriceSpread(static_cast<float>(bestBid / unit), m_format.marketType) * unit);
    return Level(bestAsk + (n - 1) * askStep, askVolume, bestBid - (n - 1) * bidStep, bidVolume, divisor);
}

// Rows.

bool CGridBuySellOrder::StartRows(RowFormat& format, int lotOverride, bool futures) {
    const CStockInfo* stock = PanelStock();
    if (stock == nullptr) return false;
    format.marketType = stock->code.marketType;
    // Unit and lot are kept at 1 or more because HkLevel and Volume divide by them.
    format.unit = std::max(GetPriceUnit(&stock->code), 1);
    format.decimals = static_cast<short>(GetPriceDecimals(&stock->code));
    format.reference = stock->referencePrice;
    format.lot = futures ? 1 : std::max(GetLotSize(&stock->code, lotOverride), 1);
    // The clock of a minute follows the market's sessions, which may load
    // later: minutes are kept for one batch of rows only.
    m_times.Clear();
    // The comparison must come before the assignment, or a change would go unnoticed and prices
    // would keep the former stock's text.
    if (format != m_format) m_prices.Clear();
    m_format = format;
    return true;
}

void CGridBuySellOrder::FitRowHeight() {
    if (m_hWnd == nullptr) return;
    CClientDC dc(this);
    // The font the table paints body rows in (handed to DrawCellItem).
    CFont* bodyFont = GetFixedFont(2);
    const gridpaint::FontScope scope(dc, bodyFont != nullptr ? bodyFont : GetCellFont(GetFixedRowCount(), 0));
    // Text 12 pixels high gives 2 + 4 * 12 + 4 = 54.
    m_rowHeight = kLineTop + kCellLines * dc.GetTextExtent("A").cy + kRowExtra;
}

// The levels go to columns 1 to 5. A negative row means the insertion failed; it is returned so
// that callers do not scroll to it.
int CGridBuySellOrder::AppendRow(const CString& first, const CString (&levels)[5]) {
    const int row = InsertRow(first);
    if (row < 0) return row;
    for (int n = 1; n <= 5; ++n) SetItemText(row, n, levels[n - 1]);
    return row;
}

void CGridBuySellOrder::FillRows(int count, const std::function<int(int)>& appendRow) {
    FitRowHeight();
    int lastRow = -1;
    {
        // The hold ends with this block, after the old rows are replaced and before the scroll and
        // the repaint below.
        const CellPaintHold hold(*this);
        DeleteNonFixedRows();
        for (int i = 0; i < count; ++i) lastRow = appendRow(i);
    }
    if (lastRow >= 0) ScrollToCell(lastRow, 0, -1, -1);
    // Removes body rows left below the last appended one. Going from the bottom up keeps the
    // indexes of the rows still to be checked valid.
    for (int row = GetRowCount() - 1; row > lastRow && row >= GetFixedRowCount(); --row) DeleteRow(row);
    Invalidate();
}

// The line is a fixed number chosen by the caller, which tells the parsers' log entries apart.
void CGridBuySellOrder::LogNoRecords(int line, const char* layout) {
    CString description;
    description.Format("右小图\"盘\"收到不合法的%s数据包", layout);
    WriteErrorLine(kLogModule, kLogSource, line, description);
}

void CGridBuySellOrder::ParseOrders(const BuySellOrderData* records, int count) {
    if (records == nullptr || count <= 0) return LogNoRecords(995, "BuySellOrderData");
    RowFormat format;
    // The first record's lot size serves the whole batch, so the volumes of all its rows are
    // divided alike.
    if (!StartRows(format, records[0].lotSize, false)) return;
    FillRows(count, [&](int i) {
        const BuySellOrderData& r = records[i];
        CString levels[5];
        for (int n = 0; n < 5; ++n) levels[n] = Level(r.asks[n].price, r.asks[n].volume, r.bids[n].price, r.bids[n].volume, format.lot);
        return AppendRow(FirstColumn(r.minute, r.price, TradeVolume(records, i), format.lot, r.price == r.bids[0].price), levels);
    });
}

void CGridBuySellOrder::ParseHKOrders(const HKBuySellOrderData* records, int count) {
    if (records == nullptr || count <= 0) return LogNoRecords(580, "HKBuySellOrderData");
    RowFormat format;
    if (!StartRows(format, records[0].lotSize, false)) return;
    FillRows(count, [&](int i) {
        const HKBuySellOrderData& r = records[i];
        CString levels[5];
        // Counts from 1 because HkLevel treats level 1 as the best price itself, while the volume
        // arrays start at 0.
        for (int n = 1; n <= 5; ++n) {
            levels[n - 1] = HkLevel(n, r.bestAsk, r.askVolumes[n - 1], r.bestBid, r.bidVolumes[n - 1], format.lot);
        }
        return AppendRow(FirstColumn(r.minute, r.price, TradeVolume(records, i), format.lot, r.price == r.bestBid), levels);
    });
}

void CGridBuySellOrder::ParseFuturesOrders(const FuturesBuySellOrderData* records, int count) {
    if (records == nullptr || count <= 0) return LogNoRecords(784, "FuturesBuySellOrderData");
    RowFormat format;
    if (!StartRows(format, 1, true)) return;
    // Futures have a single order level here. The columns that remain are filled with four zero
    // lines, so that they line up with the others.
    const CString zeros = Lines({Zero(), VolumeMark(Zero()), Zero(), VolumeMark(Zero())});
    FillRows(count, [&](int i) {
        const FuturesBuySellOrderData& r = records[i];
        // The change is measured against the reference open interest, or against the previous
        // record when it rose from there. With a reference of 5000, records of 5100, 5150 and 5120
        // show 100, 50 and 120. The subtraction is done in 64 bits so that it cannot overflow.
        std::int64_t change = static_cast<std::int64_t>(r.openInterest) - r.referenceOpenInterest;
        if (i > 0 && r.openInterest > records[i - 1].openInterest) {
            change = static_cast<std::int64_t>(r.openInterest) - records[i - 1].openInterest;
            m_lastOpenInterest = r.openInterest;
        }
        const CString levels[5] = {
            Level(r.askPrice, r.askVolume, r.bidPrice, r.bidVolume, 1),
            Lines({Number(r.openInterest), VolumeMark(Number(change)), Zero(), VolumeMark(Zero())}),
            Lines({Number(r.counts[0]), VolumeMark(Number(r.counts[1])), Number(r.counts[2]), VolumeMark(Number(r.counts[3]))}),
            zeros, zeros};
        return AppendRow(FirstColumn(r.minute, r.price, TradeVolume(records, i), 1, r.price == r.bidPrice), levels);
    });
}

void CGridBuySellOrder::OnPushRecord(const PacketReader& record) {
    const auto lastVolume = record.Get<std::uint32_t>(push::kLastVolume);
    // A quote without a last volume brings no trade, so it adds no row.
    if (lastVolume == 0) return;
    const CStockInfo* stock = PanelStock();
    if (stock == nullptr) return;
    const WORD marketClass = MarketClassOf(stock->code.marketType);
    RowFormat format;
    // The result can be ignored, since the stock was checked above. Only the stock class divides
    // by its lot size here; the others are given a lot of 1.
    StartRows(format, 0, marketClass != kMarketClassStock);
    // Pushed rows take the height the answer's rows were measured to (and
    // painting keeps): the font is measured only for a first row.
    if (GetRowCount() <= GetFixedRowCount()) FitRowHeight();
    const auto price = record.Get<std::int32_t>(push::kLastPrice);
    const auto bid = record.Get<std::int32_t>(push::kBid);
    const CString first = FirstColumn(record.Get<WORD>(push::kMinute), price, lastVolume, format.lot, price == bid);
    // A quote may be pushed again without a new trade. It counts as a repeat when minute, price,
    // volume and side all read as in the last row. Leaving here, before m_lastOpenInterest moves,
    // keeps a repeat from disturbing the next change.
    if (GetRowCount() > GetFixedRowCount() && GetItemText(GetRowCount() - 1, 0) == first) return;
    CString levels[5];
    if (marketClass == kMarketClassHongKong) {
        const auto ask = record.Get<std::int32_t>(push::kHkAsk);
        for (int n = 1; n <= 5; ++n) {
            // The ask and bid volumes are two separate runs of 32-bit values, so level 3 lies 8
            // bytes into its run.
            const std::size_t level = sizeof(std::int32_t) * static_cast<std::size_t>(n - 1);
            levels[n - 1] = HkLevel(n, ask, record.Get<std::uint32_t>(push::kHkAskVolumes + level), bid,
                                    record.Get<std::uint32_t>(push::kHkBidVolumes + level), 1);
        }
        SetHkStaticEntry(&stock->code, record.Get<std::int32_t>(push::kHkStatic));
    } else if (IsFuturesClass(marketClass)) {
        const auto openInterest = record.Get<std::int32_t>(push::kOpenInterest);
        // Only a rise since the last push is shown, but the base moves every time. From 5150,
        // pushes of 5180, 5170 and 5180 show 30, 0 and 10.
        const CString change = openInterest > m_lastOpenInterest
                                   ? Number(static_cast<std::int64_t>(openInterest) - m_lastOpenInterest)
                                   : Zero();
        m_lastOpenInterest = openInterest;
        // Reads four consecutive 32-bit values, shown in the same line order as the counts in
        // ParseFuturesOrders.
        auto count = [&](int k) {
            return Number(record.Get<std::int32_t>(push::kFuturesCounts + sizeof(std::int32_t) * static_cast<std::size_t>(k)));
        };
        const CString zeros = Lines({Zero(), VolumeMark(Zero()), Zero(), VolumeMark(Zero())});
        levels[0] = Level(record.Get<std::int32_t>(push::kFuturesAsk), record.Get<std::uint32_t>(push::kFuturesAskVolume),
                          bid, record.Get<std::uint32_t>(push::kFuturesBidVolume), 1);
        levels[1] = Lines({Number(openInterest), VolumeMark(change), Zero(), VolumeMark(Zero())});
        levels[2] = Lines({count(0), VolumeMark(count(1)), count(2), VolumeMark(count(3))});
        levels[3] = zeros;
        levels[4] = zeros;
    } else {
        for (int n = 0; n < 5; ++n) {
            // Here price and volume lie together in one record per level, unlike the separate
            // volume runs of Hong Kong, so the step is the size of the whole record.
            const std::size_t level = sizeof(QuoteLevelRecord) * static_cast<std::size_t>(n);
            const auto askLevel = record.Get<QuoteLevelRecord>(push::kStockAsk + level);
            const auto bidLevel = record.Get<QuoteLevelRecord>(push::kBid + level);
            levels[n] = Level(askLevel.price, askLevel.volume, bidLevel.price, bidLevel.volume, format.lot);
        }
    }
    const int row = AppendRow(first, levels);
    if (row >= 0) ScrollToCell(row, 0, -1, -1);
    Invalidate();
}

// The reverse of Lines. Text without a break comes back as one line, an empty text as one empty
// line, and a break at the end adds an empty last line.
std::vector<CString> CGridBuySellOrder::SplitLines(const CString& text) {
    std::vector<CString> lines;
    int start = 0;
    for (int at = text.Find(kLineBreak); at >= 0; at = text.Find(kLineBreak, start)) {
        lines.push_back(text.Mid(start, at - start));
        start = at + 2;
    }
    lines.push_back(text.Mid(start));
    return lines;
}

int CGridBuySellOrder::DrawCellItem(CDC* dc, int row, int column, const CRect& rect, BOOL erase, int kind,
                                    GridItem* columnItem, int* format, CFont* font, CFont* linkFont, GridItem& item,
                                    const GridFlash* flash) {
    (void)kind, (void)columnItem, (void)format, (void)linkFont, (void)flash;
    const CRect fill(rect.left, rect.top, rect.right + 1, rect.bottom);
    const GridCellId focus = GetFocusCell();
    // The focused cell is filled even when no erase is asked for, so that the highlight shows;
    // printed pages leave it out.
    if (!dc->IsPrinting() && focus.row == row && focus.column == column) {
        dc->FillSolidRect(&fill, gridpaint::ItemColor(gridpaint::kHighlightBack));
    } else if (erase) {
        dc->FillSolidRect(&fill, gridpaint::ItemColor(gridpaint::kBackground));
    }
    gridpaint::FontScope scope(*dc, font != nullptr ? font : GetCellFont(row, column));
    const UINT textFormat = static_cast<UINT>(item.GetFormat()) | DT_SINGLELINE | DT_NOPREFIX;
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    // Every line is drawn: the row grows to hold them.
    const CRect lines(rect.left + 2, rect.top + kLineTop, rect.right - 2, std::numeric_limits<int>::max());
    const int top = gridpaint::DrawMarkedLines(
        dc, std::string_view(item.text.GetString(), static_cast<std::size_t>(item.text.GetLength())), lines, textFormat);
    dc->SetBkMode(oldMode);
    const int height = top - rect.top + kRowExtra;
    // The height is set only when it differs. Setting it asks for another paint, so doing this
    // unconditionally would keep the grid repainting without end. The new height is also kept in
    // m_rowHeight, from which BuildPanelRequests works out how many rows to ask for.
    if (height != GetRowHeight(row)) {
        SetRowHeight(row, height);
        m_rowHeight = height;
        Invalidate();
    }
    return 1;
}
