#pragma once
// The chart hot keys' tables (HotKeyTables) as the keyboard settings fill,
// apply and empty them.

#include "chart/core/HotKeyEntry.h"
#include "platform/base/CString.h"

class CListCtrl;

// Actions 0-15; the first nine have default entries.
inline constexpr int kHotKeyActionCount = 16;
inline constexpr int kDefaultHotKeyCount = 9;

// Stores the action under the record's table key, replacing what it held.
void SetKeyAction(const HotKeyRecord& record, int actionId);
// Stores the action under the page name, replacing what it held.
void SetActionByName(const CString& pageName, int actionId);
// Binds the entry's page name (when it has one) and key (when it has one)
// to its action.
void ApplyHotKeyEntry(const HotKeyEntry& entry);
// ApplyHotKeyEntry for the entry held as item data of each row, in row
// order; rows holding no entry of the tables are passed over.
void ApplyHotKeysFromList(CListCtrl* list);
// Appends a row per entry: its action name (the entry as item data), its
// key's text and its page name. An empty entry list first gets the nine
// default entries, without keys.
void FillHotKeyList(CListCtrl* list);
// Empties the name table, the key table and the entry list.
void ResetHotKeys();
// ResetHotKeys, then the nine default entries, without keys.
void ResetHotKeysToDefaults();
