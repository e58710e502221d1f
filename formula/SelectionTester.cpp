/*
 * Tests one condition for one stock and leaves the outcome in the calculation state: the result
 * count and the hits. Finance conditions compare a single text value and record an undated hit;
 * the others have their lines calculated first and are then checked bar by bar. Outside history
 * mode only the last bar, count - 1, is tested; in history mode every bar from start on is.
 */
#include "formula/SelectionTester.h"

#include <algorithm>
#include <cstdlib>

#include "formula/CKxDataSource.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcEngine.h"
#include "formula/ConditionCalcState.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"

namespace {

// Texts that are not numbers read as 0.
double TextNumber(const CString& text) { return std::atof(text.GetString()); }

// One side of a comparison: a computed line, or a constant when the
// condition names no line there.
struct Operand {
    const FormulaLineResult* line = nullptr;
    // Kept apart from the pointer, so a side that names a line without a result reads as invalid
    // and does not fall back to the constant.
    bool isLine = false;
    double constant = 0.0;

    double At(int bar) const {
        if (!isLine) return constant;
        // Only the upper end is checked, so callers must not pass a negative bar.
        if (line == nullptr || line->IsEmpty() || bar >= line->Count()) return kFormulaInvalid;
        return line->values[bar];
    }
};

bool Valid(double a, double b) { return IsFormulaValid(a) && IsFormulaValid(b); }

// The bounds may come in either order and are themselves excluded: 5 lies between 8 and 3, but 3
// does not.
bool StrictlyBetween(double x, double a, double b) {
    return IsFormulaValid(x) && Valid(a, b) && ((a < x && x < b) || (b < x && x < a));
}

bool IsTrue(double x) { return IsFormulaValid(x) && x != 0.0; }

bool IsCrossing(int kind) { return kind == SelectionTester::kCrossUp || kind == SelectionTester::kCrossDown; }

// Whether bar b meets the comparison of main with second (and third).
bool Meets(int kind, const Operand& main, const Operand& second, const Operand& third, int b) {
    const double m = main.At(b);
    const double s = second.At(b);
    switch (kind) {
        case SelectionTester::kGreater: return Valid(m, s) && m > s;
        case SelectionTester::kLess: return Valid(m, s) && m < s;
        case SelectionTester::kEqual: return Valid(m, s) && m == s;
        case SelectionTester::kBetween: return StrictlyBetween(m, s, third.At(b));
        case SelectionTester::kCrossUp:
        case SelectionTester::kCrossDown: {
            const double m0 = main.At(b - 1);
            const double s0 = second.At(b - 1);
            // A crossing needs valid values on both bars and a strict change of side. Main 9 then
            // 11 against a steady 10 crosses up; 10 then 11 does not, because the earlier bar was
            // level.
            if (!Valid(m, s) || !Valid(m0, s0)) return false;
            return kind == SelectionTester::kCrossUp ? m0 < s0 && m > s : m0 > s0 && m < s;
        }
        case SelectionTester::kLineTrue:
        case SelectionTester::kLineTrueToo: return IsTrue(m);
        default: return false;
    }
}

bool FinanceMeets(int kind, double x, double v, double w) {
    switch (kind) {
        case SelectionTester::kGreater: return x > v;
        case SelectionTester::kLess: return x < v;
        case SelectionTester::kEqual: return x == v;
        case SelectionTester::kBetween: return (v < x && x < w) || (w < x && x < v);
        default: return false;
    }
}

}  // namespace

int SelectionTester::TestFinance(ConditionCalcState& state, const CString& value) {
    const SelectComparison& comparison = state.condition->comparison;
    state.result = 0;
    if (FinanceMeets(comparison.kind, TextNumber(value), TextNumber(comparison.first), TextNumber(comparison.second))) {
        // A finance value belongs to no bar, so the hit is the wildcard.
        state.AddHit(-1, -1);
        state.result = 1;
    }
    return state.result;
}

int SelectionTester::TestFinanceField(ConditionCalcState& state, const CStockInfo& stock) {
    const CSelectCondition& condition = *state.condition;
    state.result = 0;
    // The stock and period are set on the engine before the field's text is asked for, as that
    // request passes only the condition.
    engine_.ShowStock(stock, condition.periodType);
    CString value;
    return engine_.FieldValueText(condition, value) ? TestFinance(state, value) : 0;
}

