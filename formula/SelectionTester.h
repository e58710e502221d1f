#pragma once
// The testers that decide whether a stock meets one selection condition:
// the condition's comparison kind indexes a table of eleven tests
// (greater, less, equal, between, crossing up and down, two that never
// hold, line true, trade signal, line true). Each hit is added to the
// state with its bar's date.
//
// In history mode every bar of the window is examined and the result is
// the number of bars that meet the test; otherwise only the last bar,
// and the result is 0 or 1 (0 to 2 for a trade signal).

#include "platform/base/CString.h"

class CStockInfo;
class CalcEngine;
class ConditionCalcState;

class SelectionTester {
public:
    // Comparison kinds.
    enum Kind { kGreater, kLess, kEqual, kBetween, kCrossUp, kCrossDown, kNever6, kNever7, kLineTrue, kTradeSignal,
                kLineTrueToo, kKindCount };

    explicit SelectionTester(CalcEngine& engine) : engine_(engine) {}

    // A finance condition against the stock's value as text; a hit is a
    // wildcard.
    int TestFinance(ConditionCalcState& state, const CString& value);
    // The same with the stock's own value of the condition's field, shown
    // in the engine; a missing value meets no condition.
    int TestFinanceField(ConditionCalcState& state, const CStockInfo& stock);
    // A line condition over bars [start, count) of the engine's data.
    int TestLines(ConditionCalcState& state, int start, int count);

private:
    int TestComparison(ConditionCalcState& state, int kind, int start, int count);
    int TestTradeSignal(ConditionCalcState& state, int start, int count);
    // Adds a hit at bar b; false when the data have no dates.
    bool AddDatedHit(ConditionCalcState& state, int bar);

    CalcEngine& engine_;
};
