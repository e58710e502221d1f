#pragma once
// A column of a report grid whose values a calculation job computes with
// a column function: for a stock at a bar, or for a block over its member
// stocks. The grid owns its definitions; the jobs work on copies.

#include <cstdint>
#include <memory>
#include <vector>

#include "formula/FormulaValue.h"
#include "platform/base/CString.h"

class CExpression;
class CExpressionNode;
class CStockInfo;
class EvalValue;
class ResultColumnSet;

// Type codes a column function leaves in *type.
inline constexpr int kColumnIntegerText = -30000;
inline constexpr int kColumnNumber = -10000;
inline constexpr int kColumnNumberToo = -20000;

using ColumnArguments = std::vector<CExpressionNode*>;
// Called as the formula language's library functions are: fills result
// and returns it; *type starts at 1.
using ReportColumnFunction = FormulaValue* (*)(FormulaValue* result, CExpression* expression,
                                               ColumnArguments* arguments, EvalValue* operand, int* type);

class ReportColumnDef {
public:
    ReportColumnDef() = default;
    ReportColumnDef(const ReportColumnDef&) = delete;
    ReportColumnDef& operator=(const ReportColumnDef&) = delete;

    // Id, name, function and, in a fresh holder, the source's argument
    // nodes (the nodes are shared, not copied).
    void CopyFrom(const ReportColumnDef& source);
    // The holder of the argument nodes, made on first use.
    ColumnArguments& Arguments();
    bool HasArguments() const { return arguments_ != nullptr && !arguments_->empty(); }

    // The function's value for a stock at a bar of the current data: the
    // type code, or -1 without set or function.
    int ComputeAtBar(ResultColumnSet* set, int bar);
    // The function's value over a block's member stocks: 1 for number
    // columns, else the type code; -1 without set, function or members.
    int ComputeForBlock(ResultColumnSet* set, const std::vector<const CStockInfo*>* members);

    std::int32_t id = -1;
    CString name;
    ReportColumnFunction function = nullptr;

private:
    // Calls the function with the placeholder expression given.
    FormulaValue Call(CExpression& expression, EvalValue* operand, int& type);

    // The nodes are not owned.
    std::unique_ptr<ColumnArguments> arguments_;
};
