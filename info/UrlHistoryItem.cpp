/*
 * Copies a history entry into list form, turning its times into numbers that sort in calendar
 * order.
 */
#include "info/UrlHistoryItem.h"

#include <cstdlib>
#include <ctime>

UrlHistoryItem::UrlHistoryItem(const UrlHistoryEntry& entry)
    : m_strUrl(entry.strUrl),
      m_strTitle(entry.strTitle),
      m_dLastVisited(TimeNumber(entry.lastVisited)),
      m_dLastUpdated(TimeNumber(entry.lastUpdated)),
      m_dExpires(TimeNumber(entry.expires)) {}

double UrlHistoryItem::TimeNumber(std::time_t time) {
    std::tm calendar{};
    if (time <= 0 || gmtime_r(&time, &calendar) == nullptr) return 0;
    char digits[32] = {};
    if (std::strftime(digits, sizeof digits, "%Y%m%d%H%M%S", &calendar) == 0) return 0;
    // Fourteen digits fit a double exactly: 2024-03-05 06:07:08 UTC becomes 20240305060708.
    return std::strtod(digits, nullptr);
}
