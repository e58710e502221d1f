/*
 * Lays out a fixed table of futures position figures and refills it from each quote handed to
 * FillQuote. BuildRows makes one row for each label, and FillQuote then writes the texts by row
 * index, so the rows have to be built first and both lists must keep the same order. The one
 * figure carried between updates is the last open interest, which SetStocks clears when the table
 * gets its stocks.
 */
#include "chart/right/CDrawRFuturesPosition.h"

#include <algorithm>

#include "chart/right/RTableColours.h"
#include "comm/MarketAttributes.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRFuturesPosition, CDrawRFuturesTable)

namespace {

using Q = FuturesQuoteModel;

constexpr DWORD kPositionStyle = 0x4009000;
constexpr int kPositionRowsPerGroup = 7;
constexpr const char* kPositionLabels[] = {"总量",     "持仓",      "现结",      "今开仓",    "多头开仓",
                                   "空头开仓", "外盘",      " 现手",     " 增仓",     " 日增",
                                   " 今平仓",  " 多头平仓", " 空头平仓", " 内盘"};
// An index into kPositionLabels; it has to move with the label if rows are inserted or reordered.
constexpr int kPositionSettlementRow = 2;
// The settlement row keeps its sign for the colour.
constexpr WORD kPositionSettlementFlags = RTableLineDef::kValueRow | RTableLineDef::kKeepPrefix;

}  // namespace

CDrawRFuturesPosition::CDrawRFuturesPosition() : CDrawRFuturesPosition(CRect()) {}

CDrawRFuturesPosition::CDrawRFuturesPosition(const RECT& rect) : CDrawRFuturesTable(rect) {
    SetTitle("[期货-右小图基本信息]");
    RemoveStyle(kStyleBorders);
    AddStyle(kPositionStyle);
}

BOOL CDrawRFuturesPosition::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRFuturesPosition)); }

int CDrawRFuturesPosition::BuildRows(CKxView* view, const CStockInfo* stock) {
    (void)stock;
    std::vector<RTableLineDef> rows;
    for (int row = 0; row < static_cast<int>(std::size(kPositionLabels)); ++row) {
        RTableLineDef def;
        def.Set(0, kPositionLabels[row], row == kPositionSettlementRow ? kPositionSettlementFlags : RTableLineDef::kValueRow, DT_RIGHT,
                rtable::ColourOf(rtable::kFixedTextItem), nullptr);
        rows.push_back(def);
    }
    RTableLineDef column;
    column.Set(0, "12345", RTableLineDef::kStretch | RTableLineDef::kShown, DT_CENTER, nullptr, nullptr);
    m_nRowCount = static_cast<int>(rows.size());
    const int result = SetupTable(PanelSetup(1, kPositionRowsPerGroup, 2, rtable::kTableFontItem), {column}, rows, view);
    // Set again so that the count matches the labels whatever SetupTable leaves in it.
    m_nRowCount = static_cast<int>(rows.size());
    return result;
}

void CDrawRFuturesPosition::SetStocks(const CStockInfo* records, int count, CKxView* view) {
    // Without this reset the next change in open interest would be the difference between two
    // contracts.
    m_nLastOpenInterest = 0;
    CDrawRFuturesTable::SetStocks(records, count, view);
}

void CDrawRFuturesPosition::FillQuote(FuturesQuoteModel q) {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr) return;
    const int serverLot = q.ServerLot();
    // A positive lot from the quote wins over the market's default, and the result is at least 1
    // because it serves as a divisor below.
    const int lot = std::max(serverLot > 0 ? serverLot : GetDefaultLotSize(stock->code.marketType, 0), 1);
    const std::int32_t interest = q.Body(Q::kOpenInterest);
    // With no earlier figure the change is 0, not the whole open interest: a first update of 1200
    // gives 0, a second of 1250 gives 50.
    const std::int32_t added = m_nLastOpenInterest > 0 ? interest - m_nLastOpenInterest : 0;
    m_nLastOpenInterest = interest;
    // One text for each entry of kPositionLabels, in that order: the first seven fill the left
    // group, the rest the right.
    const CString texts[] = {
        LotsText(q.BodyVolume(Q::kTotalVolume), lot),
        FormatInteger(interest, 0, lot, 0, 0),
        FormatInteger(q.Body(Q::kSettlement), q.Body(Q::kPreviousSettlement), GetPriceUnit(&stock->code),
                      static_cast<short>(GetRecordPriceDecimals(stock)), 0),
        LotsText(q.TradeVolume(Q::kOpenedToday), lot),
        FormatInteger(q.Body(Q::kLongOpened), 0, lot, 0, 0),
        FormatInteger(q.Body(Q::kShortOpened), 0, lot, 0, 0),
        LotsText(q.TradeVolume(Q::kOutsideVolume), lot),
        LotsText(q.TradeVolume(Q::kCurrentVolume), lot),
        FormatInteger(added, 0, lot, 0, 0),
        " ",
        LotsText(q.TradeVolume(Q::kClosedToday), lot),
        LotsText(q.BodyVolume(Q::kLongClosed), lot),
        LotsText(q.BodyVolume(Q::kShortClosed), lot),
        LotsText(q.TradeVolume(Q::kInsideVolume), lot),
    };
    for (int row = 0; row < static_cast<int>(std::size(texts)); ++row) SetCellText(0, row, texts[row]);
}
