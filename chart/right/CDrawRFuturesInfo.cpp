/*
 * Lays out a futures quote table by the stock's market type and fills it from two sources: the
 * quote gives the prices, totals and level 1 of the book, the depth gives level 2 and deeper.
 * BuildRows notes a field and a level for each row in m_rowFields, and both fillers find their
 * cells through that list, so it must stay in step with the table's rows. SetStocks builds the
 * rows again when a new stock needs another layout, before the base class takes the records.
 */
#include "chart/right/CDrawRFuturesInfo.h"

#include "chart/core/StockRequestPacket.h"
#include "chart/right/RTableColours.h"
#include "chart/right/RTableText.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketType.h"
#include "comm/PacketTypes.h"
#include "comm/StockCode.h"
#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRFuturesInfo, CDrawRFuturesTable)

namespace {

using FuturesField = CDrawRFuturesInfo::Field;
using FuturesLayout = CDrawRFuturesInfo::Layout;

constexpr WORD kFuturesValue = RTableLineDef::kValueRow;
constexpr WORD kFuturesSigned = RTableLineDef::kSignedRow;
constexpr WORD kFuturesChangeFlags = kFuturesValue | RTableLineDef::kMarkerBefore;
constexpr DWORD kFuturesCompactBorders = 0x0300;
constexpr DWORD kFuturesCompactStyle = 0x9C00;
constexpr DWORD kFuturesPlainBorders = 0x0B00;
constexpr DWORD kFuturesPlainStyle = 0x9000;
constexpr const char* kFuturesAskLabels[] = {"卖①", "卖②", "卖③", "卖④", "卖⑤"};
constexpr const char* kFuturesBidLabels[] = {"买①", "买②", "买③", "买④", "买⑤"};

// One row before it becomes a table line. The label is only drawn; field and level together
// identify the row for the fillers. Level 0 marks a row outside the book, 1 the best price and
// higher numbers the deeper ones.
struct FuturesRow {
    const char* label;
    WORD flags;
    int colourItem;  // 0: coloured by prefix
    bool line;
    FuturesField field;
    int level;
};

using FuturesRows = std::vector<FuturesRow>;

// The quote rows of the futures layouts, left and right group.
void AddQuoteRows(FuturesRows& left, FuturesRows& right, bool lineBelow) {
    // Both groups must grow by the same number of rows, here six each, because BuildRows takes
    // half of all rows as the height of a group. A row added on one side needs a partner on the
    // other.
    left.insert(left.end(), {{"涨跌", kFuturesChangeFlags, 0, false, FuturesField::kChange, 0},
                             {"最新", kFuturesValue, 0, false, FuturesField::kLast, 0},
                             {"最低", kFuturesValue, 0, false, FuturesField::kLow, 0},
                             {"最高", kFuturesValue, 0, false, FuturesField::kHigh, 0},
                             {"卖价", kFuturesValue, 0, false, FuturesField::kAsk, 0},
                             {"买价", kFuturesValue, 0, lineBelow, FuturesField::kBid, 0}});
    right.insert(right.end(), {{" 涨幅", kFuturesSigned, 0, false, FuturesField::kChangePercent, 0},
                               {" 开盘", kFuturesValue, 0, false, FuturesField::kOpen, 0},
                               {" 昨结", kFuturesValue, 0, false, FuturesField::kPreviousSettlement, 0},
                               {" 均价", kFuturesValue, 0, false, FuturesField::kAverage, 0},
                               {" 卖量", kFuturesValue, rtable::kCurrentVolumeItem, false, FuturesField::kAskVolume, 0},
                               {" 买量", kFuturesValue, 0, true, FuturesField::kBidVolume, 0}});
}

// The book of the levels: asks from the deepest down, then bids; volumes
// beside their prices.
void AddLadder(FuturesRows& left, FuturesRows& right, int levels) {
    // Asks run downward to level 1 and bids start at level 1, so the best prices meet in the
    // middle: three levels give 卖③ 卖② 卖① 买① 买② 买③. The separators fall under the best ask and
    // under the deepest bid.
    for (int level = levels; level >= 1; --level) {
        left.push_back({kFuturesAskLabels[level - 1], kFuturesValue, 0, level == 1, FuturesField::kAskLevel, level});
        right.push_back({"", kFuturesValue, level > 1 ? rtable::kCurrentVolumeItem : 0, level == 1, FuturesField::kAskLevelVolume,
                         level});
    }
    for (int level = 1; level <= levels; ++level) {
        left.push_back({kFuturesBidLabels[level - 1], kFuturesValue, 0, level == levels, FuturesField::kBidLevel, level});
        right.push_back({"", kFuturesValue, 0, level == levels, FuturesField::kBidLevelVolume, level});
    }
}

void AddDepthQuoteRows(FuturesRows& left, FuturesRows& right) {
    left.insert(left.end(), {{"涨跌", kFuturesChangeFlags, 0, false, FuturesField::kChange, 0},
                             {"最新", kFuturesValue, 0, false, FuturesField::kLast, 0},
                             {"最低", kFuturesValue, 0, false, FuturesField::kLow, 0},
                             {"最高", kFuturesValue, 0, false, FuturesField::kHigh, 0},
                             {"总手", kFuturesValue, rtable::kTotalVolumeItem, false, FuturesField::kTotalVolume, 0},
                             {"现手", kFuturesValue, rtable::kCurrentVolumeItem, false, FuturesField::kCurrentVolume, 0},
                             {"涨停", kFuturesValue, rtable::kRiseItem, false, FuturesField::kLimitUp, 0},
                             {"外盘", kFuturesValue, rtable::kRiseItem, false, FuturesField::kOutsideVolume, 0}});
    right.insert(right.end(), {{" 涨幅", kFuturesSigned, 0, false, FuturesField::kChangePercent, 0},
                               {" 开盘", kFuturesValue, 0, false, FuturesField::kOpen, 0},
                               {" 昨结", kFuturesValue, 0, false, FuturesField::kPreviousSettlement, 0},
                               {" 均价", kFuturesValue, 0, false, FuturesField::kAverage, 0},
                               {" 委比", kFuturesSigned, 0, false, FuturesField::kOrderRatio, 0},
                               {" 委差", kFuturesSigned, 0, false, FuturesField::kOrderDifference, 0},
                               {" 跌停", kFuturesValue, rtable::kFallItem, false, FuturesField::kLimitDown, 0},
                               {" 内盘", kFuturesValue, rtable::kFallItem, true, FuturesField::kInsideVolume, 0}});
}

FuturesRows FuturesRowsOf(FuturesLayout layout) {
    FuturesRows left;
    FuturesRows right;
    // The depth layout puts the book above its quote rows; the three- and five-level layouts put
    // it below them.
    switch (layout) {
        case FuturesLayout::kDepth:
            AddLadder(left, right, 5);
            AddDepthQuoteRows(left, right);
            break;
        case FuturesLayout::kThreeLevels:
        case FuturesLayout::kFiveLevels:
            AddQuoteRows(left, right, true);
            AddLadder(left, right, layout == FuturesLayout::kThreeLevels ? 3 : 5);
            break;
        case FuturesLayout::kPlain: AddQuoteRows(left, right, false); break;
    }
    // All left rows come first, then all right rows, so a left row's partner stands half the list
    // further on. The halves are 6 rows for the plain layout, 12 for three levels, 16 for five and
    // 18 for depth.
    left.insert(left.end(), right.begin(), right.end());
    return left;
}

RTableLineDef MakeRow(const FuturesRow& row) {
    RTableLineDef def;
    // A colour item of 0 becomes a null value colour, which leaves the value to be coloured by its
    // prefix.
    def.Set(0, row.label, row.flags, DT_RIGHT, rtable::ColourOf(rtable::kFixedTextItem),
            row.colourItem != 0 ? rtable::ColourOf(row.colourItem) : nullptr);
    if (row.line) {
        def.SetLine(CDrawRTable::kSeparatorStyle, 1, rtable::ColourOf(rtable::kRowLineItem),
                    rtable::ColourOf(rtable::kColumnLineItem));
    }
    return def;
}

}  // namespace

