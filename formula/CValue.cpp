/*
 * Supplies the base answers of formula values, 0 for each query not overridden, and passes calls
 * on to the attached function entry.
 */
#include "formula/CValue.h"

#include "formula/FormulaValue.h"

IMPLEMENT_SERIAL(CValue, CObject, 1)

CValue::~CValue() = default;

double CValue::GetValue(EvalValue*) { return 0.0; }

int CValue::CalculateLine(FormulaLineResult*, int, int, EvalValue*) { return 0; }

int CValue::FindText(const CString&, std::uint32_t) { return 0; }

int CValue::CallFunction(CExpression* caller, const std::vector<CExpressionNode*>& arguments, EvalValue* record,
                         double& result) const {
    if (function_ == nullptr || function_->entry == nullptr) return 0;
    FormulaValue value;
    int status = -1;
    FormulaValue* answer = function_->entry(&value, caller, flags_, arguments, record, &status);
    if (answer != nullptr) {
        // The number is copied out before the answer is released. A null answer leaves result
        // unchanged, and the status is returned either way.
        result = answer->value;
        answer->Release();
    }
    return status;
}
