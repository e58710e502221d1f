#include "foundation/ApplicationProfile.h"

#include <atomic>

#include "platform/core/StringTable.h"
#include "platform/sys/AppProfile.h"

namespace {

std::atomic<const plat::AppProfile*>& ApplicationProfileSlot() {
    static std::atomic<const plat::AppProfile*> profile{nullptr};
    return profile;
}

}  // namespace

const plat::AppProfile* GetApplicationProfile() { return ApplicationProfileSlot().load(); }

void SetApplicationProfile(const plat::AppProfile* profile) { ApplicationProfileSlot().store(profile); }

CString GetDefaultProfileFile() {
    const plat::AppProfile* profile = GetApplicationProfile();
    return profile != nullptr ? profile->Path() : CString("JolenStar.ini");
}

CString GetAppProfileString(UINT sectionId, LPCTSTR key, LPCTSTR defaultValue) {
    const plat::AppProfile* profile = GetApplicationProfile();
    CString section;
    if (profile == nullptr || !plat::StringTable::Load(sectionId, section)) return CString();
    return profile->GetProfileString(section, key, defaultValue);
}

CString GetAppProfileStringById(UINT sectionId, UINT keyId, LPCTSTR defaultValue) {
    CString key;
    if (!plat::StringTable::Load(keyId, key)) return CString();
    return GetAppProfileString(sectionId, key, defaultValue);
}
