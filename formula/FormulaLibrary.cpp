/*
 * Fills the three name tables once, in the constructor, and lends them to name resolution by
 * publishing their addresses, so the library has to outlive their use.
 */
#include "formula/FormulaLibrary.h"

#include "formula/FormulaLibraryFunctions.h"
#include "formula/FormulaLineStyles.h"
#include "formula/FormulaNameTables.h"
#include "formula/FormulaPredefinedName.h"
#include "formula/FormulaSystemFormulas.h"

FormulaLibrary::FormulaLibrary() {
    AddPredefinedNames(predefined_);
    AddAverageFunctions(functions_);
    AddWindowFunctions(functions_);
    AddStatisticFunctions(functions_);
    AddValueFunctions(functions_);
    AddLineStyleKeywords(functions_);
    AddSystemFormulas(formulas_);
}

FormulaLibrary::~FormulaLibrary() {
    FormulaNameTables& tables = GlobalFormulaNames();
    // Both Install overloads publish predefined_, while the formula table may be the caller's, so
    // predefined_ tells whether this instance is installed.
    if (tables.predefined == &predefined_) tables = FormulaNameTables{};
}

void FormulaLibrary::Install() { Install(formulas_); }

void FormulaLibrary::Install(CFormulaMap& formulas) {
    GlobalFormulaNames() = FormulaNameTables{&formulas, &predefined_, &functions_};
}
