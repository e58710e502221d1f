/*
 * Keeps favourites as text entries in one profile section and converts between that text and lists
 * of groups. Every access looks up the application's profile anew, and without one reads give an
 * empty result or -1 and writes do nothing. Writing groups builds the whole text first and hands
 * it to the plain entry writer.
 */
#include "formula/FavoriteEntryApi.h"

#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "formula/FormulaText.h"
#include "platform/sys/AppProfile.h"

namespace {

constexpr char kFavoritesSection[] = "我的收藏夹";
// No value a profile entry can hold: tells a missing entry from an empty one.
constexpr char kMissingFavorite[] = "\x01";

}  // namespace

int GetFavoriteEntryNames(std::vector<CString>& names) {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return 0;
    std::vector<CString> keys;
    IniReadSectionKeys(kFavoritesSection, keys, profile->Path());
    // Counts this call's keys only, not names the caller already had in the vector.
    names.insert(names.end(), keys.begin(), keys.end());
    return static_cast<int>(keys.size());
}

CString ReadFavoriteEntry(const CString& name) {
    const plat::AppProfile* profile = GetApplicationProfile();
    return profile != nullptr ? profile->GetProfileString(kFavoritesSection, name, "") : CString();
}

void WriteFavoriteEntry(const CString& name, LPCTSTR value) {
    if (const plat::AppProfile* profile = GetApplicationProfile()) {
        profile->WriteProfileString(kFavoritesSection, name, value);
    }
}

int ReadFavoriteGroups(const CString& name, std::vector<FavoriteGroup>& groups) {
    const plat::AppProfile* profile = GetApplicationProfile();
    const CString value = profile != nullptr ? profile->GetProfileString(kFavoritesSection, name, kMissingFavorite)
                                             : CString(kMissingFavorite);
    // A missing profile yields the same marker as a missing entry, so both return -1 and leave
    // groups untouched.
    if (value == kMissingFavorite) return -1;
    std::vector<CString> texts;
    TokenizeToArray(value, ";", texts);
    const std::size_t before = groups.size();
    for (const CString& text : texts) {
        std::vector<CString> pieces;
        TokenizeToArray(text, ",", pieces);
        if (pieces.empty()) continue;
        // The first piece names the group and the rest are its formulas, so "VOL" alone gives a
        // group with no formulas.
        groups.push_back({pieces.front(), std::vector<CString>(pieces.begin() + 1, pieces.end())});
    }
    return static_cast<int>(groups.size() - before);
}

int WriteFavoriteGroups(const CString& name, const std::vector<FavoriteGroup>& groups) {
    if (name.IsEmpty()) return 0;
    CString value;
    for (const FavoriteGroup& group : groups) {
        if (group.name.IsEmpty()) continue;
        // Tests the text rather than the position, so a skipped nameless group at the front leaves
        // no leading separator: "", MACD with KDJ, VOL gives "MACD,KDJ;VOL".
        if (!value.IsEmpty()) value += ";";
        value += group.name;
        for (const CString& formula : group.formulas) {
            value += ",";
            value += formula;
        }
    }
    WriteFavoriteEntry(name, value);
    // Reports only that the name was usable; it is 1 even when there was no profile to write to.
    return 1;
}
