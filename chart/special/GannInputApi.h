#pragma once
// The number texts of the Gann parameter dialogs: trimmed of blanks at
// both ends, every character a digit, '-' or '+' (and '.' for decimal
// fields); an empty text reads as 0.

#include <optional>

#include "platform/base/CString.h"
#include "platform/base/Handle.h"

std::optional<double> ReadGannDecimal(CString text);
// The cell count of the square: trailing blanks and '*' marks go first
// ("25 *" reads 25).
std::optional<int> ReadGannCellCount(CString text);
// The "提示" warning of a refused text; the dialog stays open.
void WarnGannInput(HWND dialog, LPCTSTR text);
