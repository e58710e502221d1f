#include "formula/FormulaNameTables.h"

FormulaNameTables& GlobalFormulaNames() {
    static FormulaNameTables tables;
    return tables;
}
