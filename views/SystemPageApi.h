#pragma once
// The names of the "system" pages of a stock: the technical analysis
// (30012), the intraday trend (30013), the F10 information (30014), the
// quote report (26201), the trade details (28402) and the price table
// (28407). Which page file serves each depends on the stock's market and
// on the naming of the current page style.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// Writes the name of the command's system page for the market type (none:
// no market) and answers 1; 0, out untouched, for an index or a command
// without a system page in the current naming.
int GetSystemPageName(const WORD* marketType, UINT command, CString& out);
