/*
 * Filters the section names of one INI file and gathers the keys below them; the check for stock
 * info chains both steps. The file is read again on each call.
 */
#include "foundation/InfoTreeSections.h"

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"

namespace {

CString InfoTreePath() { return GetAppPath(kPathSetting) + "InfoTree.ini"; }

}  // namespace

int ListOnlineInfoSections(std::vector<CString>& names) {
    std::vector<CString> sections;
    // A missing file leaves sections empty, so the count becomes 0 without a separate test.
    IniReadSectionKeys(nullptr, sections, InfoTreePath());
    names.clear();
    for (const CString& section : sections) {
        if (section.Find("网上个股资料") >= 0) names.push_back(section);
    }
    return static_cast<int>(names.size());
}

int CollectSectionKeys(const std::vector<CString>& sections, std::vector<CString>& keys) {
    const CString path = InfoTreePath();
    const std::size_t before = keys.size();
    for (const CString& section : sections) {
        std::vector<CString> sectionKeys;
        // Needs a vector of its own, since the reader empties its output and would wipe the keys
        // gathered so far.
        IniReadSectionKeys(section, sectionKeys, path);
        keys.insert(keys.end(), sectionKeys.begin(), sectionKeys.end());
    }
    return static_cast<int>(keys.size() - before);
}

int HasOnlineStockInfo() {
    std::vector<CString> sections;
    std::vector<CString> keys;
    return ListOnlineInfoSections(sections) > 0 && CollectSectionKeys(sections, keys) > 0 ? 1 : 0;
}
