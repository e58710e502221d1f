#pragma once
// The version list of the program files, "HqVersion.dat" in the settings
// folder: a header, then a section per ".exe" and ".dll" file of the
// program folder with its "version", "HTTP" address and "TCP" name, which
// the automatic update compares with the update site's list.

#include <vector>

#include "platform/base/WinTypes.h"
#include "widgets/ModuleVersions.h"

// The entries of the list read back, one per section. With regenerate the
// file is written first and "文件产生成功: <path>" shown; without it, it
// is written only when it is not the one made for the installed
// "Setup.exe" (its creation time set to that file's modification time).
std::vector<ModuleVersionItem> BuildVersionFile(BOOL regenerate);
