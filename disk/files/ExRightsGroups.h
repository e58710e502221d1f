#pragma once
// The ex-rights groups the servers send, in a file (0x0505 "exright.dat")
// or an answer (0x0803): per security a 16-byte head (its code and 8 more
// bytes), 20-byte records (date, bonus ratio, rights ratio, rights price,
// dividend) and the end mark -1. The sequence ends with the data or at a
// -1 where a head would start.

#include <optional>
#include <vector>

#include "comm/ExRightsData.h"
#include "comm/StockCode.h"
#include "platform/base/ByteReader.h"

struct ExRightsGroup {
    StockCode code;
    std::vector<ExRightsRecord> records;
};

// Dates as YYYYMMDD, or packed: the year in bits 20-31, the month in
// 16-19 and the day in 11-15.
enum class ExRightsDates { Plain, Packed };

// The groups; nullopt when a head or a record is cut short.
std::optional<std::vector<ExRightsGroup>> ReadExRightsGroups(plat::ByteReader in, ExRightsDates dates);
