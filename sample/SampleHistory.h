#pragma once
// The daily model of one security: day by day its reference price
// (yesterday's close, or its ex-rights value on the day of a dividend and
// bonus shares), its limits, its own move on top of the market's and its
// industry's and its volume, rising with the size of the move; suspended
// days leave no bar. Older days are made whole; the days with minute data
// are traded minute by minute (SampleIntraday), the last played one with
// its trades; the days after it are left to a session. Each security draws from streams of its own, so any security's
// history comes out the same alone or among all.

#include <cstdint>
#include <vector>

#include "sample/SampleDayPlan.h"
#include "sample/SampleSeries.h"
#include "sample/SampleUniverse.h"

class SampleFactors;
class SampleIndexBook;

// A day's volume, made or replayed, follows the average volume of this
// many days before it.
inline constexpr int kAverageDays = 5;

class SampleHistory {
public:
    // The days before the last whose order books a share keeps, and the
    // minutes between the quotes kept of each: the books of every trade of
    // those days would be ten times the size of the rest of the sample.
    static constexpr int kBookDays = 5;
    static constexpr int kBookMinutes = 10;

    SampleHistory(const SampleUniverse& universe, const SampleFactors& factors, const std::vector<int>& dates,
                  int lastDay, std::uint64_t seed);

    // The security's series up to the last played day; its part of the
    // indexes goes into the book when one is given (which threads share).
    SampleSeries Run(int security, SampleIndexBook* book) const;
    // The plan of a day (a trading day of the dates, on which the security
    // trades): what a session replaying that day starts from.
    SampleDayPlan PlanOf(int security, int day) const;
    // The security's shares that day (fewer before a bonus issue).
    double SharesOn(int security, int day) const;

private:
    struct Schedule;
    class Walk;

    Schedule MakeSchedule(int security) const;

    const SampleUniverse& universe_;
    const SampleFactors& factors_;
    const std::vector<int>& dates_;
    int lastDay_;
    std::uint64_t seed_;
};
