/*
 * Turns one Hong Kong quote into the text of 18 fixed rows. HkQuoteChanged passes the data
 * object's quote to FillQuote, which formats prices against the stock record's reference price and
 * leaves rows 13 and 14 to FillModeRows. The mode given to the constructor picks both the labels
 * and the values of those two rows. The board lot is also kept in the shared static table, so
 * SetStocks can show it before a quote has arrived.
 */
#include "chart/right/CDrawRHKTextQuote.h"

#include "chart/right/RTableColours.h"
#include "chart/right/RTableText.h"
#include "comm/HkStaticTable.h"
#include "comm/MarketAttributes.h"
#include "foundation/ValueText.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRHKTextQuote, CDrawRTable)

namespace {

constexpr DWORD kTallStyle = 0x4009000;
constexpr DWORD kDroppedStyle = 0xB00;
constexpr DWORD kShortStyle = 0x4009400;

constexpr RTableRowSpec kTextRows[CDrawRHKTextQuote::kRows] = {
    {"开盘价", RTableLineDef::kValueRow},   {"最高价", RTableLineDef::kValueRow},   {"最低价", RTableLineDef::kValueRow},   {"昨收价", RTableLineDef::kValueRow},   {"按盘价", RTableLineDef::kValueRow},
    {"涨跌", RTableLineDef::kChangeRow},    {"幅度", RTableLineDef::kSignedRow},    {"成交股数", RTableLineDef::kSignedRow}, {"成交金额", RTableLineDef::kSignedRow}, {"交易宗数", RTableLineDef::kSignedRow},
    {"交易单位", RTableLineDef::kSignedRow}, {"平衡价格", RTableLineDef::kValueRow}, {"平衡成交", RTableLineDef::kValueRow}, {"市盈率", RTableLineDef::kSignedRow},   {"周息率%", RTableLineDef::kSignedRow},
    {"加权均价", RTableLineDef::kSignedRow}, {"买价差", RTableLineDef::kSignedRow},   {"卖价差", RTableLineDef::kSignedRow},
};
// Replace the two labels from kFirstModeRow on in mode 0; the row flags still come from kTextRows.
constexpr const char* kWarrantLabels[] = {" 溢价 %", "认股价"};
constexpr int kTurnoverRow = 8;

double StrikePrice(const StockCode& code) {
    return HkStaticRecordOf(code).Get<double>(HkStaticTable::kStrikeOffset);
}

}  // namespace

CDrawRHKTextQuote::CDrawRHKTextQuote(int mode) : CDrawRTable(CRect()), m_nMode(mode) {
    if (HkQuote::TallStyle()) {
        AddStyle(kTallStyle);
    } else {
        // The bits removed and the bits added do not overlap, so the order of these two calls does
        // not affect the result.
        RemoveStyle(kDroppedStyle);
        AddStyle(kShortStyle);
    }
    SetTitle("[港股-文本报价]");
}

BOOL CDrawRHKTextQuote::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRHKTextQuote)); }

int CDrawRHKTextQuote::BuildRows(CKxView* view) {
    std::vector<RTableLineDef> rows;
    for (int index = 0; index < kRows; ++index) {
        // This test has to agree with the one in FillModeRows, which writes the values of the same
        // two rows; otherwise a label would stand beside the wrong figure.
        const bool warrantRow = m_nMode == 0 && index >= kFirstModeRow && index < kFirstModeRow + 2;
        const char* label = warrantRow ? kWarrantLabels[index - kFirstModeRow] : kTextRows[index].label;
        RTableLineDef& def = rows.emplace_back();
        def.Set(0, label, kTextRows[index].flags, DT_RIGHT, rtable::ColourOf(rtable::kFixedTextItem),
                index == kTurnoverRow ? rtable::ColourOf(rtable::kTurnoverItem) : nullptr);
    }
    RTableLineDef column;
    column.Set(0, "", RTableLineDef::kStretch | RTableLineDef::kShown, DT_RIGHT, nullptr, nullptr);
    const int result = SetupTable(PanelSetup(1, kRows, 1, rtable::kTableFontItem), {column}, rows, view);
    m_nRowCount = kRows;
    return result;
}

