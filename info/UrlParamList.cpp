/*
 * Splits a query once, on construction, and answers lookups by scanning the entries in query
 * order.
 */
#include "info/UrlParamList.h"

#include "foundation/TextSplit.h"

UrlParamList::UrlParamList(const CString& query) {
    std::vector<CString> pieces;
    SplitString(query, "&", pieces);
    for (const CString& piece : pieces) {
        const int equals = piece.Find('=');
        if (equals < 0) {
            m_entries.push_back({piece, std::nullopt});
        } else {
            // "a=b=c" gives name "a" and value "b=c"; "a=" has an empty value, "a" none.
            m_entries.push_back({piece.Left(equals), piece.Mid(equals + 1)});
        }
    }
}

const UrlParamList::Entry* UrlParamList::Find(LPCTSTR name) const {
    for (const Entry& entry : m_entries) {
        if (entry.name.CompareNoCase(name) == 0) return &entry;
    }
    return nullptr;
}
