#pragma once
// Proxy settings of the quote connections, and the proxy of the system's
// browser configuration.

#include "platform/base/CString.h"
#include "platform/base/WinTypes.h"

inline constexpr WORD kProxySocket = 0;
inline constexpr WORD kProxyHttp = 1;
inline constexpr WORD kProxyEither = 0xFFFF;

struct ProxySettings {
    CString user;
    CString password;
    CString address;
    WORD port = 0;
    int type = kProxySocket;  // kProxyHttp or kProxySocket
};

// TRUE when "Communication.ini" asks for the browser's proxy settings.
BOOL UseIEProxySettings();
// Fills address, port and type from the browser's proxy of the kind
// (kProxyHttp, kProxySocket, or kProxyEither: HTTP first). FALSE when no
// proxy is enabled or none of the kind is configured; failures to read the
// configuration are logged.
BOOL ReadIEProxySettings(ProxySettings& proxy, WORD kind);
