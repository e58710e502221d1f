/*
 * Serves one request from start to finish: checks it, reads the stock's bars, cuts them at the end
 * date, has the engine compute up to three formula lines and copies the wanted stretch into the
 * caller's arrays. The formula runs from the first bar read; the start date only decides where
 * copying begins. A step that fails returns early, and what earlier steps wrote into the request
 * stays.
 */
#include "formula/ExchangeCalculation.h"

#include <exception>

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "formula/BarDateSearch.h"
#include "formula/CExpression.h"
#include "formula/CSelectCondition.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/ConditionCalcState.h"
#include "formula/FormulaLineResult.h"

namespace {

constexpr int kFirstPeriod = 1;
constexpr int kLastPeriod = 10;

bool HasValues(const FormulaLineResult* line) { return line != nullptr && !line->IsEmpty(); }

int Calculate(CalcEngine& engine, ExchangeRequest& request) {
    ConditionCalcState state(nullptr);
    if (request.period < kFirstPeriod || request.period > kLastPeriod || request.stock == nullptr ||
        request.formula == nullptr) {
        return kExchangeBadRequest;
    }
    state.PreparePeriod(request.period);
    if (state.flagBits == 0) return kExchangeBadRequest;
    const KLineArray* read = state.ReadHistory(*request.stock, static_cast<DWORD>(request.readerOption));
    if (read == nullptr) return kExchangeNoBars;
    const KLineRecord* bars = read->data();
    int count = static_cast<int>(read->size());
    const int end = BarIndexAtOrAfter(request.endDate, bars, count);
    int start = FindBarIndex(request.startDate, bars, count, 1);
    // A start date that is not found, or lies past the end bar, widens the interval back to the
    // first bar instead of failing.
    if (start < 0 || start > end) start = 0;
    if (end <= 0) return kExchangeNoBars;
    // The bar at or after the end date closes the interval.
    if (end < count) count = end + 1;
    request.firstBar = bars + start;

    // Stands in when the lookup finds no stock, so the calculation goes on with the code alone.
    CStockInfo unknown;
    unknown.code = *request.stock;
    const CStockInfo* stock = FindStockByCode(request.stock, FALSE);
    state.volumeDivisor = request.volumeDivisor;
    state.flagBits |= static_cast<std::uint32_t>(request.period);
    engine.ShowBars(stock != nullptr ? *stock : unknown, bars, count, state);

    CSelectCondition formula;
    formula.formulaName = request.formula->GetName();
    formula.formulaKind = request.formula->GetKind();
    engine.AcquireFormula(GetCalcJobContext().formulas, &formula);
    if (state.CalcConditionLines(engine, formula.formulaName, formula.formulaKind, request.mainLine,
                                 request.secondLine, request.thirdLine, 0, count) <= 0 ||
        !HasValues(state.mainResult)) {
        return kExchangeNotComputed;
    }
    // With 10 bars, start 2 and end 5, count was cut to 6, so n is 4: bars 2 to 5.
    const int n = count - start;
    ExchangeOutput* output = request.output;
    if (output == nullptr) return kExchangeCopyFailed;
    const FormulaLineResult* lines[] = {state.mainResult, state.secondResult, state.thirdResult};
    for (int slot = 0; slot < 3; ++slot) {
        // The main line was checked above; an empty second or third line is skipped, leaving its
        // slot's count as the caller set it.
        if (slot > 0 && !HasValues(lines[slot])) continue;
        if (!CopyLineValues(*output, lines[slot]->values.Values() + start, n, slot)) return kExchangeCopyFailed;
    }
    return kExchangeCopied;
}

}  // namespace

int RvdExchCalc(ExchangeRequest* request) {
    CalcEngine& engine = GetCalcJobContext().ExchangeEngine();
    // Comes before the null check, so even a null request resets the groups.
    engine.ResetCalcGroups();
    if (request == nullptr) return kExchangeBadRequest;
    try {
        return Calculate(engine, *request);
    } catch (const std::exception&) {
        WriteCalcErrorLog(__LINE__, "RvdExchCalc other Exception: %s");
        // Repeats the reset because the exception may have cut the calculation short.
        engine.ResetCalcGroups();
        return kExchangeCopyFailed;
    }
}

bool CopyLineValues(ExchangeOutput& output, const double* source, int n, int slot) {
    if (slot != 1 && slot != 2) slot = 0;
    ExchangeOutput::Slot& target = output.slots[slot];
    // All checks precede the first write, so a refused slot keeps its old values and count; n of 0
    // passes and sets the count to 0.
    if (source == nullptr || target.values == nullptr || n < 0 || n > output.capacity[slot]) return false;
    for (int i = 0; i < n; ++i) target.values[i].value = source[i];
    target.count = n;
    return true;
}
