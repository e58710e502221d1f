#include "foundation/ValueText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>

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

// How a whole-number text treats a remainder of the division.
enum class Whole { kRounded, kTruncated };

constexpr long long kPowersOfTen[] = {1, 10, 100, 1000, 10000, 100000, 1000000};

// magnitude * 10^decimals / divisor rounded as printf rounds the quotient
// magnitude / divisor: to the nearest, which no error of the quotient's
// double can cross while the magnitude and the decimals are that small;
// false at a midpoint, where the double's binary value decides.
bool RoundShown(long long magnitude, int divisor, short decimals, long long& shown) {
    if (decimals >= static_cast<short>(std::size(kPowersOfTen))) return false;
    const long long scale = kPowersOfTen[decimals];
    if (magnitude > std::numeric_limits<long long>::max() / scale) return false;
    const long long scaled = magnitude * scale;
    shown = scaled / divisor;
    const long long rest = scaled % divisor;
    if (rest == 0) return true;
    if (magnitude > std::numeric_limits<std::int32_t>::max() || 2 * rest == divisor) return false;
    if (2 * rest > divisor) ++shown;
    return true;
}

// The text ComposeValueText prints for magnitude / divisor, made in whole
// numbers; false where printf's rounding of the quotient's double decides.
// Quotes and tables format thousands of values a second.
bool ComposeExactText(char sign, long long magnitude, int divisor, short decimals, int flags, Whole whole,
                      CString& text) {
    char digits[48];
    char* at = digits;
    *at++ = sign;
    long long shown = magnitude / divisor;
    int width = decimals < 0 ? -decimals : 0;
    if (decimals == 0 && whole == Whole::kRounded) {
        if (shown == 0) {
            text = BlankValueText(flags);
            if (flags & kValueTextPercent) text += '%';
            return true;
        }
        if (!RoundShown(magnitude, divisor, 0, shown)) return false;
    } else if (decimals > 0) {
        if (!RoundShown(magnitude, divisor, decimals, shown)) return false;
        width = decimals + 1;
    }
    // Zero-padded to the width in place.
    char number[32];
    if (width >= static_cast<int>(sizeof number)) return false;
    char* last = std::to_chars(number, number + sizeof number, shown).ptr;
    if (const auto pad = width - static_cast<int>(last - number); pad > 0) {
        std::memmove(number + pad, number, static_cast<std::size_t>(last - number));
        std::fill(number, number + pad, '0');
        last += pad;
    }
    if (decimals > 0) {
        at = std::copy(number, last - decimals, at);
        *at++ = '.';
        at = std::copy(last - decimals, last, at);
    } else {
        at = std::copy(number, last, at);
    }
    if (flags & kValueTextPercent) *at++ = '%';
    text = CString(digits, static_cast<int>(at - digits));
    return true;
}

}  // namespace

CString GetEmptyValueText() { return CString(" －"); }

CString FormatIntText(int value, int reference, int divisor, short decimals, int flags) {
    if (divisor == 0) divisor = 1;
    if (value == 0 || divisor < 0) return BlankValueText(flags);
    const int relation = value > reference ? 1 : value < reference ? -1 : 0;
    const long long magnitude = std::llabs(static_cast<long long>(value));
    if (CString text; ComposeExactText(SignSlot(relation, flags), magnitude, divisor, decimals, flags, Whole::kRounded, text)) {
        return text;
    }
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
    // Counts and prices come as whole numbers.
    constexpr double kExactWhole = 9007199254740992.0;  // 2^53
    if (CString text; std::fabs(value) < kExactWhole && value == std::trunc(value) &&
                      ComposeExactText(SignSlot(relation, flags), static_cast<long long>(std::fabs(value)), divisor,
                                       decimals, flags, Whole::kTruncated, text)) {
        return text;
    }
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
