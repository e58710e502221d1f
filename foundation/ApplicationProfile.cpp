/*
 * Keeps one shared pointer to the application's profile and answers every lookup through it. The
 * calls that name a section or key by resource id first turn the ids into text, then pass the
 * request to the profile. If the profile or a text is missing they give an empty string, 0 or
 * FALSE and touch no file.
 */
#include "foundation/ApplicationProfile.h"

#include <atomic>
#include <initializer_list>
#include <utility>

#include "platform/core/StringTable.h"
#include "platform/sys/AppProfile.h"

namespace {

// A local static is built on first use, so the slot is ready even for a call made while other
// globals are still being initialised.
std::atomic<const plat::AppProfile*>& ApplicationProfileSlot() {
    static std::atomic<const plat::AppProfile*> profile{nullptr};
    return profile;
}

// The application profile and the texts of the string resources, or null
// when any is missing.
const plat::AppProfile* ProfileWithTexts(std::initializer_list<std::pair<UINT, CString*>> texts) {
    // The pointer is read once, so a lookup keeps to one profile even if another is set meanwhile.
    const plat::AppProfile* profile = GetApplicationProfile();
    if (profile == nullptr) return nullptr;
    for (const auto& [id, text] : texts) {
        // Stops at the first text that fails to load; earlier ones may already be filled, so only
        // the returned pointer tells whether the texts are usable.
        if (!plat::StringTable::Load(id, *text)) return nullptr;
    }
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
    CString section;
    const plat::AppProfile* profile = ProfileWithTexts({{sectionId, &section}});
    return profile != nullptr ? profile->GetProfileString(section, key, defaultValue) : CString();
}

CString GetAppProfileStringById(UINT sectionId, UINT keyId, LPCTSTR defaultValue) {
    CString key;
    if (!plat::StringTable::Load(keyId, key)) return CString();
    return GetAppProfileString(sectionId, key, defaultValue);
}

int GetAppProfileIntById(UINT sectionId, UINT keyId, int defaultValue) {
    CString section, key;
    const plat::AppProfile* profile = ProfileWithTexts({{sectionId, &section}, {keyId, &key}});
    // The default counts only once the profile is asked: with defaultValue 5 and a missing key
    // resource the result is 0, not 5.
    return profile != nullptr ? static_cast<int>(profile->GetProfileInt(section, key, defaultValue)) : 0;
}

BOOL WriteAppProfileIntById(UINT sectionId, UINT keyId, int value) {
    CString section, key;
    const plat::AppProfile* profile = ProfileWithTexts({{sectionId, &section}, {keyId, &key}});
    return profile != nullptr ? profile->WriteProfileInt(section, key, value) : FALSE;
}

BOOL WriteAppProfileStringById(UINT sectionId, LPCTSTR key, LPCTSTR value) {
    CString section;
    const plat::AppProfile* profile = ProfileWithTexts({{sectionId, &section}});
    return profile != nullptr ? profile->WriteProfileString(section, key, value) : FALSE;
}
