/*
 * Converts model prices to the board's stored integers. Round and Limit both take their step from
 * Step, which is constant except in Hong Kong, where it follows the price.
 */
#include "sample/SamplePricing.h"

#include <algorithm>
#include <cmath>

#include "comm/DailyPriceLimits.h"
#include "comm/MarketVocabulary.h"

SamplePricing::SamplePricing(const SampleBoard& board, const SampleSecurity& security)
    : type_(board.type),
      unit_(board.priceUnit),
      step_(security.tick > 0 ? security.tick : board.tick),
      lot_(board.lot),
      limitPercent_(DailyLimitPercent(board.type, security.specialTreatment)),
      hongKong_(security.kind == SampleSecurity::Kind::kHongKong) {}

std::int32_t SamplePricing::Step(std::int32_t stored) const {
    if (!hongKong_) return step_;
    const float spread = GetHKPriceSpread(static_cast<float>(Price(stored)), type_);
    // At least 1, because Round divides by it.
    return std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(spread * unit_)));
}

// The half added before flooring rounds to the nearest step: at unit 100 and step 5, 10.03 is 1003
// units or 200.6 steps, which gives 201 steps, stored as 1005.
std::int32_t SamplePricing::Round(double price) const {
    const double units = std::max(price, 0.0) * unit_;
    const std::int32_t step = Step(static_cast<std::int32_t>(units));
    const auto steps = static_cast<std::int32_t>(std::floor(units / step + 0.5));
    return std::max(steps, 1) * step;
}

std::int32_t SamplePricing::Limit(std::int32_t reference, int direction) const {
    return DailyLimitPrice(reference, Step(reference), limitPercent_, direction);
}

std::int32_t SamplePricing::Clamp(std::int32_t stored, const SampleDayPlan& plan) const {
    // A limit of 0 means there is none, so it must not pull the price to 0.
    if (plan.limitUp > 0) stored = std::min(stored, plan.limitUp);
    if (plan.limitDown > 0) stored = std::max(stored, plan.limitDown);
    return stored;
}

std::uint32_t SamplePricing::Lots(double shares) const {
    if (shares <= 0) return 0;
    return static_cast<std::uint32_t>(shares / lot_) * static_cast<std::uint32_t>(lot_);
}
