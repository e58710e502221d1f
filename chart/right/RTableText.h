#pragma once
// Number texts of the right-hand tables that the value formatters of the
// chart objects do not make: large volumes and amounts with "亿" or "万",
// and rounded ratios. Every text starts with its colour prefix (a blank).

#include "platform/base/CString.h"

namespace rtable {

// Formatter flags for a blank colour prefix whatever the sign.
inline constexpr int kBlankSign = 1 | 2;

// Above yiUnit: the value in yi units with "亿", to 2 decimals but at
// most four digits (380.9, 1235); above
// wanUnit: in wan units with wanDecimals and "万"; else empty, for the
// caller's own text.
CString ScaledText(double value, double yiUnit, double wanUnit, int wanDecimals);
// Lots as the quote tables show them: with "亿" above 10^8, "万" (2
// decimals) above 10^4, else the whole number; the placeholder for 0.
CString LotsText(double lots);
// Hong Kong counts: above a million in millions with 2 decimals and "M",
// above a thousand in thousands and "K", else the whole number.
CString KiloText(double value);
// " %d" of the value.
CString NumberText(int value);
// Half away from zero.
int RoundHalfAway(double value);

}  // namespace rtable
