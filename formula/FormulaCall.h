#pragma once
// One call of a library function: its argument nodes, evaluated when the
// function asks for them, the result record that receives a series, and
// the data source of the calculation.

#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "formula/EvalValue.h"
#include "formula/FormulaMarkers.h"
#include "formula/FormulaValue.h"

class CExpression;
class CExpressionNode;
class CKxDataSource;

class FormulaCall {
public:
    // An evaluated argument: a series, or a single value.
    struct Operand {
        const double* values = nullptr;
        int count = 0;
        double single = kFormulaInvalid;

        bool IsSeries() const { return values != nullptr; }
        // Element i; a single value stands for every element, and a series
        // has no value beyond its end.
        double At(int i) const { return values == nullptr ? single : i < count ? values[i] : kFormulaInvalid; }
        // The value at the last element (the single value itself).
        double Last() const { return values == nullptr ? single : values[count - 1]; }
    };

    // What an argument evaluated to value with record is: the record's
    // series, else the value (a series marker without a series has none).
    static Operand OperandOf(double value, const EvalValue& record);
    // An operand as a number of bars: its value (a series' last value)
    // truncated; -1 when it has none.
    static int BarCountOf(const Operand& operand);
    // The same of one value.
    static int BarCountOf(double value);
    // Whether an operand names a number of bars that changes from bar to
    // bar (a series whose elements are not all the bar count of its last).
    static bool VariesByBar(const Operand& operand);
    // Whether an operand is a series whose elements are not all its last.
    static bool Varies(const Operand& operand);

    FormulaCall(CExpression* caller, const std::vector<CExpressionNode*>& arguments, EvalValue* record);
    FormulaCall(const FormulaCall&) = delete;
    FormulaCall& operator=(const FormulaCall&) = delete;
    ~FormulaCall();

    int ArgumentCount() const { return static_cast<int>(arguments_.size()); }
    // Argument i, evaluated on first use; a missing argument has no value.
    const Operand& Argument(int i);
    // Argument i as a series: a single value stands for every bar of the
    // data source (it stays single when there are none).
    const Operand& SeriesArgument(int i);
    // Argument i as a number of bars: its value (a series' last value)
    // truncated; -1 when it has none.
    int BarCount(int i);
    // The longest series among the arguments, 0 when all are single.
    int SeriesLength();

    // n result elements for the caller to write, or null when there is no
    // record to hold them (or no memory); the call then has no value.
    double* Result(int n);
    EvalValue* Record() const { return record_; }
    CKxDataSource* DataSource() const;

    // The entry point of a function computed by Compute, which returns a
    // single value, or the series marker after filling Result. Nothing it
    // throws leaves the call: it has no value then.
    template <double (*Compute)(FormulaCall&)>
    static FormulaValue* Entry(FormulaValue* result, CExpression* caller, std::uint32_t,
                               const std::vector<CExpressionNode*>& arguments, EvalValue* record, int*) {
        try {
            FormulaCall call(caller, arguments, record);
            result->value = Compute(call);
        } catch (const std::exception&) {
            result->value = kFormulaInvalid;
            if (record != nullptr) record->SetSeries(0, 0.0);
        }
        return result;
    }

private:
    CExpression* caller_;
    const std::vector<CExpressionNode*>& arguments_;
    EvalValue* record_;
    std::vector<std::unique_ptr<EvalValue>> records_;
    std::vector<Operand> operands_;
    std::vector<bool> evaluated_;
    // The bars of single values used as series.
    std::vector<std::vector<double>> spread_;
};
