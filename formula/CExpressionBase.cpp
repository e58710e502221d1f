/*
 * Gives the base expression's evaluation: the invalid marker for every node.
 */
#include "formula/CExpressionBase.h"

#include "formula/FormulaMarkers.h"

IMPLEMENT_DYNCREATE(CExpressionBase, CObject)

double CExpressionBase::Evaluate(const CExpressionNode*, EvalValue*) { return kFormulaInvalid; }
