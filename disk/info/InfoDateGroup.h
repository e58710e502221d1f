#pragma once
// The index records of one day, as the information marks of the charts
// read them: a date (YYYYMMDD) and copies of the records that share it.

#include <vector>

#include "disk/info/InfoIndexRecord.h"
#include "platform/base/WinTypes.h"

struct InfoDateGroup {
    LONG date = 0;
    std::vector<InfoIndexRecord> records;
};

// Groups in the order of their records in the answer; clear() empties it.
using InfoDateGroupList = std::vector<InfoDateGroup>;
