#pragma once
// Points the program at another program folder: the environment variable
// and the caches of paths and information folders that were made from it.

#include <cstdlib>
#include <filesystem>

#include "disk/info/InfoFolders.h"
#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"

namespace testsupport {

inline void SwitchProgramFolder(const std::filesystem::path& folder) {
    setenv("JOLENSTAR_HOME", folder.c_str(), 1);
    ResetLocalDataPaths();
    ResetAppPathCache();
    ResetInfoProvider();
}

}  // namespace testsupport
