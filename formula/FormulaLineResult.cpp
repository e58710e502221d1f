/*
 * Keeps the storage of a line's values and turns single values into display text. Resize reuses
 * the allocation while the length fits, so capacity_ is usually larger than count_. The display
 * format is stored as given and classified on each use, and an unsuitable one falls back to three
 * decimals.
 */
#include "formula/FormulaLineResult.h"

#include <cstdlib>
#include <cstring>

#include "formula/FormulaValueExt.h"

namespace {

enum class LineFormatKind { Unsafe, Integer, Real };

// A display format must hold exactly one numeric conversion (flags, width
// and precision allowed) besides "%%": anything else would let a stored
// text read arguments that are not there.
LineFormatKind ClassifyLineFormat(const char* format) {
    LineFormatKind kind = LineFormatKind::Unsafe;
    for (const char* p = std::strchr(format, '%'); p != nullptr; p = std::strchr(p, '%')) {
        ++p;
        if (*p == '%') {
            ++p;
            continue;
        }
        if (kind != LineFormatKind::Unsafe) return LineFormatKind::Unsafe;
        // "%-8.2f%%" passes as Real; "%*d" and "%ld" are refused, because neither a star nor a
        // length letter is skipped here.
        p += std::strspn(p, "-+ #0");
        p += std::strspn(p, "0123456789");
        if (*p == '.') p += 1 + std::strspn(p + 1, "0123456789");
        // strchr would find the terminator as a member of "di", so the end of the text is tested
        // first.
        if (*p == '\0') return LineFormatKind::Unsafe;
        if (std::strchr("di", *p) != nullptr) {
            kind = LineFormatKind::Integer;
        } else if (std::strchr("feEgG", *p) != nullptr) {
            kind = LineFormatKind::Real;
        } else {
            return LineFormatKind::Unsafe;
        }
    }
    return kind;
}

}  // namespace

void FormulaLineResult::FreeValues() {
    values.Free();
    count_ = 0;
    capacity_ = 0;
}

void FormulaLineResult::Resize(int n, int keepCount) {
    if (n <= 0) {
        FreeValues();
        return;
    }
    // Growing in place leaves the elements past the old count as they are, either the invalid fill
    // or values of an earlier longer line. Where kMaxCount allows, a new line of 250 reserves 1250
    // elements; going beyond those drops the old values.
    if (!values.IsNull() && n <= capacity_) {
        if (n != keepCount) count_ = n;
        return;
    }
    FreeValues();
    capacity_ = n < FormulaSeries::kMaxCount - kSpareElements ? n + kSpareElements : FormulaSeries::kMaxCount;
    if (!values.AllocateUnset(capacity_)) return;
    count_ = n;
    values.Fill(0, capacity_, kFormulaInvalid);
}

int FormulaLineResult::IntegerAt(int i) const {
    if (values.IsNull() || !IsFormulaValid(values[i])) return 0;
    return TruncateFormulaValue(values[i]);
}

void FormulaLineResult::ResetExtremes() {
    maximum = FormulaValue(kFormulaLowStart);
    minimum = FormulaValue(kFormulaInvalid);
}

void FormulaLineResult::SetFormatText(LPCTSTR text) { format_ = text; }

CString FormulaLineResult::FormatValue(const FormulaValue& value) const {
    CString text;
    // An extension's text wins even when the value itself is invalid.
    if (value.Ext() != nullptr && value.Ext()->Text() != nullptr) return *value.Ext()->Text();
    if (!IsFormulaValid(value.value)) return text;
    // A zero reached through a negation (REVERSE(0), -X of 0) reads 0, not -0.
    const double shown = value.value + 0.0;
    switch (ClassifyLineFormat(format_)) {
        case LineFormatKind::Integer:
            // An integer conversion needs an integer argument, so 2.7 under "%d" is truncated to
            // 2.
            text.Format(format_, TruncateFormulaValue(shown));
            break;
        case LineFormatKind::Real:
            text.Format(format_, shown);
            break;
        case LineFormatKind::Unsafe:
            text.Format("%.3f", shown);
            break;
    }
    return text;
}
