/*
 * Expands a span's conversions into text; days are the whole count, and the other parts are what
 * remains below the next larger unit. For example, 90061 seconds with "%D %H:%M:%S" gives "1
 * 01:01:01".
 */
#include "platform/core/CTimeSpan.h"

#include <cstdio>

CString CTimeSpan::Format(LPCTSTR format) const {
    CString text;
    if (format == nullptr) return text;
    for (const char* p = format; *p; ++p) {
        if (*p != '%' || p[1] == '\0') {
            text += *p;
            continue;
        }
        switch (*++p) {
            case 'D':
                text.AppendFormat("%lld", static_cast<long long>(GetDays()));
                break;
            case 'H':
                text.AppendFormat("%02d", GetHours());
                break;
            case 'M':
                text.AppendFormat("%02d", GetMinutes());
                break;
            case 'S':
                text.AppendFormat("%02d", GetSeconds());
                break;
            default:
                // Drops the percent sign and keeps the character, which is how "%%" becomes "%".
                text += *p;
                break;
        }
    }
    return text;
}
