/*
 * Names the folders and files of a sample and looks whether the program folder already holds
 * market data. The lookup walks the current data folders on disk, while the entry lists are fixed
 * relative names and ask for no path.
 */
#include "sample/SampleDataFolders.h"

#include <system_error>

#include "disk/files/LocalDataPaths.h"
#include "foundation/AppPath.h"
#include "platform/sys/FileSystem.h"

std::vector<CString> SampleDataFolders::MarketDataFolders() {
    InitLocalDataPaths();
    return {GetAppPath(kPathInitDat), GetAppPath(kPathFenshiDat), GetAfterHoursDataRoot(), GetIntradayDataRoot()};
}

bool SampleDataFolders::HoldsMarketData() {
    for (const CString& folder : MarketDataFolders()) {
        std::error_code error;
        // A folder that is missing or cannot be opened sets error and counts as empty; subfolders
        // without a regular file do not count as data either.
        for (std::filesystem::recursive_directory_iterator entry(plat::HostPath(folder.str()), error), end;
             !error && entry != end; entry.increment(error)) {
            if (entry->is_regular_file(error)) return true;
        }
    }
    return false;
}

std::vector<std::filesystem::path> SampleDataFolders::SampleEntries() {
    // The program's own folder names, and the default data roots.
    return {"InitDat", "FenshiDat", "data", "LOND", "Block", "InfoData", "Setting/pyjc.dat", "Setting/curfinance.fin",
            "Setting/default.PWR", "Setting/infopath.ini", "Setting/oldname.ini", "Setting/SampleMarket.ini"};
}

std::vector<std::string> SampleDataFolders::SessionEntries() {
    std::vector<std::string> entries;
    for (const std::filesystem::path& entry : SampleEntries()) {
        // Only the exact entry "Block" is left out.
        if (entry != "Block") entries.push_back(entry.generic_string());
    }
    return entries;
}

std::filesystem::path SampleDataFolders::ProgramFolder() { return plat::HostPath(GetAppFolder().str()); }
