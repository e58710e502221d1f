#pragma once
// Files and the application profile that the foundation tests set up in
// the test's program folder.

#include <string>

#include "foundation/AppPath.h"
#include "foundation/ApplicationProfile.h"
#include "platform/sys/AppProfile.h"
#include "platform/gdi/CFont.h"
#include "platform/sys/FileSystem.h"

namespace foundation_test {

// A file of the settings folder with the given content; its program path.
inline CString WriteSettingFile(const char* name, const std::string& content) {
    const CString path = GetAppPath(kPathSetting) + name;
    plat::ReplaceFileContents(path.str(), content);
    return path;
}

inline std::string ReadProgramFile(const CString& path) {
    return plat::ReadFileContents(path.str()).value_or("<missing>");
}

// The font as it describes itself.
inline LOGFONT Describe(const CFont& font) {
    LOGFONT description;
    font.GetLogFont(&description);
    return description;
}

// The application profile on "JolenStar.ini" of the settings folder, set up
// for the scope's life.
class AppProfileScope {
public:
    AppProfileScope() : m_profile(GetAppPath(kPathSetting) + "JolenStar.ini") { SetApplicationProfile(&m_profile); }
    AppProfileScope(const AppProfileScope&) = delete;
    AppProfileScope& operator=(const AppProfileScope&) = delete;
    ~AppProfileScope() { SetApplicationProfile(nullptr); }
    const plat::AppProfile& Profile() const { return m_profile; }

private:
    plat::AppProfile m_profile;
};

}  // namespace foundation_test
