#include "chart/right/RTableText.h"

#include <cmath>

#include "chart/core/CKxDrawObj.h"
#include "foundation/ValueText.h"

namespace rtable {

CString ScaledText(double value, double yiUnit, double wanUnit, int wanDecimals) {
    CString text;
    if (value > yiUnit) {
        text.Format(" %.2f亿", value / yiUnit);
    } else if (value > wanUnit) {
        text.Format(" %.*f万", wanDecimals, value / wanUnit);
    }
    return text;
}

CString LotsText(double lots) {
    const CString scaled = ScaledText(lots, 1e8, 1e4, 2);
    if (!scaled.IsEmpty()) return scaled;
    return CKxDrawObj::FormatDouble(lots, 0, 1, 0, kValueTextNoPlus);
}

int RoundHalfAway(double value) { return static_cast<int>(std::round(value)); }

}  // namespace rtable
