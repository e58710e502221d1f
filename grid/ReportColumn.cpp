/*
 * Binds a column name to a block column function or a library formula, and computes the formula's
 * value at one bar. The constructor only settles whether the name can be bound. PrepareRun must
 * come before each run: it hangs a compiled copy of the formula on the argument node's line, and
 * the static Evaluate gets both that copy and the constant from the node. Without a copy there,
 * Evaluate returns the result as it was given.
 */
#include "grid/ReportColumn.h"

#include "formula/BlockColumnFunctions.h"
#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/CFormulaMap.h"
#include "formula/CNumericValue.h"
#include "formula/CValue.h"
#include "formula/CalcEngine.h"
#include "formula/CalcJobContext.h"
#include "formula/EvalValue.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaNameTables.h"
#include "formula/FormulaOp.h"

namespace {

CExpression* LibraryFormula(const CString& name) {
    const CFormulaMap* table = GlobalFormulaNames().formulas;
    auto* entry = table != nullptr ? dynamic_cast<CValue*>(table->LookupFormula(name, CExpression::kTechnical)) : nullptr;
    return entry != nullptr ? entry->GetExpression() : nullptr;
}

// Goes by the order of the formula's variables; null when none is flagged as output.
CValue* FirstOutputLine(const CExpression& formula) {
    if (formula.Variables() == nullptr) return nullptr;
    for (CObject* entry : formula.Variables()->Order()) {
        auto* symbol = dynamic_cast<CValue*>(entry);
        if (symbol != nullptr && symbol->TestFlags(CValue::kOutputLine) != 0) return symbol;
    }
    return nullptr;
}

// Only the first parameter is set; a formula without parameters is calculated as it stands.
void SetFirstParameter(const CExpression& formula, double value) {
    const CFormulaMap* parameters = formula.ParameterMap();
    if (parameters == nullptr || parameters->Order().empty()) return;
    if (auto* parameter = dynamic_cast<CNumericValue*>(parameters->Order().front())) parameter->SetValue(value);
}

}  // namespace

ReportColumn::ReportColumn(const CString& title, const CString& formulaName, bool withArgument)
    : m_formulaName(formulaName), m_argument(std::make_unique<CExpressionNode>(FormulaOp::Constant)) {
    m_formulaName.MakeUpper();
    m_definition.name = title;
    m_argument->constant = 1.0;
    m_argument->line = std::make_shared<CExpressionNode::FormulaLine>();
    m_definition.function = FindBlockColumnFunction(m_formulaName);
    if (m_definition.function == nullptr && LibraryFormula(m_formulaName) != nullptr) {
        m_definition.function = &ReportColumn::Evaluate;
    }
    // Without an argument the job leaves the node alone.
    if (withArgument) m_definition.Arguments().push_back(m_argument.get());
}

ReportColumn::~ReportColumn() = default;

double ReportColumn::Argument() const { return m_argument->constant; }

void ReportColumn::SetArgument(double value) { m_argument->constant = value; }

bool ReportColumn::PrepareRun() {
    // The previous run's copy is dropped first, so a failed preparation leaves none behind.
    m_argument->line->value.reset();
    // A block column computes itself: nothing to compile.
    if (ReportColumnFunction block = FindBlockColumnFunction(m_formulaName)) {
        m_definition.function = block;
        return true;
    }
    const CExpression* formula = LibraryFormula(m_formulaName);
    if (formula == nullptr) {
        m_definition.function = nullptr;
        return false;
    }
    auto copy = std::make_unique<CExpValue>();
    // Evaluate writes the argument into the formula's first parameter; on a copy this leaves the
    // library's formula unchanged.
    copy->CopyExpression(*formula);
    if (copy->GetCompiledExpression() == nullptr) {
        m_definition.function = nullptr;
        return false;
    }
    m_argument->line->value = std::move(copy);
    m_definition.function = &ReportColumn::Evaluate;
    // The argument-less columns reach their formula through the node too.
    if (!m_definition.HasArguments()) m_definition.Arguments().assign(1, m_argument.get());
    return true;
}

FormulaValue* ReportColumn::Evaluate(FormulaValue* result, CExpression*, ColumnArguments* arguments, EvalValue* operand,
                                     int* type) {
    *type = kColumnNumber;
    // Each early return leaves the caller's result untouched, with the type already set.
    if (arguments == nullptr || arguments->empty() || operand == nullptr || operand->barIndex < 0) return result;
    const CExpressionNode* node = arguments->front();
    CExpression* formula = node->line != nullptr && node->line->value != nullptr ? node->line->value->GetExpression()
                                                                                  : nullptr;
    CValue* line = formula != nullptr ? FirstOutputLine(*formula) : nullptr;
    if (line == nullptr) return result;
    SetFirstParameter(*formula, node->constant);
    // Bars count from 0, so bar 9 needs the 10 values 0 to 9, and the last of them is the column's
    // value.
    const int count = operand->barIndex + 1;
    FormulaLineResult values;
    values.contextWord = GetCalcJobContext().JobEngine().Source().Id();
    values.Resize(count, 0);
    line->CalculateLine(&values, 0, count, nullptr);
    // A line that yields fewer values has none for this bar, and the result stays as it was.
    if (!values.IsEmpty() && values.Count() >= count) *result = FormulaValue(values.values[count - 1]);
    return result;
}
