#pragma once
// The three process-wide tables that name resolution consults. They are
// supplied from outside the formula engine (the formula library and the
// predefined names and functions it provides), set on the main thread
// before any calculation thread starts, and may be absent.

class CExpressionNode;
class CFormulaMap;

struct FormulaNameTables {
    // Formulas keyed by kind character and name; entries are CExpValue.
    CFormulaMap* formulas = nullptr;
    // Predefined names (upper case) to CValue objects that evaluate them.
    CFormulaMap* predefined = nullptr;
    // Library functions (upper case) to CValue objects with a descriptor.
    CFormulaMap* functions = nullptr;
};

FormulaNameTables& GlobalFormulaNames();

// Whether tree calls the library function name with all its arguments.
bool CallsLibraryFunction(const CExpressionNode* tree, const char* name);
