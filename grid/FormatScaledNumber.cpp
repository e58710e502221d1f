/*
 * Picks a scale from value times unit, writes the scaled text and returns the shown number times
 * that scale, so the rounding stays in the result; volumes below 1e4 return unrounded.
 */
#include "grid/FormatScaledNumber.h"

#include <cmath>

namespace {

double ScaledShown(double number, double scale, const char* format, CString& text) {
    text.Format(format, number);
    return std::floor(number * 100.0 + 0.5) / 100.0 * scale;
}

}  // namespace

double FormatScaledNumber(double value, double unit, ScaledMode mode, CString& text) {
    const double whole = value * unit;
    // Amounts are thousands: 250000 at unit 1 shows "2.50亿" and returns 2.5e8.
    if (mode == ScaledMode::Amount) {
        if (whole >= 1e8) return ScaledShown(whole / 1e8, 1e11, "%.2f千亿", text);
        if (whole >= 1e5) return ScaledShown(whole / 1e5, 1e8, "%.2f亿", text);
        const double thousands = unit > 1 ? whole : value;
        if (thousands >= 10) return ScaledShown(thousands * 0.1, 1e4, "%.2f万", text);
        return ScaledShown(thousands * 1000, 1, "%.2f", text);
    }
    if (whole >= 1e8) return ScaledShown(whole / 1e8, 1e8, "%.2f亿", text);
    if (whole >= 1e4) return ScaledShown(whole / 1e4, 1e4, "%.2f万", text);
    text.Format("%.f", whole);
    return whole;
}
