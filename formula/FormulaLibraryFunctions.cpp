/*
 * Packs a function's description and entry points into a symbol and hands the symbol to the table
 * under its name.
 */
#include "formula/FormulaLibraryFunctions.h"

#include <memory>

#include "formula/CFormulaMap.h"
#include "formula/CValue.h"

void AddFormulaFunction(CFormulaMap& functions, const char* name, int parameterCount, const char* description,
                        FormulaFunctionEntry entry, bool variable, const FormulaBlockFunction* block) {
    auto function = std::make_unique<FormulaFunction>();
    function->parameterCount = parameterCount;
    function->description = description;
    function->entry = entry;
    // The pointer alone is kept, so the block description must outlive the table.
    function->block = block;
    auto symbol = std::make_unique<CValue>();
    symbol->SetObject(std::move(function));
    if (variable) symbol->AddFlags(CValue::kVariableArguments);
    functions.Set(name, std::move(symbol));
}
