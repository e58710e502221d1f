#include "formula/FavoriteEntryApi.h"

#include "foundation/ApplicationProfile.h"
#include "foundation/IniFile.h"
#include "platform/sys/AppProfile.h"

namespace {

constexpr char kFavoritesSection[] = "我的收藏夹";

}  // namespace

int GetFavoriteEntryNames(std::vector<CString>& names) {
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return 0;
    std::vector<CString> keys;
    IniReadSectionKeys(kFavoritesSection, keys, profile->Path());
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
