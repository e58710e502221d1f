#pragma once
// Unpacking a received zip archive into a folder.

#include "platform/base/CString.h"

// Unpacks every entry of the archive into the folder (entries that would
// land outside it are refused). 0 when the folder is empty or missing,
// the archive is missing, or an entry could not be unpacked.
BOOL UnpackToFolder(const CString& folder, const CString& archivePath);
