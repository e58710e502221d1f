/*
 * Reads the list of market files from the settings folder on each call and keeps nothing between
 * calls. The membership test runs through the same filtered entries, so a name that Markets
 * rejects is not recognised as a value-text file either.
 */
#include "comm/ValueTextIndex.h"

#include <utility>

#include "comm/ServerDataFiles.h"
#include "foundation/IniFile.h"
#include "foundation/RunLog.h"
#include "platform/sys/FileSystem.h"

std::vector<ValueTextIndex::Market> ValueTextIndex::Markets() {
    const CString index = GetSettingsFilePath(kFileName);
    std::vector<CString> keys;
    IniReadSectionKeys(kSection, keys, index);
    std::vector<Market> markets;
    markets.reserve(keys.size());
    for (const CString& key : keys) {
        CString file = IniGetString(kSection, key, DefaultFile(key), index);
        // The server writes the list: a market's file is a file of the
        // settings folder, never a path elsewhere.
        if (plat::IsBareFileName(file)) {
            markets.push_back({key, std::move(file)});
        } else {
            WriteRunLog("NegativeIndex.ini: not a file name: " + file);
        }
    }
    return markets;
}

bool ValueTextIndex::IsValueTextFile(const CString& fileName) {
    // The list's own name is settled before the list is read, so it counts even when the list is
    // missing.
    if (fileName.CompareNoCase(kFileName) == 0) return true;
    for (const Market& market : Markets()) {
        if (market.file.CompareNoCase(fileName) == 0) return true;
    }
    return false;
}
