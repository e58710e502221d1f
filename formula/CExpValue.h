#pragma once
// A symbol whose value is computed by a sub-expression (an output line, a
// variable, a formula of the library, an argument), or that holds a
// selection scheme instead.

#include <cstdint>
#include <memory>

#include "formula/CValue.h"

class CExpression;
class CFormulaMap;
class FormulaSeries;
class SelectionScheme;
struct FormulaDescription;

class CExpValue : public CValue {
    DECLARE_SERIAL(CExpValue)
public:
    CExpValue();
    ~CExpValue() override;

    void SetExpression(std::unique_ptr<CExpression> expression);
    // Makes this a scheme symbol holding scheme.
    void SetScheme(std::unique_ptr<SelectionScheme> scheme);
    bool HoldsScheme() const { return TestFlags(kHoldsScheme) != 0; }
    SelectionScheme* GetScheme() const { return scheme_.get(); }

    // -1.0 for a scheme; else the value of the compiled expression's root,
    // or the invalid marker.
    double GetValue(EvalValue* record) override;
    // Lets the compiled expression calculate the line (record, when given,
    // receives a whole new line's series) and keeps the line's values for
    // the names that refer to this symbol.
    int CalculateLine(FormulaLineResult* line, int start, int end, EvalValue* record) override;
    void Compile() override;
    CExpression* GetExpression() override;
    // The expression once it is compiled (compiling it now when needed),
    // else null.
    CExpression* GetCompiledExpression() override;
    void Unload() override;
    void Reset() override;
    CString GetKeyName() const override;
    int FindText(const CString& text, std::uint32_t flags) override;
    void Serialize(CArchive& ar) override;

    void CopyExpression(const CExpression& source);
    void ImportExpression(const FormulaDescription& record);

    // Adds an attribute of the line under "PARAM<n>" (n the count before
    // it) at the front of the order.
    void AddParameter(std::unique_ptr<CValue> symbol);
    CFormulaMap* Parameters() const { return parameters_.get(); }

    // The values of the line last calculated through this symbol (not
    // owned) and the range of that calculation.
    void SetLineValues(FormulaSeries* values, int count, int start, int end);
    FormulaSeries* LineValues() const { return lineValues_; }
    int LineCount() const { return lineCount_; }
    int LineStart() const { return start_; }
    int LineEnd() const { return end_; }

private:
    CExpression* EnsureExpression();

    std::unique_ptr<CExpression> expression_;
    std::unique_ptr<SelectionScheme> scheme_;
    FormulaSeries* lineValues_ = nullptr;
    int lineCount_ = 0;
    int start_ = 0;
    int end_ = 0;
    std::unique_ptr<CFormulaMap> parameters_;
};
