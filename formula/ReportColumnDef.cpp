/*
 * Runs a column function through Call and stores its outcome in a ResultColumnSet under the
 * column's id, as a number or a text depending on the type code the function leaves. ComputeAtBar
 * passes the bar in an operand; ComputeForBlock passes the members in an argument node and no
 * operand. An invalid value writes nothing, so whatever the set held for the column remains.
 */
#include "formula/ReportColumnDef.h"

#include "comm/CStockInfo.h"
#include "comm/StockLookup.h"
#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/EvalValue.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaOp.h"
#include "formula/ResultColumnSet.h"

namespace {

// The expression objects column functions are called with; they hold
// nothing and live until the program ends.
CExpression& BarColumnExpression() {
    static CExpression expression;
    return expression;
}

CExpression& BlockColumnExpression() {
    static CExpression expression;
    return expression;
}

// The member's short name, or its code when the code tables do not know it.
CString MemberText(const CStockInfo& member) {
    // Looks the stock up again by code, since the name is taken from the code tables' record and
    // not from the member passed in.
    const CStockInfo* known = FindStockByCode(&member.code, FALSE);
    return known != nullptr ? CString(known->NameView()) : member.code.GetCode();
}

}  // namespace

void ReportColumnDef::CopyFrom(const ReportColumnDef& source) {
    id = source.id;
    name.Format("%s", source.name.GetString());
    function = source.function;
    // Gives the copy its own vector, so adding or clearing arguments in one definition leaves the
    // other's list alone; the nodes pointed to are the same.
    arguments_ = source.arguments_ != nullptr ? std::make_unique<ColumnArguments>(*source.arguments_) : nullptr;
}

ColumnArguments& ReportColumnDef::Arguments() {
    if (arguments_ == nullptr) arguments_ = std::make_unique<ColumnArguments>();
    return *arguments_;
}

FormulaValue ReportColumnDef::Call(CExpression& expression, EvalValue* operand, int& type) {
    FormulaValue result(kFormulaInvalid);
    type = 1;
    const FormulaValue* value = function(&result, &expression, &Arguments(), operand, &type);
    // Reads through the returned pointer, not the local result; a function that returns null
    // counts as having no value.
    return value != nullptr ? *value : FormulaValue(kFormulaInvalid);
}

int ReportColumnDef::ComputeAtBar(ResultColumnSet* set, int bar) {
    if (set == nullptr || function == nullptr) return -1;
    EvalValue operand(EvalValue::kSingleBar);
    operand.barIndex = bar;
    int type = 1;
    const FormulaValue value = Call(BarColumnExpression(), &operand, type);
    if (!IsFormulaValid(value.value)) return type;
    if (type == kColumnIntegerText) {
        CString text;
        // Rounded to no decimals: 12.7 is stored as "13".
        text.Format("%.0f", value.value);
        set->SetText(id, text);
    } else {
        set->SetNumber(id, value.value);
    }
    return type;
}

int ReportColumnDef::ComputeForBlock(ResultColumnSet* set, const std::vector<const CStockInfo*>* members) {
    if (set == nullptr || function == nullptr || members == nullptr) return -1;
    CExpressionNode membersNode(FormulaOp::OtherSource);
    membersNode.source = std::make_shared<CExpressionNode::DataSource>();
    membersNode.source->members = members;
    // The holder now points to a local node, so it has to be emptied before this method returns.
    // The clear after the call removes every argument, not just this one.
    Arguments().push_back(&membersNode);
    int type = 1;
    const FormulaValue value = Call(BlockColumnExpression(), nullptr, type);
    Arguments().clear();
    const bool number = type == kColumnNumber || type == kColumnNumberToo;
    // Both number codes are reported to the caller as 1, with or without a valid value.
    if (!IsFormulaValid(value.value)) return number ? 1 : type;
    if (number) {
        set->SetNumber(id, value.value);
        return 1;
    }
    // For the other types the value is an index into the members: 2.0 picks the third one and
    // stores its name. An index out of range or a null member stores no text, yet the type code is
    // still returned.
    const int index = TruncateFormulaValue(value.value);
    if (index >= 0 && index < static_cast<int>(members->size()) && (*members)[index] != nullptr) {
        set->SetText(id, MemberText(*(*members)[index]));
    }
    return type;
}
