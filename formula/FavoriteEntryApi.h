#pragma once
// The user's favourite indicator combinations: entries of the section
// "我的收藏夹" of the application's profile, each a name and its groups of
// indicators ("VOL;MACD").

#include <vector>

#include "platform/base/CString.h"

// The entry names, in file order, appended; their number. None without an
// application profile or with an empty one.
int GetFavoriteEntryNames(std::vector<CString>& names);
// The entry's groups as written ("VOL;MACD"); empty without one.
CString ReadFavoriteEntry(const CString& name);
// Writes the entry, or removes it for a null value; nothing without an
// application profile.
void WriteFavoriteEntry(const CString& name, LPCTSTR value);
