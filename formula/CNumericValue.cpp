/*
 * Holds a formula parameter as optional numbers and a text, and moves them between parameters and
 * archives; unset numbers become 0.0 when read or stored.
 */
#include "formula/CNumericValue.h"

#include "platform/core/CArchive.h"

IMPLEMENT_SERIAL(CNumericValue, CValue, 1)

namespace {

double LoadNumericField(CArchive& ar) {
    double number = 0.0;
    ar >> number;
    return number;
}

}  // namespace

CNumericValue::CNumericValue() : CValue(kNumericValue) {}

CNumericValue::~CNumericValue() = default;

double CNumericValue::GetValue(EvalValue*) { return value_.value_or(0.0); }

void CNumericValue::SetNumbers(float f0, float f1, float f2) {
    value_ = f2;
    bound1_ = f1;
    bound2_ = f0;
}

void CNumericValue::CopyNumbers(const CValue& other) {
    const auto* numeric = dynamic_cast<const CNumericValue*>(&other);
    // Both the class and the kind flag must match, otherwise nothing changes. The text is left
    // alone in either case.
    if (numeric == nullptr || !other.TestFlags(kNumericValue)) return;
    value_ = numeric->value_;
    bound1_ = numeric->bound1_;
    bound2_ = numeric->bound2_;
    fourth_ = numeric->fourth_;
}

void CNumericValue::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << value_.value_or(0.0) << bound1_.value_or(0.0) << bound2_.value_or(0.0) << GetText()
           << fourth_.value_or(0.0);
        return;
    }
    // Reads in the order written, with the text between the second bound and the fourth number.
    value_ = LoadNumericField(ar);
    bound1_ = LoadNumericField(ar);
    bound2_ = LoadNumericField(ar);
    CString text;
    ar >> text;
    text_ = text;
    fourth_ = LoadNumericField(ar);
}
