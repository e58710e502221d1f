#pragma once
// The page registry the page-list benchmarks read: the pages, each shown
// in the main menu, written before the program started as a user's is.

#include <filesystem>
#include <string>

#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"
#include "shell/CPageRegistry.h"

namespace benchsupport {

// Writes the registry of the program folder $JOLENSTAR_HOME names.
inline void WritePageRegistry(int pages) {
    // The literals are GBK already.
    std::string text;
    for (int page = 0; page < pages; ++page) {
        text += "[页面" + std::to_string(page) + "]\r\n页面ID=26023\r\n快键=" + std::to_string(800 + page) +
                "\r\n描述=明细\r\n";
    }
    CPageRegistry registry;
    plat::CreateFolders(GetAppPath(kPathSelfDir).str());
    plat::ReplaceFileContents(registry.GetIniPath().str(), text);
    // An hour old: a file written within the last seconds is read again.
    const std::filesystem::path host = plat::HostPath(registry.GetIniPath().str());
    std::filesystem::last_write_time(host, std::filesystem::last_write_time(host) - std::chrono::hours(1));
}

}  // namespace benchsupport
