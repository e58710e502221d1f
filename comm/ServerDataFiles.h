#pragma once
// Data files that the server delivers into the settings folder and that
// the program also writes back (finance and ex-rights figures). A load
// names its file by path in one of three ways: an empty path reads the
// default file; another path is read and its bytes are copied over the
// default file; the default file's own path (compared without regard to
// case) writes the table into it.

#include <functional>
#include <optional>
#include <string>

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

// The file of that name in the settings folder.
CString GetSettingsFilePath(LPCTSTR name);

// read gets the file's bytes (nullopt when it is missing or empty) and
// returns the table's count, which is returned; write gives the bytes to
// store, nullopt to leave the file alone, and the load returns 0.
int LoadServerDataFile(const CString& path, LPCTSTR defaultName,
                       const std::function<int(const std::optional<std::string>&)>& read,
                       const std::function<std::optional<std::string>()>& write);
