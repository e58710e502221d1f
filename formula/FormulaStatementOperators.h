#pragma once
// The handlers of the statement level: constants, statement and
// expression sequences, declarations and library calls.

class FormulaOperatorTable;

void RegisterStatementOperators(FormulaOperatorTable& table);
