#pragma once
// The marker doubles of formula values, compared exactly.

// An element or value without a value (the integer 0x7FFFFFFF).
inline constexpr double kFormulaInvalid = 2147483647.0;
// Returned by an evaluation whose result lies in the record's series.
inline constexpr double kFormulaSeriesMarker = 1610612735.0;
// Start of a running maximum (the integer 0x80000000).
inline constexpr double kFormulaLowStart = -2147483648.0;

inline bool IsFormulaValid(double value) { return value != kFormulaInvalid; }

// Truncation toward zero as the processor does it: NaN and values outside
// the int32 range give -2147483648.
inline int TruncateFormulaValue(double value) {
    if (!(value > -2147483649.0 && value < 2147483648.0)) return -2147483647 - 1;
    return static_cast<int>(value);
}