CDrawRFuturesInfo::CDrawRFuturesInfo() : CDrawRFuturesInfo(CRect()) {}

CDrawRFuturesInfo::CDrawRFuturesInfo(const RECT& rect) : CDrawRFuturesTable(rect) {
    SetTitle("[期货-右小图基本信息]");
    // The display flag is read once, at construction; nothing here restyles an existing table when
    // the flag changes later. In both branches the removed and added bits are disjoint, so the
    // order of the two calls does not matter.
    if (GetPublicData()->TestDisplayFlags(1) != 0) {
        RemoveStyle(kFuturesCompactBorders);
        AddStyle(kFuturesCompactStyle);
    } else {
        RemoveStyle(kFuturesPlainBorders);
        AddStyle(kFuturesPlainStyle);
    }
}

BOOL CDrawRFuturesInfo::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRFuturesInfo)); }

CDrawRFuturesInfo::Layout CDrawRFuturesInfo::LayoutOf(WORD marketType) {
    // Any market type without a case of its own gets the plain layout, which has no book levels.
    switch (marketType) {
        case kThreeLevelType: return FuturesLayout::kThreeLevels;
        case kFiveLevelType: return FuturesLayout::kFiveLevels;
        case kDepthType: return FuturesLayout::kDepth;
        default: return FuturesLayout::kPlain;
    }
}

