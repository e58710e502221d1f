/*
 * Holds the shared name tables in one function-local object and tests call nodes against the
 * function table.
 */
#include "formula/FormulaNameTables.h"

#include "formula/CExpressionNode.h"
#include "formula/CFormulaMap.h"
#include "formula/CValue.h"
#include "formula/FormulaFunction.h"
#include "formula/FormulaOp.h"

FormulaNameTables& GlobalFormulaNames() {
    static FormulaNameTables tables;
    return tables;
}

bool CallsLibraryFunction(const CExpressionNode* tree, const char* name) {
    if (tree == nullptr || tree->op != FormulaOp::Call || tree->call == nullptr || tree->call->function == nullptr) {
        return false;
    }
    const CFormulaMap* functions = GlobalFormulaNames().functions;
    const FormulaFunction* descriptor = tree->call->function->Function();
    // Compares the address of the registered object, not the text of the call; the argument count
    // must equal parameterCount, so extra variable arguments give false.
    return functions != nullptr && functions->Lookup(name) == tree->call->function && descriptor != nullptr &&
           tree->arguments.size() == static_cast<std::size_t>(descriptor->parameterCount);
}
