/*
 * Evaluates the arguments of one library function call on demand and hands them out as series or
 * single values. Argument runs the caller's evaluator once per argument and keeps the outcome in
 * operands_; SeriesArgument, BarCount and SeriesLength all go through it. A series operand only
 * points into memory that records_ or spread_ owns, so it must not be used after the call object
 * is gone.
 */
#include "formula/FormulaCall.h"

#include <algorithm>

#include "formula/CExpression.h"
#include "formula/CKxDataSource.h"
#include "formula/FormulaDataContext.h"

FormulaCall::FormulaCall(CExpression* caller, const std::vector<CExpressionNode*>& arguments, EvalValue* record)
    : caller_(caller),
      arguments_(arguments),
      record_(record),
      records_(arguments.size()),
      operands_(arguments.size()),
      evaluated_(arguments.size(), false) {}

FormulaCall::~FormulaCall() = default;

const FormulaCall::Operand& FormulaCall::Argument(int i) {
    static const Operand missing;
    if (i < 0 || i >= ArgumentCount() || caller_ == nullptr) return missing;
    Operand& operand = operands_[i];
    if (evaluated_[i]) return operand;
    // Marked before evaluating, so an argument whose evaluation throws is not tried again and
    // keeps its default operand, which has no value.
    evaluated_[i] = true;
    auto& record = records_[i];
    record = std::make_unique<EvalValue>(record_);
    operand = OperandOf(caller_->Evaluate(arguments_[i], record.get()), *record);
    return operand;
}

FormulaCall::Operand FormulaCall::OperandOf(double value, const EvalValue& record) {
    Operand operand;
    if (record.Data() != nullptr) {
        operand.values = record.Data();
        operand.count = record.Count();
    } else if (value != kFormulaSeriesMarker) {
        operand.single = value;
    }
    return operand;
}

// The spread series replaces the cached operand, so later Argument and SeriesLength calls see a
// series too. Growing spread_ moves the inner vectors without moving their elements, which keeps
// earlier values pointers valid.
const FormulaCall::Operand& FormulaCall::SeriesArgument(int i) {
    const Operand& operand = Argument(i);
    if (i < 0 || i >= ArgumentCount() || operand.IsSeries()) return operand;
    const CKxDataSource* source = DataSource();
    if (source == nullptr || source->Count() < 1) return operand;
    auto& spread = spread_.emplace_back(static_cast<std::size_t>(source->Count()), operand.single);
    Operand& series = operands_[i];
    series.values = spread.data();
    series.count = source->Count();
    return series;
}

int FormulaCall::BarCount(int i) { return BarCountOf(Argument(i)); }

int FormulaCall::BarCountOf(const Operand& operand) { return BarCountOf(operand.Last()); }

// Every negative count becomes -1, the same as no value: 3.9 gives 3, -5.7 gives -1.
int FormulaCall::BarCountOf(double value) {
    return IsFormulaValid(value) ? std::max(TruncateFormulaValue(value), -1) : -1;
}

bool FormulaCall::Varies(const Operand& operand) {
    if (!operand.IsSeries()) return false;
    const double last = operand.Last();
    return std::any_of(operand.values, operand.values + operand.count, [last](double value) { return value != last; });
}

// Compares truncated counts, so a series of 5.2 and 5.9 does not vary here, though Varies says it
// does.
bool FormulaCall::VariesByBar(const Operand& operand) {
    if (!operand.IsSeries()) return false;
    const int last = BarCountOf(operand);
    return std::any_of(operand.values, operand.values + operand.count,
                       [last](double value) { return BarCountOf(value) != last; });
}

int FormulaCall::SeriesLength() {
    int length = 0;
    for (int i = 0; i < ArgumentCount(); ++i) length = std::max(length, Argument(i).IsSeries() ? Argument(i).count : 0);
    return length;
}

double* FormulaCall::Result(int n) { return record_ != nullptr ? record_->PrepareSeries(n) : nullptr; }

CKxDataSource* FormulaCall::DataSource() const { return FormulaDataSourceOf(record_); }
