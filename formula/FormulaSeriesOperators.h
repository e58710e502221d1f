#pragma once
// The handlers of arithmetic, comparison, logic, absolute value and the
// mathematical functions. Each works on single values and on whole series
// in one pass: an element whose operands have no value stays 0.0, except
// before the first computed element, where it is the invalid marker.

class FormulaOperatorTable;

void RegisterSeriesOperators(FormulaOperatorTable& table);
