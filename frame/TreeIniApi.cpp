/*
 * Looks up one entry of an ini file in the settings folder, reading the file anew on each call.
 * FindTreeIniItem goes through the sections and ReadIniSectionItem takes one; both leave the
 * matching to FindInSection and return an empty item when nothing fits.
 */
#include "frame/TreeIniApi.h"

#include <vector>

#include "foundation/AppPath.h"
#include "foundation/IniFile.h"

namespace {

// Walks the non-empty keys of a section, counting down the index, until
// the wanted item is found; true when it was.
bool FindInSection(const CString& file, const CString& section, int& index, LPCTSTR keyName, TreeIniItem& item) {
    std::vector<CString> keys;
    if (!IniReadSectionKeys(section, keys, file)) return false;
    for (const CString& key : keys) {
        const CString value = IniReadLongString(section, key, "", file);
        // Skipped before the count, so an empty key takes no number; a named key without a value
        // is passed over too, and the search goes on.
        if (value.IsEmpty()) continue;
        // The index is compared, then lowered: from 2, two non-empty keys bring it to 0 and the
        // third matches. It is a reference, so the count carries over into the next section.
        const bool found = keyName != nullptr ? key.CompareNoCase(keyName) == 0 : index-- == 0;
        if (found) {
            item = {value, key, section};
            return true;
        }
    }
    return false;
}

CString SettingsPath(LPCTSTR fileName) { return GetAppPath(kPathSetting) + fileName; }

}  // namespace

TreeIniItem FindTreeIniItem(LPCTSTR fileName, int index, LPCTSTR keyName) {
    TreeIniItem item;
    // Counting down from a negative index would not meet 0. With a key name the index is not used.
    if (keyName == nullptr && index < 0) return item;
    const CString file = SettingsPath(fileName);
    std::vector<CString> sections;
    // A null section asks for the names of the sections rather than for keys.
    IniReadSectionKeys(nullptr, sections, file);
    for (const CString& section : sections) {
        if (FindInSection(file, section, index, keyName, item)) break;
    }
    return item;
}

TreeIniItem ReadIniSectionItem(LPCTSTR fileName, LPCTSTR section, int index, LPCTSTR keyName) {
    TreeIniItem item;
    if (keyName == nullptr && index < 0) return item;
    FindInSection(SettingsPath(fileName), section, index, keyName, item);
    return item;
}
