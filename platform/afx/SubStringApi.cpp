/*
 * Drops one leading part per step, then cuts at the next separator: index 1 of "a\nb\nc" leaves
 * "b\nc", then "b".
 */
#include "platform/afx/SubStringApi.h"

#include <string_view>

BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep) {
    rString.Empty();
    if (!lpszFullString || iSubString < 0) return FALSE;
    std::string_view rest = lpszFullString;
    for (int i = 0; i < iSubString; ++i) {
        const std::size_t separator = rest.find(chSep);
        if (separator == std::string_view::npos) return FALSE;
        rest.remove_prefix(separator + 1);
    }
    // In the last part find gives npos, so substr keeps everything left.
    rest = rest.substr(0, rest.find(chSep));
    rString = CString(rest);
    return TRUE;
}
