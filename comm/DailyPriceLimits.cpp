/*
 * Picks the daily limit percentage from a market type and works out the limit price in whole price
 * steps with integer arithmetic.
 */
#include "comm/DailyPriceLimits.h"

#include <algorithm>

#include "comm/MarketType.h"

namespace {

constexpr WORD kGrowthBoard = 0x1206;
constexpr int kStockLimitPercent = 10;
constexpr int kGrowthLimitPercent = 20;
constexpr int kSpecialLimitPercent = 5;
constexpr int kFuturesLimitPercent = 5;

}  // namespace

int DailyLimitPercent(WORD marketType, bool specialTreatment) {
    const WORD marketClass = MarketClassOf(marketType);
    if (marketClass == kMarketClassFutures) return kFuturesLimitPercent;
    if (marketClass != kMarketClassStock || IsIndexCodeType(marketType)) return 0;
    // Tested before the board, so a growth-board name under special treatment gets 5, not 20.
    if (specialTreatment) return kSpecialLimitPercent;
    return marketType == kGrowthBoard ? kGrowthLimitPercent : kStockLimitPercent;
}

bool IsSpecialTreatmentName(std::string_view name) { return name.starts_with("ST") || name.starts_with("*ST"); }

std::int32_t DailyLimitPrice(std::int32_t reference, std::int32_t step, int percent, int direction) {
    if (percent <= 0 || reference <= 0) return 0;
    const std::int64_t unit = std::max(step, 1);
    // Reference 1235, step 1, 10 percent up: 1235 * 110 + 50 = 135900, over 100 gives 1359, so
    // 1358.5 rounds up.
    const std::int64_t steps = (reference / unit * (100 + direction * percent) + 50) / 100;
    return static_cast<std::int32_t>(steps * unit);
}
