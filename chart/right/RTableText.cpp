/*
 * Turns numbers into short cell texts, choosing the unit by size. The comparisons are strict, so a
 * value equal to a unit still takes the smaller form.
 */
#include "chart/right/RTableText.h"

#include <cmath>

#include "chart/core/CKxDrawObj.h"
#include "foundation/ValueText.h"

namespace rtable {

CString ScaledText(double value, double yiUnit, double wanUnit, int wanDecimals) {
    CString text;
    if (value > yiUnit) {
        // At most four digits, the most a panel cell holds: 94.15, 380.9, 1235.
        const double yi = value / yiUnit;
        // The limits lie where rounding would add a digit: 99.996 would print as 100.00, so it
        // becomes 100.0.
        const int decimals = yi < 99.995 ? 2 : yi < 999.95 ? 1 : 0;
        text.Format(" %.*f亿", decimals, yi);
    } else if (value > wanUnit) {
        text.Format(" %.*f万", wanDecimals, value / wanUnit);
    }
    return text;
}

CString LotsText(double lots) {
    // 12345 lots give 1.23万; 10000 or less comes back empty and is formatted whole.
    const CString scaled = ScaledText(lots, 1e8, 1e4, 2);
    if (!scaled.IsEmpty()) return scaled;
    return CKxDrawObj::FormatDouble(lots, 0, 1, 0, kValueTextNoPlus);
}

CString KiloText(double value) {
    CString text;
    // 1500 gives 1.50K, 1000 stays 1000.
    if (value > 1e6) {
        text.Format(" %.2fM", value / 1e6);
    } else if (value > 1e3) {
        text.Format(" %.2fK", value / 1e3);
    } else {
        text.Format(" %.0f", value);
    }
    return text;
}

CString NumberText(int value) {
    CString text;
    text.Format(" %d", value);
    return text;
}

// 2.5 gives 3 and -2.5 gives -3.
int RoundHalfAway(double value) { return static_cast<int>(std::round(value)); }

}  // namespace rtable
