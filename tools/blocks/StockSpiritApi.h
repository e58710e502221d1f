#pragma once
// The keyboard spirit opened from a dialog: the key typed starts its
// search, and the stock chosen comes back to the dialog as "Compile Drag
// Data" with a DragDataRecord.

#include "platform/base/WinTypes.h"

class CWnd;

// Whether the key starts a search (letters and digits).
bool IsSpiritKey(UINT nChar);
// Opens the spirit under the owner's window, offering only the market
// class of the filter when one is given. Its window, or 0.
LRESULT OpenStockSpirit(CWnd* pOwner, UINT nChar, WORD marketFilter);
