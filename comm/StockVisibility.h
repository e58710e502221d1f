#pragma once
// The two lists that hide markets and stocks from the user: the
// restricted-market set sent with the user's rights at login, and the
// parameters file "Params\CheckParams.dat" next to the program (hex text
// of entries "|<4 hex digits of the type>|" for a market and
// "|<4 hex digits>-<code>|" for a stock, upper case). Code that builds
// stock lists asks both.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The key of a market type in the restricted set: its hexadecimal digits
// read as a decimal number (0x1101 gives 1101).
int RestrictedMarketKey(WORD marketType);
// The rights list carries keys in that same form. The set is emptied when
// a new rights section arrives.
void ClearRestrictedMarkets();
void AddRestrictedMarket(int key);
// Makes the set hold exactly these keys, at once for every reader.
void ReplaceRestrictedMarkets(const std::vector<int>& keys);
BOOL LookupMarketSetting(WORD marketType);

// TRUE when the parameters file names the stock (a code given) or the
// whole market (no code). The file is read once, on the first query that
// finds it.
BOOL IsFilteredByCheckParams(WORD marketType, LPCTSTR code);
// Forgets the parameters read, so the next query reads the file again.
void ResetCheckParams();
