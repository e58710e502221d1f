/*
 * Fills one fixed column of Hong Kong stock or warrant figures from two sources and moves a
 * selected row through it. BuildRows fixes the mode and the labels first; FillStatistics and
 * FillQuote then write cells by the Row indices. Both pass the trading totals through FillCommon,
 * while the volatility, the ratios and the long-range prices come from the statistics alone. Wheel
 * turns are translated into cursor keys, so both inputs follow the rules in MovedRow.
 */
#include "chart/right/CDrawRHKBidAsk.h"

#include <cstdlib>

#include "chart/right/RTableColours.h"
#include "chart/right/RTableText.h"
#include "comm/HkStaticTable.h"
#include "comm/MarketAttributes.h"
#include "comm/MarketVocabulary.h"
#include "platform/gdi/TextConstants.h"
#include "platform/win/VirtualKeys.h"

IMPLEMENT_DYNCREATE(CDrawRHKBidAsk, CDrawRHKStatisticsTable)

namespace {

constexpr DWORD kBidAskStyle = 0x4000000;
constexpr int kBidAskWheelStep = 120;

// The order must match the Row enum, since the fill methods address the cells by its values.
constexpr RTableRowSpec kBidAskRows[CDrawRHKBidAsk::kRows] = {
    {"交易单位", RTableLineDef::kValueRow},   {"交易币种", RTableLineDef::kSignedRow},  {"买卖差价", RTableLineDef::kValueRow},   {"振幅(%)", RTableLineDef::kSignedRow},
    {"历史波幅(%)", RTableLineDef::kSignedRow}, {"预期市盈率", RTableLineDef::kValueRow}, {"预期周息率", RTableLineDef::kValueRow}, {"股价拆让率", RTableLineDef::kValueRow},
    {"成交金额", RTableLineDef::kValueRow},   {"交易宗数", RTableLineDef::kValueRow},   {"分钟均量", RTableLineDef::kValueRow},   {"分钟均额", RTableLineDef::kValueRow},
    {"股数/宗数", RTableLineDef::kValueRow},  {"金额/宗数", RTableLineDef::kValueRow},  {"10天均价", RTableLineDef::kValueRow},   {"20天均价", RTableLineDef::kValueRow},
    {"50天均价", RTableLineDef::kValueRow},   {"月最高", RTableLineDef::kValueRow},     {"月最低", RTableLineDef::kValueRow},     {"52周最高", RTableLineDef::kValueRow},
    {"52周最低", RTableLineDef::kValueRow},
};
// Takes the place of the three entries from kFirstRatio (rows 5 to 7) when the mode is 0.
constexpr RTableRowSpec kWarrantRatios[] = {{"引申波幅(%)", RTableLineDef::kSignedRow}, {"控股比率", RTableLineDef::kValueRow}, {"有效控股比率", RTableLineDef::kValueRow}};

// The value is in thousandths, so 1234 reads 1.234.
CString Thousandths(std::int32_t value) { return CKxDrawObj::FormatInteger(value, 0, 1000, 3, rtable::kBlankSign); }

CString SpreadText(double bidStep, double askStep) {
    CString text;
    text.Format(" %.3f/%.3f", bidStep, askStep);
    return text;
}

float ImpliedVolatility(const StockCode& code) {
    return HkStaticRecordOf(code).Get<float>(HkStaticTable::kImpliedVolatilityOffset);
}

}  // namespace

// The rows are labelled and the keys move a selection, so the table shows
// both.
CDrawRHKBidAsk::CDrawRHKBidAsk() {
    AddStyle(kBidAskStyle | kStyleRowLabels | kStyleFixedRows | kStyleSelectable);
}

BOOL CDrawRHKBidAsk::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRHKBidAsk)); }

int CDrawRHKBidAsk::BuildRows(CKxView* view, int mode) {
    m_nMode = mode;
    std::vector<RTableLineDef> rows;
    for (int index = 0; index < kRows; ++index) {
        // The mode chosen here also decides in FillStatistics which figures go into these three
        // rows, so labels and values stay in step.
        const bool warrantRow = mode == 0 && index >= kFirstRatio && index < kFirstRatio + 3;
        const RTableRowSpec& row = warrantRow ? kWarrantRatios[index - kFirstRatio] : kBidAskRows[index];
        rows.emplace_back().Set(0, row.label, row.flags, DT_RIGHT, rtable::ColourOf(rtable::kFixedTextItem),
                                index == kTurnover ? rtable::ColourOf(rtable::kTurnoverItem) : nullptr);
    }
    RTableLineDef column;
    column.Set(0, "", RTableLineDef::kStretch | RTableLineDef::kShown, DT_RIGHT, nullptr, nullptr);
    const bool tall = HkQuote::TallStyle();
    // The tall style splits the 21 rows into two groups of up to 11, which leaves 10 in the
    // second; otherwise they form one group. MovedRow depends on this shape for the left and right
    // keys.
    const Setup setup = PanelSetup(1, tall ? kTallRowsPerGroup : kRows, tall ? 2 : 1, rtable::kTableFontItem);
    const int result = SetupTable(setup, {column}, rows, view);
    m_nRowCount = kRows;
    return result;
}

void CDrawRHKBidAsk::FillCommon(double volume, double turnover, int trades, int minutes, int unit, short decimals) {
    const auto plain = [](double value, int divisor, short places) {
        return CKxDrawObj::FormatDouble(value, 0, divisor, places, rtable::kBlankSign);
    };
    SetCellText(0, kTurnover, plain(turnover, unit, decimals));
    SetCellText(0, kTrades, plain(trades, 1, 0));
    SetCellText(0, kMinuteVolume, plain(volume, minutes, 0));
    // The turnover is divided by the price unit and the minutes together: 6000000 with a unit of
    // 1000 over 30 minutes gives 200.
    SetCellText(0, kMinuteTurnover, plain(turnover, unit * minutes, decimals));
    SetCellText(0, kSharesPerTrade, plain(volume, trades, 0));
    SetCellText(0, kTurnoverPerTrade, plain(turnover, trades, 0));
}

