/*
 * Handles constants, declarations, sequences and library calls through handlers of one signature,
 * registered by operator code. A declaration wraps its right child in a child expression, held by
 * a new symbol among the expression's variables. A sequence looks at the last variable: if that is
 * such a symbol, the items can become its attributes, so the line must be declared before its
 * attribute list is evaluated. Otherwise the sequence evaluates both sides and yields one of them.
 */
#include "formula/FormulaStatementOperators.h"

#include <algorithm>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/CFormulaMap.h"
#include "formula/CompileError.h"
#include "formula/EvalValue.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaOp.h"
#include "formula/FormulaOperatorTable.h"
#include "formula/FormulaText.h"

namespace formula_statements {

// Without a result record there are no flags to ask, so errors are reported.
bool ReportsErrors(const EvalValue* result) {
    return result == nullptr || result->TestFlags(EvalValue::kReportErrors) != 0;
}

// A copy of tree as the tree of a new child of parent, held by a symbol.
std::unique_ptr<CExpValue> MakeChildSymbol(CExpression* parent, const CExpressionNode& tree) {
    // Ownership runs from the copied tree to the child, then to the symbol, which the caller
    // receives.
    auto child = std::make_unique<CExpression>();
    child->SetParent(parent, tree.Copy());
    auto value = std::make_unique<CExpValue>();
    value->SetExpression(std::move(child));
    return value;
}

double EvaluateConstant(const CExpressionNode& node, EvalValue*, CExpression&, double&, double&, EvalValue&,
                        EvalValue&) {
    return node.constant;
}

// Statements are evaluated one by one by their owners.
double EvaluateStatements(const CExpressionNode&, EvalValue*, CExpression&, double&, double&, EvalValue&,
                          EvalValue&) {
    return 0.0;
}

// Registers the output line or variable the node declares while the
// expression compiles; at run time a declaration does nothing.
double EvaluateDeclaration(const CExpressionNode& node, EvalValue* result, CExpression& expression, double&,
                           double&, EvalValue&, EvalValue&) {
    const CExpressionNode* nameNode = node.Left();
    // The left child carries the name and the right one the declared tree. Every path returns the
    // invalid marker, since the effect lies in the variables.
    if ((node.flags & CExpressionNode::kDeclaring) == 0 || nameNode == nullptr || nameNode->text.IsEmpty()) {
        return kFormulaInvalid;
    }
    // Normalised before the look-up, so that the same spelling is checked and later stored.
    CString name = NormaliseFormulaName(nameNode->text.str());
    int code = CExpression::kNotFound;
    // A name that already resolves is refused: the error carries its position, and the variables
    // stay as they were.
    if (expression.ResolveName(name, code, -1) != nullptr) {
        int position = expression.ParsePosition();
        if (ReportsErrors(result)) {
            PostCompileError(-1031, FormulaLineStart(expression.GetSource().str(), position), position, name);
        }
        return kFormulaInvalid;
    }
    if (node.Right() == nullptr) {
        if (ReportsErrors(result)) PostCompileError(-1007);
        return kFormulaInvalid;
    }
    auto value = MakeChildSymbol(&expression, *node.Right());
    // The flag is all that separates a line from a variable here. It must be set before the move
    // below, which leaves value null.
    if (node.op == FormulaOp::Line) value->AddFlags(CValue::kOutputLine);
    expression.AddVariable(name, std::move(value));
    return kFormulaInvalid;
}

// The name at the far left of a sequence: the line an attribute list
// follows.
CString SequenceLeadingName(const CExpressionNode& node) {
    // Sequences nest to the left, so "A:X,COLORRED" leads through the sequence and the line node
    // down to the name A.
    const CExpressionNode* leaf = &node;
    while (leaf->Left() != nullptr) leaf = leaf->Left();
    return NormaliseFormulaName(leaf->text.str());
}

// Adds the items after the line of "A:X,COLORRED,LINETHICK2" to the line's
// attributes, last item first.
void AttachLineAttributes(const CExpressionNode& node, EvalValue* result, CExpValue& line) {
    CExpression* owner = line.GetExpression();
    // The outermost sequence holds the last item: LINETHICK2 is added first, then COLORRED, and
    // the walk ends at the line node, which is no sequence.
    for (const CExpressionNode* item = &node; item != nullptr && item->op == FormulaOp::Sequence;
         item = item->Left()) {
        // An empty item is skipped, but the walk goes on to the items left of it.
        if (item->Right() == nullptr) {
            if (ReportsErrors(result)) PostCompileError(-1007);
            continue;
        }
        line.AddParameter(MakeChildSymbol(owner, *item->Right()));
    }
}

double EvaluateSequence(const CExpressionNode& node, EvalValue* result, CExpression& expression, double& left,
                        double& right, EvalValue& leftRecord, EvalValue& rightRecord) {
    // The cast gives null when there is no last variable or it is of another type; the sequence is
    // then evaluated as an expression.
    auto* line = dynamic_cast<CExpValue*>(expression.LastVariable());
    if (line != nullptr && line->TestFlags(CValue::kExpValue) != 0) {
        bool anonymous = line->TestFlags(CValue::kAnonymousLine) != 0;
        // An anonymous line is accepted without comparing names. If a named one does not match,
        // nothing is attached, yet the sequence still ends here.
        if (anonymous || SequenceLeadingName(node) == expression.Variables()->KeyOf(line)) {
            AttachLineAttributes(node, result, *line);
        }
        return kFormulaInvalid;
    }
    left = expression.Evaluate(node.Left(), &leftRecord);
    right = expression.Evaluate(node.Right(), &rightRecord);
    if (leftRecord.Series() == nullptr && rightRecord.Series() == nullptr) {
        // The left value wins when valid: a missing left and a right of 5 give 5.
        return IsFormulaValid(left) ? left : IsFormulaValid(right) ? right : kFormulaInvalid;
    }
    if (result == nullptr) return kFormulaInvalid;
    // With two series the left is taken, but the result has the longer length, preset to the
    // marker. Lengths 3 and 5 give three left elements, then two markers; the right series is not
    // used to fill them.
    const EvalValue& taken = leftRecord.Series() != nullptr ? leftRecord : rightRecord;
    result->SetSeries(std::max(leftRecord.Count(), rightRecord.Count()), kFormulaInvalid);
    if (result->Series() == nullptr) return kFormulaInvalid;
    result->AddFlags(taken.TestFlags(EvalValue::kResultMark));
    result->Series()->CopyElements(*taken.Series(), taken.Count());
    return kFormulaSeriesMarker;
}

double EvaluateLibraryCall(const CExpressionNode& node, EvalValue* result, CExpression& expression, double&,
                           double&, EvalValue&, EvalValue&) {
    CValue* function = node.call != nullptr ? node.call->function : nullptr;
    if (function == nullptr) {
        // Posted whatever the report flag says, unlike the errors of declarations.
        PostCompileError(-1009);
        return kFormulaInvalid;
    }
    double value = kFormulaInvalid;
    // A negative return means success here; zero or more discards value. The arguments are handed
    // over as nodes, not evaluated first.
    return function->CallFunction(&expression, node.arguments, result, value) < 0 ? value : kFormulaInvalid;
}

}  // namespace formula_statements

void RegisterStatementOperators(FormulaOperatorTable& table) {
    using namespace formula_statements;
    table.Set(FormulaOp::Constant, &EvaluateConstant);
    table.Set(FormulaOp::Statements, &EvaluateStatements);
    table.Set(FormulaOp::Sequence, &EvaluateSequence);
    table.Set(FormulaOp::Variable, &EvaluateDeclaration);
    table.Set(FormulaOp::Line, &EvaluateDeclaration);
    table.Set(FormulaOp::Call, &EvaluateLibraryCall);
}