int CDrawRFuturesInfo::BuildRows(CKxView* view, const CStockInfo* stock) {
    // A missing stock counts as market type 0. The layout is remembered so that SetStocks can tell
    // whether the next stock needs other rows.
    m_layout = LayoutOf(stock != nullptr ? stock->code.marketType : 0);
    std::vector<RTableLineDef> rows;
    m_rowFields.clear();
    // The table line and its field entry are added in the same pass, so an index into m_rowFields
    // is also the table's row number. Adding or leaving out just one of them would put values
    // under the wrong labels.
    for (const FuturesRow& row : FuturesRowsOf(m_layout)) {
        rows.push_back(MakeRow(row));
        m_rowFields.push_back({row.field, row.level});
    }
    RTableLineDef column;
    column.Set(0, "1234.7890", RTableLineDef::kStretch | RTableLineDef::kShown, DT_CENTER, nullptr, nullptr);
    m_nRowCount = static_cast<int>(rows.size());
    const int result = SetupTable(PanelSetup(1, m_nRowCount / 2, 2, rtable::kTableFontItem), {column}, rows, view);
    m_nRowCount = static_cast<int>(rows.size());
    return result;
}

void CDrawRFuturesInfo::SetStocks(const CStockInfo* records, int count, CKxView* view) {
    // Only the first record's type decides, and only a changed layout causes a rebuild, so stocks
    // of different types that share a layout keep the rows. Before the first BuildRows the field
    // list is empty and nothing is built here. The rebuild precedes the base call so that the new
    // stock meets rows of its own layout.
    if (records != nullptr && !m_rowFields.empty() && LayoutOf(records->code.marketType) != m_layout) {
        BuildRows(view, records);
    }
    CDrawRFuturesTable::SetStocks(records, count, view);
}

int CDrawRFuturesInfo::FindRow(Field field, int level) const {
    for (std::size_t row = 0; row < m_rowFields.size(); ++row) {
        // Both parts must match: kLast is stored with level 0, so asking for it with level 1 gives
        // -1.
        if (m_rowFields[row].field == field && m_rowFields[row].level == level) return static_cast<int>(row);
    }
    return -1;
}

