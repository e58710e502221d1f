#pragma once
// What a library function of the formula language is to the evaluator:
// its parameters, its description and the entry point the evaluator calls.

#include <cstdint>
#include <vector>

#include "platform/base/CString.h"

class CExpression;
class CExpressionNode;
class EvalValue;
class FormulaValue;
struct FormulaBlockFunction;

// Computes the function for caller over the argument nodes, leaving a
// series result in record; leaves *status negative on success. Returns
// the value holding the result (the series marker when the result is in
// record's series), or null.
using FormulaFunctionEntry = FormulaValue* (*)(FormulaValue* result, CExpression* caller, std::uint32_t id,
                                               const std::vector<CExpressionNode*>& arguments,
                                               EvalValue* record, int* status);

struct FormulaFunction {
    int parameterCount = 0;
    // Shown when a call has the wrong number of arguments.
    CString description;
    FormulaFunctionEntry entry = nullptr;
    // How a call evaluates block by block; null when it cannot.
    const FormulaBlockFunction* block = nullptr;
};
