#pragma once
// A numeric parameter of a formula: its value, two bounds, a fourth number
// and a text. A number that was never set reads as 0.0.

#include <optional>

#include "formula/CValue.h"

class CNumericValue : public CValue {
    DECLARE_SERIAL(CNumericValue)
public:
    CNumericValue();
    ~CNumericValue() override;

    double GetValue(EvalValue* record) override;
    void SetValue(double value) { value_ = value; }
    double GetBound1() const { return bound1_.value_or(0.0); }
    double GetBound2() const { return bound2_.value_or(0.0); }
    double GetFourthNumber() const { return fourth_.value_or(0.0); }
    void SetFourthNumber(double value) { fourth_ = value; }
    // A copy of the text; empty when none.
    CString GetText() const { return text_.value_or(CString()); }
    void SetText(const CString& text) { text_ = text; }
    // value := f2, bound 1 := f1, bound 2 := f0.
    void SetNumbers(float f0, float f1, float f2);
    // Copies the four numbers of another numeric parameter.
    void CopyNumbers(const CValue& other);

    // All four numbers are written, unset ones as 0.0, so that every
    // stored parameter reads back.
    void Serialize(CArchive& ar) override;

private:
    std::optional<double> value_;
    std::optional<double> bound1_;
    std::optional<double> bound2_;
    std::optional<double> fourth_;
    std::optional<CString> text_;
};
