#pragma once
// The 0x0207 answer, a stock's daily price limits (PriceLimitRecord).

#include <cstddef>
#include <cstdint>

#include "comm/PacketLayouts.h"
#include "comm/PacketReader.h"

struct DailyLimits {
    std::int32_t up = 0;
    std::int32_t down = 0;

    // The answer's record, put at pricelimitlayout::kRecordAt.
    PriceLimitRecord Record() const;
};

// The stock's limits in the local files: futures carry theirs in their
// quote record, the others are reckoned from the reference price by the
// exchanges' rule (DailyPriceLimits). False for a stock in no market table.
bool ReadLocalPriceLimits(const StockCode& code, DailyLimits& limits);

// Answers 0x0207 from ReadLocalPriceLimits; nothing for an unknown stock.
void AnswerPriceLimits(DWORD session, const PacketReader& request);
