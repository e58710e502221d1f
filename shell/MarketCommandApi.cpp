/*
 * Turns a base command into the command of one market class by adding the class's step, taking the
 * class from the active page when the caller passes -1. Commands outside the base table pass
 * through before any market is looked up.
 */
#include "shell/MarketCommandApi.h"

#include <algorithm>
#include <cstdint>

#include "shell/PageFrame.h"
#include "shell/PageFrameApi.h"

namespace {

constexpr int kMarketBases[] = {24100, 24200, 24300, 24310, 24400, 24410, 24500, 24600, 24610};
constexpr int kStocksClass = 0x1000;

// The sign extension makes 0x8123 come out as -0x8000, the value MarketStep tests for.
int SignedMarketClass(int type) { return static_cast<std::int16_t>(type) & ~0xFFF; }

// The step from a base to its market class's id; 0 for a class without one.
int MarketStep(int marketClass) {
    switch (marketClass) {
    case 0x1000: return 1;
    case 0x2000: return 2;
    case 0x4000:
    case 0x5000: return 3;
    case -0x8000: return 5;
    default: return 0;
    }
}

}  // namespace

int ResolveMarketType(int type) {
    if (type != -1) return type;
    PageFrame* page = GetActiveChildFrame();
    if (!page) return 0;
    const int current = page->CurrentMarketType();
    if (current == PageFrame::kNoPageView) return kStocksClass;
    return current == 0 ? 0 : SignedMarketClass(current);
}

int MapCommandByMarket(int command, int marketType) {
    if (std::find(std::begin(kMarketBases), std::end(kMarketBases), command) == std::end(kMarketBases)) {
        return command;
    }
    // For example 24300 with type 0x4001 has class 0x4000, step 3, and becomes 24303.
    const int marketClass = marketType == -1 ? ResolveMarketType(-1) : marketType & ~0xFFF;
    const int step = MarketStep(marketClass);
    return step ? command + step : -1;
}
