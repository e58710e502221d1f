/*
 * Checks and converts the numbers typed into the Gann dialogs, and shows the warning for refused
 * ones.
 */
#include "chart/special/GannInputApi.h"

#include <cstdlib>

#include "platform/afx/MessageBoxApi.h"

namespace {

// Looks at characters, not at their order; an empty text passes.
bool IsGannNumberText(const CString& text, bool decimal) {
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        const bool allowed = (c >= '0' && c <= '9') || c == '-' || c == '+' || (decimal && c == '.');
        if (!allowed) return false;
    }
    return true;
}

}  // namespace

std::optional<double> ReadGannDecimal(CString text) {
    text.Trim();
    if (!IsGannNumberText(text, true)) return std::nullopt;
    return std::atof(text);
}

std::optional<int> ReadGannCellCount(CString text) {
    text.Trim();
    // Strips any trailing mix of blanks and stars, so "25 * *" also leaves "25".
    text.TrimRight(" *");
    if (!IsGannNumberText(text, false)) return std::nullopt;
    return std::atoi(text);
}

void WarnGannInput(HWND dialog, LPCTSTR text) { ::MessageBox(dialog, text, "提示", MB_OK | MB_ICONWARNING); }
