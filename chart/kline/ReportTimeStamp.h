#pragma once
// The stamp of when a block report's data was taken, and whether the
// window a report answers to still exists: what the block reports ask
// before they use what they kept.

#include <cstdint>

class CWnd;

struct ReportTimeStamp {
    std::int32_t reserved = 0;
    // YYYYMMDD and HHMMSS of the moment the data was taken.
    std::int32_t date = 0;
    std::int32_t time = 0;

    // Whether the data is from another day or at least the seconds old.
    bool IsExpired(int seconds) const;
};

// 1 when the window object is given and its window still exists.
int IsTargetWindowAlive(const CWnd* window);
