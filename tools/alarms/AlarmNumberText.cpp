/*
 * Checks each character before std::atof, which alone would stop at the first bad one, so "12x"
 * fails instead of giving 12.
 */
#include "tools/alarms/AlarmNumberText.h"

#include <cstdlib>

std::optional<double> ParseAlarmNumber(CString text, bool trimBothEnds) {
    if (trimBothEnds) {
        text.Trim();
    } else {
        // A trailing blank stays here and makes the loop below return nullopt.
        text.TrimLeft();
    }
    int points = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (++points > 1) return std::nullopt;
        } else if (c == '-') {
            if (i != 0) return std::nullopt;
        } else if (c < '0' || c > '9') {
            return std::nullopt;
        }
    }
    return std::atof(text.GetString());
}
