#pragma once
// A column of an analysis report: a title bound by name to a formula of
// the program's formula table, with one constant argument that the
// indicator sort job sets to the bar count of the interval. The job
// computes the column through its definition's column function, which
// evaluates a private compiled copy of the formula, made on the main
// thread before each run, on the job's data source. A block report
// column names a block column function instead, which needs no formula.

#include <memory>

#include "formula/ReportColumnDef.h"
#include "platform/base/CString.h"

class CExpValue;
class CExpressionNode;

class ReportColumn {
public:
    // The formula is looked up upper-cased; a name the table lacks gives
    // a column that never receives values.
    ReportColumn(const CString& title, const CString& formulaName, bool withArgument);
    ~ReportColumn();
    ReportColumn(const ReportColumn&) = delete;
    ReportColumn& operator=(const ReportColumn&) = delete;

    const CString& Title() const { return m_definition.name; }
    const CString& FormulaName() const { return m_formulaName; }
    int FieldId() const { return m_definition.id; }
    void SetFieldId(int id) { m_definition.id = id; }
    bool HasFormula() const { return m_definition.function != nullptr; }
    ReportColumnDef& Definition() { return m_definition; }
    // The constant the job hands the formula (1.0 until a run sets it).
    double Argument() const;
    void SetArgument(double value);

    // Main thread, while no job runs: binds the column to a fresh compiled
    // copy of its formula; false when the table has no such formula.
    bool PrepareRun();

    // The column function of every report column: the first output line
    // of the carried formula at the operand's bar, a number.
    static FormulaValue* Evaluate(FormulaValue* result, CExpression* expression, ColumnArguments* arguments,
                                  EvalValue* operand, int* type);

private:
    ReportColumnDef m_definition;
    CString m_formulaName;
    // The argument node; it also carries the compiled copy of the formula.
    std::unique_ptr<CExpressionNode> m_argument;
};
