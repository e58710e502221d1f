#pragma once
// The root of compiled formulas: evaluation and the data source a formula
// reads. The base evaluates nothing.

#include "platform/core/CObject.h"

class CExpressionNode;
class EvalValue;

class CExpressionBase : public CObject {
    DECLARE_DYNCREATE(CExpressionBase)
public:
    CExpressionBase() = default;

    virtual double Evaluate(const CExpressionNode* node, EvalValue* result);
    // The data source of the running calculation, or null for the current
    // one.
    virtual CObject* GetDataSource() const { return nullptr; }
};
