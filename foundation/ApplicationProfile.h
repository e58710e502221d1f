#pragma once
// The application's profile as the foundation sees it. The application's
// start-up sets it up on the full path of "JolenStar.ini" in the settings
// folder; until then there is no application profile, and what depends on
// it answers as it would without an application object.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

namespace plat {
class AppProfile;
}

// Null until the start-up has set it up; the profile must outlive its use.
const plat::AppProfile* GetApplicationProfile();
void SetApplicationProfile(const plat::AppProfile* profile);

// The default profile file: the application profile's path once it is set
// up, the bare name "JolenStar.ini" before.
CString GetDefaultProfileFile();

// The application profile's string under the section named by string
// resource sectionId; empty without an application profile or without
// that string resource.
CString GetAppProfileString(UINT sectionId, LPCTSTR key, LPCTSTR defaultValue);
// The same with the key named by string resource keyId.
CString GetAppProfileStringById(UINT sectionId, UINT keyId, LPCTSTR defaultValue);
// The application profile's integer under the section and key named by
// string resources; 0 without an application profile or either resource.
int GetAppProfileIntById(UINT sectionId, UINT keyId, int defaultValue);
// Write results; 0 without an application profile or a string resource.
BOOL WriteAppProfileIntById(UINT sectionId, UINT keyId, int value);
BOOL WriteAppProfileStringById(UINT sectionId, LPCTSTR key, LPCTSTR value);
