/*
 * Turns the local finance record of a stock into a two-column grid of titles and formatted values.
 * SetStock lets the base make the grid, copies the record and writes the rows in the order of
 * kFinanceRows. Each value passes a range check, is divided by the divisor of its field's rule, is
 * shortened as text and gets its unit. The rule is chosen from the undivided value, so these steps
 * can't change places.
 */
#include "grid/CDefFinance.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "comm/CStockInfo.h"
#include "comm/QuoteFields.h"
#include "grid/CGridFinance.h"
#include "grid/ColumnDefApi.h"
#include "grid/GridSetup.h"

IMPLEMENT_DYNCREATE(CDefFinance, CDefRightBase)

namespace {


// The rows in order.
constexpr WORD kFinanceRows[] = {11151, 11157, 11199, 11182, 11183, 11190, 11194, 11152, 11153, 11154,
                                 11155, 11156, 11158, 11159, 11172, 11173, 11174, 11175, 11176, 11177,
                                 11178, 11179, 11180, 11181, 11184, 11185, 11186, 11187, 11188, 11189,
                                 11191, 11192, 11193, 11195, 11196, 11197, 11198};

struct UnitRule {
    double divisor;
    const char* unit;
};

// Shares are in 10 thousands, amounts in thousands.
UnitRule RuleOf(WORD fieldId, double value) {
    // The size decides, so negative values scale like positive ones. A share count of 25000 gives
    // 2.5亿 and 800 stays 800万; an amount of 250000 gives 2.5亿 and 50000 gives 5000万.
    const double size = std::fabs(value);
    if (fieldId >= 11151 && fieldId <= 11159) return size >= 10000 ? UnitRule{10000, "亿"} : UnitRule{1, "万"};
    if ((fieldId >= 11172 && fieldId <= 11179) || (fieldId >= 11181 && fieldId <= 11193)) {
        return size >= 100000 ? UnitRule{100000, "亿"} : UnitRule{10, "万"};
    }
    if (fieldId == 11198 || fieldId == 11199) return {1, "％"};
    return {1, "元"};
}

CString RowTitle(WORD fieldId) {
    switch (fieldId) {
        case 11151: return "总股本";
        case 11172: return "总资产";
        case 11180: return "每股公积金";
        default: return GetColumnTitle(fieldId);
    }
}

// A value that is no 32-bit whole number counts as 0.
double Usable(double value) {
    // The finite test must come first, as NaN would pass both range comparisons below.
    if (!std::isfinite(value) || value == kMissingValue) return 0;
    const double whole = std::trunc(value);
    if (whole < std::numeric_limits<std::int32_t>::min() || whole > std::numeric_limits<std::int32_t>::max()) return 0;
    return value;
}

// The quotient's digits: trailing zeros and a bare point dropped, at most
// two decimals unless it is a small fraction.
CString QuotientText(double quotient) {
    CString text;
    text.Format("%16.5f", quotient);
    text.TrimLeft();
    if (text.Find('.') >= 0) text.TrimRight('0');
    // A quotient that rounds to 0 at five decimals gives empty text, which FinanceValueText
    // returns without a unit.
    if (text == "0.") return CString();
    if (text.Right(1) == ".") return text.Left(text.GetLength() - 1);
    // Digits are cut, not rounded: 3.14959 gives "3.14", and 5.00123 gives "5.00" and then "5". A
    // small fraction such as 0.00526 keeps its digits, since two decimals would leave nothing of
    // it.
    if (quotient * 100 > 1 || quotient * 100 < -1) {
        const int point = text.Find('.');
        if (point >= 0 && text.GetLength() > point + 3) text = text.Left(point + 3);
        if (text.Right(3) == ".00") text = text.Left(text.GetLength() - 3);
    }
    return text;
}

}  // namespace

CString CDefFinance::FinanceValueText(double value, WORD fieldId) {
    value = Usable(value);
    if (value == 0) return CString();
    const UnitRule rule = RuleOf(fieldId, value);
    CString text = QuotientText(value / rule.divisor);
    if (text.IsEmpty()) return text;
    if (value < 0) text = " " + text;
    return text + rule.unit;
}

CKxGridTable* CDefFinance::CreateGrid() {
    if (m_grid != nullptr) return m_grid.get();
    GridSetup setup;
    setup.flags = GridSetup::kColumns;
    setup.columnCount = 2;
    setup.fixedColumnCount = 1;
    return MakeGrid(std::make_unique<CGridFinance>(), kGridId, kCaption, setup);
}

CKxGridTable* CDefFinance::SetStock(CStockInfo* stock) {
    CKxGridTable* made = CDefRightBase::SetStock(stock);
    auto* grid = dynamic_cast<CGridFinance*>(made);
    if (stock == nullptr || grid == nullptr) return made;
    const FinanceRecord* found = FindFinanceRecord(&stock->code);
    // The record is copied into the panel, and a stock without one resets it, so no figures of the
    // previous stock remain.
    m_record = found != nullptr ? *found : FinanceRecord{};
    int row = 0;
    for (WORD fieldId : kFinanceRows) row = WriteFinanceRow(*grid, row, fieldId);
    grid->UpdateScrollBars();
    grid->RedrawVisibleCells();
    return made;
}

int CDefFinance::WriteFinanceRow(CGridFinance& grid, int row, WORD fieldId) {
    // An unknown field returns the same row, so the next field takes its place and no gap appears.
    if (FindColumnDef(fieldId) == nullptr) return row;
    bool empty = true;
    // With all values 0 the field lookup is skipped and every row gets an empty value beside its
    // title.
    for (float value : m_record.values) empty = empty && value == 0;
    const double value = empty ? 0 : GetQuoteFieldValue(m_record.values, fieldId);
    grid.WriteRow(row, RowTitle(fieldId), FinanceValueText(value, fieldId));
    return row + 1;
}
