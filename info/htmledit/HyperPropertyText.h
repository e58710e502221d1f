#pragma once
// Texts of the HTML editor's property commands: colour texts as the
// dialogs take them, and the HTML of a new table.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

class CHyperTableProperties;

// "#" and six hexadecimal digits from what the user typed: "#" dropped,
// up to six characters, any other character a "0", padded with "0";
// empty when no hexadecimal digit was typed.
CString NormalizeColorText(const CString& text);
// "#RRGGBB" of a colour value (0x00BBGGRR).
CString ColorToHtml(COLORREF color);
// The table the dialog describes, each cell an empty paragraph; empty
// when rows or columns lie outside 1 to 100.
CString TableInsertionHtml(const CHyperTableProperties& properties);