void CDrawRFuturesInfo::SetField(Field field, int level, const CString& text) {
    const int row = FindRow(field, level);
    // A field the current layout does not have is dropped silently, which lets FillDepth offer
    // every level it holds without checking the layout.
    if (row >= 0) SetCellText(0, row, text);
}

void CDrawRFuturesInfo::AppendRequests(int requestIndex, std::vector<const CStockInfo*>* stocks,
                                       std::vector<std::string>* packets) {
    // The base requests are added first, even when no extra packet follows. Only the three- and
    // five-level types add one more here; the depth type does not.
    CDrawRFuturesTable::AppendRequests(requestIndex, stocks, packets);
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr || packets == nullptr) return;
    const WORD type = stock->code.marketType;
    if (type != kThreeLevelType && type != kFiveLevelType) return;
    packets->push_back(StockRequestPacket(kPacketMarketCodeList, requestIndex, GetRequestKey(), stock->code, 1));
}

void CDrawRFuturesInfo::FuturesDepthChanged(CKxView* view) {
    // The plain layout has no level rows, so a depth change ends here before any cell is touched.
    if (m_layout == FuturesLayout::kPlain || GetMainData(m_pView) == nullptr) return;
    RefreshCells(view, [this] { FillDepth(m_pData->GetFuturesDepth()); });
}

void CDrawRFuturesInfo::FillDepth(const FuturesQuoteModel::Depth& depth) {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr) return;
    const int unit = GetPriceUnit(&stock->code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(stock));
    const int lot = GetLotSize(&stock->code, 0);
    const std::int32_t close = stock->referencePrice;
    // Level 1 belongs to FillQuote, so the loop starts at 2. The arrays count from 0: level 2
    // reads index 1. In a three-level table the values of deeper levels find no row and are
    // dropped by SetField.
    for (int level = 2; level <= FuturesQuoteModel::Depth::kLevels; ++level) {
        const int i = level - 1;
        SetField(FuturesField::kAskLevel, level, FormatInteger(depth.askPrice[i], close, unit, decimals, 0));
        SetField(FuturesField::kAskLevelVolume, level, LotsText(depth.askVolume[i], lot));
        SetField(FuturesField::kBidLevel, level, FormatInteger(depth.bidPrice[i], close, unit, decimals, 0));
        SetField(FuturesField::kBidLevelVolume, level, LotsText(depth.bidVolume[i], lot));
    }
}

// The quote is taken by value because clearing a crossed book changes it; the caller's quote stays
// as it was. The clearing comes before any row is read, so all rows show the same state of the
// book.
void CDrawRFuturesInfo::FillQuote(FuturesQuoteModel quote) {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr) return;
    quote.ClearCrossedBook();
    // Prices are compared with the previous settlement in the quote itself for the futures class,
    // and with the stock record's reference price for other classes.
    const std::int32_t reference = MarketClassOf(stock->code.marketType) == kMarketClassFutures
                                       ? quote.Body(FuturesQuoteModel::kPreviousSettlement)
                                       : stock->referencePrice;
    // Rows of levels 0 and 1 are written. Deeper rows are skipped rather than blanked, so text
    // that FillDepth put there survives each new quote.
    for (std::size_t row = 0; row < m_rowFields.size(); ++row) {
        const RowField& field = m_rowFields[row];
        // Deeper levels come from the depth answers.
        if (field.level > 1) continue;
        SetCellText(0, static_cast<int>(row), QuoteText(field, quote, reference));
    }
}

