#pragma once
// The last prices of a quote answer (0x0201): its records one after the
// other from offset 20, each the 32-byte head (the code at 0) and the
// body of the record's market, the last price 12 bytes into the body.

#include <cstdint>
#include <functional>

#include "comm/StockCode.h"

class PacketReader;

// Visits (code, last price) of each record the answer's count names, up
// to the answer's end; a record of a market without a body takes the body
// of the fallback's market (none without one). False, after a run-log
// line, when a record runs past the answer or has no body.
bool ForEachQuotePrice(const PacketReader& answer, const StockCode* fallback,
                       const std::function<void(const StockCode&, std::int32_t)>& visit);