void CDrawRHKTextQuote::SetStocks(const CStockInfo* records, int count, CKxView* view) {
    CDrawRTable::SetStocks(records, count, view);
    if (records == nullptr) return;
    // The lot comes from the static table and not from a quote. A result below 1 means there is no
    // usable lot, and the cell is left as the base class set it.
    const int lot = FindHkStaticEntry(&records->code);
    if (lot >= 1) SetCellText(0, kBoardLotRow, rtable::NumberText(lot));
}

void CDrawRHKTextQuote::FillQuote(const HkQuote& q) {
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr || GetMainData(m_pView) == nullptr) return;
    // A quote without a lot is recorded as 1, the smallest lot that SetStocks shows. The row
    // itself is written from the quote's own value further down.
    SetHkStaticEntry(&stock->code, q.boardLot != 0 ? q.boardLot : 1);
    const std::int32_t reference = stock->referencePrice;
    const int unit = GetPriceUnit(&stock->code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(stock));
    const auto price = [&](std::int32_t value) { return FormatInteger(value, reference, unit, decimals, 0); };
    const auto set = [&](int row, const CString& text) { SetCellText(0, row, text); };
    // Without a last price or a reference the change would be the whole price or a division by
    // zero, so it is shown as 0 and the percentage stays empty. With last 1050 and reference 1000
    // the percentage is 50 * 100 / 1000 = 5.00.
    const bool traded = q.last > 0 && reference > 0;
    set(0, price(q.open));
    set(1, price(q.high));
    set(2, price(q.low));
    set(3, price(reference));
    set(4, price(q.last));
    set(5, FormatInteger(traded ? q.last - reference : 0, 0, unit, decimals, 0));
    set(6, traded ? FormatDouble((q.last - reference) * 100.0, 0, reference, 2, kValueTextPercent) : CString());
    set(7, rtable::KiloText(q.totalVolume));
    set(kTurnoverRow, rtable::KiloText(q.amount));
    set(9, rtable::KiloText(q.trades));
    set(kBoardLotRow, rtable::NumberText(q.boardLot));
    set(11, price(q.iep));
    set(12, rtable::KiloText(q.iev));
    // Rows 13 and 14 depend on the mode. The average after them multiplies by unit so that it can
    // be compared with the reference: an amount of 5000000 over 100000 shares with unit 1000 is
    // 50000, shown as 50. With no volume it falls back to the last price.
    FillModeRows(q, *stock, reference, unit, decimals);
    set(15, q.totalVolume != 0 ? FormatDouble(q.amount * unit / q.totalVolume, reference, unit, decimals, 0)
                               : price(q.last));
    set(16, price(q.bidStep));
    set(17, price(q.askStep));
}

void CDrawRHKTextQuote::FillModeRows(const HkQuote& q, const CStockInfo& stock, std::int32_t reference, int unit,
                                     short decimals) {
    if (m_nMode != 0) {
        // The ratio is held in hundredths, so 1234 is shown as 12.34.
        SetCellText(0, kFirstModeRow, FormatInteger(q.priceEarnings, 0, 100, 2, 0));
        SetCellText(0, kFirstModeRow + 1, FormatInteger(q.yield, 0, unit, decimals, rtable::kBlankSign));
    } else {
        // The same quote field feeds the yield row in the other mode; here it fills the premium
        // row.
        SetCellText(0, kFirstModeRow, FormatInteger(q.yield, reference, unit, decimals, 0));
        // The strike price comes from the static record as a plain double, so it is divided by 1
        // and not by the price unit.
        SetCellText(0, kFirstModeRow + 1, FormatDouble(StrikePrice(stock.code), 0, 1, decimals, rtable::kBlankSign));
    }
}

void CDrawRHKTextQuote::HkQuoteChanged(CKxView* view) {
    if (!ShowsPanelStock()) return;
    FillQuote(m_pData->GetHkQuote());
    if (IsVisible()) Invalidate(view != nullptr ? view : GetView());
}
