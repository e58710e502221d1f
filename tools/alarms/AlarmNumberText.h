#pragma once
// The number texts of the alarm settings: blanks trimmed (leading ones
// only, or both ends), then decimal digits, at most one ".", and a "-" only
// first; an empty text is 0.

#include <optional>

#include "platform/base/CString.h"

std::optional<double> ParseAlarmNumber(CString text, bool trimBothEnds);
