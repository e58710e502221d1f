/*
 * Downloads a URL into a file by one synchronous HTTP request, in a session made for that call
 * alone, and reduces its result to S_OK or E_FAIL. A null address or file name fails before any
 * request is made.
 */
#include "platform/net/UrlDownloadApi.h"

#include "platform/net/HttpSession.h"
#include "platform/net/SystemProxyApi.h"
#include "platform/sys/LastErrorApi.h"

HRESULT URLDownloadToFile(void*, LPCSTR url, LPCSTR file, DWORD, void*) {
    if (url == nullptr || file == nullptr) return E_FAIL;
    plat::HttpRequest request;
    request.url = url;
    request.targetFile = file;
    request.followRedirects = true;
    request.proxy = plat::SystemProxyFor(url);
    return plat::HttpSession().Perform(request).Succeeded() ? S_OK : E_FAIL;
}

BOOL DeleteUrlCacheEntry(LPCSTR) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
}
