#pragma once
// Where a program folder keeps market data, and what a generated sample
// consists of: the folders of the stock files ("InitDat\"), the market
// record files ("FenshiDat\"), the after-hours and intraday data roots,
// the blocks and the information data, and the settings files it writes.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/base/CString.h"

class SampleDataFolders {
public:
    // Whether a file lies in one of the program folder's market data
    // folders; such a folder is never written into.
    static bool HoldsMarketData();
    // The sample's files and folders relative to the program folder, as
    // on disk (for copying a sample whole); computes nothing, so a program
    // may ask before its folder is chosen.
    static std::vector<std::filesystem::path> SampleEntries();
    // What a session of the quote server changes of the program folder
    // ("/" separators): the sample's entries but the user's blocks.
    static std::vector<std::string> SessionEntries();
    // The program folder on disk.
    static std::filesystem::path ProgramFolder();

private:
    static std::vector<CString> MarketDataFolders();
};
