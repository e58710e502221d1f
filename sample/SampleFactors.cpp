/*
 * Draws the common moves of the market and the industries for each day, then a minute path for the
 * days that keep minute data. The constructor fills the daily arrays in day order, because each
 * day's volatility level follows from the shock before it, and only then builds the paths that run
 * from a day's gap to its move. PathAt reads those paths, or just the gap and the move for earlier
 * days.
 */
#include "sample/SampleFactors.h"

#include <algorithm>
#include <cmath>

#include "sample/SampleRandom.h"

namespace {

constexpr double kMarketVolatility = 0.011;
constexpr double kMarketDrift = 0.0002;
constexpr double kIndustryVolatility = 0.007;
// Of a day's move, the share the opening gap takes on average.
constexpr double kGapShare = 0.25;
constexpr double kGapNoise = 0.002;
// GARCH(1,1) weights of the level: constant, last shock, last level.
constexpr double kGarchConstant = 0.05;
// The three weights sum to 1, which holds the level's long-run mean at 1.
constexpr double kGarchShock = 0.10;
constexpr double kGarchPersistence = 0.85;
// Of a day's variance, the share that wanders within the day.
constexpr double kIntradayWander = 0.6;

// A path over the points from start to end with a Brownian bridge of the
// per-step deviation around the straight line.
void AppendBridge(double start, double end, double deviation, SampleRandom& random, std::vector<double>& out) {
    const int steps = SampleFactors::kPathPoints - 1;
    double bridge = 0;
    for (int m = 0; m <= steps; ++m) {
        out.push_back(start + (end - start) * m / steps + bridge);
        // The pull back to zero grows as fewer steps remain; the test also keeps the divisor from
        // reaching 0.
        if (m < steps) bridge += deviation * random.Normal() - bridge / (steps - m);
    }
    // The last step's noise would otherwise stay in the end point.
    out.back() = end;
}

}  // namespace

SampleFactors::SampleFactors(std::uint64_t seed, int days, int industries, int minuteDays)
    : days_(days), industries_(industries), minuteDays_(std::min(minuteDays, days)) {
    SampleRandom random = SampleRandom(seed).Fork(2);
    market_.resize(days_);
    marketGap_.resize(days_);
    level_.resize(days_);
    industry_.resize(static_cast<std::size_t>(industries_) * days_);
    industryGap_.resize(industry_.size());
    double level = 1;
    for (int day = 0; day < days_; ++day) {
        level_[day] = level;
        const double shock = random.Normal();
        market_[day] = kMarketDrift + kMarketVolatility * std::sqrt(level) * shock;
        marketGap_[day] = kGapShare * market_[day] + kGapNoise * random.Normal();
        for (int k = 0; k < industries_; ++k) {
            industry_[Slot(k, day)] = kIndustryVolatility * std::sqrt(level) * random.Normal();
            industryGap_[Slot(k, day)] = kGapShare * industry_[Slot(k, day)];
        }
        // With level 1, a shock of 2 gives 0.05 + 0.4 + 0.85 = 1.3 for the next day, and a shock
        // of 0 gives 0.9.
        level = kGarchConstant + kGarchShock * shock * shock * level + kGarchPersistence * level;
    }
    BuildPaths(seed);
}

void SampleFactors::BuildPaths(std::uint64_t seed) {
    const SampleRandom days = SampleRandom(seed).Fork(3);
    for (int day = FirstMinuteDay(); day < days_; ++day) {
        // Each day has its own stream, so its path does not depend on how many minute days come
        // before it.
        SampleRandom random = days.Fork(static_cast<std::uint64_t>(day));
        // At level 1 this is sqrt(0.6 / 240) = 0.05, a twentieth of the daily volatility per
        // minute.
        const double step = std::sqrt(kIntradayWander * level_[day] / (kPathPoints - 1));
        AppendBridge(marketGap_[day], market_[day], kMarketVolatility * step, random, paths_);
        for (int k = 0; k < industries_; ++k) {
            AppendBridge(industryGap_[Slot(k, day)], industry_[Slot(k, day)], kIndustryVolatility * step, random, paths_);
        }
    }
}

double SampleFactors::PathAt(int industry, int day, double fraction) const {
    if (day < FirstMinuteDay()) return fraction <= 0 ? (industry < 0 ? MarketGap(day) : IndustryGap(industry, day))
                                                     : (industry < 0 ? Market(day) : Industry(industry, day));
    const std::size_t perDay = static_cast<std::size_t>(industries_ + 1) * kPathPoints;
    // Follows the order BuildPaths appends in; industry -1 lands on the market's path at offset 0.
    const std::size_t path = static_cast<std::size_t>(day - FirstMinuteDay()) * perDay +
                             static_cast<std::size_t>(industry + 1) * kPathPoints;
    const double position = std::clamp(fraction, 0.0, 1.0) * (kPathPoints - 1);
    // Stops at 239 so that fraction 1 still has a point above it, taken with weight 1.
    const int below = std::min(static_cast<int>(position), kPathPoints - 2);
    const double weight = position - below;
    return paths_[path + below] * (1 - weight) + paths_[path + below + 1] * weight;
}
