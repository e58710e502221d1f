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

// One group of a combination: its main formula and the formulas drawn
// with it.
struct FavoriteGroup {
    CString name;
    std::vector<CString> formulas;

    bool operator==(const FavoriteGroup&) const = default;
};
// The groups of the entry ("MACD,KDJ,RSI;VOL" is MACD with KDJ and RSI,
// then VOL) appended; their number, -1 when there is no such entry.
int ReadFavoriteGroups(const CString& name, std::vector<FavoriteGroup>& groups);
// Writes the groups as the entry: each group's name with its formulas
// after commas, the groups joined by ";", groups without a name left out.
// 0 for an empty name, which writes nothing; else 1.
int WriteFavoriteGroups(const CString& name, const std::vector<FavoriteGroup>& groups);
