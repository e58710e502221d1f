#pragma once
// One favourite information item in a favourites file (".fav"): its index
// record, the stock it belongs to (zero for none) and its path entry. A
// favourites file holds nothing but these records back to back.

#include <cstddef>

#include "comm/StockCode.h"
#include "disk/info/InfoIndexRecord.h"

struct InfoFavRecord {
    static constexpr std::size_t kPathEntrySize = 256;

    InfoIndexRecord record;
    StockCode code;
    char pathEntry[kPathEntrySize] = {};
};
static_assert(sizeof(InfoFavRecord) == 520);
static_assert(offsetof(InfoFavRecord, code) == 256 && offsetof(InfoFavRecord, pathEntry) == 264);
