#pragma once
// Listings of an INI file that append to the caller's lists.

#include <vector>

#include "platform/base/CString.h"

// Appends the file's non-empty section names; the list's count after.
// A missing or empty file adds nothing.
int GetIniSectionNames(LPCTSTR file, std::vector<CString>& names);
// Appends the section's keys and, when values is given, each key's value
// (at most 1023 characters); the key list's count after.
int GetIniSectionEntries(LPCTSTR file, LPCTSTR section, std::vector<CString>& keys, std::vector<CString>* values);
