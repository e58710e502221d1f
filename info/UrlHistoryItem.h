#pragma once
// One entry of the history as the favourites window lists it: its times
// as numbers whose decimal digits read yyyymmddhhmmss (the calendar time
// without a time-zone conversion), 0 for none.

#include "info/UrlHistoryApi.h"
#include "platform/base/CString.h"

struct UrlHistoryItem {
    explicit UrlHistoryItem(const UrlHistoryEntry& entry);

    // The time as such a number; 0 for no time or one that cannot be
    // converted.
    static double TimeNumber(std::time_t time);

    CString m_strUrl;
    CString m_strTitle;
    double m_dLastVisited = 0;
    double m_dLastUpdated = 0;
    double m_dExpires = 0;
};
