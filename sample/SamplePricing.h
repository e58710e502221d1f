#pragma once
// Prices of one security as its board stores them: whole price steps of
// the price unit (Hong Kong steps by price band), the daily limits around
// a reference price and the lot volumes trade in.

#include <cstdint>

#include "sample/SampleDayPlan.h"
#include "sample/SampleUniverse.h"

class SamplePricing {
public:
    SamplePricing(const SampleBoard& board, const SampleSecurity& security);

    // The price on the nearest step, at least one step.
    std::int32_t Round(double price) const;
    double Price(std::int32_t stored) const { return static_cast<double>(stored) / unit_; }
    // The step at a stored price.
    std::int32_t Step(std::int32_t stored) const;
    // The limit above (direction 1) or below (-1) the reference; 0 without.
    std::int32_t Limit(std::int32_t reference, int direction) const;
    std::int32_t Clamp(std::int32_t stored, const SampleDayPlan& plan) const;
    // Shares rounded down to whole lots.
    std::uint32_t Lots(double shares) const;
    int Unit() const { return unit_; }
    int Lot() const { return lot_; }

private:
    WORD type_;
    int unit_;
    int step_;
    int lot_;
    int limitPercent_;
    bool hongKong_;
};
