/*
 * Shows ten figures drawn from two sources: the quote gives the amplitude and the two per-trade
 * rows, the statistics give the other seven. BuildRows lays the table out from kStaticRows, and
 * the base class's change handlers then run FillQuote or FillStatistics. The two write different
 * rows, so neither depends on the other having run first.
 */
#include "chart/right/CDrawRHKStatic.h"

#include "chart/right/RTableColours.h"
#include "chart/right/RTableText.h"
#include "comm/MarketAttributes.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRHKStatic, CDrawRHKStatisticsTable)

namespace {

constexpr DWORD kStaticStyle = 0x4009000;

// The order has to match enum Row, because the fill methods use the enumerators as row indices; a
// label moved alone would stand beside another row's value.
constexpr RTableRowSpec kStaticRows[] = {
    {"振幅（%）", RTableLineDef::kSignedRow},   {"历史波幅（%）", RTableLineDef::kSignedRow}, {"一个月最高", RTableLineDef::kValueRow},   {"一个月最低", RTableLineDef::kValueRow},
    {"股数/宗数", RTableLineDef::kValueRow},    {"  20天均值", RTableLineDef::kValueRow},     {"  50天均值", RTableLineDef::kValueRow},   {"  52周最高", RTableLineDef::kValueRow},
    {"  52周最低", RTableLineDef::kValueRow},   {"  金额/宗数", RTableLineDef::kValueRow},
};

}  // namespace

CDrawRHKStatic::CDrawRHKStatic(int mode) {
    (void)mode;
    AddStyle(kStaticStyle);
    SetTitle("[港股-静态数据页]");
}

BOOL CDrawRHKStatic::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRHKStatic)); }

int CDrawRHKStatic::BuildRows(CKxView* view) {
    std::vector<RTableLineDef> rows;
    for (const RTableRowSpec& row : kStaticRows) {
        rows.emplace_back().Set(0, row.label, row.flags, DT_RIGHT, rtable::ColourOf(rtable::kFixedTextItem), nullptr);
    }
    RTableLineDef column;
    column.Set(0, "", RTableLineDef::kStretch | RTableLineDef::kShown, DT_RIGHT, nullptr, nullptr);
    const int result = SetupTable(PanelSetup(1, kRowsPerGroup, 2, rtable::kTableFontItem), {column}, rows, view);
    m_nRowCount = static_cast<int>(rows.size());
    return result;
}

void CDrawRHKStatic::FillQuote(const HkQuote& q) {
    // The day's range is a percentage of the low, not of the previous close: a high of 1050 and a
    // low of 1000 give 50 * 100 / 1000 = 5.000.
    SetCellText(0, kAmplitude, FormatDouble((q.high - q.low) * 100.0, 0, q.low, 3, rtable::kBlankSign));
    SetCellText(0, kSharesPerTrade, FormatDouble(q.totalVolume, 0, q.trades, 0, rtable::kBlankSign));
    SetCellText(0, kTurnoverPerTrade, FormatDouble(q.amount, 0, q.trades, 0, rtable::kBlankSign));
}

void CDrawRHKStatic::FillStatistics(const HkStatistics& s) {
    const CStockInfo* stock = GetStockInfo();
    const int unit = GetPriceUnit(&stock->code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(stock));
    // Prices are compared with the reference that came with the statistics, not with the stock
    // record's own.
    const auto price = [&](std::int32_t value) { return FormatInteger(value, s.reference, unit, decimals, 0); };
    // Volatility is held in thousandths: 12345 is shown as 12.345.
    SetCellText(0, kVolatility, FormatInteger(s.figures.volatility, 0, 1000, 3, rtable::kBlankSign));
    SetCellText(0, kMonthHigh, price(s.figures.monthHigh));
    SetCellText(0, kMonthLow, price(s.figures.monthLow));
    SetCellText(0, kAverage20, price(s.figures.average20));
    SetCellText(0, kAverage50, price(s.figures.average50));
    SetCellText(0, kYearHigh, price(s.figures.yearHigh));
    SetCellText(0, kYearLow, price(s.figures.yearLow));
}
