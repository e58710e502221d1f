/*
 * Supplies the rows and cell texts of an exchange-rate table, leaving the quote and its change
 * notice to the base class. BuildRows lays out the ten labels, and UpdateValues writes its texts
 * by row number, so the label list and the text list must keep the same order. The base class
 * calls UpdateValues when the quote changes.
 */
#include "chart/right/CDrawRQuote.h"

#include <bit>

#include "chart/right/RTableColours.h"
#include "comm/MarketAttributes.h"
#include "foundation/CPublicData.h"
#include "foundation/ValueText.h"
#include "platform/gdi/TextConstants.h"

IMPLEMENT_DYNCREATE(CDrawRQuote, CDrawRStockInfo)

namespace {

constexpr const char* kForexRowLabels[] = {"现价", "涨跌", "涨幅", "震幅", "买入", "卖出", "昨收", "开盘", "最高", "最低"};
constexpr int kForexRowsPerGroup = 5;

}  // namespace

CDrawRQuote::CDrawRQuote() : CDrawRQuote(CRect()) {}

CDrawRQuote::CDrawRQuote(const RECT& rect) : CDrawRStockInfo(rect, kLayoutOther) {
    // The base constructor has already set borders of its own, so they are cleared before the
    // choice made here.
    RemoveStyle(kStyleBorders);
    AddStyle(GetPublicData()->TestDisplayFlags(1) != 0 ? kStyleBorderTop | kStyleBorderBottom : kStyleBorderTop);
}

BOOL CDrawRQuote::IsKindOfClass() const { return IsKindOf(RUNTIME_CLASS(CDrawRQuote)); }

int CDrawRQuote::BuildRows(CKxView* view) {
    // The base class's field list stays empty, because these rows are filled by position.
    m_rowFields.clear();
    std::vector<RTableLineDef> rows;
    for (const char* label : kForexRowLabels) {
        RTableLineDef def;
        def.Set(0, label, RTableLineDef::kValueRow, DT_RIGHT, rtable::ColourOf(rtable::kFixedTextItem), nullptr);
        rows.push_back(def);
    }
    RTableLineDef column;
    column.Set(0, "12345", RTableLineDef::kStretch | RTableLineDef::kShown, DT_CENTER, nullptr, nullptr);
    const int result = SetupTable(PanelSetup(1, kForexRowsPerGroup, 2, rtable::kTableFontItem), {column}, rows, view);
    m_nRowCount = static_cast<int>(rows.size());
    return result;
}

void CDrawRQuote::UpdateValues() {
    // An exchange rate's body carries its bid and ask where other markets
    // carry volume and amount.
    const StockQuoteModel& quote = GetQuote();
    const auto bid = static_cast<std::int32_t>(quote.totalVolume);
    // Takes the four bytes of the amount unchanged as an integer; a numeric conversion would give
    // a different number.
    const auto ask = std::bit_cast<std::int32_t>(quote.amount);
    const CStockInfo* stock = GetStockInfo();
    if (stock == nullptr || GetMainData(m_pView) == nullptr) return;
    // Returning here leaves the former texts in the cells. The last price is not tested, so the
    // change rows below handle its absence themselves.
    if (quote.open <= 0 || quote.high <= 0 || quote.low <= 0 || bid <= 0 || ask <= 0) return;
    const std::int32_t reference = PreviousClose(*stock);
    const int unit = GetPriceUnit(&stock->code);
    const auto decimals = static_cast<short>(GetRecordPriceDecimals(stock));
    const auto price = [&](std::int32_t value) { return FormatInteger(value, reference, unit, decimals, 0); };
    const std::int32_t last = quote.last;
    // The amplitude is measured against the low, not the previous close: a high of 10200 over a
    // low of 10000 gives 200 * 100 / 10000 = 2 percent.
    const CString texts[] = {
        price(last),
        FormatInteger(last > 0 ? last - reference : 0, 0, unit, decimals, 0),
        last > 0 && reference > 0 ? FormatDouble((last - reference) * 100.0, 0, reference, 2, kValueTextPercent)
                                  : GetEmptyValueText(),
        FormatDouble((quote.high - quote.low) * 100.0, 0, quote.low, 2, kValueTextPercent),
        price(bid),
        price(ask),
        price(reference),
        price(quote.open),
        price(quote.high),
        price(quote.low),
    };
    for (int row = 0; row < static_cast<int>(std::size(texts)); ++row) SetCellText(0, row, texts[row]);
}
