#include "formula/FormulaReferenceOperators.h"

#include <memory>
#include <vector>

#include "formula/CExpValue.h"
#include "formula/CExpression.h"
#include "formula/CExpressionNode.h"
#include "formula/CFormulaMap.h"
#include "formula/CKxDataSource.h"
#include "formula/CompileError.h"
#include "formula/EvalValue.h"
#include "formula/FormulaDataContext.h"
#include "formula/FormulaLineResult.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaOp.h"
#include "formula/FormulaOperatorTable.h"
#include "formula/FormulaText.h"

namespace formula_references {

// The holder's data source, made on first use, aligned to the data source
// of the evaluation and loaded with the other stock's bars.
CKxDataSource& LoadHolderSource(CExpressionNode::DataSource& holder, const EvalValue* result) {
    if (dynamic_cast<CKxDataSource*>(holder.source.get()) == nullptr) {
        SourceStockRecord record;
        record.kind = holder.requestKind;
        record.period = holder.period;
        record.code.SetCode(holder.code.str());
        holder.source = std::make_unique<CKxDataSource>(&record, CKxDataSource::kDefaultFlags);
    }
    auto& source = static_cast<CKxDataSource&>(*holder.source);
    source.SetBaseSource(FormulaDataSourceOf(result));
    // The record's code, which the base may have turned into its own
    // exchange's index.
    source.LoadOtherStock(CString());
    return source;
}

// Evaluations below a quoted reference read the holder's data source: the
// record's line context names it and the expression's override holds it.
// References inside references restore the outer ones.
class FormulaSourceScope {
public:
    FormulaSourceScope(CExpression& expression, CExpressionNode::DataSource* holder, EvalValue& record,
                       const CKxDataSource& source)
        : expression_(expression),
          record_(record),
          savedOverride_(expression.DataSourceOverride()),
          savedContext_(record.lineContext) {
        expression_.SetDataSourceOverride(holder);
        record_.lineContext = source.Id();
    }
    ~FormulaSourceScope() {
        record_.lineContext = savedContext_;
        expression_.SetDataSourceOverride(savedOverride_);
    }
    FormulaSourceScope(const FormulaSourceScope&) = delete;
    FormulaSourceScope& operator=(const FormulaSourceScope&) = delete;

private:
    CExpression& expression_;
    EvalValue& record_;
    CExpressionNode::DataSource* savedOverride_;
    std::uint32_t savedContext_;
};

double EvaluateOtherSource(const CExpressionNode& node, EvalValue* result, CExpression& expression, double&, double&,
                           EvalValue&, EvalValue&) {
    if (node.Right() == nullptr || node.source == nullptr) return kFormulaInvalid;
    CKxDataSource& source = LoadHolderSource(*node.source, result);
    // Without a record of its own the call still reads the other stock; a
    // series result then has nowhere to go.
    EvalValue local;
    EvalValue& record = result != nullptr ? *result : local;
    FormulaSourceScope scope(expression, node.source.get(), record, source);
    const double value = expression.Evaluate(node.Right(), &record);
    return result == nullptr && local.Series() != nullptr ? kFormulaInvalid : value;
}

bool HasOutputLine(const CFormulaMap& lines) {
    for (const CObject* entry : lines.Order()) {
        const auto* symbol = dynamic_cast<const CValue*>(entry);
        if (symbol != nullptr && symbol->TestFlags(CValue::kOutputLine) != 0) return true;
    }
    return false;
}

// The line results of one computation of a referenced formula; the
// symbols forget them when they go.
class FormulaLineSet {
public:
    FormulaLineSet() = default;
    FormulaLineSet(const FormulaLineSet&) = delete;
    FormulaLineSet& operator=(const FormulaLineSet&) = delete;
    ~FormulaLineSet() {
        for (CExpValue* symbol : symbols_) symbol->SetLineValues(nullptr, 0, 0, 0);
    }

    // The symbols of lines in order up to target, each over the whole data
    // of the data source that context names; record receives target's.
    void Calculate(const CFormulaMap& lines, const CObject* target, std::uint32_t context, EvalValue* record) {
        for (CObject* entry : lines.Order()) {
            auto* symbol = dynamic_cast<CExpValue*>(entry);
            if (symbol != nullptr) {
                auto& line = lines_.emplace_back(std::make_unique<FormulaLineResult>());
                line->contextWord = context;
                symbols_.push_back(symbol);
                symbol->CalculateLine(line.get(), 0, 0, entry == target ? record : nullptr);
            }
            if (entry == target) return;
        }
    }

private:
    std::vector<std::unique_ptr<FormulaLineResult>> lines_;
    std::vector<CExpValue*> symbols_;
};

// Without another stock the formula is computed in the data source of the
// evaluation.
double EvaluateFormulaLine(const CExpressionNode& node, EvalValue* result, CExpression&, double&, double&, EvalValue&,
                           EvalValue&) {
    CExpValue* formula = node.line != nullptr ? node.line->value.get() : nullptr;
    CExpression* compiled = formula != nullptr ? formula->GetCompiledExpression() : nullptr;
    const CFormulaMap* lines = compiled != nullptr ? compiled->Variables() : nullptr;
    if (lines == nullptr || !HasOutputLine(*lines)) {
        PostCompileError(-1037);
        return kFormulaInvalid;
    }
    const CString& lineName = node.line->lineName;
    const CObject* target =
        lineName.IsEmpty() ? lines->Order().back() : lines->Lookup(NormaliseFormulaName(lineName.str()));
    if (target == nullptr || result == nullptr) return kFormulaInvalid;
    const CExpressionNode* other = node.Right();
    std::uint32_t context = result->lineContext;
    if (other != nullptr && other->source != nullptr) context = LoadHolderSource(*other->source, result).Id();
    FormulaLineSet computed;
    computed.Calculate(*lines, target, context, result);
    return result->Series() != nullptr ? kFormulaSeriesMarker : kFormulaInvalid;
}

}  // namespace formula_references

void RegisterReferenceOperators(FormulaOperatorTable& table) {
    table.Set(FormulaOp::OtherSource, &formula_references::EvaluateOtherSource);
    table.Set(FormulaOp::FormulaLine, &formula_references::EvaluateFormulaLine);
}
