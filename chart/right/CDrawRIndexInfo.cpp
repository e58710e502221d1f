/*
 * Formats the index quote of the panel's data object into 22 cells, rows 0 to 10 in the left group
 * and 11 to 21 in the right. The labels of rows 6 to 10 have their values in rows 17 to 21, so
 * that label and number stand on one line across both groups. IndexQuoteChanged runs UpdateValues
 * through RefreshCells, and UpdateValues writes nothing until there is a data object, a stock and
 * main data.
 */
#include "chart/right/CDrawRIndexInfo.h"

#include <algorithm>

#include "chart/right/RTableColours.h"
#include "chart/right/RTableText.h"
#include "comm/MarketAttributes.h"
#include "foundation/ValueText.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRIndexInfo, CDrawRTable)

namespace {

struct IndexRow {
    const char* label;
    int colourItem;  // 0: coloured by prefix
    bool line;
    bool keepsSign = false;  // a '-' before the value is drawn
};

// UpdateValues addresses these rows by number, so a row moved here must be moved there too. Rows
// eleven apart share a screen line and therefore carry the same line setting, as rows 7 and 18 do.
constexpr IndexRow kIndexRows[CDrawRIndexInfo::kRows] = {
    {"成交", 0, false},
    {"涨跌", 0, false},
    {"涨幅", 0, false, true},
    {"总手", 0, false},
    {"金额", 0, true},
    {"委比", 0, true, true},
    {"委买手数", rtable::kRiseItem, false},
    {"委卖手数", rtable::kFallItem, true},
    {"上涨家数", rtable::kRiseItem, false},
    {"平盘家数", rtable::kUnchangedItem, false},
    {"下跌家数", rtable::kFallItem, false},
    {" 昨收", 0, false},
    {" 开盘", 0, false},
    {" 最高", 0, false},
    {" 最低", 0, false},
    {" 振幅", rtable::kRiseItem, true},
    {" 委差", 0, true, true},
    {"", rtable::kRiseItem, false},
    {"", rtable::kFallItem, true},
    {"", rtable::kRiseItem, false},
    {"", rtable::kUnchangedItem, false},
    {"", rtable::kFallItem, false},
};
constexpr int kChangeRow = 1;

}  // namespace

CDrawRIndexInfo::CDrawRIndexInfo() : CDrawRIndexInfo(CRect()) {}

CDrawRIndexInfo::CDrawRIndexInfo(const RECT& rect) : CDrawRTable(rect) {
    RemoveStyle(kStyleBorderLeft | kStyleBorderRight);
    AddStyle(kStyleRowLabels | kStyleFixedRows | kStyleBorderBottom | kStyleBorderTop);
    SetTitle("[大盘-右小图基本信息]");
}

BOOL CDrawRIndexInfo::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRIndexInfo)); }

int CDrawRIndexInfo::BuildRows(CKxView* view) {
    std::vector<RTableLineDef> rows;
    for (int i = 0; i < kRows; ++i) {
        const IndexRow& row = kIndexRows[i];
        RTableLineDef def;
        const WORD flags = (row.keepsSign ? RTableLineDef::kSignedRow : RTableLineDef::kValueRow) |
                           (i == kChangeRow ? RTableLineDef::kMarkerBefore : 0);
        def.Set(0, row.label, flags, DT_RIGHT, rtable::ColourOf(rtable::kFixedTextItem),
                row.colourItem != 0 ? rtable::ColourOf(row.colourItem) : nullptr);
        if (row.line) {
            def.SetLine(kSeparatorStyle, 1, rtable::ColourOf(rtable::kRowLineItem),
                        rtable::ColourOf(rtable::kColumnLineItem));
        }
        rows.push_back(def);
    }
    RTableLineDef column;
    column.Set(0, "", RTableLineDef::kStretch | RTableLineDef::kShown, DT_CENTER, nullptr, nullptr);
    // 22 / 2 gives eleven rows to a group; the pairing of rows 6 to 10 with 17 to 21 rests on this
    // number.
    const Setup setup = PanelSetup(1, kRows / 2, 2, rtable::kTableFontItem);
    const int result = SetupTable(setup, {column}, rows, view);
    m_nRowCount = kRows;
    return result;
}

CString CDrawRIndexInfo::CountText(int count) {
    CString text;
    if (count == 0) return CString(" -- ");
    // The space flag reserves a place for the sign and the minus aligns left in three places: 5
    // becomes " 5 " and 500 becomes " 500".
    text.Format("% -3d", count);
    return text;
}

