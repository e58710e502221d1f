/*
 * Keeps selection results in an ini file of the settings folder, changing one section or key per
 * call.
 */
#include "formula/IntelligentSelectFile.h"

#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "platform/sys/ProfileApi.h"

namespace {

constexpr char kFileName[] = "IntelligentSelect.ini";

}  // namespace

bool WriteIntelligentSelect(const CString& section, const CString& key) {
    const CString path = GetAppPath(kPathSetting) + kFileName;
    if (!plat::PathExists(path.str())) {
        plat::ReplaceFileContents(path.str(), "");
        return false;
    }
    // A null key makes the profile call delete the section with all its keys.
    if (key.IsEmpty()) return WritePrivateProfileString(section, nullptr, nullptr, path) != 0;
    return WritePrivateProfileString(section, key, "", path) != 0;
}
