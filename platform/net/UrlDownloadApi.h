#pragma once
// The system's URL download, as the update check uses it: the body of a
// 2xx answer into a file, through the system's proxy settings, following
// redirects. The file keeps its old content unless the body came whole
// (HttpRequest::targetFile). There is no URL cache.

#include "platform/base/WinTypes.h"

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

// caller and callback are not used (the program passes none); reserved 0.
// S_OK, or E_FAIL for a failed download (also a run-log line).
HRESULT URLDownloadToFile(void* caller, LPCSTR url, LPCSTR file, DWORD reserved, void* callback);
// FALSE with ERROR_FILE_NOT_FOUND: nothing is cached.
BOOL DeleteUrlCacheEntry(LPCSTR url);
