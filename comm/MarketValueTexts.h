#pragma once
// Words for coded quote values, per market: ValueTextIndex lists the
// markets that have them and their files; each market's file maps, in section "INFO", a field name to items
// "value=text" separated by the character 2. A market's texts are loaded
// when first shown and dropped when the server sends a new file. Used on
// the user-interface thread.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The market key: the type with the sub-market bits clear, widened with
// its sign, in hexadecimal, its last four characters upper-cased.
CString GetValueTextMarketKey(WORD marketType);

// Reads the list of markets afresh and drops every loaded text.
void LoadValueTextIndex();
// With load, loads the texts of a listed market not loaded yet and returns
// how many markets have texts, else 0. Without load, drops the market's
// texts, so that the next load reads its file again, and returns how many
// markets have texts. A market whose file is missing stays unloaded.
int LoadMarketValueTexts(WORD marketType, BOOL load);
// A text file the server sent: the market whose key is its name, and every
// market whose file is that name, or that name with ".ini" (case aside),
// reload their texts when next shown.
void MarkValueTextsForReload(const CString& fileName);
// The text of name (field name + "-" + coded value) in the market's
// loaded texts; empty when there is none.
CString GetValueText(const CString& name, WORD marketType);