void CDrawRHKBidAsk::FillQuote(const HkQuote& q) {
    const CStockInfo* stock = GetStockInfo();
    const int unit = GetPriceUnit(&stock->code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(stock));
    const WORD type = stock->code.marketType;
    SetCellText(0, kBoardLot, rtable::NumberText(q.boardLot));
    // A board lot of 0 is stored as 1, although the cell above shows the quote's own figure.
    SetHkStaticEntry(&stock->code, q.boardLot != 0 ? q.boardLot : 1);
    // The price step depends on the price, so bid and ask each get their own. Raw prices are
    // divided by the unit first because the lookup is given a real price.
    SetCellText(0, kSpread, SpreadText(GetHKPriceSpread(static_cast<float>(q.bid) / unit, type),
                                       GetHKPriceSpread(static_cast<float>(q.ask) / unit, type)));
    // The day's range as a percentage of the low: a high of 105 and a low of 100 give 500 over
    // 100, or 5.00.
    SetCellText(0, kAmplitude, FormatDouble((q.high - q.low) * 100.0, 0, q.low, 2, rtable::kBlankSign));
    FillCommon(q.totalVolume, q.amount, q.trades, q.minutes, unit, decimals);
}

void CDrawRHKBidAsk::FillStatistics(const HkStatistics& s) {
    const CStockInfo* stock = GetStockInfo();
    const int unit = GetPriceUnit(&stock->code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(stock));
    SetCellText(0, kBoardLot, rtable::NumberText(FindHkStaticEntry(&stock->code)));
    SetCellText(0, kCurrency, " HKD()");
    const double step = GetHKPriceSpread(static_cast<float>(s.reference) / unit, stock->code.marketType);
    // One step, taken at the reference price, stands on both sides until a quote brings the bid
    // and ask steps.
    SetCellText(0, kSpread, SpreadText(step, step));
    // Cleared here and written again by the next quote, which has the high and low it needs.
    SetCellText(0, kAmplitude, CString());
    SetCellText(0, kVolatility, Thousandths(s.figures.volatility));
    if (m_nMode != 0) {
        for (int ratio = 0; ratio < HkStatistics::kRatios; ++ratio) {
            SetCellText(0, kFirstRatio + ratio, Thousandths(s.ratios[ratio]));
        }
    } else {
        // For a warrant the first ratio row shows the implied volatility from the static record,
        // so s.ratios[0] is not used in this mode.
        SetCellText(0, kFirstRatio, FormatDouble(ImpliedVolatility(stock->code), 0, 1000, 3, rtable::kBlankSign));
        SetCellText(0, kFirstRatio + 1, Thousandths(s.ratios[1]));
        SetCellText(0, kFirstRatio + 2, Thousandths(s.ratios[2]));
    }
    FillCommon(s.volume, s.turnover, s.trades, s.minutes, unit, decimals);
    const BarFigures& f = s.figures;
    // In the order of the Row enum from kAverage10 to kYearLow, because the loop only adds the
    // index.
    const std::int32_t prices[] = {f.average10, f.average20, f.average50, f.monthHigh, f.monthLow, f.yearHigh, f.yearLow};
    for (int index = 0; index < 7; ++index) {
        SetCellText(0, kAverage10 + index, FormatInteger(prices[index], s.reference, unit, decimals, 0));
    }
}

int CDrawRHKBidAsk::OnMouseWheel(UINT, short delta, int x, int y) {
    if (!m_rect.PtInRect(CPoint(x, y))) return 0;
    // Each message is counted by itself: a delta of 300 makes two key steps and the remaining 60
    // is dropped. A delta under 120 moves nothing but still returns 1.
    for (int turns = std::abs(delta) / kBidAskWheelStep; turns > 0; --turns) {
        OnCursorKey(delta > 0 ? VK_UP : VK_DOWN, 0, 0, m_pView);
    }
    return 1;
}

// With groups of 11, left takes row 13 to row 2 and leaves row 4 in place, while right takes row 4
// to row 15 and wraps row 15 back to 4. Row 10 has no partner, as 21 is past the end, so it stays.
// With one group left and right give -1.
int CDrawRHKBidAsk::MovedRow(UINT key, int row) const {
    const int perGroup = m_nRowsPerGroup;
    const bool grouped = m_nGroups >= 2;
    switch (key) {
        case VK_LEFT: return grouped && row - perGroup >= 0 ? row - perGroup : grouped ? row : -1;
        case VK_UP: return row > 0 ? row - 1 : row;
        case VK_RIGHT:
            if (!grouped) return -1;
            return row + perGroup < m_nRowCount ? row + perGroup : row % perGroup;
        case VK_DOWN: return row + 1 < m_nRowCount ? row + 1 : row;
        default: return -1;
    }
}

int CDrawRHKBidAsk::OnCursorKey(UINT key, int, int, CKxView* view) {
    if (m_cells.empty() || m_nSelRow < 0) return 0;
    const int row = MovedRow(key, m_nSelRow);
    // Only a key without a meaning here returns 0; at an edge MovedRow gives the same row back and
    // the key still counts as handled.
    if (row < 0) return 0;
    RepaintCell(m_nSelColumn, m_nSelRow, view);
    m_nSelRow = row;
    RepaintCell(m_nSelColumn, m_nSelRow, view);
    return 1;
}
