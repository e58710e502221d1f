/*
 * Builds the handler table once; registration runs inside the constructor, so the Register
 * functions must use the table they are given and not call Instance().
 */
#include "formula/FormulaOperatorTable.h"

#include "formula/FormulaReferenceOperators.h"
#include "formula/FormulaSeriesOperators.h"
#include "formula/FormulaStatementOperators.h"

const FormulaOperatorTable& FormulaOperatorTable::Instance() {
    static const FormulaOperatorTable table;
    return table;
}

FormulaOperatorTable::FormulaOperatorTable() {
    RegisterSeriesOperators(*this);
    RegisterStatementOperators(*this);
    RegisterReferenceOperators(*this);
}
