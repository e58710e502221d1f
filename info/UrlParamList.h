#pragma once
// The name/value pairs of a query text: one entry per piece between '&'s,
// named by the text before its first '=' and valued by the text after it
// (no value without a '=').

#include <optional>
#include <vector>

#include "platform/base/CString.h"

class UrlParamList {
public:
    struct Entry {
        CString name;
        std::optional<CString> value;
    };

    explicit UrlParamList(const CString& query);

    // The first entry of that name (without regard to case), or null.
    const Entry* Find(LPCTSTR name) const;
    const std::vector<Entry>& Entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};
