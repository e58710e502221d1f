#pragma once
// A symbol of the formula language: what a name resolves to. The base
// class serves predefined names (which override GetValue) and library
// functions (whose object is a function descriptor); CExpValue and
// CNumericValue hold computed values and numeric parameters.

#include <cstdint>
#include <memory>
#include <vector>

#include "formula/FormulaFunction.h"
#include "platform/base/CString.h"
#include "platform/core/CObject.h"

class CExpression;
class CExpressionNode;
class EvalValue;
class FormulaLineResult;

class CValue : public CObject {
    DECLARE_SERIAL(CValue)
public:
    // Made for an output line, not given by the user.
    static constexpr std::uint32_t kOutputLine = 0x200000;
    // An output line without a name.
    static constexpr std::uint32_t kAnonymousLine = 0x400000;
    static constexpr std::uint32_t kExpValue = 0x800000;
    static constexpr std::uint32_t kNumericValue = 0x1000000;
    // Made for an argument of a referenced formula.
    static constexpr std::uint32_t kArgument = 0x4000000;
    // A CExpValue holding a selection scheme instead of an expression.
    static constexpr std::uint32_t kHoldsScheme = 0x8000000;
    // A library function taking a variable number of arguments.
    static constexpr std::uint32_t kVariableArguments = 0x10000000;

    CValue() = default;
    ~CValue() override;

    std::uint32_t Flags() const { return flags_; }
    void SetFlags(std::uint32_t flags) { flags_ = flags; }
    void AddFlags(std::uint32_t flags) { flags_ |= flags; }
    std::uint32_t TestFlags(std::uint32_t mask) const { return flags_ & mask; }

    // The descriptor of a library function (owned).
    void SetObject(std::unique_ptr<FormulaFunction> function) { function_ = std::move(function); }
    const FormulaFunction* Function() const { return function_.get(); }

    virtual double GetValue(EvalValue* record);
    // Computes the symbol into line over [start, end); 0 when it cannot.
    virtual int CalculateLine(FormulaLineResult* line, int start, int end, EvalValue* record);
    virtual void Compile() {}
    virtual CExpression* GetExpression() { return nullptr; }
    virtual CExpression* GetCompiledExpression() { return nullptr; }
    virtual void Unload() {}
    virtual void Reset() {}
    virtual CString GetKeyName() const { return CString(); }
    virtual int FindText(const CString& text, std::uint32_t flags);

    // Calls the library function (its id is this symbol's flags word).
    // Returns the call's status (negative: result holds the value), or 0
    // without an entry point.
    int CallFunction(CExpression* caller, const std::vector<CExpressionNode*>& arguments, EvalValue* record,
                     double& result) const;

protected:
    explicit CValue(std::uint32_t flags) : flags_(flags) {}

private:
    std::uint32_t flags_ = 0;
    std::unique_ptr<FormulaFunction> function_;
};
