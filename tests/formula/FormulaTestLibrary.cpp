/*
 * Builds a small set of names that test formulas can be compiled against. The constructor fills
 * three maps with predefined names, stub functions and formulas, then publishes their addresses
 * through GlobalFormulaNames, and the destructor withdraws them. DumpFormulaTree stands apart from
 * this and turns a parsed tree into text that a test can compare.
 */
#include "tests/formula/FormulaTestLibrary.h"

#include <cstdio>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/CNumericValue.h"
#include "formula/EvalValue.h"
#include "formula/FormulaNameTables.h"
#include "formula/FormulaValue.h"

namespace {

// Answers 42 unless the record asks for single-bar evaluation.
FormulaValue* TestFunctionEntry(FormulaValue* result, CExpression*, std::uint32_t, const std::vector<CExpressionNode*>&,
                                EvalValue* record, int* status) {
    // The value is 42 in both cases. The single-bar flag only sets status to 0; otherwise the
    // caller's status stays as it was.
    if (record != nullptr && record->TestFlags(EvalValue::kSingleBar) != 0) *status = 0;
    result->value = 42.0;
    return result;
}

void AddTestFunction(CFormulaMap& map, const char* name, int parameters, bool variable = false) {
    auto value = std::make_unique<CValue>();
    auto function = std::make_unique<FormulaFunction>();
    function->parameterCount = parameters;
    function->description = CString(name) + "(X,N)";
    function->entry = &TestFunctionEntry;
    value->SetObject(std::move(function));
    if (variable) value->AddFlags(CValue::kVariableArguments);
    map.Set(name, std::move(value));
}

}  // namespace

FormulaTestLibrary::FormulaTestLibrary() {
    for (const char* name : {"CLOSE", "C", "OPEN", "O", "HIGH", "LOW", "VOL"}) {
        predefined_.Set(name, std::make_unique<CValue>());
    }
    AddTestFunction(functions_, "MA", 2);
    AddTestFunction(functions_, "REF", 2);
    AddTestFunction(functions_, "ABS", 1);
    AddTestFunction(functions_, "MAX", 2, true);
    AddTestFunction(functions_, "COLORRED", 0);
    AddTestFunction(functions_, "LINETHICK2", 0);
    AddFormula("MACD", "DIF:CLOSE-OPEN;DEA:MA(DIF,M);", {{"N", 12}, {"M", 9}});
    AddFormula("BROKEN", "X:=CLOSE+;", {});
    // Published last, once the maps are filled. The tables hold plain pointers to members, so a
    // second object alive at the same time would replace the names of the first.
    GlobalFormulaNames() = FormulaNameTables{&formulas_, &predefined_, &functions_};
}

// The body runs before the maps are destroyed, so the global tables do not point at dead maps.
FormulaTestLibrary::~FormulaTestLibrary() { GlobalFormulaNames() = FormulaNameTables{}; }

void FormulaTestLibrary::AddFormula(const char* name, const char* source,
                                    std::initializer_list<std::pair<const char*, double>> parameters) {
    auto expression = std::make_unique<CExpression>();
    expression->SetName(name);
    expression->SetKind(CExpression::kTechnical);
    expression->SetDescription(CString(name) + " description");
    expression->SetSource(source);
    for (const auto& [parameter, number] : parameters) {
        auto value = std::make_unique<CNumericValue>();
        value->SetValue(number);
        expression->AddParameter(parameter, std::move(value));
    }
    auto value = std::make_unique<CExpValue>();
    value->SetExpression(std::move(expression));
    formulas_.Set(CFormulaMap::KindPrefix(CExpression::kTechnical) + name, std::move(value));
}

std::string DumpFormulaTree(const CExpressionNode* node) {
    if (node == nullptr) return "_";
    if (node->op == 64) {
        char number[32];
        std::snprintf(number, sizeof number, "%g", node->constant);
        return number;
    }
    // Only a name without children is printed bare; an op 96 node with a child goes on to the full
    // form in parentheses.
    if (node->op == 96 && node->Left() == nullptr && node->Right() == nullptr) return node->text.str();
    std::string text = "(" + std::to_string(node->op);
    if (!node->text.IsEmpty()) text += ":" + node->text.str();
    if (node->Left() != nullptr || node->Right() != nullptr) {
        // A missing left child prints as _ when there is a right one, which keeps the two
        // positions distinct; a missing right child is left out.
        text += " " + DumpFormulaTree(node->Left());
        if (node->Right() != nullptr) text += " " + DumpFormulaTree(node->Right());
    }
    return text + ")";
}
