#pragma once
// Reading the terminal's commands out of the addresses of server pages.

#include "frame/LinkKindApi.h"
#include "platform/base/CString.h"

// The command argument of a URL: the segment after the last separator
// (for '-': after the last '?', else after the last '/'); with an empty
// name the whole segment, else what follows the name when the segment
// begins with it (without regard to case). Empty when there is none.
CString GetUrlCommandArg(const CString& url, LPCTSTR name, char separator);
// The URL's first query parameter less its last character, when another
// non-empty '&' part follows it; else empty.
CString GetFirstQueryName(const CString& url);
// Whether the address, lower-cased, begins with "http://" or "www." (an
// "https://" address does not count).
bool IsWebAddress(const CString& address);