const IndexQuoteModel& CDrawRIndexInfo::GetQuote() const {
    // Static because the method returns a reference, which has to stay valid after the call.
    static const IndexQuoteModel empty;
    return m_pData != nullptr ? m_pData->GetIndexQuote() : empty;
}

void CDrawRIndexInfo::IndexQuoteChanged(CKxView* view) {
    RefreshCells(view, [this] { UpdateValues(); });
}

void CDrawRIndexInfo::UpdateValues() {
    const CStockInfo* stock = GetStockInfo();
    if (m_pData == nullptr || stock == nullptr || GetMainData(m_pView) == nullptr) return;
    const std::int32_t previousClose = m_pData->GetPreviousClose();
    // All prices below are compared with this close, and the change and the amplitude are worked
    // out from it.
    const std::int32_t close = previousClose > 0 ? previousClose : stock->referencePrice;
    const int unit = GetPriceUnit(&stock->code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(stock));
    const auto price = [&](std::int32_t value) { return FormatInteger(value, close, unit, decimals, 0); };
    const IndexQuoteModel& q = m_pData->GetIndexQuote();
    SetCellText(0, 0, price(q.last));
    // Without a last price the cell gets the text of a zero price; subtracting would show the
    // whole close as a loss.
    SetCellText(0, 1, q.last > 0 ? FormatInteger(q.last - close, 0, unit, decimals, 0) : price(0));
    // Before the first trade the change is unknown, not -100 %.
    SetCellText(0, 2, close != 0 && q.last > 0 ? FormatDouble((q.last - close) * 100.0 / close, 0, 1, decimals, kValueTextPercent)
                                 : GetEmptyValueText());
    const CString volume = rtable::ScaledText(q.totalVolume, 1e8, 1e4, 0);
    // Volume falls back to the plain number when ScaledText returns no text; the amount below does
    // the same.
    SetCellText(0, 3, !volume.IsEmpty() ? volume : FormatUnsigned(q.totalVolume, 0, 1, 0, rtable::kBlankSign));
    const CString amount = rtable::ScaledText(q.amount, 1e6, 100, 0);
    SetCellText(0, 4, !amount.IsEmpty() ? amount : FormatDouble(q.amount * 100.0, close, 100, 0, 0));
    // As doubles the difference can go below zero and the product with 10000 cannot overflow an
    // integer.
    const double buy = q.buyVolume;
    const double sell = q.sellVolume;
    // The ratio is worked out in hundredths of a percent and divided by 100 when formatted: buy
    // 600 and sell 400 give 200 * 10000 / 1000 = 2000, shown as 20.00. Equal sides, which include
    // two zeros, get the empty text.
    SetCellText(0, 5, buy != sell && buy + sell != 0
                          ? FormatInteger(static_cast<int>((buy - sell) * 10000 / (buy + sell)), 0, 100, 2,
                                          kValueTextPercent)
                          : GetEmptyValueText());
    // These rows carry just a label on the left; their numbers are written to rows 17 to 21 below.
    for (int row = 6; row <= 10; ++row) SetCellText(0, row, CString(" "));
    SetCellText(0, 11, price(close));
    SetCellText(0, 12, price(q.open));
    SetCellText(0, 13, price(q.high));
    SetCellText(0, 14, price(q.low));
    // The range is measured against the close, so without one there is nothing to divide by.
    SetCellText(0, 15, close > 0 ? FormatDouble((q.high - q.low) * 100.0 / close, 0, 1, 2, kValueTextPercent)
                                 : GetEmptyValueText());
    SetCellText(0, 16, FormatDouble(buy - sell, 0, 1, 0, 0));
    SetCellText(0, 17, FormatUnsigned(q.buyVolume, 0, 1, 0, rtable::kBlankSign));
    SetCellText(0, 18, FormatUnsigned(q.sellVolume, 0, 1, 0, rtable::kBlankSign));
    SetCellText(0, 19, CountText(q.advancing));
    // Unchanged stocks are what remains of the total: 2000 with 900 declining and 1000 advancing
    // leaves 100. If the counts add up to more than the total, the result is held at 0 and shown
    // as " -- ".
    SetCellText(0, 20, CountText(std::max(q.StockCount() - q.declining - q.advancing, 0)));
    SetCellText(0, 21, CountText(q.declining));
}
