#pragma once
// What the profile readers ask of a file before and while they read it: a
// file whose writes the thread holds back (ProfileBatch.h) as it will be.

#include <vector>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// FALSE for a null or empty path and when nothing is there.
BOOL ProfileFileExists(LPCTSTR file);
// The size in bytes; 0 when the file is missing.
ULONGLONG ProfileFileSize(LPCTSTR file);
// Appends the key names of the section (a null section: the section names)
// read into room of size bytes, which the list can never exceed.
void AppendProfileNames(LPCTSTR section, LPCTSTR file, ULONGLONG size, std::vector<CString>& names);
