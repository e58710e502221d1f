#pragma once
// The program's history of visited web addresses, in place of the
// system's: the browser panes note each page they have shown, and the
// favourites window lists it newest first. It lives as long as the
// process; main user-interface thread only.

#include <ctime>
#include <vector>

#include "platform/base/CString.h"

// One address of the history; a time of 0 is none.
struct UrlHistoryEntry {
    CString strUrl;
    CString strTitle;
    std::time_t lastVisited = 0;
    std::time_t lastUpdated = 0;
    std::time_t expires = 0;
};

// Notes a visit at the current time: a known address takes the time (and
// the title, when one is given) in its place, a new one goes last.
void RecordUrlVisit(const CString& url, const CString& title);
// The entries in the order they were first visited.
std::vector<UrlHistoryEntry> GetUrlHistory();
void ClearUrlHistory();
