#include "comm/ValueTextIndex.h"

#include "comm/ServerDataFiles.h"
#include "foundation/IniFile.h"

std::vector<ValueTextIndex::Market> ValueTextIndex::Markets() {
    const CString index = GetSettingsFilePath(kFileName);
    std::vector<CString> keys;
    IniReadSectionKeys(kSection, keys, index);
    std::vector<Market> markets;
    markets.reserve(keys.size());
    for (const CString& key : keys) markets.push_back({key, IniGetString(kSection, key, DefaultFile(key), index)});
    return markets;
}

bool ValueTextIndex::IsValueTextFile(const CString& fileName) {
    if (fileName.CompareNoCase(kFileName) == 0) return true;
    for (const Market& market : Markets()) {
        if (market.file.CompareNoCase(fileName) == 0) return true;
    }
    return false;
}