CString CDrawRFuturesInfo::QuoteText(const RowField& row, const FuturesQuoteModel& q, std::int32_t reference) const {
    using Q = FuturesQuoteModel;
    // The stock is used without a check here, so a caller must first make sure there is one, as
    // FillQuote does.
    const CStockInfo& stock = *GetStockInfo();
    const int unit = GetPriceUnit(&stock.code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(&stock));
    const int lot = GetLotSize(&stock.code, q.ServerLot());
    const auto price = [&](std::size_t offset) { return FormatInteger(q.Body(offset), reference, unit, decimals, 0); };
    const std::int32_t last = q.Body(Q::kLast);
    const std::int32_t settlement = q.Body(Q::kPreviousSettlement);
    switch (row.field) {
        case FuturesField::kChange:
            // Without a last price or a settlement the difference would be meaningless, so the
            // empty text stands instead. The change is given 2 decimals, whatever the stock's own
            // price decimals are.
            return last > 0 && settlement > 0 ? FormatInteger(last - settlement, 0, unit, 2, 0) : GetEmptyValueText();
        case FuturesField::kChangePercent:
            // The settlement test also guards the division. The factor 100.0 makes the sum a
            // floating-point one, so fractions of a percent are kept: last 4545 against settlement
            // 4500 gives 45 * 100.0 / 4500 = 1.00.
            return last > 0 && reference > 0 && settlement > 0
                       ? FormatDouble((last - settlement) * 100.0 / settlement, 0, 1, 2, kValueTextPercent)
                       : GetEmptyValueText();
        case FuturesField::kLast: return price(Q::kLast);
        case FuturesField::kOpen: return price(Q::kOpen);
        case FuturesField::kLow: return price(Q::kLow);
        case FuturesField::kHigh: return price(Q::kHigh);
        case FuturesField::kPreviousSettlement: return price(Q::kPreviousSettlement);
        case FuturesField::kAverage: return price(Q::kAverage);
        // The level fields share the best ask and bid with the quote rows. That is right for level
        // 1 only, which is why FillQuote must hold back deeper rows.
        case FuturesField::kAsk:
        case FuturesField::kAskLevel: return price(Q::kAsk);
        case FuturesField::kBid:
        case FuturesField::kBidLevel: return price(Q::kBid);
        case FuturesField::kAskVolume:
        case FuturesField::kAskLevelVolume: return LotsText(q.BodyVolume(Q::kAskVolume), lot);
        case FuturesField::kBidVolume:
        case FuturesField::kBidLevelVolume: return LotsText(q.BodyVolume(Q::kBidVolume), lot);
        case FuturesField::kTotalVolume: return LotsText(q.BodyVolume(Q::kTotalVolume), lot);
        case FuturesField::kCurrentVolume: return LotsText(q.TradeVolume(Q::kCurrentVolume), lot);
        case FuturesField::kOutsideVolume: return LotsText(q.TradeVolume(Q::kOutsideVolume), lot);
        case FuturesField::kInsideVolume: return LotsText(q.TradeVolume(Q::kInsideVolume), lot);
        // The limits are prices like the others (the server sends every
        // price in the market's unit).
        case FuturesField::kLimitUp: return price(Q::kLimitUp);
        case FuturesField::kLimitDown: return price(Q::kLimitDown);
        case FuturesField::kOrderRatio: {
            const std::int64_t bids = q.BidVolumes();
            const std::int64_t asks = q.AskVolumes();
            // No volume on either side would divide by zero, and equal sides have no ratio to
            // show; both give the empty text. Bids of 300 against asks of 100 give 200 * 10000 /
            // 400 = 5000, which unit 100 and 2 decimals turn into 50.00 percent.
            if (bids + asks == 0 || bids == asks) return GetEmptyValueText();
            return FormatInteger(rtable::RoundHalfAway(static_cast<double>(bids - asks) * 10000 / (bids + asks)), 0,
                                 100, 2, kValueTextPercent);
        }
        case FuturesField::kOrderDifference:
            // The lot size serves as the unit here and is raised to at least 1, so a lot of 0
            // never reaches the formatter.
            return FormatInteger(static_cast<int>(q.BidVolumes() - q.AskVolumes()), 0, std::max(lot, 1), 0, 0);
    }
    // A field without a case above ends as the empty text.
    return GetEmptyValueText();
}
