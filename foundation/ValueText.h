#pragma once
// Texts of prices, changes, volumes and ratios. The first character is a
// sign slot that compares the value with a reference (typically the
// previous close), the digits show the magnitude divided by the divisor
// (the price unit), and a missing or zero value shows the placeholder.
//
// decimals > 0: that many digits after the point; 0: a whole number;
// < 0: a whole number zero-padded to a width of -decimals.

#include "platform/base/CString.h"

// Flag bits of the formatting routines.
inline constexpr int kValueTextNoPlus = 1;      // a space instead of "+"
inline constexpr int kValueTextNoMinus = 2;     // a space instead of "-"
inline constexpr int kValueTextPercent = 4;     // "%" appended
inline constexpr int kValueTextBlankZero = 8;   // " " instead of the placeholder

// " －": the placeholder of a missing value.
CString GetEmptyValueText();

// Whole numbers are rounded.
CString FormatIntText(int value, int reference, int divisor, short decimals, int flags);
// Whole numbers are truncated towards zero.
CString FormatDoubleText(double value, int reference, int divisor, short decimals, int flags);
CString FormatUIntText(unsigned value, int reference, int divisor, short decimals, int flags);

// The marker before the category lines of a listing: "~", "`" or "^".
char GetCategoryMarkChar(int index);
