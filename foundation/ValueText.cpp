#include "foundation/ValueText.h"

#include <cmath>
#include <cstdlib>

namespace {

CString BlankValueText(int flags) {
    return (flags & kValueTextBlankZero) ? CString(" ") : GetEmptyValueText();
}

// relation: the value compared with the reference, -1, 0 or 1.
char SignSlot(int relation, int flags) {
    if (relation > 0) return (flags & kValueTextNoPlus) ? ' ' : '+';
    if (relation < 0) return (flags & kValueTextNoMinus) ? ' ' : '-';
    return ' ';
}

// The magnitude divided by the divisor, in the forms the layouts print.
struct ScaledValue {
    double quotient;    // for decimals above 0
    double truncated;   // for zero-padded whole numbers
    double whole;       // for plain whole numbers
    bool wholeIsZero;   // plain whole numbers then show the blank text
};

CString ComposeValueText(char sign, const ScaledValue& scaled, short decimals, int flags) {
    CString text;
    if (decimals < 0) {
        text.Format("%c%0*.0f", sign, -decimals, scaled.truncated);
    } else if (decimals == 0) {
        if (scaled.wholeIsZero) {
            text = BlankValueText(flags);
        } else {
            text.Format("%c%.0f", sign, scaled.whole);
        }
    } else {
        text.Format("%c%.*f", sign, static_cast<int>(decimals), scaled.quotient);
    }
    if (flags & kValueTextPercent) text += '%';
    return text;
}

}  // namespace

CString GetEmptyValueText() { return CString(" －"); }

CString FormatIntText(int value, int reference, int divisor, short decimals, int flags) {
    if (divisor == 0) divisor = 1;
    if (value == 0 || divisor < 0) return BlankValueText(flags);
    const int relation = value > reference ? 1 : value < reference ? -1 : 0;
    const long long magnitude = std::llabs(static_cast<long long>(value));
    const long long wholeQuotient = magnitude / divisor;
    const double quotient = static_cast<double>(magnitude) / divisor;
    const ScaledValue scaled{quotient, static_cast<double>(wholeQuotient), quotient, wholeQuotient == 0};
    return ComposeValueText(SignSlot(relation, flags), scaled, decimals, flags);
}

CString FormatDoubleText(double value, int reference, int divisor, short decimals, int flags) {
    if (divisor == 0) divisor = 1;
    if (value == 0.0 || divisor < 0) return BlankValueText(flags);
    const double ref = reference;
    const int relation = value > ref ? 1 : value == ref ? 0 : -1;
    const double quotient = std::fabs(value) / divisor;
    const double truncated = std::trunc(quotient);
    const ScaledValue scaled{quotient, truncated, truncated, quotient == 0.0};
    return ComposeValueText(SignSlot(relation, flags), scaled, decimals, flags);
}

CString FormatUIntText(unsigned value, int reference, int divisor, short decimals, int flags) {
    return FormatDoubleText(static_cast<double>(value), reference, divisor, decimals, flags);
}

char GetCategoryMarkChar(int index) {
    switch (index % 3) {
        case 0: return '~';
        case 1: return '`';
        default: return '^';
    }
}
