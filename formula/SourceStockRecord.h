#pragma once
// What a formula data source is about: the stock and period it serves,
// copied by value (28 bytes, as the data window's bar request reads it).

#include <cstddef>
#include <cstdint>

#include "comm/StockCode.h"
#include "platform/base/WinTypes.h"

struct SourceStockRecord {
    // Set by the parser for the data source of a stock suffix.
    WORD kind = 0;
    BYTE reserved1[2] = {};
    std::int32_t period = 0;
    BYTE reserved2[8] = {};
    // Handed on to the data window's bar request.
    WORD barRequestWord = 0;
    WORD reserved3 = 0;
    StockCode code;
};
static_assert(sizeof(SourceStockRecord) == 28 && offsetof(SourceStockRecord, code) == 20,
              "the data window reads the record by its layout");
