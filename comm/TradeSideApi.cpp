/*
 * Compares the price's distances to bid and ask, widened to 64 bits so the subtractions cannot
 * overflow.
 */
#include "comm/TradeSideApi.h"

#include <cstdlib>

std::int64_t InnerShareOf(std::int32_t price, std::int32_t bid, std::int32_t ask, std::int64_t volume) {
    const std::int64_t toBid = std::llabs(static_cast<std::int64_t>(price) - bid);
    const std::int64_t toAsk = std::llabs(static_cast<std::int64_t>(price) - ask);
    if (toBid < toAsk) return volume;
    if (toAsk < toBid) return 0;
    // A volume of 5 gives 2 here and leaves 3 as outer.
    return volume / 2;
}
