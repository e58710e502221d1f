#pragma once
// Volumes and amounts shown with 亿, 万 (and 千亿 for amounts): the value
// times the unit (1, or 1000 for a sum kept in thousands) picks the scale.
// Amounts are in thousands of the currency.

#include "platform/base/CString.h"

enum class ScaledMode { Volume, Amount };

// The text into text; the shown number (two decimals) times its scale.
double FormatScaledNumber(double value, double unit, ScaledMode mode, CString& text);
