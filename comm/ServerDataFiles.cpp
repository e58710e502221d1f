/*
 * Loads or stores a settings table through two callbacks, choosing between them by comparing the
 * given path with the default file's. A store calls write alone, a load calls read alone.
 */
#include "comm/ServerDataFiles.h"

#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"

CString GetSettingsFilePath(LPCTSTR name) { return GetAppPath(kPathSetting) + name; }

int LoadServerDataFile(const CString& path, LPCTSTR defaultName,
                       const std::function<int(const std::optional<std::string>&)>& read,
                       const std::function<std::optional<std::string>()>& write) {
    const CString defaultPath = GetSettingsFilePath(defaultName);
    if (!path.IsEmpty() && path.CompareNoCase(defaultPath) == 0) {
        if (const std::optional<std::string> bytes = write()) plat::ReplaceFileContents(defaultPath.str(), *bytes);
        return 0;
    }
    const bool elsewhere = !path.IsEmpty();
    std::optional<std::string> bytes = plat::ReadFileContents((elsewhere ? path : defaultPath).str());
    // Dropping empty content here also keeps an empty file from replacing the default one below.
    if (bytes && bytes->empty()) bytes.reset();
    if (bytes && elsewhere) plat::ReplaceFileContents(defaultPath.str(), *bytes);
    return read(bytes);
}
