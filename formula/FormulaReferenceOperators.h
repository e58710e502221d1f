#pragma once
// The handlers of a quoted reference to another stock (the data source of
// the stock's bars serves every evaluation below the node) and of a
// reference to a line of another formula.

class FormulaOperatorTable;

void RegisterReferenceOperators(FormulaOperatorTable& table);
