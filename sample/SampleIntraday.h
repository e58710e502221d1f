#pragma once
// One security's trading day, minute by minute: its price follows the
// market's and its industry's paths of the day (SampleFactors) plus a
// bridge of its own from the planned opening move to the planned closing
// move, within the day's limits; volume follows the day's U shape and the
// size of each move. Step() trades the next minute; the quote, the
// minute's bar and (when asked for) its ticks then describe it. The first
// step is the open (point 0), the last the close. A day stepped through
// ends on the planned close, so the daily model and the minutes agree.

#include <cstdint>
#include <vector>

#include "disk/files/KLineRecord.h"
#include "sample/SampleDayPlan.h"
#include "sample/SamplePricing.h"
#include "sample/SampleQuote.h"
#include "sample/SampleRandom.h"

class SampleFactors;

class SampleIntraday {
public:
    SampleIntraday(const SampleUniverse& universe, const SampleFactors& factors, int security,
                   const SampleDayPlan& plan, bool withTicks);

    // Minute points of the day: the open and one per trading minute.
    int Points() const { return minutes_ + 1; }
    // The next point to trade; Points() when the day is over.
    int NextPoint() const { return next_; }
    void Step();

    const SampleQuote& Quote() const { return quote_; }
    // The bar of the minute just traded (none for the open).
    const KLineRecord& MinuteBar() const { return bar_; }
    // The trades of the minute just traded.
    const std::vector<SampleTick>& Ticks() const { return ticks_; }
    // The price the plan gives the open (fraction 0) or the close (1), as
    // a day stepped through reaches it.
    static std::int32_t PlannedPrice(const SampleSecurity& security, const SamplePricing& pricing,
                                     const SampleFactors& factors, const SampleDayPlan& plan, double fraction);

private:
    static double CommonMove(const SampleSecurity& security, const SampleFactors& factors, int day, double fraction);
    static std::int32_t PriceAt(const SampleSecurity& security, const SamplePricing& pricing,
                                const SampleFactors& factors, const SampleDayPlan& plan, double ownMove,
                                double fraction);
    // The volume share of the next minute of the day (called once per
    // minute, in order).
    double NextMinuteShare();
    void Trade(std::int32_t price, std::uint32_t volume);
    void MakeTicks(std::int32_t from, std::int32_t to, std::uint32_t volume);
    void AddTick(std::int32_t price, std::uint32_t volume);
    void FillBook();

    const SampleFactors& factors_;
    const SampleSecurity& security_;
    const SampleBoard& board_;
    SamplePricing pricing_;
    SampleDayPlan plan_;
    bool withTicks_;
    int minutes_;
    double shapeSum_ = 0;
    double decay_ = 0;
    double startTerm_ = 0;
    double endTerm_ = 0;
    int next_ = 0;
    double ownMove_ = 0;
    double bridge_ = 0;
    SampleRandom path_;
    SampleRandom trades_;
    SampleQuote quote_;
    KLineRecord bar_{};
    std::vector<SampleTick> ticks_;
};