int SelectionTester::TestLines(ConditionCalcState& state, int start, int count) {
    const int kind = state.condition->comparison.kind;
    state.result = 0;
    if (kind == kTradeSignal) {
        state.result = TestTradeSignal(state, start, count);
    } else if (kind < kKindCount && kind != kNever6 && kind != kNever7) {
        // The two excluded kinds and those from kKindCount up calculate nothing and give 0.
        state.result = TestComparison(state, kind, start, count);
    }
    return state.result;
}

int SelectionTester::TestComparison(ConditionCalcState& state, int kind, int start, int count) {
    CSelectCondition& condition = *state.condition;
    const SelectComparison& comparison = condition.comparison;
    state.CalcConditionLines(engine_, condition.formulaName, condition.formulaKind, condition.lineName,
                             comparison.first, comparison.second, start, count);
    // Without a main line there is nothing to compare, even when the other sides are constants.
    if (state.mainResult == nullptr || state.mainResult->IsEmpty()) return 0;
    const Operand main{state.mainResult, true, 0.0};
    // The comparison's text serves twice: it is passed on as a possible line name, and its number
    // counts when no line came of it.
    const Operand second{state.secondResult, state.secondLine != nullptr, TextNumber(comparison.first)};
    const Operand third{state.thirdResult, state.thirdLine != nullptr, TextNumber(comparison.second)};
    // Crossings also read the bar before, so bar 0 cannot be tested. With start 0 and count 5,
    // history mode checks bars 1 to 4; with count 1 nothing is checked.
    const int first = IsCrossing(kind) ? std::max(start, 1) : start;
    if (!engine_.HistoryMode()) {
        const int last = count - 1;
        // Here a bar that meets the comparison counts only if its date could be recorded as well.
        return last >= first && Meets(kind, main, second, third, last) && AddDatedHit(state, last) ? 1 : 0;
    }
    int hits = 0;
    for (int b = first; b < count; ++b) {
        if (!Meets(kind, main, second, third, b)) continue;
        ++hits;
        // The answer is not used: in history mode the bar is counted even when it has no date to
        // record.
        AddDatedHit(state, b);
    }
    return hits;
}

int SelectionTester::TestTradeSignal(ConditionCalcState& state, int start, int count) {
    CSelectCondition& condition = *state.condition;
    // The default names are written into the condition itself and so remain there after the test.
    if (condition.lineName.IsEmpty()) condition.lineName = "ENTERLONG";
    if (condition.comparison.first.IsEmpty()) condition.comparison.first = "EXITLONG";
    state.CalcConditionLines(engine_, condition.formulaName, condition.formulaKind, condition.lineName,
                             condition.comparison.first, condition.comparison.second, start, count);
    if (state.mainResult == nullptr || state.mainResult->IsEmpty()) return 0;
    const Operand enter{state.mainResult, true, 0.0};
    // Marked as a line in any case, so a missing exit line reads as invalid and gives no signal.
    const Operand exit{state.secondResult, true, 0.0};
    const int first = engine_.HistoryMode() ? start : std::max(start, count - 1);
    int hits = 0;
    for (int b = first; b < count; ++b) {
        for (const Operand* signal : {&enter, &exit}) {
            // The two signals count separately, so a bar with both adds 2. Recording comes first
            // in the test because history mode would otherwise skip it; outside that mode an
            // undated signal is not counted.
            if (IsTrue(signal->At(b)) && (AddDatedHit(state, b) || engine_.HistoryMode())) ++hits;
        }
    }
    return hits;
}

bool SelectionTester::AddDatedHit(ConditionCalcState& state, int bar) {
    FormulaSeries* dates = engine_.Source().GetSeries(CKxDataSource::kDate);
    // The date series may be missing or shorter than the line, in which case no hit is added and
    // the caller learns of it.
    if (dates == nullptr || bar >= dates->Count()) return false;
    state.AddHit(TruncateFormulaValue((*dates)[bar]), bar);
    return true;
}
