/*
 * Lists an INI file's sections, or one section's entries, skipping empty names and leaving what
 * the caller's lists already hold.
 */
#include "data/common/IniSectionsApi.h"

#include "foundation/IniFile.h"

namespace {

constexpr int kLongestIniValue = 1023;

}  // namespace

int GetIniSectionNames(LPCTSTR file, std::vector<CString>& names) {
    std::vector<CString> found;
    IniReadSectionKeys(nullptr, found, file);
    for (CString& name : found) {
        if (!name.IsEmpty()) names.push_back(std::move(name));
    }
    // The count includes earlier entries: 3 held and 2 found give 5.
    return static_cast<int>(names.size());
}

int GetIniSectionEntries(LPCTSTR file, LPCTSTR section, std::vector<CString>& keys, std::vector<CString>* values) {
    std::vector<CString> found;
    IniReadSectionKeys(section, found, file);
    for (CString& key : found) {
        if (key.IsEmpty()) continue;
        // The value is read before the key is moved away below, as the lookup still needs its
        // text.
        if (values != nullptr) values->push_back(IniReadLongString(section, key, "", file).Left(kLongestIniValue));
        keys.push_back(std::move(key));
    }
    return static_cast<int>(keys.size());
}
