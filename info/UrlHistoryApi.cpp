/*
 * Keeps visited addresses in one process-wide list without a lock. GetUrlHistory returns a copy,
 * so later visits do not alter a list already taken.
 */
#include "info/UrlHistoryApi.h"

#include <algorithm>

#include "platform/core/CTime.h"

namespace {

std::vector<UrlHistoryEntry>& HistoryEntries() {
    static std::vector<UrlHistoryEntry> entries;
    return entries;
}

}  // namespace

void RecordUrlVisit(const CString& url, const CString& title) {
    std::vector<UrlHistoryEntry>& entries = HistoryEntries();
    auto entry = std::find_if(entries.begin(), entries.end(),
                              [&](const UrlHistoryEntry& known) { return known.strUrl == url; });
    // insert returns an iterator that is valid even if the vector moved, so the lines below serve
    // known and new addresses alike.
    if (entry == entries.end()) entry = entries.insert(entries.end(), UrlHistoryEntry{url, {}, 0, 0, 0});
    if (!title.IsEmpty()) entry->strTitle = title;
    entry->lastVisited = entry->lastUpdated = CTime::GetCurrentTime().GetTime();
}

std::vector<UrlHistoryEntry> GetUrlHistory() { return HistoryEntries(); }

void ClearUrlHistory() { HistoryEntries().clear(); }
